// Hostile values of the shared block (INT_MIN, INT_MAX, -1, counts far too
// large, NaN): a screen shows a value outside its field's range as the
// nearest value of the range, computes nothing from it that can overflow
// (the sanitizer build stops on that), draws nothing of it off its place,
// never writes it back and sends no notice for it; a tap or a knob step on
// such a value acts on the value as shown. Also the engine's KNOBCLICK
// steps, which may carry any number.
#include "channelScreenFixture.h"

#include "core/blockValue.h"
#include "core/noticeCatalogue.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "core/zkKnob.h"
#include "screens/monitorCon.h"
#include "screens/monitorMix.h"
#include "screens/screenMain.h"
#include "setup/setupBe.h"
#include "setup/setupDelay.h"
#include "setup/setupDl.h"
#include "setup/setupEq.h"
#include "setup/setupPm.h"
#include "setup/setupSrc.h"
#include "setup/setupScreenTable.h"
#include "setup/setupXv.h"
#include "widgets/vSlider.h"

#include <QTest>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The screens of the cases besides the setup screens (by id): the main
// screen and the monitor pop-ups over a window of their own.
enum { mainScreen = 0, monitor = -1, monitorMixer = -2 };

struct HostileBlock : channelScreenFixture {
    void SetUp() override
    {
        channelScreenFixture::SetUp();
        if (IsSkipped() || !cf)
            return;
        twentyFourOutputs();
        cf->source = 5;   // the main screen shows the projector
        cf->digitalSource = 0;
        cf->power = 1;
        cf->systemOk = 1;
    }

    // The screen a case is seen on (a setup screen id or one of these).
    std::unique_ptr<QWidget> build(int screen)
    {
        if (screen > 0) {
            std::unique_ptr<QWidget> s(setupScreenTable::build(screen));
            show(*s);
            return s;
        }
        if (screen == mainScreen) {
            auto s = std::make_unique<screenMain>();
            s->show();
            QCoreApplication::processEvents();
            return s;
        }
        auto parent = std::make_unique<QWidget>();
        parent->resize(800, 480);
        parent->show();
        popupPanel* p = screen == monitor ? static_cast<popupPanel*>(new monitorCon(parent.get()))
                                          : new monitorMix(parent.get());
        p->enable();
        QCoreApplication::processEvents();
        return parent;
    }

    // The screen rereads the block and is drawn.
    static QImage seen(QWidget& w)
    {
        for (auto* z : w.findChildren<zkInput*>())
            z->changed();
        if (auto* z = qobject_cast<zkInput*>(&w))
            z->changed();
        return w.grab().toImage();
    }
};

// A field (one element), the hostile value put there, the value of its
// range nearest to it, another value of the range (shown otherwise: the
// area does show the field), the part of the screen that shows it, and
// what else the block must hold for the screen to show it.
struct shownCase {
    const char* what;
    int screen;
    int32_t* (*field)();
    int32_t hostile, nearest, other;
    QRect area;
    void (*prepare)() = nullptr;
};

// Filter 1 of channel 1 on, at 1 kHz, Q 2.
void parametricOn() { cf->pFilters[0][0] = {1, 1000, 20, 0}; }
void speakerAt1k() { cf->spkFilters[0][0] = {1000, 20, 0}; }

const QRect eqBars(0, 280, 800, 140);
const QRect mainStatus(0, 0, 660, 55);
const QRect mainFader(660, 0, 140, 140);
const QRect everything;

