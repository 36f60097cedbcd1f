// The automation I/O test: output masks and their release after five poll
// ticks, the release when the screen is left, polling only while shown,
// the input word's mapping onto the squares, and no repaint for an
// unchanged input word.
#include "automation/autTest.h"
#include "gallery.h"
#include "pixelCount.h"
#include "paintLog.h"
#include "screenFixture.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <memory>

namespace {

struct IoTest : screenFixture {
    std::unique_ptr<autTest> screen;

    // manualTicks: a poll interval too long to run, ticks by tick().
    void build(bool manualTicks = true)
    {
        autTest::pollMs = manualTicks ? 3600000 : 100;
        screen = std::make_unique<autTest>();
        show(*screen);
    }
    void TearDown() override
    {
        screen.reset();
        autTest::pollMs = 100;
        st.autInLo = st.autInHi = 0;
        screenFixture::TearDown();
    }
    void touchLine(int line) { tap(*screen, autTest::buttonRect(line).center()); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            screen->tick();
    }
    // The AUTOUT texts the engine got, in order.
    texts outs()
    {
        linkSync();
        texts all = link(), o;
        for (const std::string& t : all)
            if (t.rfind("AUTOUT ", 0) == 0)
                o.push_back(t);
        return o;
    }
    int polls()
    {
        texts all = link();
        return int(std::count(all.begin(), all.end(), "AUTIN"));
    }
};

} // namespace

TEST_F(IoTest, LinesPinsAndPlaces)
{
    EXPECT_EQ(autTest::caption(0), "GPIO1\nPin 1");
    EXPECT_EQ(autTest::caption(8), "GPIO9\nPin 14");
    EXPECT_EQ(autTest::caption(17), "GPIO18\nPin 10");
    EXPECT_EQ(autTest::caption(18), "GPO19\nPin 22");
    EXPECT_EQ(autTest::caption(19), "GPO20\nPin 23");
    EXPECT_EQ(autTest::caption(20), "Proj1/2\nPin 25");
    EXPECT_EQ(autTest::buttonRect(0), QRect(20, 55, 80, 50));
    EXPECT_EQ(autTest::buttonRect(20), QRect(400, 255, 80, 50));
    EXPECT_EQ(autTest::squareRect(9), QRect(135, 120, 25, 25));
    for (int i = 0; i < autTest::lineCount; ++i)
        EXPECT_EQ(autTest::hasInput(i), i != 18 && i != 19) << i;
}

