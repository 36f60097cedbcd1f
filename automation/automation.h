// The automation model (global `aut`). For now it offers only the reload
// from its file that the engine link asks for; macros, events and the
// button migration come with the automation screens.
#pragma once

#include <string>

class automation {
public:
    static constexpr const char* file = "/rwm/automation.xml";

    // Reloads the model from its file, showing a wait message meanwhile.
    void loadAut();
    // Every format-change trigger and Format action that names oldName
    // exactly now names newName. Nothing is saved.
    void renameFormat(std::string oldName, std::string newName);

    // Completed reloads (a file that cannot be parsed does not count).
    int loads = 0;
};
