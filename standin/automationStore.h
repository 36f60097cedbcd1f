// The engine's side of the automation file: on "LOADAUT /tmp/automation.xml"
// the stand-in checks the file with libxml2, notes each action it holds
// (it runs none of them: no command, no network or serial traffic) and
// keeps a copy as the persistent file that the panel reads back.
#pragma once

#include <string>
#include <vector>

namespace standin {

class automationStore {
public:
    static constexpr const char* handOver = "/tmp/automation.xml";

    // True when the file was well formed and copied; notes gets one line
    // per action ("action id=.. arg1=.. arg2=.. arg3=..").
    bool load(const std::string& path, std::vector<std::string>* notes, std::string* why);

    std::string persistentPath = "/rwm/automation.xml";
};

} // namespace standin
