// Fuzz target: hostile values of the shared block on every screen. The
// fuzzer's bytes pick a screen, fill the block, and say how far the knob
// turns and where the screen is touched. Each run builds the screen
// offscreen, shows it (its refresh runs), calls its refresh again, paints
// it into an image, taps it with the knob turned both ways after the first
// taps, presses a key, may fire its timers, refreshes and paints it again,
// then hides and deletes it. Nothing may overflow, read out of bounds or
// draw from a wrapped value.
//
// Input:
//   byte 0       the screen (the list below, modulo its length)
//   byte 1       the block's fill (modulo 5): 0 zeros, 1 the input repeated,
//                2 byte 2 everywhere, 3 zeros with a plausible unit, 4 one
//                hostile word everywhere (hostileWords[byte 2 modulo its
//                length]: every number, float and text of the block at once)
//   byte 2       the fill byte or word
//   bytes 3-10   two knob turns (int32, little-endian), each also turned
//                back, the first after the first tap, the second after the
//                second
//   byte 11      taps (low 3 bits, at most 7); bit 3: the screen's timers
//                fire once (as if their time had come); high 4 bits: a key
//                pressed after the taps (keys[], 0 none)
//   then         two bytes a tap (x * 800 / 256, y * 480 / 256)
//   then         patches of the block: 6 bytes each, the index of a 32-bit
//                word (little-endian, modulo the words of the block) and
//                its value
//
// The process is one of fuzzPanel's: whatever a tap asks for stays inside.
#include "fuzzPanel.h"

#include "automation/automation.h"
#include "automation/scAut.h"
#include "core/cmd.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "screens/monitorCon.h"
#include "screens/monitorMix.h"
#include "screens/rtaOptions.h"
#include "screens/screenInfo.h"
#include "screens/screenMain.h"
#include "screens/screenMainTn64.h"
#include "setup/setup.h"
#include "setup/setupScreenTable.h"
#include "widgets/alertBox.h"
#include "widgets/chanSel.h"
#include "widgets/errorBox.h"
#include "widgets/formatSelector.h"
#include "widgets/kb.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

SharedConfig block;
QWidget* top = nullptr;
QImage* canvas = nullptr;

// What the unit would hold: a full configuration and a source.
void plausibleUnit(SharedConfig& b)
{
    b.mgrRdy = 1;
    b.numChans = 16;
    b.numOutputs = 24;
    b.unitChans = 16;
    b.source = 6;
    b.fader = 70;
    b.diracVersion = 2;
    b.rtaScale = 24;
    b.power = 1;
    b.systemOk = 1;
}

// Words that no field should hold, for fill 4: the ends of the range, -1,
// counts far too large, and as floats NaNs, the largest finite values and
// the infinities (all but the infinities without a 0 byte: no text ends).
const uint32_t hostileWords[] = {
    0x80000000u, 0x7fffffffu, 0xffffffffu, 0x7fffff01u, 0x80000101u,
    0x01010101u, 0x40404040u, 0xc0c0c0c0u, 0x7fc00001u, 0xff800001u,
    0x7f7fffffu, 0xff7fffffu, 0x7f800000u, 0xff800000u,
};

void fill(const uint8_t* data, size_t size)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    const uint8_t mode = size > 1 ? data[1] % 5 : 0;
    const uint8_t with = size > 2 ? data[2] : 0;
    memset(bytes, 0, sizeof block);
    if (mode == 1 && size > 0) {
        for (size_t i = 0; i < sizeof block; ++i)
            bytes[i] = data[i % size];
    } else if (mode == 2) {
        memset(bytes, with, sizeof block);
    } else if (mode == 3) {
        plausibleUnit(block);
    } else if (mode == 4) {
        const uint32_t w = hostileWords[with % std::size(hostileWords)];
        for (size_t i = 0; i + 4 <= sizeof block; i += 4)
            memcpy(bytes + i, &w, 4);
    }
}

