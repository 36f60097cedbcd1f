// The screen saver in the window server's saver host: what the engine is
// told in each mode, which window shows, the waking touch, the picture.
#include "core/screenManager.h"
#include "core/screenPic.h"
#include "core/sharedBlock.h"
#include "core/windowServer.h"
#include "core/zkBlank.h"
#include "core/zkPic.h"
#include "core/zkSs.h"
#include "core/zk.h"
#include "gallery.h"
#include "sandboxTest.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using frames = std::vector<std::string>;

// The panel's screen under the saver: records the touches that reach it.
struct screenUnder : QWidget {
    using QWidget::QWidget;
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor("#204020"));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("panel screen under the saver"));
    }
};

class Saver : public testing::Test {
protected:
    std::unique_ptr<SharedConfig> block = std::make_unique<SharedConfig>();
    QWidget top;
    screenUnder* screen = new screenUnder(&top);
    windowServer* ws = windowServer::instance();
    std::unique_ptr<zkSs> saver = std::make_unique<zkSs>();
    frames sent;

    void SetUp() override
    {
        cf = block.get();
        top.setFixedSize(800, 480);
        screen->setGeometry(0, 0, 800, 480);
        top.show();
        ws->setTopWindow(&top);
        ws->setScreenSaver(saver.get());
        ws->setScreenSaverBlockLevel(0);
        zkSs::setSender([this](const std::string& m) {
            sent.push_back(m);
            return 0;
        });
    }
    void TearDown() override
    {
        ws->setScreenSaver(nullptr);
        ws->screenSaverActivate(false);
        ws->setTopWindow(nullptr);
        zkSs::setSender({});
        saver.reset();
        cf = nullptr;
    }

    // A touch where the operator's finger lands: on whatever widget is on top.
    void touch(QPoint at = QPoint(400, 240))
    {
        QWidget* w = top.childAt(at);
        QTest::mouseClick(w ? w : &top, Qt::LeftButton, {}, w ? w->mapFrom(&top, at) : at);
    }
    bool picShown() { return saver->pictures && saver->pictures->pic->isVisible(); }
    bool blankShown() { return saver->pictures && saver->pictures->blank->isVisible(); }
    frames take() { return std::exchange(sent, {}); }
};

struct modeCase {
    int mode;
    frames onSave;
    bool pic, blank;
    frames onRestore;
    frames restoreBeforeFirstSave;
};

const frames none;
const frames off = {"SCREENSAVE OFF"};
const frames offTwice = {"SCREENSAVE OFF", "SCREENSAVE OFF"};

// Restoring: the dim and black modes tell the engine, then hiding the
// windows tells it again; before the first save there are no windows.
const modeCase modeCases[] = {
    {0, none, false, false, off, none},
    {1, {"SCREENSAVE ON"}, false, true, offTwice, off},
    {2, none, true, false, off, none},
    {3, {"SCREENSAVE BLACK"}, false, true, offTwice, off},
    {7, none, false, false, off, none},
};

void PrintTo(const modeCase& c, std::ostream* os)
{
    *os << "mode " << c.mode;
}

class SaverMode : public Saver, public testing::WithParamInterface<modeCase> {};

} // namespace

