// The landed screens on the shared screen cycle and the main screen's
// static layer: what a screen shows follows the block however the layer was
// drawn before, and each screen holds the knob only where it should.
#include "screenFixture.h"

#include "core/zk.h"
#include "core/zkKnob.h"
#include "screens/monitorCon.h"
#include "screens/rtaOptions.h"
#include "screens/screenInfo.h"
#include "screens/screenMain.h"
#include "screens/screenMainTn64.h"

#include <QPainter>
#include <QTimer>
#include <cstring>
#include <memory>

namespace {

struct ScreenCycle : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        if (!cf)
            return;
        cf->mgrRdy = 1;
        cf->mgrRunning = 0;
        cf->power = 1;
        cf->systemOk = 1;
        cf->fader = 70;
        for (int i = 0; i < 8; ++i)
            snprintf(cf->fmtButtons[i], 20, "Fmt%d", i + 1);
        strcpy(cf->format, "Fmt2");
    }
};

// A change of the block, and the part of the screen where it shows.
struct change {
    const char* what;
    void (*apply)();
};

const change changes[] = {
    {"another format", [] { strcpy(cf->format, "Fmt5"); }},
    {"a renamed format button", [] { strcpy(cf->fmtButtons[3], "Cinema"); }},
    {"muted", [] { cf->muted = 1; }},
    {"monitor muted", [] { cf->monitorMute = 1; }},
    {"the fader", [] { cf->fader = 35; }},
    {"no fader value", [] { cf->fader = 101; }},
    {"the screen name", [] { strcpy(cf->screenName, "Hall 2"); }},
    {"an alert", [] { cf->systemOk = 0; }},
    {"fewer meters", [] { cf->vuChans = 0x00ff; }},
    {"a digital input without lock", [] { cf->digitalSource = 1; cf->digLock = 0; }},
};

// The screen less the bars, which the engine's readings and each screen's
// clip hold move.
QImage withoutBars(QWidget& s)
{
    QImage img = s.grab().toImage();
    QPainter p(&img);
    p.fillRect(QRect(QPoint(46, 91), QPoint(633, 329)), Qt::black);
    return img;
}

template <typename Screen>
void layerFollowsTheBlock()
{
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        auto s = std::make_unique<Screen>();
        s->show();
        const QImage before = withoutBars(*s);
        c.apply();
        s->refresh();
        const QImage after = withoutBars(*s);
        // A screen built on the changed block draws its layer afresh.
        auto fresh = std::make_unique<Screen>();
        fresh->show();
        EXPECT_EQ(after, withoutBars(*fresh)) << "a stale layer";
        EXPECT_NE(after, before) << "the change does not show";
    }
}

TEST_F(ScreenCycle, MainScreenLayerFollowsTheBlock)
{
    layerFollowsTheBlock<screenMain>();
}

TEST_F(ScreenCycle, ThemedMainScreenLayerFollowsTheBlock)
{
    layerFollowsTheBlock<screenMainTn64>();
}

TEST_F(ScreenCycle, KnobHoldersFollowShowAndHide)
{
    screenMain main;
    show(main);
    EXPECT_EQ(knob->holder(), &main);

    // The monitor pop-up leaves the knob with the screen beneath it.
    main.monitorPopup->enable();
    EXPECT_TRUE(main.monitorPopup->isVisible());
    EXPECT_EQ(knob->holder(), &main);
    main.monitorPopup->disable();

    // The analyser options hold it while shown.
    rtaOptions options;
    options.enable();
    EXPECT_EQ(knob->holder(), &options);
    options.disable();
    EXPECT_NE(knob->holder(), &options);
}

TEST_F(ScreenCycle, InfoPageRereadsOnlyWhileShown)
{
    screenInfo info;
    ASSERT_TRUE(info.isVisible());
    auto timers = info.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers[0]->isActive());
    EXPECT_EQ(timers[0]->interval(), screenInfo::refreshMs);
    info.hide();
    EXPECT_FALSE(timers[0]->isActive());
    info.show();
    EXPECT_TRUE(timers[0]->isActive());
}

} // namespace
