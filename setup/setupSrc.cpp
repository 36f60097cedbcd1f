/*
 * Builds the source page from a table of thirteen parts, each turned into one lwButton, and works
 * off the stored source word in `cf`. A press goes through pressedFirst in a fixed order: the
 * HDMI-input button first, then the source buttons in touchOrder, then the mic-power button. A
 * source press goes to setAudio, which turns the Digital and NonSync buttons into the concrete
 * source code and commits it. paintEvent reads the source again on each paint and draws from it:
 * the variant texts, the processor box and the connector row. digitalVariant and nonSyncSel are
 * shared by setAudio and paintEvent: paint sets them to the source now chosen, and the next press
 * steps on from there.
 */
#include "setup/setupSrc.h"

#include "core/notice.h"
#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

// QT_TRANSLATE_NOOP only marks the literal for extraction under the "setupSrc" context; the tables
// keep the untranslated text, and trText translates it where it is used.
#define TR(text) QT_TRANSLATE_NOOP("setupSrc", text)

// The parts by their enum order: centre, size, fixed text ("" when it is
// set at paint time) and the source code a touch chooses (0: none).
const struct {
    int cx, cy, w, h;
    const char* text;
    int code;
} partLayout[setupSrc::parts] = {
    {210, 27, 150, 40, TR("Analog\n8Chan"), 1},
    {210, 72, 150, 40, "", 2},
    {210, 117, 150, 40, TR("MIC\nPre"), 4},
    {210, 162, 150, 40, TR("Optical"), 5},
    {210, 215, 150, 40, "", 6},
    {210, 260, 150, 40, TR("TosLink A"), 11},
    {210, 305, 150, 40, TR("TosLink B"), 12},
    {210, 350, 150, 40, TR("S/PDIF\nCoax"), 13},
    {210, 395, 150, 40, TR("HDMI"), 14},
    {550, 200, 80, 60, TR("Decoder"), 0},
    {670, 200, 150, 60, TR("Processor"), 0},
    {700, 300, 80, 50, TR("MicPower"), 0},
    {500, 380, 80, 40, "", 0},
};

// Source buttons in the order a touch tests them.
const setupSrc::part touchOrder[] = {
    setupSrc::analog, setupSrc::nonSync, setupSrc::mic, setupSrc::digital, setupSrc::optical,
    setupSrc::toslinkA, setupSrc::toslinkB, setupSrc::spdif, setupSrc::hdmi,
};
// ... and the order they are drawn in.
const setupSrc::part paintOrder[] = {
    setupSrc::analog, setupSrc::nonSync, setupSrc::mic, setupSrc::digital, setupSrc::toslinkA,
    setupSrc::toslinkB, setupSrc::spdif, setupSrc::hdmi, setupSrc::optical,
};

// The Digital button's text by variant 0..4 (sources 6..10).
const char* const digitalTexts[] = {
    TR("Digital\nCh: 1->16"), TR("Digital\nCh: 1->8"), TR("Digital\nCh: 9->16"),
    TR("Digital\nCh: 1,2"), TR("Digital\nCh: 9,10"),
};
// Processor texts: by cf.nsRoute 1..4 for the non-sync sources, by
// cf.micRoute 0..3 for the microphone.
const char* const nsRouteTexts[] = {
    TR("Processor\nL,R"), TR("Processor\nLs,Rs"), TR("Processor\nL,R,Ls,Rs"), TR("Processor\nMatrix"),
};
// Unlike nsRouteTexts, which is read at nsRoute - 1, this table is read directly at micRoute 0..3.
const char* const micRouteTexts[] = {
    TR("Processor\nL,R"), TR("Processor\nLs,Rs"), TR("Processor\nL,R,Ls,Rs"), TR("Processor\nCenter"),
};
// These are the fallbacks. ch1to8 is for analog and every digital source other than 6, ch1to16 for
// source 6, an unknown source or a micRoute out of range, and ch1to2 for an nsRoute outside 1..4.
const char* const ch1to8 = TR("Processor\nCh: 1->8");
const char* const ch1to16 = TR("Processor\nCh: 1->16");
const char* const ch1to2 = TR("Processor\nCh: 1->2");

#undef TR

// Connector rows by source code 0..14 (the centre of its button).
const int connectorRow[15] = {0, 27, 72, 72, 117, 162, 215, 215, 215, 215, 215, 260, 305, 350, 395};
// The input stubs, left of the buttons that are always there.
const int stubRows[] = {27, 72, 117, 215, 260, 305, 350};