const shownCase shownCases[] = {
    // Third-octave EQ: bars, their readout, sliders and corners.
    {"band gain INT_MIN", screenId::eq, [] { return &cf->eqBands[0][4]; }, INT_MIN, -60, 0, eqBars},
    {"band gain INT_MAX", screenId::eq, [] { return &cf->eqBands[0][4]; }, INT_MAX, 60, 0, eqBars},
    {"band gain 61", screenId::eq, [] { return &cf->eqBands[0][30]; }, 61, 60, 0, eqBars},
    {"level INT_MIN", screenId::eq, [] { return &cf->chLevels[0]; }, INT_MIN, -200, 0, setupEq::ctlRect},
    {"level INT_MAX", screenId::eq, [] { return &cf->chLevels[0]; }, INT_MAX, 100, 0, setupEq::ctlRect},
    {"treble INT_MIN", screenId::eq, [] { return &cf->trebleGains[0]; }, INT_MIN, -60, 0, setupEq::ctlRect},
    {"bass INT_MAX", screenId::eq, [] { return &cf->bassGains[0]; }, INT_MAX, 60, 0, setupEq::ctlRect},
    {"bass corner -1", screenId::eq, [] { return &cf->bassCorner; }, -1, 50, 100, setupEq::ctlRect},
    {"treble corner INT_MAX", screenId::eq, [] { return &cf->trebleCorner; }, INT_MAX, 12000, 5000, setupEq::ctlRect},
    // Channel delays: values, totals and the sums of the message line.
    {"output delay INT_MAX", screenId::dl, [] { return &cf->outputDelays[1]; }, INT_MAX, 12000, 5000, everything},
    {"output delay INT_MIN", screenId::dl, [] { return &cf->outputDelays[9]; }, INT_MIN, 0, 50, everything},
    {"channel delay INT_MIN", screenId::dl, [] { return &cf->chDelays[0]; }, INT_MIN, 0, 50, everything},
    {"channel delay 100000", screenId::dl, [] { return &cf->chDelays[1]; }, 100000, 999, 5, everything},
    // Global delays and fades.
    {"global delay INT_MIN", screenId::delay, [] { return &cf->globalDelay; }, INT_MIN, 0, 50, everything},
    {"fade in INT_MAX", screenId::delay, [] { return &cf->fadeIn; }, INT_MAX, 5000, 100, everything},
    {"trim -1000", screenId::delay, [] { return &cf->fmtTrim; }, -1000, -100, -50, everything},
    // Mic level in dB.
    {"mic level INT_MIN", screenId::micLevel, [] { return &cf->micLevel; }, INT_MIN, 0, 50, everything},
    {"mic level INT_MAX", screenId::micLevel, [] { return &cf->micLevel; }, INT_MAX, 100, 0, everything},
    // Main screen: projector, format trim, fader; monitor pop-ups.
    {"projector INT_MAX", mainScreen, [] { return &cf->proj; }, INT_MAX, 1, 0, mainStatus},
    {"format trim INT_MIN", mainScreen, [] { return &cf->fmtTrim; }, INT_MIN, -100, -50, mainStatus},
    {"fader -5", mainScreen, [] { return &cf->fader; }, -5, 0, 50, mainFader},
    {"monitor level INT_MAX", monitor, [] { return &cf->monitorLevel; }, INT_MAX, 100, 0, everything},
    {"mix level INT_MIN", monitorMixer, [] { return &cf->monLevels[0]; }, INT_MIN, 0, 50, everything},
    // Levels, bass extension, nonsync level, brightness, output trim, HDMI input.
    {"channel level INT_MAX", screenId::lv, [] { return &cf->chLevels[0]; }, INT_MAX, 100, 0, everything},
    {"volume offset INT_MIN", screenId::lv, [] { return &cf->digVolOffset; }, INT_MIN, 0, 50, everything},
    {"bass extension gain INT_MIN", screenId::be, [] { return &cf->obeGain; }, INT_MIN, -200, 0, everything},
    {"bass extension low-pass INT_MAX", screenId::be, [] { return &cf->obeFreq; }, INT_MAX, 120, 50, everything},
    {"nonsync gain INT_MIN", screenId::nsLevel, [] { return &cf->nsLevels[0][0]; }, INT_MIN, -60, 0, everything},
    {"brightness INT_MAX", screenId::general, [] { return &cf->lcdBright; }, INT_MAX, 100, 50, everything},
    {"output trim INT_MIN", screenId::xv, [] { return &cf->outputTrims[0]; }, INT_MIN, -100, 0, everything},
    {"HDMI input INT_MAX", screenId::src, [] { return &cf->hdmiInput; }, INT_MAX, 4, 1, everything},
    // Filter curves and their values.
    {"parametric gain INT_MIN", screenId::pm, [] { return &cf->pFilters[0][0].gain; }, INT_MIN, -60, 30,
     setupPm::plotBand, parametricOn},
    {"parametric gain shown", screenId::pm, [] { return &cf->pFilters[0][0].gain; }, INT_MAX, 60, 30,
     setupPm::ctlRect, parametricOn},
    {"parametric Q INT_MAX", screenId::pm, [] { return &cf->pFilters[0][0].q; }, INT_MAX, 50, 20,
     setupPm::plotBand, parametricOn},
    {"speaker gain INT_MIN", screenId::spkFilt, [] { return &cf->spkFilters[0][0].gain; }, INT_MIN, -600, 60,
     everything, speakerAt1k},
    {"speaker frequency INT_MAX", screenId::spkFilt, [] { return &cf->spkFilters[0][0].freq; }, INT_MAX, 20000,
     1000, everything, speakerAt1k},
};

