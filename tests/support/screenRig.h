// A panel process in miniature for screen tests: the stand-in engine, its
// shared block attached as cf, the real notice queue, engine link and
// command dispatcher, a fake clock for the gestures, and helpers that press,
// release, tick timers and read what reached the engine.
#pragma once

#include "standinEngine.h"

#include "core/cmd.h"
#include "core/guiColors.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "core/zkNet.h"
#include "screens/mainScreenBase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QTimerEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace screenRig {

inline int64_t fakeNow = 1000000;
inline int64_t fakeClock() { return fakeNow; }

// Sleeps of the start-up wait and the meter handshake, counted; real ones
// only when asked (so that the stand-in can answer meanwhile).
inline int sleeps = 0;
inline bool realSleep = false;
inline void (*onSleep)() = nullptr;
inline void countSleep(int ms)
{
    ++sleeps;
    if (onSleep)
        onSleep();
    if (realSleep)
        QThread::msleep(ulong(ms));
}

struct rig {
    std::unique_ptr<standinEngine> eng;
    std::unique_ptr<GuiColors> colours;
    int syncs = 0;

    void start()
    {
        eng = std::make_unique<standinEngine>();
        cf = eng->block();
        ASSERT_NE(cf, nullptr);
        colours = std::make_unique<GuiColors>();
        st.theme = colours.get();
        st.arrowsShown = 0;
        ipc = new zkIpc;
        cmdProc = new zkCmd;
        net = new zkNet;
        knob = new zkKnob;
        zkKnob::nowMs = fakeClock;
        mainScreenBase::sleepMs = countSleep;
        sleeps = 0;
        realSleep = false;
        onSleep = nullptr;
    }

    void stop()
    {
        delete knob;
        delete net;
        delete cmdProc;
        delete ipc;
        knob = nullptr;
        net = nullptr;
        cmdProc = nullptr;
        ipc = nullptr;
        st.theme = nullptr;
        zkKnob::nowMs = timeMs;
        eng.reset();
        cf = nullptr;
    }

    // Waits until everything sent on the queue before has reached the engine.
    void sync()
    {
        std::string marker = "^SYNC " + std::to_string(++syncs);
        ipc->send(marker);
        ASSERT_TRUE(eng->waitMessage(marker, 5000, "q")) << "the engine missed " << marker;
    }

    // Texts the engine got on one channel ("q" or "tcp"), in order.
    std::vector<std::string> got(const std::string& channel)
    {
        sync();
        std::vector<std::string> texts;
        for (const engineLogEntry& e : eng->log())
            if (e.channel == channel && e.text.rfind("^SYNC ", 0) != 0)
                texts.push_back(e.text);
        return texts;
    }

    // Waits until the engine got the text n times on the channel.
    bool waitCount(const std::string& channel, const std::string& text, int n)
    {
        for (int i = 0; i < 300; ++i) {
            if (count(channel, text) >= n)
                return count(channel, text) == n;
            QThread::msleep(10);
        }
        return false;
    }

    int count(const std::string& channel, const std::string& text)
    {
        auto t = got(channel);
        return int(std::count(t.begin(), t.end(), text));
    }
};

// Pixels close to a colour inside a rectangle (glyph cores are pure).
inline int pixelsOf(const QImage& img, const QRect& r, QColor c, int tolerance = 40)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                    std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

// Width of the ink of one colour inside a rectangle: leftmost to rightmost.
inline int inkWidth(const QImage& img, const QRect& r, QColor c, int tolerance = 40)
{
    int left = r.right() + 1, right = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pixelsOf(img, QRect(x, y, 1, 1), c, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// Width of a text's ink in the application font at a pixel size.
inline int textWidth(const QString& text, int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return QFontMetrics(f).tightBoundingRect(text).width();
}

inline void press(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void release(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)),
                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void tap(QWidget* w, QPoint at)
{
    press(w, at);
    release(w, at);
}

// Delivers the tick of one of the object's timers now.
inline void tick(QObject* o, int timerId)
{
    ASSERT_NE(timerId, 0) << "no such timer is running";
    QTimerEvent e(timerId);
    QCoreApplication::sendEvent(o, &e);
}

} // namespace screenRig
