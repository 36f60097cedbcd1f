// The SNMP agent screen: the mode indicators' widened touch areas (label
// included), a mode written and named even when current, the keyboards
// (manager in clear, communities masked) and "^SNMPVERSION" on Ok and on
// Cancel, masked community texts, a mode the engine set outside the range;
// pictures of each mode.
#include "oneScreenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "headingCheck.h"
#include "setup/setupSnmp.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"

#include <QApplication>

namespace {

using s = setupSnmp;

// Each test starts in mode 0 with all three text fields filled.
struct Snmp : oneScreenFixture<setupSnmp> {
    void SetUp() override
    {
        oneScreenFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        cf->snmpVersion = 0;
        strcpy(cf->snmpManager, "10.9.0.161");
        strcpy(cf->snmpRoCommunity, "public");
        strcpy(cf->snmpRwCommunity, "s3cret!");
    }
};

TEST_F(Snmp, ModeTouchAreasReachOverTheLabels)
{
    setupSnmp& w = make();
    // Mode 0's area takes in its label down to row 225; mode 1's runs from x 54 to 285 over rows
    // up to 255; mode 2's ends at row 325. Points at x 286, x 53, row 173 and row 326 miss.
    struct row {
        QPoint at;
        int mode;   // -1: no change
    } rows[] = {
        {{80, 200}, 0},   {{60, 180}, 0},   {{285, 225}, 0}, {{110, 255}, 1}, {{285, 250}, 1},
        {{286, 250}, -1}, {{53, 250}, -1},  {{54, 250}, 1},
        {{80, 225}, 0},   {{80, 226}, 1},   // the areas overlap by two rows: the first wins
        {{200, 300}, 2},  {{80, 325}, 2},   {{80, 326}, -1}, {{80, 173}, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y());
        // 7 lies outside the modes, so even a hit on mode 0 shows up as a change.
        cf->snmpVersion = 7;
        queue();
        const size_t before = queue().size();
        tap(w, r.at);
        EXPECT_EQ(cf->snmpVersion, r.mode < 0 ? 7 : r.mode);
        // A hit writes the mode and queues exactly one message; a miss queues none.
        EXPECT_EQ(queue().size() - before, r.mode < 0 ? 0u : 1u);
    }
}

TEST_F(Snmp, TheCurrentModeAgainIsSentAgain)
{
    setupSnmp& w = make();
    // Tapping mode 1 twice sends twice: a tap on the current mode is not skipped.
    tap(w, {80, 250});
    tap(w, {80, 250});
    EXPECT_EQ(cf->snmpVersion, 1);
    EXPECT_EQ(queue(), (texts{"^SNMPVERSION", "^SNMPVERSION"}));
}

TEST_F(Snmp, KeyboardsAndTheNoticeOnEveryClose)
{
    setupSnmp& w = make();
    struct row {
        int id;
        const char* title;
        int mode;
        char* field;
        const char* before;
    } rows[] = {
        {s::idManager, "Manager IP Address", 1, cf->snmpManager, "10.9.0.161"},
        {s::idRoCommunity, "roCommunity", 17, cf->snmpRoCommunity, "public"},
        {s::idRwCommunity, "rwCommunity", 17, cf->snmpRwCommunity, "s3cret!"},
    };
    // The manager keyboard opens in mode 1 and both community keyboards in mode 17, each with a
    // 32-byte destination.
    int sent = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.title);
        tap(w, w.controls.center(r.id));
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->title, r.title);
        EXPECT_EQ(keyboard->mode, r.mode);
        EXPECT_EQ(keyboard->destSize, 32);
        // Cancel leaves the field as it was, yet still queues ^SNMPVERSION.
        closeKeyboard("changed", false);
        EXPECT_STREQ(r.field, r.before) << "Cancel keeps the field";
        EXPECT_EQ(queue().size(), size_t(++sent)) << "and still sends";
        tap(w, w.controls.center(r.id));
        closeKeyboard("0123456789012345678901234567890123456789", true);
        // Ok with 40 characters keeps the first 31, one byte short of the 32-byte size.
        EXPECT_EQ(std::string(r.field), std::string("0123456789012345678901234567890123456789").substr(0, 31));
        EXPECT_EQ(queue(), texts(size_t(++sent), "^SNMPVERSION")) << "only the key travels";
    }
}

TEST_F(Snmp, CommunitiesAreMaskedAndAnOddModeLightsNothing)
{
    setupSnmp& w = make();
    picture(w);
    EXPECT_EQ(w.controls.text(s::idManager), "10.9.0.161");
    // Each community character shows as one asterisk: six and seven asterisks for six and seven
    // characters.
    EXPECT_EQ(w.controls.text(s::idRoCommunity), "******");
    EXPECT_EQ(w.controls.text(s::idRwCommunity), "*******");
    EXPECT_TRUE(w.controls.isOn(s::idDisabled));
    // Mode 3 is outside 0..2 and lights none of the three indicators.
    cf->snmpVersion = 3;
    cf->snmpRoCommunity[0] = 0;
    picture(w);
    EXPECT_FALSE(w.controls.isOn(s::idDisabled) || w.controls.isOn(s::idV1) || w.controls.isOn(s::idV2));
    EXPECT_EQ(w.controls.text(s::idRoCommunity), "");
    // A field without its terminator is read no further than its size.
    memset(cf->snmpRwCommunity, 'x', sizeof cf->snmpRwCommunity);
    // 32 'x' bytes with no terminator give exactly 32 asterisks.
    EXPECT_EQ(setupSnmp::masked(cf->snmpRwCommunity, sizeof cf->snmpRwCommunity), QString(32, '*'));
}

TEST_F(Snmp, Pictures)
{
    setupSnmp& w = make();
    const char* names[] = {"setupSnmp_disabled", "setupSnmp_v1", "setupSnmp_v2"};
    for (int mode = 0; mode < 3; ++mode) {
        cf->snmpVersion = mode;
        gallery::grab(&w, names[mode]);
    }
    cf->snmpManager[0] = 0;
    cf->snmpRoCommunity[0] = 0;
    cf->snmpRwCommunity[0] = 0;
    // The "SNMP Agent" heading is checked on the picture taken with every field empty.
    expectHeadingAt(gallery::grab(&w, "setupSnmp_empty"), "SNMP Agent", 37, 48, st.theme->generalText,
                    st.theme->generalLine);
}

} // namespace
