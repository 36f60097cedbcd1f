// The main screen of the other models: build type from the build tag, its own
// fader rule and drawing, the theme colours, the room-correction rule and the
// HDMI lines; pictures.
#include "pixelCount.h"
#include "gallery.h"
#include "mainScreenFixture.h"

#include "screens/buildKeyword.h"
#include "screens/screenInfo.h"
#include "screens/screenMainTn64.h"

#include <QTest>
#include <cstring>

namespace {

TEST(BuildTag, GivesTheBuildType)
{
    struct {
        const char* tag;
        int type;
    } cases[] = {
        {"$Name: ciZK47v10507_rel $", screenMainTn64::release},
        {"$Name: ciZK47v10507_beta_rel $", screenMainTn64::release},
        {"$Name: ciZK47v10507_beta $", screenMainTn64::beta},
        {"$Name: ciZK47v10507_alpha_beta $", screenMainTn64::alpha},
        {"$Name: ciZK47_demo $", screenMainTn64::demo},
        {"$Name: ciZK47_REL_BETA $", screenMainTn64::development},
        {"ciZK47v10507_rel", screenMainTn64::development},       // no colon
        {"$Name:  $", screenMainTn64::development},
        {"$Name: rel$beta $", screenMainTn64::release},
        {"", screenMainTn64::development},
        // Only 31 characters count: the word past them is not seen.
        {"$Name: abcdefghijklmnopqrstuvw_rel $", screenMainTn64::development},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenMainTn64::buildTypeOf(c.tag), c.type) << c.tag;
}

struct Variant : mainScreenFixture<screenMainTn64> {
    void SetUp() override
    {
        mainScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        build();
    }
};

// The info page shows this software's release tag; the variant must not
// call the same software a development build.
TEST_F(Variant, BuildTypeAgreesWithTheTagOfTheInfoPage)
{
    EXPECT_EQ(screenInfo::buildTag(zkBuildKeyword), " ciZK47v10507_rel ");
    EXPECT_EQ(s->buildType, screenMainTn64::release);
}

TEST_F(Variant, FaderRule)
{
    struct {
        int fader, muted, delta;
        int after;
        std::vector<std::string> notices;
    } cases[] = {
        {101, 1, 3, 101, {}},
        {50, 0, 1, 51, {"^FADER"}},
        {50, 1, 1, 51, {"_MUTED 0", "^FADER"}},
        {50, 1, -1, 49, {"^FADER"}},
        {100, 1, 1, 100, {"_MUTED 0"}},
        {3, 0, -5, 0, {"^FADER"}},
        {0, 0, -1, 0, {}},
    };
    size_t seen = 0;
    for (const auto& c : cases) {
        cf->fader = c.fader;
        cf->muted = c.muted;
        s->knobEvent(c.delta);
        EXPECT_EQ(cf->fader, c.after) << "from " << c.fader << " by " << c.delta;
        auto q = got("q");
        EXPECT_EQ(std::vector<std::string>(q.begin() + long(seen), q.end()), c.notices)
            << "from " << c.fader << " by " << c.delta;
        seen = q.size();
    }
}

TEST_F(Variant, HdmiLinesAndRoomCorrection)
{
    const QRect line1(QPoint(638, 389), QPoint(799, 403)), line2(QPoint(638, 404), QPoint(799, 414));
    const QRect dirac(QPoint(380, 4), QPoint(469, 51));
    const QColor hilite = st.theme->mainGeneralTextHilite;
    struct {
        int sync, copyProt, model, option;
        bool line1, line2, dirac;
    } cases[] = {
        {1, 1, 0, 0, true, true, true},
        {1, 0, 25, 1, true, false, true},
        {1, 2, 25, 0, true, false, false},
        {0, 5, 22, 1, false, false, false},
        {2, 1, 0, 0, false, false, true},
    };
    cf->diracEnable = 1;
    cf->directModeActive = 0;
    cf->hdmiHActive = 1366;
    cf->hdmiVActive = 768;
    cf->hdmiInterlaced = 0;
    cf->hdmiRefresh = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sync " << c.sync << " model " << c.model);
        cf->hdmiSync = c.sync;
        cf->hdmiCopyProt = c.copyProt;
        cf->modelCode = c.model;
        cf->diracOption = c.option;
        QImage shot = s->grab().toImage();
        EXPECT_EQ(pixelCount::pixelsOf(shot, line1, hilite) > 3, c.line1);
        EXPECT_EQ(pixelCount::pixelsOf(shot, line2, hilite, 150) > 3, c.line2);   // 10 px text
        EXPECT_EQ(pixelCount::pixelsOf(shot, dirac, hilite) + pixelCount::pixelsOf(shot, dirac, st.theme->mainGeneralText) > 3,
                  c.dirac);
    }
}

