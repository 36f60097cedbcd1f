// Dispatch of the engine's inbound text commands (global `cmdProc`).
// A command is a name, a blank and its arguments; the name is looked up in
// a table that stores a value or runs a handler, after which the visible
// screen is told to reread the shared block unless processing is deferred.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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

    // Asks the screens to reread the shared block. From the receive thread
    // the requests of one run are merged: one changed() reaches the GUI
    // thread per turn of its event loop, however many commands came in,
    // and never ahead of work handed over before the last request.
    void requestChanged();
    // Shows a status text in the alert box ("READY": the engine has
    // started, the start-up hold ends; empty: the box goes down). A run of
    // status texts is shown once, as its last text.
    void requestStatus(const std::string& text);
    // The link to the engine was lost: a deferral it left ends here, with
    // the one refresh that "PROCDEFER 0" would have brought.
    void linkLost();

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

    // Notes that something was handed to the GUI thread, which a merged
    // request must not overtake.
    static void handedOver();

private:
    // Status texts of one run, shown once as the last of them.
    struct statusRun {
        std::string text;
        bool ready = false;     // the run held a READY
    };
    // handedOver: the run came from the receive thread.
    void showStatus(const std::shared_ptr<statusRun>& run, bool handedOver);

    int lastFire = 0;     // cf.fireAlert seen last

    static std::atomic<unsigned> handOvers;
    std::mutex mergeLock;           // the merged requests below
    bool changePending = false;     // a changed() is on its way
    unsigned changeAt = 0;          // handOvers when it was sent on its way
    std::shared_ptr<statusRun> openRun;     // on its way, still taking texts
    unsigned openAt = 0;
};
