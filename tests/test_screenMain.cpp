// The main screen against the stand-in engine: start-up wait, meter
// handshake, timer polling, touch table, format hold, gestures, keys and the
// paint chosen by the repaint rectangle; pictures of its chief states.
#include "pixelCount.h"
#include "gallery.h"
#include "mainScreenFixture.h"
#include "timerTick.h"

#include "screens/monitorCon.h"
#include "screens/screenMain.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"
#include "widgets/textFit.h"
#include "widgets/vuBars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

namespace {

struct MainScreen : mainScreenFixture<screenMain> {
    void SetUp() override
    {
        mainScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cf->fader = 70;
        cf->systemOk = 1;
        for (int i = 0; i < 8; ++i)
            snprintf(cf->fmtButtons[i], 20, "Fmt%d", i + 1);
        strcpy(cf->format, "Fmt2");
    }
    void build()
    {
        mainScreenFixture::build();
        ASSERT_EQ(cf->guiRdy, 1);
    }
    // The meter tick, with the engine answering meanwhile.
    void meterTick()
    {
        realSleep = true;
        tick(s.get(), s->vuTimer);
        realSleep = false;
    }
};

TEST_F(MainScreen, WaitsForTheEngineThenMarksTheInterfaceUp)
{
    // Busy engine: the screen waits (one line a second) until it is idle.
    cf->mgrRdy = 1;
    cf->mgrRunning = 1;
    cf->guiRdy = 0;
    onSleep = [] {
        if (sleeps == 3)
            cf->mgrRunning = 0;
    };
    testing::internal::CaptureStdout();
    build();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sleeps, 3);
    size_t lines = 0;
    for (size_t at = 0; (at = out.find("gui sleeping mgrRdy=1 mgrRunning=1\n", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 3u) << out;

    // A ready engine: no wait at all.
    s.reset();
    sleeps = 0;
    onSleep = nullptr;
    cf->guiRdy = 0;
    build();
    EXPECT_EQ(sleeps, 0);
    // The monitor pop-up's verb and the show's meter request went on the link.
    // (The link has no sync marker of its own: wait for each.)
    EXPECT_TRUE(standin->waitMessage("MONITORLEVEL", 3000, "tcp"));
    EXPECT_TRUE(standin->waitMessage("^READVU", 3000, "tcp"));
}

TEST_F(MainScreen, MeterHandshakeAnsweredSwitchesTo50ms)
{
    build();
    EXPECT_EQ(s->vuInterval, 500);
    cf->vuEnable = 1;
    cf->vuReady = 1;
    cf->vuLevels[0] = 33;
    meterTick();
    EXPECT_EQ(cf->vuReady, 1) << "the engine answers by setting the flag again";
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintMeters);
    EXPECT_EQ(s->vuPhase, 2);
    EXPECT_EQ(s->vuInterval, 50);
    EXPECT_LT(sleeps, 100);
    EXPECT_EQ(count("q", "^READVU"), 1);
}

TEST_F(MainScreen, MeterHandshakeLateAnswerIsWaitedFor)
{
    build();
    standin->control("delay ^READVU 200");
    cf->vuEnable = 1;
    cf->vuReady = 1;
    testing::internal::CaptureStdout();
    meterTick();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("lost vu reading"), std::string::npos);
    EXPECT_EQ(cf->vuReady, 1);
    EXPECT_GE(sleeps, 10);
    EXPECT_EQ(s->vuInterval, 50);
}

TEST_F(MainScreen, MeterReadingLostStopsRequestsUntilTheEngineCatchesUp)
{
    build();
    standin->control("delay ^READVU 1500");
    cf->vuEnable = 1;
    cf->vuReady = 1;
    testing::internal::CaptureStdout();
    tick(s.get(), s->vuTimer);       // no real sleeps: 100 polls at once
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("lost vu reading"), std::string::npos);
    EXPECT_EQ(sleeps, 100);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintMeters) << "meters repainted from the old values";
    EXPECT_EQ(cf->vuReady, 0);

    // While the flag stays clear no new request goes out.
    s->lastPaint = mainScreenBase::paintNone;
    sleeps = 0;
    tick(s.get(), s->vuTimer);
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintNone);
    EXPECT_EQ(count("q", "^READVU"), 1);

    // The late answer resumes the handshake by itself.
    for (int i = 0; i < 500 && !cf->vuReady; ++i)
        QThread::msleep(10);
    ASSERT_NE(cf->vuReady, 0);
    standin->control("answer ^READVU");
    meterTick();
    EXPECT_EQ(count("q", "^READVU"), 2);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintMeters);
}

