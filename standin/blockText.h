// Writing a text field of the shared block as the engine does: the text cut
// to leave room for a NUL, the rest of the field zeroed.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace standin {

template <size_t N>
void text(char (&dst)[N], const std::string& s)
{
    memset(dst, 0, N);
    memcpy(dst, s.data(), s.size() < N - 1 ? s.size() : N - 1);
}

} // namespace standin
