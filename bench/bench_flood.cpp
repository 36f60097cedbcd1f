// Inbound flood: how long the panel takes to absorb 100,000 frames from the
// engine (refreshing commands, then status texts) against the time a bare
// reader takes for the same bytes, and how soon a tap is handled while the
// flood comes in. Goals: absorbed within 3 x the read time, every tap
// handled within 100 ms. Runs in private namespaces (fixed port).
#include "core/cmd.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "benchApp.h"
#include "benchSupport.h"
#include "linkBytes.h"
#include "widgets/alertBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using linkBytes::listenOn;
using linkBytes::textFrame;

namespace {

using steady = std::chrono::steady_clock;
constexpr int floodFrames = 100000;
constexpr int tapEveryMs = 20;

SharedConfig block;

// A screen as the panel has them: rereads and repaints on every refresh,
// and notes how long each tap waited.
struct floodScreen : QWidget {
    int refreshes = 0;
    std::vector<double> tapDelaysMs;
    floodScreen()
    {
        resize(800, 480);
        QObject::connect(cmdProc, &zkCmd::changed, this, [this] {
            ++refreshes;
            repaint();
        });
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(8, 8, 8));
        p.setPen(Qt::white);
        for (int i = 0; i < 21; ++i)
            p.drawText(QRect(20 + 90 * (i % 7), 4 + 15 * (i / 7), 89, 17), Qt::AlignCenter,
                       QString::number(st.projIn + i));
    }
    void mousePressEvent(QMouseEvent*) override
    {
        tapDelaysMs.push_back(std::chrono::duration<double, std::milli>(steady::now() - posted.at(taps++)).count());
    }
    std::vector<steady::time_point> posted;
    size_t taps = 0;
};

// A frame as the engine sends it: 136 bytes, the text padded with zeros.
std::string engineFrame(const std::string& text)
{
    std::string f = textFrame(text);
    f.resize(zkNet::frameSize, '\0');
    f[4] = char(zkNet::frameSize);
    return f;
}

// The engine writes each frame with its own write.
void writeAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size(); done += zkNet::frameSize)
        if (write(fd, bytes.data() + done, zkNet::frameSize) != zkNet::frameSize)
            return;
}

double bareRead(const std::string& bytes, int listener)
{
    return benchSupport::bareReadSeconds(listener, 14500, bytes.size(), [&](int fd) { writeAll(fd, bytes); });
}

struct floodResult {
    double seconds;
    double worstTapMs;
    double medianTapMs;
    int refreshes;
    size_t taps;
};

// Writes the flood on the engine's end while a tapper posts a tap every
// 20 ms; the GUI thread runs its event loop until the last frame is done.
floodResult absorb(const std::string& bytes, int engineFd, int sentinel, floodScreen* screen)
{
    st.projIn = 0;
    screen->tapDelaysMs.clear();
    screen->posted.clear();
    screen->taps = 0;
    int refreshesBefore = screen->refreshes;
    std::atomic<bool> done{false};
    auto t0 = steady::now();
    std::thread writer(writeAll, engineFd, std::cref(bytes));
    std::thread tapper([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(tapEveryMs));
            auto* e = new QMouseEvent(QEvent::MouseButtonPress, QPointF(400, 240), QPointF(400, 240),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMetaObject::invokeMethod(screen, [screen, e, at = steady::now()] {
                screen->posted.push_back(at);
                QCoreApplication::sendEvent(screen, e);
                delete e;
            }, Qt::QueuedConnection);
        }
    });
    while (st.projIn != sentinel)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    double s = benchSupport::secondsSince(t0);
    done = true;
    tapper.join();
    writer.join();
    QCoreApplication::processEvents();
    std::vector<double> d = screen->tapDelaysMs;
    std::sort(d.begin(), d.end());
    return {s, d.empty() ? 0 : d.back(), d.empty() ? 0 : d[d.size() / 2],
            screen->refreshes - refreshesBefore, d.size()};
}

} // namespace

int main(int argc, char** argv)
{
    benchSupport::benchApp application(argc, argv, "bench_flood");
    if (!application.sandboxed() || !benchSupport::wirePanel(&block))
        return 0;
    alert->bootHold = 0;
    floodScreen screen;
    screen.show();
    screen.repaint();       // fonts loaded before anything is timed
    alert->on("Busy");
    QCoreApplication::processEvents();

    int listener = listenOn(14500);
    if (listener < 0)
        return 0;

    struct floodKind {
        const char* name;
        std::string bytes;
        int sentinel;
    } floods[] = {{"PROJ (refreshing)", "", 424242}, {"STS (alert text)", "", 434343}};
    for (int i = 0; i < floodFrames - 1; ++i) {
        floods[0].bytes += engineFrame("PROJ " + std::to_string(i));
        floods[1].bytes += engineFrame("STS Busy " + std::to_string(i % 10));
    }
    for (floodKind& f : floods)
        f.bytes += engineFrame("PROJ " + std::to_string(f.sentinel));

    std::vector<std::string> lines;
    {
        benchSupport::quietOutput quiet;   // the link's trace lines
        const int engine = benchSupport::openPanelLink(listener);
        for (floodKind& f : floods) {
            double read = std::min(bareRead(f.bytes, listener), bareRead(f.bytes, listener));
            floodResult r = absorb(f.bytes, engine, f.sentinel, &screen);
            char line[512];
            snprintf(line, sizeof line,
                     "%-18s %5.1f MB  read %6.3f s  absorbed %6.3f s (%4.1f x read)  refreshes %6d  "
                     "taps %3zu: median %5.1f ms, worst %6.1f ms",
                     f.name, f.bytes.size() / 1e6, read, r.seconds, r.seconds / read, r.refreshes,
                     r.taps, r.medianTapMs, r.worstTapMs);
            lines.push_back(line);
        }
    }
    printf("inbound flood of %d frames (goal: absorbed within 3 x read, taps within 100 ms)\n", floodFrames);
    for (const std::string& l : lines)
        printf("  %s\n", l.c_str());
    return 0;
}