TEST_F(MainScreen, TickWithMetersOffKeepsPollingFaderAndSystemState)
{
    build();
    cf->vuEnable = 0;
    cf->vuReady = 1;
    tick(s.get(), s->vuTimer);
    cf->fader = 55;
    tick(s.get(), s->vuTimer);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintFader);
    EXPECT_EQ(s->lastFader, 55);
    EXPECT_EQ(s->vuInterval, 500);
    s->lastPaint = mainScreenBase::paintNone;
    tick(s.get(), s->vuTimer);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintNone) << "an unchanged fader is not repainted";
    cf->systemOk = 0;
    tick(s.get(), s->vuTimer);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintFull);
    EXPECT_EQ(s->lastSystemOk, 0);
    EXPECT_EQ(count("q", "^READVU"), 0);
}

TEST_F(MainScreen, PaintIsChosenByTheExactRectangle)
{
    build();
    struct {
        QRect rect;
        mainScreenBase::paintKind kind;
    } cases[] = {
        {QRect(QPoint(660, 0), QPoint(799, 139)), mainScreenBase::paintFader},
        {QRect(QPoint(46, 91), QPoint(633, 328)), mainScreenBase::paintMeters},
        {QRect(QPoint(660, 0), QPoint(799, 140)), mainScreenBase::paintFull},
        {QRect(QPoint(47, 91), QPoint(633, 328)), mainScreenBase::paintFull},
        {QRect(0, 0, 800, 480), mainScreenBase::paintFull},
    };
    for (const auto& c : cases) {
        s->lastPaint = mainScreenBase::paintNone;
        s->repaint(c.rect);
        EXPECT_EQ(s->lastPaint, c.kind) << c.rect.x() << "," << c.rect.y() << " "
                                        << c.rect.width() << "x" << c.rect.height();
    }
    cf->power = 0;
    s->repaint(QRect(QPoint(660, 0), QPoint(799, 139)));
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintNone);
    QImage dark = s->grab().toImage();
    EXPECT_EQ(dark.pixelColor(730, 170), QColor("#080808")) << "power off paints nothing";
    EXPECT_EQ(dark.pixelColor(100, 450), QColor("#080808"));
}

// Each case: touch point, and what it must do.
enum effect { none, demo, mute, monitor, menu, automation, fader, format };
struct touchCase {
    QPoint at;
    effect what;
    int button;
};

TEST_F(MainScreen, TouchTableAndItsEdges)
{
    build();
    const touchCase cases[] = {
        {{69, 69}, demo, 0},       {{70, 0}, none, 0},        {{0, 0}, demo, 0},
        {{670, 145}, mute, 0},     {{789, 194}, mute, 0},     {{790, 194}, none, 0},
        {{730, 240}, monitor, 0},  {{730, 360}, menu, 0},     {{730, 300}, automation, 0},
        {{660, 0}, fader, 0},      {{799, 139}, fader, 0},    {{659, 10}, none, 0},
        {{3, 425}, format, 0},     {{2, 425}, none, 0},       {{97, 474}, format, 0},
        {{98, 450}, none, 0},      {{797, 474}, format, 7},   {{450, 440}, format, 4},
    };
    QSignalSpy cs(s.get(), &mainScreenBase::cs);
    for (const touchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch at " << c.at.x() << "," << c.at.y());
        cs.clear();
        s->monitorPopup->disable();
        s->lastDemoTap = s->lastFaderTap = 0;
        cf->muted = 0;
        strcpy(cf->format, "none");
        fakeNow += 10000;
        press(s.get(), c.at);
        EXPECT_EQ(s->lastDemoTap != 0, c.what == demo);
        EXPECT_EQ(cf->muted, c.what == mute ? 1 : 0);
        EXPECT_EQ(s->monitorPopup->isVisible(), c.what == monitor);
        EXPECT_EQ(s->lastFaderTap != 0, c.what == fader);
        EXPECT_EQ(std::string(cf->format),
                  c.what == format ? "Fmt" + std::to_string(c.button + 1) : "none");
        EXPECT_EQ(s->fmtHoldTimer != 0, c.what == format);
        ASSERT_EQ(cs.size(), c.what == menu || c.what == automation ? 1 : 0);
        if (!cs.isEmpty()) {
            EXPECT_EQ(cs.at(0).at(0).toInt(), c.what == menu ? 2 : 1);
        }
        release(s.get(), c.at);
        EXPECT_EQ(s->fmtHoldTimer, 0) << "lifting the finger stops the hold";
    }
}

