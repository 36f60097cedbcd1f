// The engine's side of the automation file: on "LOADAUT /tmp/automation.xml"
// the stand-in checks the file with libxml2, notes each action it holds
// (it runs none of them: no command, no network or serial traffic) and
// keeps a copy as the persistent file that the panel reads back. At its
// start it reads the persistent file it kept. The Button events of the file
// give the captions of the manual screen's buttons, as the engine's do.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace standin {

// What the engine takes from one automation file.
struct automationContent {
    static constexpr int buttonSlots = 20;       // the manual screen's buttons
    static constexpr size_t labelBytes = 40;     // one caption entry of the block

    // One line per action ("action id=.. arg1=.. arg2=.. arg3=..").
    std::vector<std::string> notes;
    // The caption of each slot: the name of the slot's Button event (the
    // last one in the file when there are several), a written "\n" as a line
    // break, cut to a caption entry without splitting a character; empty
    // for a slot without one.
    std::array<std::string, buttonSlots> labels;
};

class automationStore {
public:
    static constexpr const char* handOver = "/tmp/automation.xml";

    // The hand-over file: true when it was well formed and copied over the
    // persistent file.
    bool load(const std::string& path, automationContent* got, std::string* why);
    // The persistent file as it is: true when it was there and well formed.
    bool reload(automationContent* got, std::string* why) const;

    // A Button event's name as its caption.
    static std::string label(const std::string& name);

    std::string persistentPath = "/rwm/automation.xml";
};

} // namespace standin
