// The format selector: layout by the number of names, the current format
// marked, a choice written and announced once, closing on the finger lift,
// the corner gesture of the setup screens, and its pictures.
#include "core/ipcMsg.h"
#include "core/screenManager.h"
#include "core/zk.h"
#include "core/zkIpc.h"
#include "core/zkKnob.h"
#include "gallery.h"
#include "sandboxTest.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <sys/msg.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Time source installed into zkKnob::nowMs, so a test sets the time of each tap exactly by writing
// fakeNow instead of waiting on a real clock.
int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }

// Minimal zkInput whose press handler sends every mouse press through zkInput::mouseHandler, which
// is where the corner gesture is checked.
struct screen : zkInput {
    void mousePressEvent(QMouseEvent* e) override { mouseHandler(e); }
};

// The fixture owns the shared block that the global cf points at during each test. TearDown clears
// cf and ipc so that no later test reaches a block or queue this test has destroyed.
struct Formats : testing::Test {
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    QWidget top;

    void SetUp() override
    {
        cf = block.get();
        // The 800x480 dark blue top widget gives the colour that the picture checks expect to find
        // around the panel.
        top.resize(800, 480);
        QPalette pal;
        pal.setColor(QPalette::Window, QColor(0, 0, 30));
        top.setPalette(pal);
        top.setAutoFillBackground(true);
    }
    void TearDown() override
    {
        cf = nullptr;
        ipc = nullptr;
    }
    // Every name slot is cleared first, so entries from an earlier call do not survive. Each entry
    // then writes its name into slot i, copying at most 19 characters.
    void names(std::vector<std::pair<int, const char*>> entries)
    {
        memset(cf->formatNames, 0, sizeof cf->formatNames);
        for (auto [i, n] : entries)
            strnncpy(cf->formatNames[i], n, 19);
    }
    // Builds a left-button event. Only a press carries the button in the held-buttons mask, so a
    // release reports no buttons held, as a real lift would.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        QMouseEvent e(type, QPointF(at), QPointF(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Deferred deletes are run before other events, so a deleteLater from the selector takes
    // effect and a QPointer to it becomes null.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace

// Each row gives a name count, the expected panel and the centres of the first and last buttons.
// The panel bottom stays at y 399 while the panel grows upward. 1 to 6 names sit on one row at y
// 370, 7 to 12 add a row at y 320, and 40 names start the panel at y 10 with a height of 390.
TEST_F(Formats, LayoutByNumberOfNames)
{
    struct row {
        int names;
        QRect panel;
        QPoint first, last;
    };
    const row rows[] = {
        {0, QRect(100, 310, 580, 90), {}, {}},
        {1, QRect(100, 310, 580, 90), {165, 370}, {165, 370}},
        {6, QRect(100, 310, 580, 90), {165, 370}, {615, 370}},
        {7, QRect(100, 260, 580, 140), {165, 320}, {165, 370}},
        {12, QRect(100, 260, 580, 140), {165, 320}, {615, 370}},
        {40, QRect(100, 10, 580, 390), {165, 70}, {435, 370}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.names << " names");
        std::vector<std::pair<int, const char*>> e;
        // The array is static so the pointers kept in e stay valid while names() copies them;
        // labels are short, like "F12".
        static char text[40][16];
        for (int i = 0; i < r.names; ++i) {
            snprintf(text[i], sizeof text[i], "F%d", i);
            e.emplace_back(i, text[i]);
        }
        names(e);
        formatSelector s(&top);
        EXPECT_EQ(s.buttonCount(), r.names);
        EXPECT_EQ(s.panelRect(), r.panel);
        EXPECT_EQ(s.panelRect().bottom() + 1, 400);
        if (r.names) {
            EXPECT_EQ(QPoint(s.button(0)->cx, s.button(0)->cy), r.first);
            EXPECT_EQ(QPoint(s.button(r.names - 1)->cx, s.button(r.names - 1)->cy), r.last);
            // Buttons are 85x40 around (cx, cy). For the centre (165, 370) the rect starts at
            // (123, 350).
            EXPECT_EQ(s.button(0)->rect, QRect(QPoint(r.first.x() - 42, r.first.y() - 20), QSize(85, 40)));
        }
        // Asking for one index past the last gives null, and this holds with zero names too.
        EXPECT_EQ(s.button(r.names), nullptr);
    }
}

TEST_F(Formats, NamesInTableOrderAndTheCurrentOneMarked)
{
    // Slots between these stay empty. Buttons follow slot order and skip the gaps, so "Mono" from
    // slot 7 becomes button 2.
    names({{0, "Dolby"}, {3, "DTS"}, {7, "Mono"}, {8, "Nonsync"}, {39, "Last"}});
    strnncpy(cf->format, "Mono", 19);
    formatSelector s(&top);
    ASSERT_EQ(s.buttonCount(), 5);
    const char* order[] = {"Dolby", "DTS", "Mono", "Nonsync", "Last"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s.button(k)->text, QString::fromLatin1(order[k]));
        // Only the button whose text equals cf->format gets the green colour; every other button
        // stays grey.
        EXPECT_EQ(s.button(k)->color, QColor(k == 2 ? "#b0e0b0" : "#d6d7da"));
    }
    top.show();
    QImage img = gallery::grab(&top, "formatselector_5");
    // With integer division the expected green works out to 224 - 96*6/41 = 224 - 14 = 210,
    // allowed to be off by 2.
    EXPECT_NEAR(img.pixelColor(345, 355).green(), 0xe0 - (0xe0 - 0x80) * 6 / 41, 2) << "current format green";
    EXPECT_EQ(img.pixelColor(50, 350), QColor(0, 0, 30)) << "screen visible around the panel";