TEST_F(MainScreen, EighthButtonOpensTheSelectorWhenThePopupIsOn)
{
    build();
    cf->enableFmtPopup = 1;
    strcpy(cf->format, "none");
    press(s.get(), {750, 450});
    auto* selector = s->findChild<formatSelector*>();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_STREQ(cf->format, "none") << "entry 7 is never selected";
    delete selector;
    release(s.get(), {750, 450});
    tap(s.get(), {650, 450});
    EXPECT_STREQ(cf->format, "Fmt7");
    EXPECT_EQ(s->findChild<formatSelector*>(), nullptr);
    s->repaint();
    EXPECT_EQ(s->fmtButton[7]->text, "<More>");

    // The current format behind the eighth button, or no format at all:
    // nothing is highlighted.
    for (const char* current : {"Fmt8", ""}) {
        strcpy(cf->format, current);
        if (!*current)
            cf->fmtButtons[2][0] = 0;
        QImage shot = s->grab().toImage();
        for (int i = 0; i < 8; ++i) {
            QColor c = shot.pixelColor(100 * i + 50, 430);
            EXPECT_LT(c.green() - c.red(), 5) << "button " << i << " with format '" << current << "'";
        }
    }
}

TEST_F(MainScreen, FormatHoldSavesTheFaderForTheFormat)
{
    build();
    // Held 1 s: "^FORMAT" at once on the queue, "^FADERFMTSAVE" on the link.
    press(s.get(), {150, 450});
    EXPECT_STREQ(cf->format, "Fmt2");
    tick(s.get(), s->fmtHoldTimer);
    EXPECT_EQ(s->fmtHoldTimer, 0);
    release(s.get(), {150, 450});
    EXPECT_EQ(count("q", "^FORMAT"), 1);
    EXPECT_TRUE(standin->waitMessage("^FADERFMTSAVE", 3000, "tcp"));

    // Lifted early: only "^FORMAT".
    press(s.get(), {250, 450});
    release(s.get(), {0, 300});
    EXPECT_EQ(s->fmtHoldTimer, 0);
    EXPECT_EQ(count("q", "^FORMAT"), 2);

    // An empty button sends and repaints nothing but still arms the hold.
    cf->fmtButtons[3][0] = 0;
    s->lastPaint = mainScreenBase::paintNone;
    press(s.get(), {350, 450});
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintNone);
    EXPECT_NE(s->fmtHoldTimer, 0);
    EXPECT_EQ(count("q", "^FORMAT"), 2);
    tick(s.get(), s->fmtHoldTimer);
    EXPECT_TRUE(waitCount("tcp", "^FADERFMTSAVE", 2));
}

