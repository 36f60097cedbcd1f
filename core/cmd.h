// Dispatch of the engine's inbound text commands (global `cmdProc`).
// A command is a name, a blank and its arguments; the name is looked up in
// a table that stores a value or runs a handler, after which the visible
// screen is told to reread the shared block unless processing is deferred.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class zkCmd;

// A handler gets the dispatcher and the argument text and says whether a
// refresh follows.
using cmdHandlerFn = bool (*)(zkCmd* cmd, const char* args);

struct cmdEntry {
    enum { text = 0, number = 1, handler = 3 };
    const char* name;     // null ends the table
    int type;
    void* target;         // std::string* (text) or int32_t* (number)
    cmdHandlerFn call;    // handler
};

extern const cmdEntry cmdList[];

class zkCmd : public QObject {
    Q_OBJECT
public:
    static constexpr int maxLine = 511;

    zkCmd();

    const cmdEntry* table = cmdList;
    // Format name seen at the last configuration change.
    std::string lastFormat;

    // Parses and dispatches one inbound command line; receive thread.
    void processCommand(std::string line);
    // New analyser bands are in the shared block; the payload is not read.
    void processRtaData(int* payload);
    // Configuration-change work; GUI thread.
    void emitConfigChanged();
    void changeScreen(int id);
    void mouse(int x, int y);
    void cmdScr(int on);

    // Runs fn on the thread of ctx: queued behind everything this thread
    // has emitted so far, or at once when called on that thread.
    static void onThreadOf(QObject* ctx, std::function<void()> fn);

signals:
    void changed();
    void rtaChanged();
    void dfChanged();
    void setScreen(int id);
    void configChanged();
    void scr(int on);
    void mouseOut(int x, int y);

public slots:
    void mouseIn(int x, int y);
    void emitChanged();

private:
    int lastFire = 0;     // cf.fireAlert seen last
};