    // "Mon" is a prefix of "Mono" but not equal to it, so no button is marked.
    strnncpy(cf->format, "Mon", 19);
    formatSelector none(&top);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(none.button(k)->color, QColor("#d6d7da"));

    // A name that fills its field with no terminator ends at the field; the
    // choice keeps 19 characters of it.
    memset(cf->formatNames[0], 'x', sizeof cf->formatNames[0]);
    formatSelector full(&top);
    EXPECT_EQ(full.button(0)->text, QString(20, 'x'));
    EXPECT_EQ(full.button(1)->text, QStringLiteral("DTS"));
    // Pressing the 20-character button stores only 19 characters of it in cf->format.
    mouse(&full, QEvent::MouseButtonPress, full.button(0)->rect.center());
    EXPECT_EQ(fieldText(cf->format), std::string(19, 'x'));
}

TEST_F(Formats, ChoiceIsWrittenAndAnnouncedOnceAndTheLiftCloses)
{
    REQUIRE_SANDBOX();
    zkIpc queue;
    ipc = &queue;
    // Opens the queue that zkIpc created under its key. sent() drains it without blocking and
    // returns each message text in arrival order.
    const int q = msgget(zkIpc::queueKey, 0);
    auto sent = [&] {
        std::vector<std::string> out;
        ipcMsg m = {};
        while (msgrcv(q, &m, sizeof m.mtext, 0, IPC_NOWAIT) > 0)
            out.emplace_back(m.mtext);
        return out;
    };
    names({{0, "Dolby"}, {2, "Nineteen chars long"}, {5, "DTS"}});
    struct row {
        QPoint press, release;
        const char* format;
        std::vector<std::string> notices;
    };
    // Rows with no notice leave cf->format at "Start". The slide-away row shows that the choice is
    // made on the press, so a release far away still keeps it. (123, 351) lies one pixel inside
    // the top-left corner of the Dolby button at (123, 350).
    const row rows[] = {
        {{255, 370}, {255, 370}, "Nineteen chars long", {"^FORMAT"}},
        {{400, 200}, {400, 200}, "Start", {}},                    // outside the panel
        {{600, 370}, {600, 370}, "Start", {}},                    // inside it, on no button
        {{345, 370}, {10, 10}, "DTS", {"^FORMAT"}},               // slide away: already chosen
        {{123, 351}, {123, 351}, "Dolby", {"^FORMAT"}},           // the button's corner
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.press.x() << "," << r.press.y());
        strnncpy(cf->format, "Start", 19);
        QPointer<formatSelector> s = new formatSelector(&top);
        mouse(s, QEvent::MouseButtonPress, r.press);
        EXPECT_STREQ(cf->format, r.format);
        // Settling between press and release checks that the selector does not close while the
        // finger is still down.
        settle();
        ASSERT_FALSE(s.isNull()) << "still up while the finger is down";
        mouse(s, QEvent::MouseButtonRelease, r.release);
        settle();
        EXPECT_TRUE(s.isNull()) << "gone after the lift";
        // sent() returns everything queued since the last drain, so a row that expects one
        // "^FORMAT" fails if press and release both announce.
        EXPECT_EQ(sent(), r.notices);
    }
}