// A tap on a control, or a knob step on it once it is selected (steps not
// 0), over a hostile word that the screen shows as another value (the
// bits of a check box, the letter of a low byte): the result is the one
// that value brings, with the same notice; bits the screen does not show
// are not carried into it.
struct actedCase {
    const char* what;
    int screen;
    int32_t* (*field)();
    int32_t hostile, shown;
    int control, steps;
    int32_t after;
    const char* notice;
};

int32_t* pinkBits() { return reinterpret_cast<int32_t*>(&cf->obePink); }
int32_t* firstOutputId() { return &cf->mapIds[0]; }

const actedCase actedCases[] = {
    // Bass extension pink noise: bit 0 Center, bit 1 LFE.
    {"pink 6, LFE tapped", screenId::be, pinkBits, 6, 2, setupBe::idLfe, 0, 0, "^OBEPINK"},
    {"pink 6, Center tapped", screenId::be, pinkBits, 6, 2, setupBe::idCenter, 0, 3, "^OBEPINK"},
    {"pink all bits, LFE tapped", screenId::be, pinkBits, -1, 3, setupBe::idLfe, 0, 1, "^OBEPINK"},
    {"pink all bits, Center tapped", screenId::be, pinkBits, -1, 3, setupBe::idCenter, 0, 2, "^OBEPINK"},
    {"pink INT_MIN, Center tapped", screenId::be, pinkBits, INT_MIN, 0, setupBe::idCenter, 0, 1, "^OBEPINK"},
    // Crossover ID of output 1: the letter is the word's low byte.
    {"ID M + 256, knob forward", screenId::xv, firstOutputId, 'M' + 256, 'M', setupXv::idId, 1, 'H', "^MAPID"},
    {"ID H in a negative word, knob back", screenId::xv, firstOutputId, int32_t(0xffffff00u | 'H'), 'H',
     setupXv::idId, -1, 'M', "^MAPID"},
    {"ID X + 512, knob forward", screenId::xv, firstOutputId, 'X' + 512, 'X', setupXv::idId, 1, 'L', "^MAPID"},
};

} // namespace

