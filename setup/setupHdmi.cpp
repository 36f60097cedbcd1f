/*
 * Runs the surround decoder setup screen as ten indicators: hdmiSquares draws the squares, and
 * hdmiIndicators gives their centres, labels and touch order. A touch goes from pressedFirst
 * through indicatorAt to act, which writes the block's notice fields and sends them, and then a
 * refresh follows. Each paint first calls sync, which sets each square's visibility and lit state
 * from the current block values. Rows marked dtsOnly are hidden, unlabelled and ignored by touch
 * unless the block reports the DTS options.
 */
#include "setup/setupHdmi.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/screenText.h"
#include "widgets/misc.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using h = setupHdmi;

// cx and cy are the square's centre; the label is drawn at cx + 20, cy + 10, and touchArea grows
// from the same centre.
struct indicator {
    int id, cx, cy;
    const char* label;
    bool dtsOnly;
};

// In the order of the touch tests: in every overlap the upper one wins.
const indicator hdmiIndicators[] = {
    {h::idSpk51, 50, 100, "5.1", false},
    {h::idNeoOff, 450, 100, "Off", true},
    {h::idNeoMusic, 450, 140, "Music", true},
    {h::idNeoCinema, 450, 180, "Cinema", true},
    {h::idPhantomOff, 50, 300, "Off", false},
    {h::idPhantomOn, 50, 350, "On", false},
    {h::idSpk71, 50, 140, "7.1", false},
    {h::idDirect, 450, 310, "Direct Mode (processing disabled)", false},
    {h::idRemapOff, 450, 350, "Disable Surround Remap", false},
    {h::idLfeBoost, 450, 390, "DTS LFE +10dB", true},
};

// The same centres as hdmiIndicators: these squares are only painted, while touches are tested
// against the indicator table, so the two tables must keep matching coordinates.
const controlDef hdmiSquares[] = {
    {h::idSpk51, ctl::square, centred(50, 100, 12, 12)},
    {h::idSpk71, ctl::square, centred(50, 140, 12, 12)},
    {h::idNeoOff, ctl::square, centred(450, 100, 12, 12)},
    {h::idNeoMusic, ctl::square, centred(450, 140, 12, 12)},
    {h::idNeoCinema, ctl::square, centred(450, 180, 12, 12)},
    {h::idPhantomOff, ctl::square, centred(50, 300, 12, 12)},
    {h::idPhantomOn, ctl::square, centred(50, 350, 12, 12)},
    {h::idDirect, ctl::square, centred(450, 310, 12, 12)},
    {h::idRemapOff, ctl::square, centred(450, 350, 12, 12)},
    {h::idLfeBoost, ctl::square, centred(450, 390, 12, 12)},
};

const screenText hdmiHeadings[] = {{20, 80, "Speaker Configuration"}, {420, 280, "Misc Options"}};
const screenText dtsHeading[] = {{420, 80, "DTS Neo:6 Option"}};
const screenText dtsNote[] = {{450, 220, "DTS Neo:6 is applied only when"},
                              {450, 240, "receiving 2-channel stream"}};

// The speaker notes are plain texts, not translated.
struct speakerNote {
    int spkrs;
    const char* first;
    const char* second;
};
// Picked by an exact match on cf->spkrs; any other value draws no note.
const speakerNote speakerNotes[] = {
    {51, "6.1 and 7.1 content is mapped to a 5.1 speaker configuration", "5.1 content is unmodified"},
    {71, "5.1 and 6.1 content is mapped to a 7.1 speaker configuration", "7.1 content is unmodified"},
};

// False without a block, so the DTS rows also vanish then.
bool dts() { return cf && cf->dtsOptions; }

const indicator* indicatorOf(int id)
{
    for (const indicator& i : hdmiIndicators)
        if (i.id == id)
            return &i;
    return nullptr;
}

// A toggle stores 1 over 0 and 0 over anything else.
void toggle(const notice& n)
{
    // With no field for the notice, nothing is committed.
    const int32_t* f = notices::field(n);
    if (f)
        notices::commit(n, *f == 0 ? 1 : 0);
}

} // namespace

setupHdmi::setupHdmi() : setupScreen("setupHdmi", nullptr, background::formats)
{
    showHeading = false;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    controls.add(hdmiSquares);
}

