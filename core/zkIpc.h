// The engine notice queue (global `ipc`): one-way System V message queue
// (key 42529) from the interface to the engine for change notices such as
// "^SSMODE" and set commands.
//
// The GUI thread never waits on the queue: while it is full, notices wait
// in order in a bounded list of this object, and a sender thread of its own
// hands them over as the engine drains the queue.
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class zkIpc : public QObject {
    Q_OBJECT
public:
    static constexpr int queueKey = 42529;
    static constexpr long noticeType = 1;
    static constexpr int maxText = 2047;
    // Notices that may wait for room in the queue.
    static constexpr size_t maxWaiting = 1000;

    // Gets the queue, creating it if needed; ends the process with status 1
    // when no queue can be had.
    zkIpc();
    // Stops the sender thread; notices still waiting are dropped.
    ~zkIpc() override;

    // Sends the text (cut to 2047 characters) as one message of type 1, or
    // puts it behind the notices already waiting. 0 when the queue took it
    // or it waits its turn; -1 when it was dropped (queue refused it, or
    // the waiting list is full).
    int send(std::string text);

    // Notices waiting for room in the queue.
    size_t waiting();

private:
    enum class outcome { taken, full, failed };
    outcome putLocked(const std::string& text);
    outcome tryPutLocked(const std::string& text, int* error);
    void senderLoop();

    std::mutex lock;              // sendQ, backlog, stopping
    std::condition_variable wake;
    std::deque<std::string> backlog;
    bool stopping = false;
    std::thread sender;
    int sendQ = -1;
};
