// Summary texts of actions and events, with the field corrections the
// action summary makes (delay clamp, unknown GPO mode).
#include "automation/automation.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <string>

namespace {

// One row per action: the fields put in, the summary expected, and arg1/arg2 as updateActionText
// leaves them.
struct actionCase {
    const char* name;
    int32_t id, arg1, arg2;
    std::string arg3;
    int32_t execState;
    std::string execVar;
    QString text;
    int32_t arg1After, arg2After;   // stored fields after the summary
};

void PrintTo(const actionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns the s_addr value filled in by inet_aton, in network byte order, as an int32_t.
int32_t address(const char* dotted)
{
    in_addr a;
    inet_aton(dotted, &a);
    return int32_t(a.s_addr);
}

// The same value is used as arg1 and as arg1After, so the network summary must leave arg1
// unchanged.
const int32_t lan = address("192.168.1.10");

const actionCase actionCases[] = {
    {"none", 0, 0, 0, "", 0, "", "No Action", 0, 0},
    {"delay", 1, 100, 0, "", 0, "", "Delay 100ms", 100, 0},
    {"delayAboveLimit", 1, 12000, 0, "", 0, "", "Delay 10000ms", 10000, 0},
    {"delayNegative", 1, -5, 0, "", 0, "", "Delay 0ms", 0, 0},
    {"gpoPulseWidth", 2, 3, 500 * 256, "", 0, "", "GPO-3 500ms Pulse", 3, 500 * 256},
    {"gpoPulseDefault", 2, 3, 0, "", 0, "", "GPO-3 250ms Pulse", 3, 0},
    {"gpoHigh", 2, 3, 2, "", 0, "", "GPO-3 High", 3, 2},
    {"gpoLowLine20", 2, 20, 1, "", 0, "", "GPO-20 Low", 20, 1},
    {"gpoProjector", 2, 21, 1, "", 0, "", "Proj -> Low", 21, 1},
    {"gpoAboveProjector", 2, 25, 0, "", 0, "", "", 25, 0},
    {"gpoUnknownMode", 2, 3, 7, "", 0, "", "GPO-3 250ms Pulse", 3, 0},
    {"gpoUnknownModeWide", 2, 3, 300 * 256 + 9, "", 0, "", "GPO-3 250ms Pulse", 3, 0},
    {"gpoNegativeWidth", 2, 0, -2 * 256, "", 0, "", "GPO-0 -2ms Pulse", 0, -2 * 256},
    {"format", 3, 0, 0, "Scope", 0, "", "Format -> \"Scope\"", 0, 0},
    {"network", 4, lan, 5000, "PLAY", 0, "", "Send TCP(192.168.1.10:5000) PLAY", lan, 5000},
    {"muteOn", 5, 1, 0, "", 0, "", "Mute On", 1, 0},
    {"muteOff", 5, 0, 0, "", 0, "", "Mute Off", 0, 0},
    {"faderSet", 6, 0, 70, "", 0, "", "Set Fader to 7.0", 0, 70},
    {"faderAdjust", 6, 1, -15, "", 0, "", "Adjust Fader by  -1.5", 1, -15},
    {"serial", 7, 0, 0, "PWR ON", 0, "", "Send Serial \"PWR ON\"", 0, 0},
    {"setVariableTrue", 8, 1, 0, "night", 0, "", "Set variable \"night\" to \"True\"", 1, 0},
    {"setVariableFalse", 8, 0, 0, "night", 0, "", "Set variable \"night\" to \"False\"", 0, 0},
    {"runMacro", 9, 0, 0, "Intro", 0, "", "Run macro \"Intro\"", 0, 0},
    {"trigger", 10, 0, 0, "", 0, "", "Invalid Action", 0, 0},
    {"runCommand", 11, 0, 0, "ls %1", 0, "", "Run Command \"ls %1\"", 0, 0},
    {"above11", 12, 0, 0, "", 0, "", "Invalid Action", 0, 0},
    {"negative", -1, 0, 0, "", 0, "", "Invalid Action", 0, 0},
    {"marker", automation::missing, 0, 0, "", 0, "", "Invalid Action", 0, 0},
    {"ifNot", 5, 1, 0, "", 1, "night", "if(!night)Mute On", 1, 0},
    {"ifTrue", 5, 1, 0, "", 2, "night", "if(night)Mute On", 1, 0},
    {"ifOtherState", 5, 0, 0, "", 7, "x", "if(!x)Mute Off", 0, 0},
    {"placeholderInText", 9, 0, 0, "%2%1", 0, "", "Run macro \"%2%1\"", 0, 0},
};

class actionSummary : public testing::TestWithParam<actionCase> {};

// Delay text is clamped to 0..10000 and the clamped value is written back, for example 12000
// becomes 10000. execState 1 or an unknown state prefixes "if(!var)", and 2 prefixes "if(var)".
// Fader values are tenths, so 70 shows as 7.0.
TEST_P(actionSummary, TextAndCorrectedFields)
{
    const actionCase& c = GetParam();
    macroAction a;
    a.id = c.id;
    a.arg1 = c.arg1;
    a.arg2 = c.arg2;
    a.arg3 = c.arg3;
    a.execState = c.execState;
    a.execVar = c.execVar;
    // Builds the text and may also correct arg1 or arg2 in place, which is why the stored fields
    // are checked too.
    automation::updateActionText(&a);
    EXPECT_EQ(a.text, c.text);
    EXPECT_EQ(a.arg1, c.arg1After);
    EXPECT_EQ(a.arg2, c.arg2After);
}

INSTANTIATE_TEST_SUITE_P(cases, actionSummary, testing::ValuesIn(actionCases),
                         [](const testing::TestParamInfo<actionCase>& i) { return i.param.name; });

// One row per trigger: the trigger fields and the evText expected.
struct eventCase {
    const char* name;
    int32_t id, arg1, arg2;
    std::string arg3, match;
    QString evText;
};

void PrintTo(const eventCase& c, std::ostream* os)
{
    *os << c.name;
}

const eventCase eventCases[] = {
    {"none", 0, 0, 0, "", "", "NoEv"},
    {"gpiHigh", 1, 3, 1, "", "", "GPI-3 -> High"},
    {"gpiLine18", 1, 18, 0, "", "", "GPI-18 -> Low"},
    {"gpiZero", 1, 0, 5, "", "", "GPI-0 -> High"},
    {"gpiProjector", 1, 21, 0, "", "", "Proj -> Low"},
    {"gpiLine19", 1, 19, 0, "", "", " -> Low"},
    {"gpiLine30", 1, 30, 1, "", "", " -> High"},
    {"formatChange", 2, 0, 0, "Flat", "", "Fmt -> Flat"},
    {"serial", 3, 0, 0, "ignored", "GO\\n", "Serial \"GO\\n\""},
    {"buttonFirstSlot", 4, 0, 0, "", "", "Button 0"},
    {"buttonLastSlot", 4, 19, 0, "", "", "Button 19"},
    {"type5", 5, 0, 0, "", "", "Invalid Event"},
    {"negative", -2, 0, 0, "", "", "Invalid Event"},
};

class eventSummary : public testing::TestWithParam<eventCase> {};

TEST_P(eventSummary, TriggerText)
{
    const eventCase& c = GetParam();
    autEvent e;
    e.id = c.id;
    e.arg1 = c.arg1;
    e.arg2 = c.arg2;
    e.arg3 = c.arg3;
    e.match = c.match;
    automation::updateEventText(&e);
    EXPECT_EQ(e.evText, c.evText);
}

INSTANTIATE_TEST_SUITE_P(cases, eventSummary, testing::ValuesIn(eventCases),
                         [](const testing::TestParamInfo<eventCase>& i) { return i.param.name; });

// runText is "run " plus the macro name, unless hasAction is set; then it copies the own action's
// current text, which updateEventText does not rebuild, so updateActionText must run first.
TEST(EventSummary, RunTextNamesTheMacroOrCopiesTheOwnAction)
{
    autEvent byMacro;
    byMacro.macro = "Intro";
    automation::updateEventText(&byMacro);
    EXPECT_EQ(byMacro.runText, "run Intro");

    autEvent own;
    own.hasAction = 1;
    own.action.id = macroAction::delay;
    own.action.arg1 = 100;
    automation::updateEventText(&own);
    EXPECT_EQ(own.runText, "No Action") << "the own action's text is not rebuilt here";
    automation::updateActionText(&own.action);
    automation::updateEventText(&own);
    EXPECT_EQ(own.runText, "Delay 100ms");
}

// A new action reads "No Action". setId rebuilds the text from the current arguments (arg1 1 gives
// "Mute On"), and copies keep that text.
TEST(MacroAction, DefaultAndSetId)
{
    macroAction a;
    EXPECT_EQ(a.text, "No Action");
    a.arg1 = 1;
    a.setId(macroAction::mute);
    EXPECT_EQ(a.id, macroAction::mute);
    EXPECT_EQ(a.text, "Mute On");
    macroAction copy = a;
    EXPECT_EQ(copy.text, "Mute On");
}

} // namespace