TEST(BlockValue, ClampsWideValuesFloatsAndIndexes)
{
    EXPECT_EQ(blockValue::clamp(LLONG_MIN, -60, 60), -60);
    EXPECT_EQ(blockValue::clamp((long long)INT_MAX * 24, 0, 12000), 12000);
    EXPECT_EQ(blockValue::clamp(-1, 0, 100), 0);
    EXPECT_EQ(blockValue::clamp(7, 0, 100), 7);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(blockValue::clamp(nan, 0.0f, 5.0f, 1.0f), 1.0f);
    EXPECT_EQ(blockValue::clamp(inf, 0.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(blockValue::clamp(-inf, 0.0f, 5.0f, 1.0f), 0.0f);
    EXPECT_EQ(blockValue::clamp(3.5f, 0.0f, 5.0f, 1.0f), 3.5f);
    EXPECT_EQ(blockValue::index(INT_MIN, 16), -1);
    EXPECT_EQ(blockValue::index(16, 16), -1);
    EXPECT_EQ(blockValue::index(15, 16), 15);
}

TEST(BlockValue, CatalogueValueHoldsTheFieldInRangeWithoutWritingIt)
{
    auto block = std::make_unique<SharedConfig>();
    cf = block.get();
    cf->chLevels[3] = INT_MIN;
    cf->eqBands[2][5] = INT_MAX;
    cf->monLevels[0] = -7;
    EXPECT_EQ(notices::value(notices::chLevel, 3), -200);
    EXPECT_EQ(notices::value(notices::eqBands, 2 * 31 + 5), 60);
    EXPECT_EQ(notices::value(notices::monLevel, 0), -7) << "no range: as stored";
    EXPECT_EQ(notices::value(notices::chLevel, 16), 0) << "outside the field";
    EXPECT_EQ(cf->chLevels[3], INT_MIN);
    EXPECT_EQ(cf->eqBands[2][5], INT_MAX);
    cf = nullptr;
}

TEST(BlockValue, SliderThumbStaysOnItsTrack)
{
    vSlider s(100, 200, 60, 200, "Level");
    s.setRange(-200, 100);
    for (int v : {INT_MIN, -201, -1, 0, 101, INT_MAX}) {
        const int y = s.thumbY(v);
        EXPECT_GE(y, s.rect.top()) << v;
        EXPECT_LE(y, s.rect.bottom()) << v;
        EXPECT_EQ(y, s.thumbY(s.held(v))) << v;
    }
    EXPECT_EQ(s.thumbY(INT_MIN), s.thumbY(-200));
    EXPECT_EQ(s.thumbY(INT_MAX), s.thumbY(100));
    for (int g : {INT_MIN, -61, 61, INT_MAX}) {
        EXPECT_GE(setupEq::barTop(g), 292) << g;
        EXPECT_LE(setupEq::barTop(g), 392) << g;
    }
}

// Each hostile value is shown exactly as the nearest value of its range,
// stays in the block as it was, and brings no notice the nearest value
// does not bring.
TEST_F(HostileBlock, ShownAsTheNearestValueNeitherWrittenNorSent)
{
    for (const shownCase& c : shownCases) {
        SCOPED_TRACE(c.what);
        if (c.prepare)
            c.prepare();
        std::unique_ptr<QWidget> w = build(c.screen);
        int32_t* f = c.field();
        *f = c.nearest;
        sync();
        size_t before = queue().size();
        const QImage nearest = seen(*w);
        sync();
        const texts sentNearest = queueFrom(before);
        before = queue().size();
        *f = c.hostile;
        const QImage hostile = seen(*w);
        sync();
        EXPECT_EQ(queueFrom(before), sentNearest);
        EXPECT_EQ(*f, c.hostile) << "written back";
        *f = c.other;
        const QImage other = seen(*w);
        const QRect area = c.area.isNull() ? nearest.rect() : c.area;
        EXPECT_TRUE(hostile.copy(area) == nearest.copy(area)) << "shown otherwise than " << c.nearest;
        EXPECT_FALSE(other.copy(area) == nearest.copy(area)) << c.other << " not told from " << c.nearest;
    }
}

// The hostile word is drawn as the value shown, and a tap or knob step on
// it writes and sends what the same action on that value does.
TEST_F(HostileBlock, TapOrKnobActsOnTheValueShown)
{
    for (const actedCase& c : actedCases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w = build(c.screen);
        auto& s = static_cast<setupScreen&>(*w);
        if (c.steps != 0)
            pressControl(s, s.controls, c.control);
        int32_t* f = c.field();
        const int32_t from[] = {c.shown, c.hostile};
        QImage drawn[2];
        texts sent[2];
        for (int i = 0; i < 2; ++i) {
            *f = from[i];
            drawn[i] = seen(s);
            sync();
            const size_t before = queue().size();
            if (c.steps != 0)
                turn(s, c.steps);
            else
                pressControl(s, s.controls, c.control);
            sync();
            EXPECT_EQ(*f, c.after) << "from " << from[i];
            sent[i] = queueFrom(before);
        }
        EXPECT_TRUE(drawn[1] == drawn[0]) << "not drawn as " << c.shown;
        EXPECT_EQ(sent[0], texts{c.notice});
        EXPECT_EQ(sent[1], sent[0]);
    }
}

TEST_F(HostileBlock, ChannelDelayTotalsAreSumsOfValuesInRange)
{
    cf->boards[2].hwRevision = 5;
    for (int i = 0; i < 24; ++i)
        cf->outputDelays[i] = i < 8 ? INT_MAX : INT_MIN;
    setupDl s;
    show(s);
    s.calcTotals();
    EXPECT_EQ(s.sum1, 8 * 12000);
    EXPECT_EQ(s.sum2, 0);
    EXPECT_EQ(setupDl::outputTotal(0), 120.0);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(cf->outputDelays[i], i < 8 ? INT_MAX : INT_MIN);
}

TEST_F(HostileBlock, FadesOutsideTheirRangeAreNotPutOnTheGrid)
{
    cf->fadeIn = INT_MAX;
    cf->fadeOut = 29;
    setupDelay s;
    EXPECT_EQ(cf->fadeIn, INT_MAX) << "left as it is";
    EXPECT_EQ(cf->fadeOut, 20) << "in range: on the grid";
}

TEST_F(HostileBlock, DiagnosticFloatsThatAreNoNumberShowAsADash)
{
    cf->debugOverlay = 1;
    auto s = std::make_unique<screenMain>();
    s->show();
    QCoreApplication::processEvents();
    const QRect footer(0, 390, 660, 30);
    auto footerWith = [&](float v) {
        cf->diagFloats[3] = v;
        s->changed();
        return s->grab().toImage().copy(footer);
    };
    const QImage nan = footerWith(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(footerWith(std::numeric_limits<float>::infinity()) == nan);
    EXPECT_TRUE(footerWith(-std::numeric_limits<float>::infinity()) == nan);
    EXPECT_FALSE(footerWith(1.0f) == nan);
}

// KNOBCLICK may carry any number: the knob hub hands a screen at most
// maxDelivered steps at once, the sum kept for the direction.
TEST_F(HostileBlock, KnobClickOfAnySizeReachesTheScreenBounded)
{
    struct recorder : zkInput {
        std::vector<int> deltas;
        void knobEvent(int d) override { deltas.push_back(d); }
    } screen;
    knob->grab(&screen);
    for (int n : {INT_MIN, INT_MAX, -10001, 10001, -7})
        knob->processKnob(n, 0);
    knob->release(&screen);
    const int m = zkKnob::maxDelivered;
    EXPECT_EQ(screen.deltas, (std::vector<int>{-m, m, -m, m, -7}));
}

// KNOBCLICK's largest counts, accelerated by the delays screen, step a
// hostile value without overflow and end at an end of the range: the
// stored value and the steps are added wide, then held.
TEST_F(HostileBlock, KnobClickOnAHostileValueEndsWithinTheRange)
{
    openLink("SOURCE");
    cf->globalDelay = INT_MIN;
    setupDelay s;
    show(s);
    ASSERT_EQ(knob->holder(), &s);
    engine("send KNOBCLICK 2147483647");
    EXPECT_TRUE(waitFor([] { return cf->globalDelay == 0; })) << "still below the range: its bottom";
    engine("send KNOBCLICK 2147483647");
    EXPECT_TRUE(waitFor([] { return cf->globalDelay == 1000; }));
    engine("send KNOBCLICK -2147483648");
    EXPECT_TRUE(waitFor([] { return cf->globalDelay == 0; }));
}

// The HDMI input button steps from the stored value without overflow: a
// value past 4 goes to Off, as any value past 4 does.
TEST_F(HostileBlock, HdmiInputStepsWithoutOverflow)
{
    cf->source = 1;
    cf->hdmiInput = INT_MAX;
    setupSrc s;
    show(s);
    tap(s, s.rect(setupSrc::hdmiInput).center());
    EXPECT_EQ(cf->hdmiInput, 0);
}
