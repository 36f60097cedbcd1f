// Records the dispatcher's signals as a screen sees them: on the GUI
// thread, in the order they arrive there.
#pragma once

#include "core/cmd.h"

#include <QObject>
#include <string>
#include <vector>

class dispatchRecorder : public QObject {
public:
    std::vector<std::string> events;

    explicit dispatchRecorder(zkCmd* cmd)
    {
        auto note = [this](std::string what) { events.push_back(std::move(what)); };
        connect(cmd, &zkCmd::changed, this, [=] { note("changed"); });
        connect(cmd, &zkCmd::rtaChanged, this, [=] { note("rta"); });
        connect(cmd, &zkCmd::dfChanged, this, [=] { note("df"); });
        connect(cmd, &zkCmd::configChanged, this, [=] { note("config"); });
        connect(cmd, &zkCmd::setScreen, this, [=](int id) { note("screen " + std::to_string(id)); });
        connect(cmd, &zkCmd::scr, this, [=](int on) { note("scr " + std::to_string(on)); });
        connect(cmd, &zkCmd::mouseOut, this, [=](int x, int y) {
            note("mouse " + std::to_string(x) + "," + std::to_string(y));
        });
    }
};
