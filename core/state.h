// Process-local state shared by the screens (global `st`).
#pragma once

#include "automation/autActionRef.h"

#include <pthread.h>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

class GuiColors;

class state {
public:
    state();
    ~state();
    state(const state&) = delete;
    state& operator=(const state&) = delete;

    pthread_mutex_t rtaLock;          // copying cf.rtaBands
    pthread_mutex_t namesLock;        // reading the name tables of cf
    bool pinkNoiseOn = false;
    int32_t procDefer = 0;            // last inbound PROCDEFER value
    time_t rtaAvgStart = 0;
    int32_t curChannel = 1;
    uint32_t autInLo = 0;
    uint32_t autInHi = 0;
    std::vector<std::string> diracCoefs;  // replaced on the GUI thread only
    int32_t loggedIn = 0;
    time_t loginExpire = 0;
    char pwEntry[20] = {};
    int32_t projIn = 0;
    int32_t autEventIndex = 0;
    autActionRef autEditAction;       // what the action editor edits
    pthread_mutex_t paintLock;        // synchronous repaints
    std::string kbClipboard;
    int32_t arrowsShown = 0;
    GuiColors* theme = nullptr;
};

extern state st;