// Reads one word of the shared config through a pointer-to-member and gives 0 while `cf` is null,
// so every read on this page also works before the block exists.
int cfWord(int32_t SharedConfig::*f) { return cf ? cf->*f : 0; }

} // namespace

setupSrc::setupSrc() : setupScreen("setupSrc", nullptr, background::formats)
{
    cycle = cycleOptions::none();
    showHeading = false;
    nonSync1Text = trText("NonSync1\nL/R");
    nonSync2Text = trText("NonSync2\nL/R");
    const GuiColors& t = themeColors();
    // Every part gets a button centred on the table's point. The Digital, NonSync, MicPower and
    // HDMI-input texts are replaced at paint time.
    for (int b = 0; b < parts; ++b) {
        const auto& l = partLayout[b];
        buttons[b] = std::make_unique<lwButton>(l.cx, l.cy, l.w, l.h);
        buttons[b]->text = trText(l.text);
        buttons[b]->radius = 12;
        buttons[b]->setColor(t.generalBackgroundFormatsLite);
        buttons[b]->setTextColor(t.generalText);
    }
    // The HDMI-input button alone has the smaller radius, the light fill and the fixed ink.
    buttons[hdmiInput]->radius = 6;
    buttons[hdmiInput]->setColor(t.generalLight);
    buttons[hdmiInput]->setTextColor(fixedColors::ink());
}

setupSrc::~setupSrc() = default;

QRect setupSrc::rect(part b) const { return buttons[b]->rect; }
QString setupSrc::text(part b) const { return buttons[b]->text; }

// Both the touch test and the painting use this check, so a hidden Optical or HDMI button can
// neither be pressed nor seen.
bool setupSrc::shown(part b) const
{
    if (b == optical)
        return cfWord(&SharedConfig::k618Present) != 0;
    if (b == hdmi)
        return cfWord(&SharedConfig::hdmiBoardPresent) != 0;
    return true;
}

void setupSrc::changed()
{
    update();
}

void setupSrc::onShown()
{
    checkNonSync();
}

// A nonzero nonSyncFlag makes the mic-power button pressable. It also lets paintEvent take the
// microphone branch for the processor box.
void setupSrc::checkNonSync()
{
    const int s = cfWord(&SharedConfig::source);
    nonSyncFlag = s == 2 || s == 3;
}

void setupSrc::setAudio(int code)
{
    const int s = cfWord(&SharedConfig::source);
    printf("new %d current %d\n", code, s);
    // Example with 16 or more channels: from source 8, (8 - 6 + 1) % 5 = 3 gives code 9; from
    // source 10 the variant wraps to 0, giving code 6. From a non-digital source, the variant
    // painted last is reused.
    if (code == 6) {
        if (cfWord(&SharedConfig::numChans) >= 16) {
            // Digital, Dig1->8, Dig9->16, Dig1,2, Dig9,10 and round again; from
            // another source, the variant shown last.
            if (s >= 6 && s <= 10)
                digitalVariant = (s - 6 + 1) % 5;
            code = 6 + digitalVariant;
        } else {
            // Eight channels: Dig1->8 and Dig1,2 by turns.
            digitalVariant = s == 7 ? 3 : 1;
            code = 6 + digitalVariant;
        }
    } else if (code == 2) {
        // From source 2 this gives 3, and from 3 it gives 2. From any other source it gives the
        // NonSync variant chosen last.
        if (s == 2 || (s != 3 && nonSyncSel)) {
            code = 3;
            nonSyncSel = true;
        } else {
            nonSyncSel = false;
        }
    }
    notices::commit(notices::source, code);
    // The flag is derived again from the stored source after the commit, so the mic-power press
    // test follows the new choice.
    checkNonSync();
    update();
}

// Every press is consumed: the result is true whether or not a part was hit.
bool setupSrc::pressedFirst(QPoint p)
{
    if (buttons[hdmiInput]->rect.contains(p)) {
        // The addition is done in long long so that a value at INT_MAX cannot overflow. Anything
        // past 4 or below 0 goes back to 0 ("Off"): 4 becomes 0 and 2 becomes 3.
        const long long next = (long long)cfWord(&SharedConfig::hdmiInput) + 1;
        if (cf)
            cf->hdmiInput = next > 4 || next < 0 ? 0 : int(next);
        update();
        notices::send(notices::hdmiInput);
        return true;
    }
    for (part b : touchOrder)
        if (shown(b) && buttons[b]->rect.contains(p)) {
            setAudio(partLayout[b].code);
            return true;
        }
    // Mic power can only be toggled while source 4 or a non-sync source is selected; a nonzero
    // value goes to 0, and 0 goes to 1.
    const bool micActive = cfWord(&SharedConfig::source) == 4 || nonSyncFlag == 1;
    if (micActive && buttons[micPower]->rect.contains(p)) {
        notices::commit(notices::micPower, cfWord(&SharedConfig::micPower) == 0 ? 1 : 0);
        refresh();
    }
    return true;
}