TEST_F(Formats, CornerTripleTapOnASetupScreenOpensIt)
{
    // The gesture needs the global knob, the screen manager, the fake clock and the installed
    // hook. All of them are reset at the end so other tests do not see them.
    zkKnob hub;
    knob = &hub;
    screenManager manager;
    sm = &manager;
    zkKnob::nowMs = fakeClock;
    formatSelector::installHook();
    names({{0, "Dolby"}});
    screen* s = new screen;
    s->setParent(&top);
    s->resize(800, 480);

    struct row {
        int topScreen;
        std::vector<int> tapsMs;
        int opened;
    };
    // Each row gives the index of the top screen, the tap times in ms from the start, and how many
    // selectors opened. On screen 2, taps 400 ms apart open one selector and taps 600 ms apart
    // open none. Five taps 300 ms apart open two, because each opened one is removed before the
    // next tap. Screen 0 opens none, even with fast taps.
    const row rows[] = {
        {2, {0, 400, 800}, 1},
        {2, {0, 600, 1200}, 0},
        {2, {0, 300, 600, 900, 1200}, 2},
        {0, {0, 100, 200}, 0},
    };
    for (const auto& r : rows) {
        manager.current = r.topScreen;
        // Jumping 10 s ahead keeps the taps of the previous row out of this row's sequence.
        fakeNow += 10'000;
        const int64_t start = fakeNow;
        int opened = 0;
        for (int t : r.tapsMs) {
            fakeNow = start + t;
            mouse(s, QEvent::MouseButtonPress, {20, 20});
            // Each opened selector is counted and then deleted right after its tap, so the next
            // tap starts with none open.
            opened += int(top.findChildren<formatSelector*>().size());
            qDeleteAll(top.findChildren<formatSelector*>());
        }
        EXPECT_EQ(opened, r.opened);
    }
    zkInput::openFormatSelector = nullptr;
    zkKnob::nowMs = timeMs;
    sm = nullptr;
    knob = nullptr;
}

TEST_F(Formats, ManyNamesPicture)
{
    std::vector<std::pair<int, const char*>> e;
    static char text[40][20];
    for (int i = 0; i < 40; ++i) {
        // Every fifth name uses the longer "Flat 2.35" form, so wide labels appear in the picture.
        // "Format 8" is i = 7, and it is marked as current.
        snprintf(text[i], sizeof text[i], i % 5 ? "Format %d" : "Flat 2.35 %d", i + 1);
        e.emplace_back(i, text[i]);
    }
    names(e);
    strnncpy(cf->format, "Format 8", 19);
    top.show();
    formatSelector s(&top);
    QImage img = gallery::grab(&top, "formatselector_40");
    // (105, 200) is just inside the panel's left edge at x 100, which for 40 names runs from y 10
    // to 399.
    EXPECT_EQ(img.pixelColor(105, 200).blue() > img.pixelColor(105, 200).red(), true) << "blue panel";
    EXPECT_EQ(img.pixelColor(50, 200), QColor(0, 0, 30));
}