// The host starts the saver after the idle time; the touch that wakes it is
// swallowed and reaches neither the saver's window nor the screen.
TEST_P(SaverMode, IdleSaverAndWakingTouch)
{
    const modeCase& c = GetParam();
    cf->ssMode = c.mode;
    saver->restore();
    EXPECT_EQ(take(), c.restoreBeforeFirstSave);

    ws->screenSaverActivate(true);
    EXPECT_EQ(take(), c.onSave);
    ASSERT_NE(saver->pictures, nullptr);
    EXPECT_EQ(picShown(), c.pic);
    EXPECT_EQ(blankShown(), c.blank);

    touch();
    EXPECT_FALSE(ws->screenSaverActive());
    EXPECT_EQ(take(), c.onRestore);
    EXPECT_FALSE(picShown());
    EXPECT_FALSE(blankShown());
    EXPECT_EQ(screen->presses, 0);

    touch();  // the saver is off: the next touch is the screen's
    EXPECT_EQ(screen->presses, 1);
    EXPECT_TRUE(take().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, SaverMode, testing::ValuesIn(modeCases),
                         [](const testing::TestParamInfo<modeCase>& i) {
                             return "Mode" + std::to_string(i.param.mode);
                         });

// The engine's SCR OFF starts the saver behind the host's back: the touch
// then lands on the wake-up window, which hides itself and tells the engine.
TEST_F(Saver, WakeUpWindowEndsASaverTheHostDidNotStart)
{
    cf->ssMode = 3;
    saver->save(1);
    EXPECT_EQ(take(), frames{"SCREENSAVE BLACK"});
    ASSERT_TRUE(blankShown());
    touch();
    EXPECT_EQ(take(), off);
    EXPECT_FALSE(blankShown());
    EXPECT_EQ(screen->presses, 0);

    cf->ssMode = 0;  // mode 0: windows built, nothing shown; waking hides them
    saver->save(1);
    EXPECT_FALSE(blankShown());
    EXPECT_TRUE(take().empty());
    saver->restore();
    EXPECT_EQ(take(), off);
}

// SCR OFF from the engine, then the operator's touch, twice over: the host
// does not hold the touch; the saver's window takes it and tells the engine
// once. In mode 0 nothing is shown or sent and the touch is the screen's.
TEST_F(Saver, ScrOffLeavesTheTouchToTheSaverWindow)
{
    ss = saver.get();
    screenManager manager;
    struct {
        int mode;
        frames onSave;
        frames onTouch;
        int screenPresses;
    } cases[] = {{1, {"SCREENSAVE ON"}, off, 0},
                 {2, none, off, 0},
                 {3, {"SCREENSAVE BLACK"}, off, 0},
                 {0, none, none, 1}};
    for (auto& c : cases) {
        cf->ssMode = c.mode;
        for (int round = 0; round < 2; ++round) {
            screen->presses = 0;
            manager.scr(0);
            EXPECT_FALSE(ws->screenSaverActive());
            EXPECT_EQ(take(), c.onSave) << "mode " << c.mode;
            touch();
            EXPECT_EQ(take(), c.onTouch) << "mode " << c.mode << " round " << round;
            EXPECT_EQ(screen->presses, c.screenPresses) << "mode " << c.mode;
            EXPECT_FALSE(picShown());
            EXPECT_FALSE(blankShown());
        }
    }
    ss = nullptr;
}

// The wake-up window lets the screen show through: the engine dims or
// blanks the panel itself.
TEST_F(Saver, WakeUpWindowIsSeeThrough)
{
    cf->ssMode = 1;
    saver->save(1);
    ASSERT_TRUE(blankShown());
    QImage shot = gallery::grab(&top, QStringLiteral("saver_wakeup_over_screen"));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor("#204020"));
    EXPECT_EQ(top.childAt(400, 240), saver->pictures->blank.data());
}

namespace {

struct picFile {
    const char* path;
    QSize size;
    QColor color;
};

struct picCase {
    const char* name;
    std::vector<picFile> files;
    const char* ssPicture;
    QSize shown;
    QColor expect;  // colour in the middle; black when nothing is shown
};

const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 200, 0);

const picCase picCases[] = {
    {"StoredPicture", {{"/rwm/zk47.jpg", {400, 300}, red}}, "", {640, 480}, red},
    {"UiPicture", {{"/qmx/lib/ui/saver.png", {1600, 400}, blue}}, "saver.png", {800, 200}, blue},
    {"StoredPictureFirst",
     {{"/rwm/zk47.jpg", {800, 480}, red}, {"/qmx/lib/ui/saver.png", {800, 480}, blue}},
     "saver.png", {800, 480}, red},
    {"NoPicture", {}, "saver.png", {0, 0}, Qt::black},
    {"NameMayNotClimbOut", {{"/tmp/other.png", {800, 480}, green}}, "../../../tmp/other.png",
     {0, 0}, Qt::black},
    {"UnterminatedName", {{"/qmx/lib/ui/abcdefghijklmnopqrst", {800, 480}, green}},
     "abcdefghijklmnopqrstuvwxyz", {800, 480}, green},
};