TEST_F(MainScreen, FormatNameWithoutTerminatorIsCutTo19)
{
    build();
    memset(cf->fmtButtons[0], 'A', 20);
    memset(cf->fmtButtons[1], 'B', 20);
    tap(s.get(), {50, 450});
    EXPECT_EQ(std::string(cf->format), std::string(19, 'A'));
    QImage shot = s->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// Names as long as the block holds keep their size and wrap inside the
// width of their status cells and format buttons; the lines that find no
// room run below, nothing is cut and nothing reaches the neighbour.
TEST_F(MainScreen, LongNamesWrapInsideTheirCellsAndButtons)
{
    build();
    const char* values[4] = {"Format 2.35 Scope 7", "HouseEQCurve2024abc", "Small House Matinee", nullptr};
    strcpy(cf->format, values[0]);
    strcpy(cf->eqSet, values[1]);
    strcpy(cf->profile, values[2]);
    cf->source = 13;    // "S/PDIF Coax"
    for (int i = 0; i < 8; ++i)
        snprintf(cf->fmtButtons[i], 20, "Format 2.35 Scope %d", i + 1);
    QImage shot = s->grab().toImage();
    gallery::save(shot, "main-long-names");
    const QColor status = shot.pixelColor(5, 45);
    QFont f14 = QApplication::font();
    f14.setPixelSize(14);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(values[c]);
        const int left = 20 + 90 * c;
        // The last columns of the value cells (90 wide) stay clear.
        for (int x = left + 87; x < left + 90; ++x)
            for (int y = 19; y < 52; ++y)
                ASSERT_EQ(shot.pixelColor(x, y), status) << "cell " << c << " at " << x << "," << y;
        // Lines at 14 px, each as wide as its text at that size, one under
        // the other from the top of the cell on.
        const QStringList lines = textFit::wrappedLines(f14, QString::fromLatin1(values[c]), 86);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.join(' ').remove(' '), QString::fromLatin1(values[c]).remove(' '));
        const int lh = QFontMetrics(f14).height();
        for (int k = 0; k < int(lines.size()); ++k)
            EXPECT_NEAR(pixelCount::inkWidth(shot, QRect(left, 19 + k * lh, 90, lh - 1), Qt::cyan),
                        pixelCount::textWidth(lines[k], 14), 3)
                << "line " << k;
    }
    // A format button: 17 px lines inside its width less the margin, all of
    // the name drawn.
    QFont f17 = QApplication::font();
    f17.setPixelSize(17);
    const QRect button = s->fmtButton[0]->rect;
    const QStringList lines = textFit::wrappedLines(f17, "Format 2.35 Scope 1", button.width() - 6);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(' ').remove(' '), QString("Format2.35Scope1"));
    int widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, pixelCount::textWidth(l, 17));
    EXPECT_LE(widest, button.width() - 6);
    // The lines are centred on the button; each one that lies inside the
    // outline is as wide as its text at 17 px.
    const QRect inner = button.adjusted(3, 4, -3, -4);
    const int lh = QFontMetrics(f17).height();
    const int firstTop = button.top() + 3 + (button.height() - 6 - int(lines.size()) * lh) / 2;
    int checked = 0;
    for (int k = 0; k < int(lines.size()); ++k) {
        const QRect band(inner.left(), firstTop + k * lh, inner.width(), lh - 1);
        if (!inner.contains(band))
            continue;
        ++checked;
        EXPECT_NEAR(pixelCount::inkWidth(shot, band, Qt::black), pixelCount::textWidth(lines[k], 17), 3)
            << "line " << k;
    }
    EXPECT_GE(checked, 1);
}

TEST_F(MainScreen, DemoCornerNeedsThreeQuickTaps)
{
    build();
    struct {
        std::vector<int> gaps;       // ms before each tap after the first
        std::vector<int> sendsAfter; // taps (1-based) that play the demo
    } cases[] = {
        {{400, 400}, {3}},
        {{400, 400, 400, 400, 400, 400}, {3, 5, 7}},
        {{451, 451, 451}, {}},
        {{100, 451, 100, 100}, {5}},
    };
    for (const auto& c : cases) {
        fakeNow += 100000;
        std::vector<int> sends;
        for (size_t t = 0; t <= c.gaps.size(); ++t) {
            if (t > 0)
                fakeNow += c.gaps[t - 1];
            testing::internal::CaptureStdout();
            tap(s.get(), {10, 10});
            if (testing::internal::GetCapturedStdout().find("DEMO\n") != std::string::npos)
                sends.push_back(int(t) + 1);
        }
        EXPECT_EQ(sends, c.sendsAfter);
    }
    EXPECT_EQ(count("q", "_DEMO PLAY /qmx/lib/demovu.txt"), 5);
}

TEST_F(MainScreen, FaderDoubleTapTogglesTheKnobArrows)
{
    build();
    struct {
        std::vector<int> gaps;
        std::vector<int> shownAfter;   // st.arrowsShown after each tap
    } cases[] = {
        {{499}, {0, 1}},
        {{500}, {0, 0}},
        {{300, 300}, {0, 1, 0}},
        {{-5}, {0, 0}},                // the clock went back
    };
    for (const auto& c : cases) {
        st.arrowsShown = 0;
        fakeNow += 100000;
        std::vector<int> shown;
        for (size_t t = 0; t <= c.gaps.size(); ++t) {
            if (t > 0)
                fakeNow += c.gaps[t - 1];
            tap(s.get(), {700, 50});
            shown.push_back(st.arrowsShown);
        }
        EXPECT_EQ(shown, c.shownAfter);
    }
    // The arrows sit 95 pixels lower on this screen and step the fader.
    st.arrowsShown = 1;
    cf->fader = 50;
    s->repaint();
    tap(s.get(), {450, 120});
    QCoreApplication::processEvents();
    EXPECT_EQ(cf->fader, 51);
    EXPECT_EQ(cf->muted, 0);
}

