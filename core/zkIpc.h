// The engine notice queue (global `ipc`): one-way System V message queue
// (key 42529) from the interface to the engine for change notices such as
// "^SSMODE" and set commands.
#pragma once

#include <QObject>
#include <string>

class zkIpc : public QObject {
    Q_OBJECT
public:
    static constexpr int queueKey = 42529;
    static constexpr long noticeType = 1;
    static constexpr int maxText = 2047;

    // Gets the queue, creating it if needed; ends the process with status 1
    // when no queue can be had.
    zkIpc();

    // Sends the text (cut to 2047 characters) as one message of type 1;
    // waits while the queue is full. 0 when the queue took it, else -1.
    int send(std::string text);

private:
    int sendQ = -1;
};