class SaverPicture : public Saver, public testing::WithParamInterface<picCase> {
protected:
    void SetUp() override
    {
        Saver::SetUp();
        clean();
    }
    void TearDown() override
    {
        clean();
        Saver::TearDown();
    }
    static void clean()
    {
        for (const char* p : {"/rwm/zk47.jpg", "/qmx/lib/ui/saver.png", "/tmp/other.png",
                              "/qmx/lib/ui/abcdefghijklmnopqrst"})
            QFile::remove(p);
    }
};

bool near(QColor a, QColor b)
{
    return abs(a.red() - b.red()) < 40 && abs(a.green() - b.green()) < 40
           && abs(a.blue() - b.blue()) < 40;
}

void PrintTo(const picCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// Graphic mode: the picture scaled to fit, centred on black; read once.
TEST_P(SaverPicture, ScaledAndCentredOnBlack)
{
    REQUIRE_SANDBOX();
    const picCase& c = GetParam();
    for (const picFile& f : c.files) {
        QDir().mkpath(QFileInfo(f.path).path());
        QImage img(f.size, QImage::Format_RGB32);
        img.fill(f.color);
        // A name without suffix is written as PNG: the reader goes by the contents.
        const char* format = QFileInfo(f.path).suffix().isEmpty() ? "PNG" : nullptr;
        ASSERT_TRUE(img.save(f.path, format)) << f.path;
    }
    memcpy(cf->ssPicture, c.ssPicture, std::min(strlen(c.ssPicture), sizeof cf->ssPicture));
    cf->ssMode = 2;
    ws->screenSaverActivate(true);
    ASSERT_TRUE(picShown());
    zkPic* pic = saver->pictures->pic;
    QImage shot = gallery::grab(pic, QStringLiteral("saver_picture_") + c.name);
    EXPECT_EQ(QSize(pic->picWidth, pic->picHeight), c.shown);
    EXPECT_TRUE(near(shot.pixelColor(400, 240), c.expect)) << shot.pixelColor(400, 240).name().toStdString();

    // Black bars just outside the picture, the picture just inside.
    QRect at((800 - c.shown.width()) / 2, (480 - c.shown.height()) / 2, c.shown.width(),
             c.shown.height());
    if (at.left() > 0) {
        EXPECT_EQ(shot.pixelColor(at.left() - 1, 240), QColor(Qt::black));
        EXPECT_TRUE(near(shot.pixelColor(at.left(), 240), c.expect));
        EXPECT_TRUE(near(shot.pixelColor(at.right(), 240), c.expect));
        EXPECT_EQ(shot.pixelColor(at.right() + 1, 240), QColor(Qt::black));
    }
    if (at.top() > 0) {
        EXPECT_EQ(shot.pixelColor(400, at.top() - 1), QColor(Qt::black));
        EXPECT_TRUE(near(shot.pixelColor(400, at.top()), c.expect));
        EXPECT_TRUE(near(shot.pixelColor(400, at.bottom()), c.expect));
        EXPECT_EQ(shot.pixelColor(400, at.bottom() + 1), QColor(Qt::black));
    }

    // A new picture file takes effect at the next start only.
    touch();
    EXPECT_FALSE(picShown());
    QImage other(800, 480, QImage::Format_RGB32);
    other.fill(Qt::white);
    ASSERT_TRUE(other.save("/rwm/zk47.jpg"));
    ws->screenSaverActivate(true);
    EXPECT_TRUE(near(pic->grab().toImage().pixelColor(400, 240), c.expect));
}

INSTANTIATE_TEST_SUITE_P(Pictures, SaverPicture, testing::ValuesIn(picCases),
                         [](const testing::TestParamInfo<picCase>& i) { return i.param.name; });
