// The surround decoder screen: the touch areas of its ten indicators and
// their overlaps, the writes and notices of each (Neo:6 mode 0 Music,
// 1 Cinema; a lit item written and sent again; toggles), the DTS rows only
// with the DTS options, what is lit; pictures.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "setup/setupHdmi.h"

#include <algorithm>

namespace {

using h = setupHdmi;

struct Decoder : screenFixture {
    void SetUp() override
    {
        screenFixture::SetUp();
        for (const char* f : {"spkrs", "neo6", "neo6Mode", "phantomCenter", "directMode",
                              "decoderNative", "decoderLfeBoost"})
            engine(std::string("set ") + f + " 0");
        engine("set dtsOptions 1");
    }
};

TEST_F(Decoder, TouchAreasTakeTheLabelAndTheUpperIndicatorWinsOverlaps)
{
    struct areaCase {
        QPoint at;
        int dts;
        int id;
    } cases[] = {
        {{60, 120}, 1, h::idSpk51},       // in 5.1 and 7.1: the upper
        {{60, 130}, 1, h::idSpk71},
        {{130, 100}, 1, h::idSpk51},      // right of the label, within 85
        {{135, 100}, 1, h::idSpk51},
        {{136, 100}, 1, -1},
        {{140, 100}, 1, -1},
        {{24, 74}, 1, h::idSpk51},        // the corner (cx - 26, cy - 26)
        {{23, 100}, 1, -1},
        {{60, 325}, 1, h::idPhantomOff},  // the 2-pixel overlap (324, 325)
        {{60, 326}, 1, h::idPhantomOn},
        {{60, 324}, 1, h::idPhantomOff},
        {{500, 120}, 1, h::idNeoOff},
        {{500, 160}, 1, h::idNeoMusic},
        {{500, 200}, 1, h::idNeoCinema},
        {{500, 120}, 0, -1},              // no DTS options: no areas
        {{500, 400}, 1, h::idLfeBoost},
        {{500, 400}, 0, -1},
        {{500, 370}, 1, h::idRemapOff},   // remap above LFE in their overlap
        {{500, 330}, 0, h::idDirect},
        {{300, 250}, 1, -1},
    };
    for (const areaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " dts " << c.dts);
        cf->dtsOptions = c.dts;
        EXPECT_EQ(h::indicatorAt(c.at), c.id);
    }
}

TEST_F(Decoder, EveryTouchWritesItsFieldsAndSendsItsNotice)
{
    struct touchCase {
        int id;
        const char* notice;
        int spkrs, neo6, neo6Mode, phantom, direct, native, lfe;
    } cases[] = {
        {h::idSpk51, "^SPKRS", 51, 0, 0, 0, 0, 0, 0},
        {h::idSpk51, "^SPKRS", 51, 0, 0, 0, 0, 0, 0},          // lit: written and sent again
        {h::idSpk71, "^SPKRS", 71, 0, 0, 0, 0, 0, 0},
        {h::idNeoCinema, "^NEO6MODE", 71, 1, 1, 0, 0, 0, 0},   // only the mode notice
        {h::idNeoMusic, "^NEO6MODE", 71, 1, 0, 0, 0, 0, 0},
        {h::idNeoOff, "^NEO6", 71, 0, 0, 0, 0, 0, 0},
        {h::idPhantomOn, "^PHANTOMCENTER", 71, 0, 0, 1, 0, 0, 0},
        {h::idPhantomOff, "^PHANTOMCENTER", 71, 0, 0, 0, 0, 0, 0},
        {h::idDirect, "^DIRECTMODE", 71, 0, 0, 0, 1, 0, 0},
        {h::idDirect, "^DIRECTMODE", 71, 0, 0, 0, 0, 0, 0},
        {h::idRemapOff, "^DECODERNATIVE", 71, 0, 0, 0, 0, 1, 0},
        {h::idLfeBoost, "^DECODERLFEBOOST", 71, 0, 0, 0, 0, 1, 1},
    };
    setupHdmi s;
    show(s);
    texts expected;
    for (const touchCase& c : cases) {
        SCOPED_TRACE(c.notice);
        tap(s, s.controls.rect(c.id).center());
        expected.push_back(c.notice);
        EXPECT_EQ(cf->spkrs, c.spkrs);
        EXPECT_EQ(cf->neo6, c.neo6);
        EXPECT_EQ(cf->neo6Mode, c.neo6Mode);
        EXPECT_EQ(cf->phantomCenter, c.phantom);
        EXPECT_EQ(cf->directMode, c.direct);
        EXPECT_EQ(cf->decoderNative, c.native);
        EXPECT_EQ(cf->decoderLfeBoost, c.lfe);
        EXPECT_EQ(queue(), expected);
    }
    // A stored 2 toggles to 0; without the DTS options their rows take nothing.
    cf->directMode = 2;
    tap(s, QPoint(455, 310));
    EXPECT_EQ(cf->directMode, 0);
    cf->dtsOptions = 0;
    tap(s, QPoint(455, 390));
    tap(s, QPoint(455, 180));
    tap(s, QPoint(300, 30));
    EXPECT_EQ(cf->decoderLfeBoost, 1);
    EXPECT_EQ(cf->neo6, 0);
    expected.push_back("^DIRECTMODE");
    EXPECT_EQ(queue(), expected);
}

TEST_F(Decoder, LitIndicatorsFollowTheBlock)
{
    struct litCase {
        int spkrs, neo6, neo6Mode, phantom, direct;
        std::vector<int> lit;
    } cases[] = {
        {0, 0, 0, 0, 0, {h::idNeoOff, h::idPhantomOff}},
        {0, 0, 1, 0, 0, {h::idNeoOff, h::idPhantomOff}},      // Neo:6 off whatever the mode
        {51, 1, 0, 3, 0, {h::idSpk51, h::idNeoMusic, h::idPhantomOn}},
        {71, 1, 5, 0, 2, {h::idSpk71, h::idNeoCinema, h::idPhantomOff, h::idDirect}},
        {61, 1, 1, 0, 0, {h::idNeoCinema, h::idPhantomOff}},
    };
    for (const litCase& c : cases) {
        cf->spkrs = c.spkrs;
        cf->neo6 = c.neo6;
        cf->neo6Mode = c.neo6Mode;
        cf->phantomCenter = c.phantom;
        cf->directMode = c.direct;
        std::vector<int> lit;
        for (int id = h::idSpk51; id <= h::idLfeBoost; ++id)
            if (h::lit(id))
                lit.push_back(id);
        std::sort(lit.begin(), lit.end());
        std::vector<int> want = c.lit;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(lit, want) << c.spkrs << " " << c.neo6 << "/" << c.neo6Mode;
    }
}

TEST_F(Decoder, Pictures)
{
    struct pic {
        const char* name;
        int dts, spkrs;
    } pics[] = {{"dts_51", 1, 51}, {"dts_71", 1, 71}, {"nodts_51", 0, 51}, {"nodts_71", 0, 71}};
    for (const pic& c : pics) {
        cf->dtsOptions = c.dts;
        cf->spkrs = c.spkrs;
        cf->neo6 = 1;
        cf->neo6Mode = 1;
        cf->directMode = 1;
        setupHdmi s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_hdmi_%1").arg(c.name));
        // The lit 5.1 or 7.1 square is blue, the other light.
        const QPoint on = s.controls.rect(c.spkrs == 51 ? h::idSpk51 : h::idSpk71).center();
        EXPECT_EQ(img.pixelColor(on), QColor(0, 0, 255));
        EXPECT_EQ(s.controls.isVisible(h::idLfeBoost), bool(c.dts));
    }
}

} // namespace
