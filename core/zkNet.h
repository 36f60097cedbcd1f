// TCP link to the engine daemon (global `net`). Outbound: fixed 136-byte
// text frames, connecting on demand. Once a link has been open, a lost one
// is opened again by the receive thread, with a growing pause while the
// engine stays away, so that the engine's commands find their way back. Inbound: a receive thread that
// assembles the engine's frames and hands them to the command dispatcher,
// and sums the bytes of the knob FIFO into knob steps.
#pragma once

#include "frameAssembler.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class windowServer;
class zkCmd;

class zkNet : public QObject {
    Q_OBJECT
public:
    static constexpr int frameSize = linkFrame::panelFrameSize;
    static constexpr int textSize = linkFrame::panelTextSize;
    static constexpr int firstPort = 15000;
    static constexpr int portCount = 10;
    // Pause before the receive thread reopens a lost link, doubled after
    // each failed try up to the longest.
    static constexpr int firstRetryMs = 300;
    static constexpr int longestRetryMs = 10000;

    // Reads the authentication token and starts the receive thread.
    zkNet();
    // Stops the receive thread and closes the link.
    ~zkNet() override;

    // Records the engine's address; connects nothing. Always 0.
    int conn(std::string host, int port);

    // Sends a text (cut to 127 characters) as one frame. Returns the bytes
    // written, or -1 when the frame was lost. Opens and registers the link
    // first when there is none.
    int send(std::string text);
    int osSend(char* frame, int length);

    // True while a link to the engine is open.
    bool connected();

    // Builds the outbound frame of a text into frame[frameSize].
    static void buildFrame(const std::string& text, char* frame);

    // Hands one complete inbound frame to a dispatcher (receive thread).
    static void dispatch(zkCmd* cmd, const inboundFrame& frame, std::string* lastText);

    // Sums a read of the knob FIFO into one signed 8-bit step.
    static int knobStep(const unsigned char* bytes, int n);

    // Last local port bound (starts at 15000, so the first link uses 15001).
    int localPort = firstPort;
    // Copy of the last inbound text handed to the dispatcher (receive thread).
    std::string lastText;
    // Passes of the receive loop, for diagnostics.
    std::atomic<unsigned long> passes{0};

private:
    void rxLoop();
    bool connectLocked(bool quiet = false);
    bool writeLocked(const char* frame, int length);
    void closeLocked();
    int retryLink();
    void readSocket(int fd, uint64_t gen);
    void readKnob();
    bool watchPower();
    void wake();

    std::string host = "127.0.0.1";
    int port = 14500;
    std::string token;

    std::mutex linkLock;        // connect, write and close of sock
    int sock = -1;
    uint64_t linkGen = 0;       // counts links opened and closed
    bool keepUp = false;        // a link was open: reopen it when lost
    bool lostReported = false;  // "lost" printed, "back" not yet
    int retryPauseMs = firstRetryMs;
    int64_t nextRetryMs = 0;    // monotonic time of the next reopening try

    // Receive thread only.
    int knobFd = -1;
    frameAssembler assembler;
    uint64_t assembledGen = 0;
    bool touchSuspended = false;

    windowServer* ws = nullptr;
    int wakeFds[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::thread rxThread;
};