TEST_F(MainScreen, KeysAndMuteButton)
{
    build();
    cf->muted = 0;
    s->keyEvent(0, 'm');
    EXPECT_EQ(cf->muted, 0);
    s->lastPaint = mainScreenBase::paintNone;
    s->keyEvent(0, 'M');
    EXPECT_EQ(cf->muted, 1);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintNone) << "the key does not repaint";
    cf->muted = 0;
    tap(s.get(), {730, 170});
    EXPECT_EQ(cf->muted, 1);
    EXPECT_EQ(s->lastPaint, mainScreenBase::paintFull);
    tap(s.get(), {730, 170});
    EXPECT_EQ(cf->muted, 0);
    EXPECT_EQ(count("q", "^MUTED"), 3);
}

TEST_F(MainScreen, KnobMovesTheFaderThroughThePanel)
{
    build();
    cf->muted = 1;
    cf->fader = 50;
    s->knobEvent(1);
    EXPECT_EQ(cf->fader, 51);
    EXPECT_EQ(got("q"), (std::vector<std::string>{"_MUTED 0", "^FADER"}));
}

// A mouse through a remote display: a right-button drag turns the knob and
// touches nothing, even when it starts on a button.
TEST_F(MainScreen, RightButtonDragTurnsTheKnobAndTouchesNothing)
{
    build();
    cf->muted = 0;
    cf->fader = 50;
    auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(x, 170), QPointF(x, 170), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(s.get(), &e);
    };
    send(QEvent::MouseButtonPress, 730, Qt::RightButton, Qt::RightButton);   // on Mute
    send(QEvent::MouseMove, 760, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, 760, Qt::RightButton, Qt::NoButton);
    send(QEvent::MouseMove, 790, Qt::NoButton, Qt::NoButton);                // drag over
    EXPECT_EQ(cf->fader, 53);
    EXPECT_EQ(cf->muted, 0);
    EXPECT_EQ(got("q"), (std::vector<std::string>{"^FADER"}));
}

TEST_F(MainScreen, StatusCellsFollowTheInputAndRoomCorrectionRules)
{
    build();
    const QRect status(QPoint(560, 4), QPoint(649, 20)), line(QPoint(470, 34), QPoint(649, 50));
    const QRect dirac(QPoint(380, 19), QPoint(469, 51));
    enum { R = 1, Y = 2, G = 4, C = 8 };
    struct {
        int digital, source, lock, audio, micPower, rtaMic, enable, direct, model;
        int statusPens;              // R, Y, G, C bits of the pens in the cell
        bool inputLine;
        Qt::GlobalColor diracPen;    // Qt::black: nothing in the cell
    } cases[] = {
        {1, 14, 0, 1, 0, 0, 1, 0, 0, R, false, Qt::green},       // Dig NoLock
        {1, 14, 1, 0, 0, 0, 0, 0, 0, Y, false, Qt::yellow},      // No Audio, Off
        {1, 14, 1, 1, 0, 0, 1, 1, 0, G, true, Qt::red},          // Dig Lock, Direct Mode
        {1, 12, 1, 0, 0, 0, 1, 0, 0, G, true, Qt::green},
        {1, 6, 1, 0, 0, 0, 1, 0, 22, G, false, Qt::black},       // no Dirac on model 22
        {0, 5, 0, 0, 0, 0, 1, 0, 0, C, false, Qt::green},        // Projector
        {0, 5, 0, 0, 0, 1, 1, 0, 0, R | C, false, Qt::green},    // MICPWR over it
        {0, 3, 0, 0, 1, 0, 1, 0, 0, R, false, Qt::green},
        {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, false, Qt::green},        // empty cell
    };
    const Qt::GlobalColor pens[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " digital " << c.digital
                                        << " lock " << c.lock << " model " << c.model);
        cf->digitalSource = c.digital;
        cf->source = c.source;
        cf->digLock = c.lock;
        cf->hdmiAudioPresent = c.audio;
        cf->micPower = c.micPower;
        cf->rtaMicPower = c.rtaMic;
        cf->diracEnable = c.enable;
        cf->directModeActive = c.direct;
        cf->modelCode = c.model;
        cf->diracVersion = 2;
        strcpy(cf->diracCoef, "3x");
        QImage shot = s->grab().toImage();
        for (int k = 0; k < 4; ++k) {
            const Qt::GlobalColor pen = pens[k];
            EXPECT_EQ(pixelCount::pixelsOf(shot, status, pen) > 3, (c.statusPens >> k) & 1) << QColor(pen).name().toStdString();
            EXPECT_EQ(pixelCount::pixelsOf(shot, dirac, pen) > 3, pen == c.diracPen) << QColor(pen).name().toStdString();
        }
        EXPECT_EQ(pixelCount::pixelsOf(shot, line, Qt::cyan) > 3, c.inputLine);
    }
    gallery::save(s->grab().toImage(), "main-status-empty");
}

