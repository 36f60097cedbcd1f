// The serial capture handshake with the engine, through three fields of the
// shared block and no notice: start() clears the recorded data and its word
// and only then raises the capture flag; while the flag is 1 the engine
// records incoming serial data into the data field. stop() lowers the flag
// first and only then reads the data, at most its 40 bytes, up to the first
// zero byte. Data that the automation file cannot keep (control bytes other
// than tab, carriage return and line feed; bytes that are no UTF-8) is
// refused with the reason, so the caller keeps the match it had.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

class serialCapture {
public:
    static constexpr size_t dataSize = 40;

    struct result {
        bool ok = false;
        std::string text;   // the recorded text (when ok)
        QString why;        // why it cannot be taken (when not ok)
    };

    // True while the flag in the block is raised.
    static bool running();
    static void start();
    // Lowers the flag and reads what was recorded.
    static result stop();
    // Lowers the flag without reading (OK, Cancel).
    static void end();

    // The text of a recorded field: bounded to size bytes, checked.
    static result decode(const char* data, size_t size);

    // Called after each step of the handshake ("word cleared", "data
    // cleared", "flag raised", "flag lowered", "data read"), so that
    // checks can look at the block between the steps.
    static std::function<void(const char* step)> onStep;
};