int32_t word(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void patch(const uint8_t* p, const uint8_t* end)
{
    constexpr size_t words = sizeof block / 4;
    for (; end - p >= 6; p += 6) {
        const size_t at = (size_t(p[0]) | size_t(p[1]) << 8) % words;
        const int32_t v = word(p + 2);
        memcpy(reinterpret_cast<char*>(&block) + at * 4, &v, 4);
    }
}

void paint(QWidget* w)
{
    canvas->fill(Qt::black);
    w->render(canvas);
}

// Every timer of the screen once: its QTimers run out at once, and the
// timers it started itself (QObject::startTimer, ids from a small pool) get
// a timer event for each id that may be theirs.
void fireTimers(QPointer<QWidget>& w)
{
    for (QTimer* t : w->findChildren<QTimer*>())
        if (t->isActive())
            t->start(0);
    QCoreApplication::processEvents();
    for (int id = 1; id <= 64 && w; ++id) {
        QTimerEvent e(id);
        QCoreApplication::sendEvent(w, &e);
    }
}

// The keys a screen may take: the knob keys, the arrows that edit, a digit,
// a letter, the mute key, deletion and the end of an entry.
const struct {
    int key;
    const char* text;
} keys[] = {
    {0, ""},
    {Qt::Key_Up, ""}, {Qt::Key_Down, ""}, {Qt::Key_PageUp, ""}, {Qt::Key_PageDown, ""},
    {Qt::Key_Left, ""}, {Qt::Key_Right, ""}, {Qt::Key_1, "1"}, {Qt::Key_9, "9"},
    {Qt::Key_0, "0"}, {Qt::Key_M, "M"}, {Qt::Key_A, "a"}, {Qt::Key_Backspace, ""},
    {Qt::Key_Return, "\r"}, {Qt::Key_Escape, ""}, {Qt::Key_Exclam, "!"},
};

void press(QWidget* w, int k)
{
    QKeyEvent e(QEvent::KeyPress, keys[k].key, Qt::NoModifier, QString::fromLatin1(keys[k].text));
    QCoreApplication::sendEvent(w, &e);
}

void tap(QWidget* w, QPoint at)
{
    for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                              std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent e(type, QPointF(at), QPointF(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

// What a run may leave open: the keyboard, the channel picker, pop-ups
// waiting for their deferred delete.
void sweep()
{
    delete keyboard;
    keyboard = nullptr;
    if (chSel)
        chSel->hide();
    if (rtaOpts)
        rtaOpts->hide();
    alert->off();
    err->off();
    knob->grab(nullptr);
    delete aut;
    aut = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One screen of the list: how it is built, shown and refreshed.
struct screenKind {
    const char* name;
    QWidget* (*make)();        // null: setup screen setupId of the id table
    int setupId = 0;
    void (*show)(QWidget*) = [](QWidget* w) {
        w->resize(800, 420);
        w->show();
    };
    void (*refresh)(QWidget*) = [](QWidget* w) { static_cast<zkInput*>(w)->changed(); };
};

void showWhole(QWidget* w)
{
    w->resize(800, 480);
    w->show();
}

void enablePopup(QWidget* w)
{
    static_cast<popupPanel*>(w)->enable();
}

std::vector<screenKind> screenKinds()
{
    std::vector<screenKind> kinds;
    screenKind mainScreen{"screenMain", [] () -> QWidget* { return new screenMain; }};
    mainScreen.show = showWhole;
    kinds.push_back(mainScreen);
    screenKind tn64{"screenMainTn64", [] () -> QWidget* { return new screenMainTn64; }};
    tn64.show = showWhole;
    kinds.push_back(tn64);
    screenKind info{"screenInfo", [] () -> QWidget* { return new screenInfo; }};
    info.show = showWhole;
    kinds.push_back(info);

    // The pop-ups over the panel's window.
    screenKind monitor{"monitorCon", [] () -> QWidget* { return new monitorCon(top); }};
    monitor.show = enablePopup;
    kinds.push_back(monitor);
    screenKind mix{"monitorMix", [] () -> QWidget* { return new monitorMix(top); }};
    mix.show = enablePopup;
    kinds.push_back(mix);
    screenKind options{"rtaOptions", [] () -> QWidget* { return new rtaOptions; }};
    options.show = [](QWidget* w) { static_cast<rtaOptions*>(w)->enable(); };
    kinds.push_back(options);
    screenKind picker{"chanSel", [] () -> QWidget* {
        chanSel* c = nullptr;
        chanSel::launch(&c, int(block.pinkNoise), top);
        return c;
    }};
    picker.show = [](QWidget*) {};
    picker.refresh = [](QWidget* w) { w->update(); };
    kinds.push_back(picker);
    screenKind formats{"formatSelector", [] () -> QWidget* { return new formatSelector(top); }};
    formats.show = [](QWidget*) {};
    kinds.push_back(formats);

    screenKind manual{"scAut", [] () -> QWidget* { return new scAut; }};
    manual.show = showWhole;
    manual.refresh = [](QWidget* w) { static_cast<scAut*>(w)->changed(); };
    kinds.push_back(manual);
    screenKind shell{"screenSetup", [] () -> QWidget* { return new screenSetup; }};
    shell.show = showWhole;
    shell.refresh = [](QWidget* w) { w->update(); };
    kinds.push_back(shell);

    // Every setup screen of the id table (id 33 as the block's Dirac
    // version picks it).
    int count = 0;
    const setupScreenRow* rows = setupScreenTable::rows(&count);
    for (int i = 0; i < count; ++i) {
        screenKind k{rows[i].className, nullptr};
        k.setupId = rows[i].id;
        kinds.push_back(k);
    }
    return kinds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzPanel::enter("fuzz_screens", &block);
    cmdProc = new zkCmd;
    knob = new zkKnob;
    top = new QWidget;
    top->resize(800, 480);
    top->setAttribute(Qt::WA_DontShowOnScreen);
    windowServer::instance()->setTopWindow(top);
    top->show();
    alert = new alertBox(top);
    alert->bootHold = 0;
    alert->off();
    err = new errorBox(top);
    canvas = new QImage(800, 480, QImage::Format_ARGB32_Premultiplied);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<screenKind> kinds = screenKinds();
    if (size < 12)
        return 0;
    fill(data, size);
    const size_t taps = std::min<size_t>(data[11] & 7, (size - 12) / 2);
    const uint8_t* tapBytes = data + 12;
    patch(tapBytes + taps * 2, data + size);
    st.curChannel = 1;
    st.procDefer = 0;

    const screenKind& k = kinds[data[0] % kinds.size()];
    QPointer<QWidget> w = k.make ? k.make() : setupScreenTable::build(k.setupId);
    if (!w)
        return 0;
    // Shown as far as the screen can tell, but painted only into the image.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    k.show(w);
    QCoreApplication::processEvents();
    k.refresh(w);
    paint(w);

    // The knob through the hub, as the knob FIFO and KNOBCLICK turn it; a
    // screen that takes the knob only with the keyboard focus is given it.
    if (!knob->holder())
        if (auto* z = qobject_cast<zkInput*>(w.data()))
            knob->grab(z);
    // Each turn after a tap, so that the knob moves what the tap chose.
    const int turns[] = {word(data + 3), word(data + 7)};
    for (size_t i = 0; i < std::max<size_t>(taps, 2) && w; ++i) {
        if (i < taps)
            tap(w, QPoint(tapBytes[2 * i] * 800 / 256, tapBytes[2 * i + 1] * 480 / 256));
        const int turn = i < 2 ? turns[i] : 0;
        if (turn == 0 || !w)
            continue;
        knob->processKnob(turn, 0);
        // Back again: INT_MIN has no opposite, INT_MAX stands for it.
        if (w)
            knob->processKnob(turn == INT32_MIN ? INT32_MAX : -turn, 0);
    }
    if (w && (data[11] >> 4))
        press(w, data[11] >> 4);
    QCoreApplication::processEvents();
    if (w && (data[11] & 8))
        fireTimers(w);
    if (w) {
        k.refresh(w);
        paint(w);
        w->hide();
        delete w;
    }
    sweep();
    return 0;
}
