#include "setup/setupLog.h"

#include "core/zk.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

setupLog::setupLog() : setupScreen("setupLog", "Log File", background::system)
{
    // Shown: the knob and a fresh read; no refresh requests from the engine.
    cycle.connectChanged = false;
    cycle.refreshOnShow = false;
}

int setupLog::scrollStep(int delta)
{
    const long long size = std::llabs(static_cast<long long>(delta));
    if (size <= 5)
        return delta;
    if (size <= 8)
        return 3 * delta;
    // Far enough that the product cannot overflow.
    return 10 * std::clamp(delta, -INT_MAX / 10, INT_MAX / 10);
}

int setupLog::lines() const
{
    std::lock_guard<std::mutex> g(linesLock);
    return lineCount;
}

std::string setupLog::line(int i) const
{
    std::lock_guard<std::mutex> g(linesLock);
    if (i < 0 || i >= lineCount)
        return {};
    return std::string(text.c_str() + lineStarts[size_t(i)]);
}

void setupLog::onShown()
{
    display();
}

void setupLog::onHidden()
{
    drop();
}

void setupLog::drop()
{
    std::lock_guard<std::mutex> g(linesLock);
    std::string().swap(text);
    std::vector<size_t>().swap(lineStarts);
    lineCount = 0;
}

void setupLog::display()
{
    if (load())
        refresh();
}

bool setupLog::load()
{
    logSize = 0;
    struct stat sb;
    if (stat(logPath, &sb) != 0) {
        printf("setupLog fail to open log file\n");
        return false;
    }
    logSize = long(sb.st_size);
    printf("log file %ld bytes\n", logSize);

    std::lock_guard<std::mutex> g(linesLock);
    std::string().swap(text);
    std::vector<size_t>().swap(lineStarts);
    lineCount = 0;
    auto fail = [this](const char* why) {
        puts(why);
        std::string().swap(text);
        std::vector<size_t>().swap(lineStarts);
        lineCount = 0;
        return false;
    };

    // A log past the limit: its end, under a line that says so.
    const size_t want = size_t(std::min(logSize, readLimit));
    const off_t from = off_t(logSize - long(want));
    const std::string notice = from > 0 ? cutNotice(long(want), logSize) + "\n" : std::string();
    try {
        text.assign(notice.size() + want + 1, '\0');
    } catch (const std::exception&) {
        return fail("malloc failed");
    }
    text.replace(0, notice.size(), notice);
    const int fd = open(logPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail("open failed");
    // The file as it was when measured: bytes it gains meanwhile are not read.
    size_t got = 0;
    while (got < want) {
        const ssize_t n = pread(fd, &text[notice.size() + got], want - got, from + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    // Whether the cut fell inside a line: the byte before it is no newline.
    char before = '\n';
    if (from > 0 && pread(fd, &before, 1, from - 1) != 1)
        got = 0;
    ::close(fd);
    if (got != want)
        return fail("bad file read");
    if (before != '\n') {
        // The rest of the cut line goes up to the first newline read (with
        // none, all that was read is one unfinished line).
        const size_t nl = text.find('\n', notice.size());
        const size_t end = notice.size() + want;
        text.erase(notice.size(), (nl < end ? nl + 1 : end) - notice.size());
    }
    const size_t used = text.size() - 1;

    const size_t count = size_t(std::count(text.begin(), text.begin() + long(used), '\n'));
    if (count >= size_t(INT_MAX))
        return fail("malloc2 failed");
    printf("numLines %d\n", int(count));
    try {
        lineStarts.reserve(count + 1);
    } catch (const std::exception&) {
        return fail("malloc2 failed");
    }
    // Only former newlines start lines; a zero byte of the file itself
    // just ends its line's text.
    lineStarts.push_back(0);
    for (size_t i = 0; i < used; ++i)
        if (text[i] == '\n') {
            text[i] = '\0';
            lineStarts.push_back(i + 1);
        }
    lineCount = int(count);
    fflush(stdout);
    return true;
}

std::string setupLog::cutNotice(long kept, long size)
{
    char line[128];
    snprintf(line, sizeof line, "--- log cut: only its last %ld of %ld bytes were read ---", kept, size);
    return line;
}

void setupLog::knobTurned(int delta)
{
    const int n = lines();
    const long long next = (long long)topLine + scrollStep(delta);
    topLine = int(std::clamp<long long>(next, 0, std::max(n - 1, 0)));
    refresh();
}

QString setupLog::statusText() const
{
    char status[128];
    snprintf(status, sizeof status, "/var/log/messages:   Line %d of %d", topLine + 1, lines());
    return QString::fromLatin1(status);
}

void setupLog::paintScreen(QPainter& p)
{
    const GuiColors& theme = themeColors();
    p.setPen(plainPen(theme.generalText, 1));
    paintKit::setFont(p, 15);
    {
        p.drawText(20, 70, statusText());
        std::lock_guard<std::mutex> g(linesLock);
        for (int i = 0; i < rowsShown && !text.empty(); ++i) {
            const long long k = (long long)topLine + i;
            if (k >= lineCount)
                break;
            p.drawText(20, 120 + 20 * i, QString::fromLatin1(text.c_str() + lineStarts[size_t(k)]));
        }
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(740, 200, 20, 20));
    p.drawEllipse(QRect(752, 212, 4, 4));
}
