/*
 * Shows a grid of up to 24 buttons, one per channel or, when cf->rtaInput is 2, one per output,
 * and reports the 1-based number of the touched button through sel. launch creates the one
 * instance into the caller's slot on demand, calls follow so the layout matches the current counts
 * in cf, stores the marked mask and takes the mouse. follow rebuilds only when the output or
 * channel count changed, and shownCount caps what is painted and hit-tested at the buttons built.
 * paintEvent relabels and restyles each shown button on every paint, so changed names appear
 * without a rebuild.
 */
#include "chanSel.h"

#include "core/otherButtons.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>

namespace {

// Clamps v into 0..hi; with hi 24, v 30 gives 24 and v -1 gives 0.
int bounded(int v, int hi)
{
    return std::clamp(v, 0, hi);
}

} // namespace

QString chanSel::channelName(int ch)
{
    // The bound is the size of cf->chanNames, so any index outside that table, or a null cf, gives
    // an empty name.
    if (!cf || ch < 0 || ch >= int(std::size(cf->chanNames)))
        return QString();
    return QString::fromLatin1(fieldText(cf->chanNames[ch]).c_str());
}

QString chanSel::feedText(int out)
{
    if (!cf || out < 0 || out >= maxButtons)
        return QString();
    // Only the low byte of the map id is used, as one character; a zero byte leaves the part after
    // the dash empty, so a channel "Vox" with id 0 reads "Vox-".
    const char id = char(cf->mapIds[out] & 0xff);
    return channelName(cf->mapChs[out]) + QLatin1Char('-') + (id ? QString(QLatin1Char(id)) : QString());
}

void chanSel::launch(chanSel** p, int marked, QWidget* parent)
{
    // The slot is filled once; every later launch reuses the same selector.
    if (!*p)
        *p = new chanSel(parent ? parent : windowServer::instance()->topWindow());
    chanSel* s = *p;
    // follow runs before marking and showing, so a configuration changed since the last launch is
    // rebuilt first.
    s->follow();
    s->marked = unsigned(marked);
    s->raise();
    s->show();
    // A selector without a channel could never be left: it does not take
    // the mouse, and any touch closes it.
    if (s->shownCount() > 0)
        s->grabMouse();
}

chanSel::chanSel(QWidget* parent)
    : QFrame(parent, parent ? Qt::WindowFlags() : Qt::Window | Qt::FramelessWindowHint)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(5);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(paintKit::colour(paintKit::role::selectorFill)));
    setPalette(pal);
    setAutoFillBackground(true);
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
    // builtChans starts at -1, so this first call builds unless the channel count is itself -1.
    follow();
}

chanSel::~chanSel() = default;

void chanSel::follow()
{
    // Clamped to the size of selButtons, so a larger count in cf cannot index past the array.
    const int outputs = cf ? bounded(cf->numOutputs, maxButtons) : 0;
    const int chans = cf ? cf->numChans : 0;
    if (outputs == built && chans == builtChans)
        return;
    // Exactly 16 channels get the 350-pixel-high window; any other count gets 200.
    setGeometry(100, 50, 600, chans == 16 ? 350 : 200);
    // Four columns; 24 outputs make six rows, so rows are 53 apart and 40 high instead of 80 and
    // 50. Button 9 then sits at column 1, row 2: centre (210, 156).
    const int step = outputs == 24 ? 53 : 80;
    const int h = outputs == 24 ? 40 : 50;
    for (int i = 0; i < maxButtons; ++i) {
        // Every slot is reset, so slots at or past the new count are left empty.
        selButtons[size_t(i)].reset();
        if (i >= outputs)
            continue;
        auto b = std::make_unique<lwButton>(70 + 140 * (i % 4), 50 + step * (i / 4), 100, h);
        b->radius = 12;
        paintKit::style(*b, paintKit::look::standard);
        selButtons[size_t(i)] = std::move(b);
    }
    built = outputs;
    builtChans = chans;
}

bool chanSel::listsOutputs() const
{
    return cf && cf->rtaInput == 2;
}

int chanSel::shownCount() const
{
    if (!cf)
        return 0;
    // Capped by built, so callers can dereference selButtons[0..n-1] unchecked; 16 channels with 8
    // buttons built show 8.
    return bounded(listsOutputs() ? cf->numOutputs : cf->numChans, built);
}

QString chanSel::label(int i) const
{
    if (!cf || i < 0 || i >= maxButtons)
        return QString();
    if (!listsOutputs())
        return QStringLiteral("Chan %1\n%2").arg(i + 1).arg(channelName(i));
    return QStringLiteral("Chan %1\n%2").arg(i + 1).arg(feedText(i));
}

const lwButton* chanSel::button(int i) const
{
    return i >= 0 && i < built ? selButtons[size_t(i)].get() : nullptr;
}

void chanSel::mousePressEvent(QMouseEvent* e)
{
    // Accepted in every case, so no press reaches the parent while the selector is up.
    e->accept();
    const int n = shownCount();
    // With nothing shown launch took no grab, so any press just hides.
    if (n == 0) {
        hide();
        return;
    }
    const QPoint pos = e->position().toPoint();
    for (int i = 0; i < n; ++i) {
        if (selButtons[size_t(i)]->rect.contains(pos)) {
            // Reported 1-based; the mouse is released before hiding. A press off every button
            // keeps the selector and its grab.
            emit sel(i + 1);
            releaseMouse();
            hide();
            return;
        }
    }
}

void chanSel::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(paintKit::colour(paintKit::role::highlight), 1));
        QFont f = p.font();
        f.setWeight(QFont::Normal);
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(15, 15, tr("Select Channel:"));
        // Smaller text for 24 buttons, which are only 40 pixels high.
        f.setPixelSize(built == 24 ? 16 : 20);
        p.setFont(f);
        p.setPen(QPen(paintKit::colour(paintKit::role::caption), 1));
        const int n = shownCount();
        for (int i = 0; i < n; ++i) {
            lwButton* b = selButtons[size_t(i)].get();
            b->text = label(i);
            paintKit::style(*b, marked & (1u << i) ? paintKit::look::channelOn : paintKit::look::channelOff);
            b->draw(&p);
        }
    }
    QFrame::paintEvent(e);
}