// A theme's mute colours reach the Mute button only; a muted Monitor keeps
// the fixed red.
TEST_F(Variant, OnlyMuteTakesTheThemesMuteColours)
{
    GuiColors green = *st.theme;
    green.mainMuteButtonOnTop = QColor("#40f040");
    green.mainMuteButtonOnBottom = QColor("#004000");
    GuiColors* const kept = st.theme;
    st.theme = &green;
    s.reset();
    build();
    st.theme = kept;
    cf->muted = 1;
    cf->monitorMute = 1;
    const QImage shot = s->grab().toImage();
    gallery::save(shot, "main-tn64-green-mute");
    const QColor mute = shot.pixelColor(690, 155);
    EXPECT_GT(mute.green(), 150);
    EXPECT_LT(mute.red(), 120);
    const QColor monitor = shot.pixelColor(690, 225);
    EXPECT_GT(monitor.red(), 150);
    EXPECT_LT(monitor.green(), 120);
    EXPECT_LT(monitor.blue(), 120);
}

TEST_F(Variant, Pictures)
{
    for (int i = 0; i < 8; ++i)
        snprintf(cf->fmtButtons[i], 20, "Fmt%d", i + 1);
    strcpy(cf->format, "Fmt3");
    cf->enableFmtPopup = 0;
    cf->fader = 95;
    cf->muted = 1;
    cf->monitorMute = 1;
    cf->source = 14;
    cf->digitalSource = 1;
    cf->digLock = 1;
    cf->hdmiAudioPresent = 0;
    cf->hdmiSync = 1;
    cf->hdmiHActive = 1920;
    cf->hdmiVActive = 1080;
    cf->hdmiInterlaced = 0;
    cf->hdmiRefresh = 60;
    cf->hdmiCopyProt = 5;
    strcpy(cf->screenName, "Screen 3");
    s->buildType = screenMainTn64::beta;
    QImage shot = s->grab().toImage();
    gallery::save(shot, "main-tn64-hdmi");
    // The fader body stays dark while muted (the other form turns it red).
    EXPECT_EQ(shot.pixelColor(670, 70), QColor("#080808"));
    // The muted button takes the theme's mute colours.
    EXPECT_GT(shot.pixelColor(700, 150).red(), 200);
    // The name line and the build label keep the application font after the
    // fader's condensed digits.
    EXPECT_NEAR(pixelCount::inkWidth(shot, QRect(QPoint(45, 385), QPoint(470, 415)), QColor("dodgerblue")),
                pixelCount::textWidth("Screen 3", 20), 6);
    EXPECT_NEAR(pixelCount::inkWidth(shot, QRect(QPoint(545, 383), QPoint(637, 404)), st.theme->mainGeneralTextHilite),
                pixelCount::textWidth("Beta Build", 16), 6);
    // The current format is the third button.
    QColor fmt = shot.pixelColor(250, 430);
    EXPECT_GT(fmt.green() - fmt.red(), 20);
    s->buildType = screenMainTn64::release;
    EXPECT_EQ(pixelCount::inkWidth(s->grab().toImage(), QRect(QPoint(545, 383), QPoint(637, 404)),
                       st.theme->mainGeneralTextHilite), 0)
        << "a release build shows no label";
    cf->fader = 101;
    QImage noValue = s->grab().toImage();
    EXPECT_EQ(pixelCount::pixelsOf(noValue, QRect(QPoint(660, 15), QPoint(799, 84)),
                       st.theme->mainFaderValueText), 0)
        << "no value before the engine wrote one";
}

} // namespace