TEST_F(IoTest, TouchesDriveMasksUntilTheFifthTick)
{
    // Each step: a line touched (-1: none) and then some ticks; what the
    // engine got on the link after that step.
    struct step {
        int line;
        int ticks;
        texts after;
    };
    const struct {
        const char* name;
        std::vector<step> steps;
    } cases[] = {
        {"GPIO1", {{0, 4, {"AUTOUT 1"}}, {-1, 1, {"AUTOUT 1", "AUTOUT 0"}}}},
        {"projector", {{20, 5, {"AUTOUT 100000", "AUTOUT 0"}}}},
        {"GPIO3 then GPO20",
         {{2, 2, {"AUTOUT 4"}},
          {19, 4, {"AUTOUT 4", "AUTOUT 80004"}},
          {-1, 1, {"AUTOUT 4", "AUTOUT 80004", "AUTOUT 0"}}}},
        {"same line twice", {{5, 3, {"AUTOUT 20"}}, {5, 4, {"AUTOUT 20", "AUTOUT 20"}},
                             {-1, 1, {"AUTOUT 20", "AUTOUT 20", "AUTOUT 0"}}}},
        {"between buttons", {{-2, 5, {}}}},
        {"after release", {{0, 5, {"AUTOUT 1", "AUTOUT 0"}}, {-1, 10, {"AUTOUT 1", "AUTOUT 0"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        const size_t earlier = outs().size();   // the cases before
        for (const step& s : c.steps) {
            if (s.line >= 0)
                touchLine(s.line);
            else if (s.line == -2)
                tap(*screen, QPoint(105, 80));   // between GPIO1 and GPIO2
            ticks(s.ticks);
            const texts all = outs();
            EXPECT_EQ(texts(all.begin() + long(earlier), all.end()), s.after);
        }
        EXPECT_EQ(screen->outputMask(), 0u);
    }
}

TEST_F(IoTest, ReleaseFollowsAboutHalfASecondLater)
{
    build(false);
    QElapsedTimer clock;
    clock.start();
    touchLine(0);
    ASSERT_TRUE(waitFor([&] { return screen->outputMask() == 0; }));
    const qint64 held = clock.elapsed();
    // Five ticks of 100 ms. The first may be overdue when the touch lands
    // (the timer runs from the show on, and a late tick does not move the
    // ones after it), so the fifth comes three to four intervals later
    // (less a coarse timer's 5 %);
    // the upper bound leaves room for a loaded machine.
    EXPECT_GE(held, 280);
    EXPECT_LT(held, 3000);
    ASSERT_TRUE(standin->waitMessage("AUTOUT 0", 5000, "tcp"));
    EXPECT_EQ(count("tcp", "AUTOUT 1"), 1);
}

TEST_F(IoTest, LeavingTheScreenReleasesAtOnce)
{
    build();
    touchLine(0);
    ticks(2);
    screen->hide();
    EXPECT_EQ(outs(), (texts{"AUTOUT 1", "AUTOUT 0"}));
    EXPECT_EQ(screen->pulseLeft(), 0);
    show(*screen);
    ticks(6);
    screen->hide();
    EXPECT_EQ(outs(), (texts{"AUTOUT 1", "AUTOUT 0"})) << "no further release";
}

TEST_F(IoTest, PollsOnlyWhileShown)
{
    build(false);
    ASSERT_TRUE(standin->waitMessage("AUTIN", 5000, "tcp")) << "the constructor asks once";
    const int first = polls();
    ASSERT_TRUE(waitFor([&] { return polls() >= first + 3; }));
    screen->hide();
    EXPECT_FALSE(screen->pollTimer()->isActive());
    EXPECT_EQ(screen->pollTimer()->interval(), 100);
    const int atHide = polls();
    QCoreApplication::processEvents();
    EXPECT_EQ(polls(), atHide);
    show(*screen);
    EXPECT_TRUE(screen->pollTimer()->isActive());
    ASSERT_TRUE(waitFor([&] { return polls() >= atHide + 2; }));
}

TEST_F(IoTest, InputWordLightsTheSquares)
{
    const struct {
        const char* word;       // what the engine reports (fourth | fifth << 16)
        uint32_t shown;
        std::vector<int> lit;
    } cases[] = {
        {"100001", 0x100001, {0, 20}},         // fourth word 1, fifth 0x10
        {"ffff", 0xffff, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"c0000", 0xc0000, {}},                // GPO19/20 have no square
        {"30000", 0x30000, {16, 17}},
        {"0", 0, {}},
    };
    build();
    const QColor lit(Qt::green);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        engine(std::string("autin ") + c.word);
        screen->tick();
        ASSERT_TRUE(waitFor([&] { return screen->shownInputs() == c.shown; }));
        const QImage img = picture(*screen);
        for (int i = 0; i < autTest::lineCount; ++i) {
            const QRect sq = autTest::squareRect(i).adjusted(3, 3, -3, -3);
            const bool on = std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end();
            EXPECT_EQ(pixelCount::pixelsOf(img, sq, lit) > 100, on) << "line " << i;
            if (!autTest::hasInput(i)) {
                EXPECT_EQ(pixelCount::pixelsOf(img, sq, Qt::white), 0) << "line " << i;
            }
        }
    }
}

TEST_F(IoTest, UnchangedInputWordRepaintsNothing)
{
    build();
    paintLog counter;
    screen->installEventFilter(&counter);
    st.autInLo = 5;
    screen->changed();
    ASSERT_TRUE(waitFor([&] { return counter.paints() > 0; }));
    const int before = counter.paints();
    for (int i = 0; i < 5; ++i)
        screen->changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints(), before);
    st.autInHi = 1;
    screen->changed();
    EXPECT_TRUE(waitFor([&] { return counter.paints() > before; }));
    screen->removeEventFilter(&counter);
}

TEST_F(IoTest, Pictures)
{
    build();
    // Line i: its lamp (lit green by the input word) above its button
    // (green while the line is driven), eight lines to a row.
    const QColor green(0, 255, 0);
    const auto lamp = [](int i) { return QPoint(52 + 95 * (i % 8), 33 + 100 * (i / 8)); };
    const auto button = [](int i) { return QPoint(28 + 95 * (i % 8), 62 + 100 * (i / 8)); };
    const QImage idle = gallery::grab(screen.get(), "autTest_idle");
    for (int i = 0; i < 21; ++i) {
        EXPECT_NE(idle.pixelColor(lamp(i)), green) << i;
        EXPECT_NE(idle.pixelColor(button(i)), green) << i;
    }
    touchLine(2);
    touchLine(19);
    touchLine(20);
    engine("autin 100005");
    screen->tick();
    ASSERT_TRUE(waitFor([&] { return screen->shownInputs() == 0x100005; }));
    const QImage img = gallery::grab(screen.get(), "autTest_drivenAndLit");
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(img.pixelColor(lamp(i)) == green, bool(0x100005 >> i & 1)) << "lamp " << i;
        EXPECT_EQ(img.pixelColor(button(i)) == green, i == 2 || i == 19 || i == 20) << "line " << i;
    }
}
