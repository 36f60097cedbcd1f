// "Log File" (setup screen 47): the system log, fifteen lines at a time,
// scrolled with the knob. The file is read when the screen is shown and
// dropped when it is hidden; the view shows the file as it was at the
// showing. A file larger than readLimit is read from its end: its last
// readLimit bytes from the first whole line on, under a first line that
// says how much was left out. The first line in view is kept across
// visits. An unfinished last line (no newline yet) is not a line and is
// not shown.
#pragma once

#include "setup/setupScreen.h"

#include <mutex>
#include <string>
#include <vector>

class setupLog : public setupScreen {
    Q_OBJECT
public:
    setupLog();

    static constexpr const char* logPath = "/var/log/messages";
    static constexpr int rowsShown = 15;
    // The most of a log that is read.
    static constexpr long readLimit = 4L << 20;
    // The first line of a log that was cut: the bytes read and the file's size.
    static std::string cutNotice(long kept, long size);

    // Lines the knob moves for one delivery of delta: one each up to 5,
    // three each from 6 to 8, ten each from 9.
    static int scrollStep(int delta);

    // Reads the file and repaints.
    void display();

    int top() const { return topLine; }
    // The status line: "/var/log/messages:   Line <top + 1> of <lines>".
    QString statusText() const;
    int lines() const;
    // Line i of the loaded text ("" outside the lines).
    std::string line(int i) const;

protected:
    void onShown() override;
    void onHidden() override;
    void knobTurned(int delta) override;
    void paintScreen(QPainter& p) override;

private:
    // Reads the file into text and lineStarts; false with the reason printed.
    bool load();
    void drop();

    mutable std::mutex linesLock;   // text, lineStarts and lineCount
    std::string text;               // the file with every newline made a zero byte
    std::vector<size_t> lineStarts; // lineCount + 1 offsets into text
    int lineCount = 0;
    int topLine = 0;
    long logSize = 0;
};
