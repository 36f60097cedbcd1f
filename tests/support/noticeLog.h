// The engine's end of the notice queue for tests: takes every notice the
// panel has sent so far, oldest first.
#pragma once

#include <string>
#include <vector>

namespace noticeLog {

// Texts waiting in the notice queue (key 42529); empty when there is none.
std::vector<std::string> drain();

} // namespace noticeLog