QRect setupHdmi::touchArea(int id)
{
    const indicator* i = indicatorOf(id);
    if (!i)
        return {};
    // The square's centre is widened to reach the label: centre (50, 100) gives (24, 74) to (135,
    // 125). The areas at y 100 and y 140 overlap over 114 to 125, so a touch at (60, 120) goes to
    // 5.1, which comes first in the table.
    return QRect(QPoint(i->cx - 26, i->cy - 26), QPoint(i->cx + 85, i->cy + 25));
}

int setupHdmi::indicatorAt(QPoint p)
{
    for (const indicator& i : hdmiIndicators) {
        // Skipped rows can take no touch, so a hidden DTS row never shadows a visible one.
        if (i.dtsOnly && !dts())
            continue;
        if (touchArea(i.id).contains(p))
            return i.id;
    }
    return -1;
}

bool setupHdmi::lit(int id)
{
    if (!cf)
        return false;
    switch (id) {
    case idSpk51: return cf->spkrs == 51;
    case idSpk71: return cf->spkrs == 71;
    case idNeoOff: return cf->neo6 == 0;
    // Music and Cinema both need neo6 set and differ only in neo6Mode, so exactly one of the three
    // Neo:6 indicators is lit for any values.
    case idNeoMusic: return cf->neo6 != 0 && cf->neo6Mode == 0;
    case idNeoCinema: return cf->neo6 != 0 && cf->neo6Mode != 0;
    case idPhantomOff: return cf->phantomCenter == 0;
    case idPhantomOn: return cf->phantomCenter != 0;
    case idDirect: return cf->directMode != 0;
    case idRemapOff: return cf->decoderNative != 0;
    case idLfeBoost: return cf->decoderLfeBoost != 0;
    default: return false;
    }
}

// Neo:6 mode: 0 Music, 1 Cinema (the engine's table).
void setupHdmi::act(int id)
{
    switch (id) {
    case idSpk51: notices::commit(notices::spkrs, 51); break;
    case idSpk71: notices::commit(notices::spkrs, 71); break;
    case idNeoOff: notices::commit(notices::neo6, 0); break;
    case idNeoMusic:
    case idNeoCinema:
        *notices::field(notices::neo6Mode) = id == idNeoCinema ? 1 : 0;
        *notices::field(notices::neo6) = 1;
        notices::send(notices::neo6Mode);
        break;
    case idPhantomOff: notices::commit(notices::phantomCenter, 0); break;
    case idPhantomOn: notices::commit(notices::phantomCenter, 1); break;
    case idDirect: toggle(notices::directMode); break;
    case idRemapOff: toggle(notices::decoderNative); break;
    case idLfeBoost: toggle(notices::decoderLfeBoost); break;
    default: break;
    }
}

void setupHdmi::changed()
{
    refresh();
}

bool setupHdmi::pressedFirst(QPoint p)
{
    // With no block every touch is swallowed and nothing is written.
    if (!cf)
        return true;
    const int id = indicatorAt(p);
    if (id < 0)
        return true;
    act(id);
    // Repaints at once so the squares show the values just written.
    refresh();
    return true;
}

void setupHdmi::sync()
{
    for (const indicator& i : hdmiIndicators) {
        controls.setVisible(i.id, !i.dtsOnly || dts());
        controls.setOn(i.id, lit(i.id));
    }
}

void setupHdmi::paintScreen(QPainter& p)
{
    sync();
    p.setRenderHint(QPainter::Antialiasing, false);
    paintKit::setFont(p, 20);
    p.setPen(plainPen(textColor(), 1));
    p.drawText(20, 37, trText("Surround Decoder Setup"));
    p.setPen(plainPen(lineColor(), 1));
    p.drawLine(20, 48, 780, 48);
    p.drawLine(400, 100, 400, 380);
    p.drawLine(420, 250, 780, 250);

    paintKit::setFont(p, 18);
    p.setPen(plainPen(textColor(), 1));
    drawScreenTexts(p, *this, hdmiHeadings);
    if (dts())
        drawScreenTexts(p, *this, dtsHeading);
    // Labels pass through trText; the hidden DTS rows keep no space for theirs.
    for (const indicator& i : hdmiIndicators)
        if (!i.dtsOnly || dts())
            p.drawText(i.cx + 20, i.cy + 10, trText(i.label));
    if (dts()) {
        paintKit::setFont(p, 14);
        drawScreenTexts(p, *this, dtsNote);
    }
    paintKit::setFont(p, 12);
    for (const speakerNote& n : speakerNotes)
        if (cf && cf->spkrs == n.spkrs) {
            p.drawText(20, 190, QString::fromLatin1(n.first));
            p.drawText(20, 210, QString::fromLatin1(n.second));
        }
}