void setupSrc::drawPart(QPainter& p, part b)
{
    buttons[b]->draw(&p);
}

// The painter lives in an inner block so that it has ended before zkInput::paintEvent paints on
// the same widget.
void setupSrc::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        const QPen text = plainPen(textColor(), 1);
        const QPen line = plainPen(lineColor(), 1);
        const int s = cfWord(&SharedConfig::source);

        p.setPen(text);
        paintKit::setFont(p, 20);
        p.drawText(400, 40, trText("Source Selection"));
        p.setPen(plainPen(lineColor(), 3));
        p.drawLine(400, 50, 760, 50);
        p.setPen(text);
        p.drawText(400, 85, trText("Current Format: %1").arg(QString::fromStdString(cf ? fieldText(cf->format) : "")));

        // The buttons show the variant of the source now chosen.
        if (s == 2 || s == 3)
            nonSyncSel = s == 3;
        if (s >= 6 && s <= 10)
            digitalVariant = s - 6;
        // A variant outside 0..4 falls back to the first Digital text.
        buttons[digital]->text = trText(digitalTexts[digitalVariant >= 0 && digitalVariant <= 4 ? digitalVariant : 0]);
        buttons[nonSync]->text = nonSyncSel ? nonSync2Text : nonSync1Text;

        paintKit::setFont(p, 16);
        p.drawRoundedRect(25, 5, 300, 183, 12, 12);
        p.drawRoundedRect(25, 193, 300, 222, 12, 12);
        p.drawText(40, 25, trText("Analog"));
        p.drawText(40, 215, trText("Digital"));
        paintKit::setFont(p, 15);
        p.drawText(450, 350, trText("HDMI Input"));

        p.setPen(line);
        for (part b : paintOrder)
            if (shown(b))
                drawPart(p, b);
        // Stubs are drawn for the five rows whose buttons are always shown; the Optical and HDMI
        // stubs appear only when their buttons do.
        for (int y : stubRows)
            p.drawLine(100, y, 135, y);
        if (shown(optical))
            p.drawLine(100, 162, 135, 162);
        if (shown(hdmi))
            p.drawLine(100, 395, 135, 395);
        p.drawLine(500, 200, 625, 200);

        // What the processor gets, and from which row the connector starts.
        const int ns = cfWord(&SharedConfig::nsRoute);
        const int mr = cfWord(&SharedConfig::micRoute);
        QString procText;
        int row = 0;
        bool micRow = false;
        // The branches run in order. Sources 2 and 3 are caught before the microphone test, so the
        // nonSyncFlag test only matters for other sources. Source 0 or an unknown source leaves
        // row 0.
        if (s == 1) {
            procText = trText(ch1to8);
            row = connectorRow[s];
        } else if (s == 2 || s == 3) {
            procText = trText(ns >= 1 && ns <= 4 ? nsRouteTexts[ns - 1] : ch1to2);
            row = connectorRow[s];
            micRow = true;
        } else if (s == 4 || nonSyncFlag == 1) {
            procText = trText(mr >= 0 && mr <= 3 ? micRouteTexts[mr] : ch1to16);
            row = connectorRow[4];
            micRow = true;
        } else if (s >= 5 && s <= 14) {
            procText = trText(s == 6 ? ch1to16 : ch1to8);
            row = connectorRow[s];
        } else {
            procText = trText(ch1to16);
        }
        if (micRow) {
            buttons[micPower]->text = cfWord(&SharedConfig::micPower) ? trText("MicPower\nOn") : trText("MicPower\nOff");
            drawPart(p, micPower);
        }
        buttons[processor]->text = procText;
        drawPart(p, processor);
        // The decoder box appears only for the sources 9..14.
        if (s >= 9 && s <= 14)
            drawPart(p, decoder);
        // The connector runs from the button's right edge (x 285) to x 350, then diagonally to the
        // decoder's left end at (500, 200). For source 12 it starts at y 305.
        p.drawLine(285, row, 350, row);
        p.drawLine(350, row, 500, 200);

        // The HDMI input is shown as "Off" for 0, otherwise as its number.
        const int input = notices::value(notices::hdmiInput);
        buttons[hdmiInput]->text = input == 0 ? trText("Off") : QString::number(input);
        drawPart(p, hdmiInput);
    }
    zkInput::paintEvent(e);
}