TEST_F(MainScreen, OverTemperaturePanelBlinksAbove59OnAnySensor)
{
    build();
    struct {
        int main, second, k615;
        bool hot;
    } cases[] = {
        {59, 59, 59, false}, {60, 0, 0, true}, {0, 60, -273, true}, {0, 0, 60, true},
    };
    std::vector<int> blinkOn;           // calls 11 to 19 of every 20 draw the panel
    for (int k = 11; k < 20; ++k)
        blinkOn.push_back(k);
    for (const auto& c : cases) {
        cf->tempMain = c.main;
        cf->tempSecond = c.second;
        cf->tempK615 = c.k615;
        s->blinkCount = 0;
        std::vector<int> drawn;
        for (int k = 0; k < 40; ++k) {
            QImage img(800, 480, QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            s->tempAlert(&p);
            p.end();
            if (img.pixelColor(340, 150) == QColor(Qt::red))
                drawn.push_back(k % 20);
        }
        std::vector<int> expected;
        if (c.hot) {
            expected = blinkOn;
            expected.insert(expected.end(), blinkOn.begin(), blinkOn.end());
        }
        EXPECT_EQ(drawn, expected) << c.main << " " << c.second << " " << c.k615;
    }
}

// ---- pictures ----

struct picState {
    const char* name;
    void (*set)();
};

TEST_F(MainScreen, Pictures)
{
    build();
    auto normal = [] {
        cf->power = 1;
        cf->muted = 0;
        cf->systemOk = 1;
        cf->devMachine = 0;
        cf->enableFmtPopup = 0;
        cf->fader = 70;
        strcpy(cf->format, "Fmt2");
        strcpy(cf->screenName, "Auditorium 7");
        cf->numChans = 8;
        cf->vuChans = 0xff;
        for (int i = 0; i < 8; ++i) {
            cf->vuLevels[i] = 20 + 5 * i;
            cf->vuStates[i] = 15 + 5 * i;
        }
    };
    const picState states[] = {
        {"main-normal", [] {}},
        {"main-muted", [] { cf->muted = 1; }},
        {"main-clipping",
         [] {
             for (int i = 0; i < 8; ++i)
                 cf->vuLevels[i] = cf->vuStates[i] = i % 2;
         }},
        {"main-alert",
         [] {
             cf->systemOk = 0;
             cf->tempMain = 61;
         }},
        {"main-poweroff", [] { cf->power = 0; }},
        {"main-devmachine", [] { cf->devMachine = 1; }},
    };
    for (const picState& st8 : states) {
        normal();
        cf->tempMain = 40;
        st8.set();
        s->blinkCount = 15;   // inside the blink's visible phase
        QImage shot = s->grab().toImage();
        // The temperature panel only shows on a meter paint: lay it on top.
        if (cf->tempMain > 59) {
            QPainter p(&shot);
            s->blinkCount = 15;
            s->tempAlert(&p);
        }
        gallery::save(shot, st8.name);
        SCOPED_TRACE(st8.name);
        if (cf->power == 0) {
            EXPECT_EQ(shot.pixelColor(730, 180), QColor("#080808"));
            continue;
        }
        // Mute button: red while muted, grey otherwise.
        QColor mute = shot.pixelColor(700, 150);
        EXPECT_EQ(mute.red() > 200 && mute.green() < 100, cf->muted != 0);
        // Current format button (second) green-tinted.
        QColor fmt = shot.pixelColor(150, 430), other = shot.pixelColor(250, 430);
        EXPECT_GT(fmt.green() - fmt.red(), 20);
        EXPECT_LT(other.green() - other.red(), 5);
        // Alert box at the foot of the meters.
        QColor alertBox = shot.pixelColor(484, 402);
        EXPECT_EQ(alertBox == QColor(Qt::red), cf->systemOk == 0);
        if (cf->devMachine) {
            EXPECT_EQ(shot.pixelColor(790, 205), QColor(Qt::red));
        }
        // The name line keeps the application font after the fader's big digits.
        EXPECT_NEAR(pixelCount::inkWidth(shot, QRect(QPoint(45, 385), QPoint(470, 415)), QColor("dodgerblue")),
                    pixelCount::textWidth("Auditorium 7", 20), 6);
    }
}

} // namespace
