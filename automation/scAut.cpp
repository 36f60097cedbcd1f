/*
 * Draws the automation manual control screen and turns touches on its captioned slots into
 * execButton notices. Captions come from the shared block through changed(), which runs on every
 * show and is connected to the command processor's changed signal only while the screen is
 * visible. Presses within showGuardMs of a show are dropped, and Home emits cs(0). Construction
 * lays the slots out on a fixed grid and, when the block still holds old button names, makes sure
 * an automation model exists.
 */
#include "scAut.h"
#include "widgets/paintKit.h"

#include "automation.h"
#include "core/cmd.h"
#include "core/otherButtons.h"
#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "setup/fixedColors.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

// The screen's own fixed colours (it has no theme role of its own).
const QColor background = paintKit::colour(paintKit::role::mainBackground);
const QColor titleBar = paintKit::colour(paintKit::role::titleBar);
const QColor bandLeft = paintKit::top(paintKit::look::titleBand);
const QColor bandRight = paintKit::bottom(paintKit::look::titleBand);
const QColor slotTop = paintKit::top(paintKit::look::channelOff);
const QColor slotBottom = paintKit::bottom(paintKit::look::channelOff);
const QColor homeTop = paintKit::top(paintKit::look::standard);
const QColor homeBottom = paintKit::bottom(paintKit::look::standard);

struct slotGrid {
    int left, top, stepX, stepY, w, h, radius;
};
// Slot i sits at row i / 5, column i % 5: slot 7 is row 1, column 2, so its button spans x 400 to
// 540 and y 170 to 240.
constexpr slotGrid grid = {80, 70, 160, 100, 140, 70, 12};
constexpr QRect titleRect(0, 0, 800, 25);
constexpr QRect bandRect(0, 420, 800, 60);
constexpr QPoint titleAt(100, 20);
constexpr int fontPx = 18;

// With no block attached, every slot reads as having no caption.
const char* label(int i)
{
    return cf ? cf->autButtonLabels[i] : "";
}

QString labelText(int i)
{
    const char* s = label(i);
    // strnlen stops at the end of one label field, so a label filling its field without a zero
    // byte is still read within bounds.
    return QString::fromUtf8(s, qsizetype(strnlen(s, sizeof cf->autButtonLabels[0])));
}

// True when any of the block's old button names is non-empty; only the first byte of each is
// checked.
bool oldButtonsWaiting()
{
    if (!cf)
        return false;
    for (int i = 0; i < automation::buttonSlots; ++i)
        if (cf->autButtonNames[i][0])
            return true;
    return false;
}

} // namespace

int64_t (*scAut::nowMs)() = timeMs;

scAut::scAut()
{
    setFixedWidth(800);
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);

    for (int i = 0; i < slotCount; ++i) {
        int row = i / columns, column = i % columns;
        auto b = std::make_unique<lwButton>(grid.left + grid.stepX * column, grid.top + grid.stepY * row,
                                            grid.w, grid.h);
        b->radius = grid.radius;
        b->flags = 0x1084;
        b->setColor(slotTop, slotBottom);
        slotButtons[size_t(i)] = std::move(b);
    }
    home = std::make_unique<lwButton>(400, 450, 100, 50);
    home->setText("Home");
    home->radius = 12;
    home->setColor(homeTop, homeBottom);

    if (oldButtonsWaiting()) {
        puts("\n\n\n\n\nmigrate\n\n\n\n\n");
        // The model is created only when none exists, so a later screen does not replace it.
        if (!aut)
            aut = new automation;
    } else {
        puts("\n\n\n\n\nmigrate: nothing to do\n\n\n\n\n");
    }
    showTime = -1;
}

scAut::~scAut() = default;

bool scAut::labelled(int i)
{
    return i >= 0 && i < slotCount && label(i)[0] != 0;
}

// Connecting only while engineChanges is empty keeps repeated Show events from stacking
// connections; Hide drops it, so a hidden screen does not repaint on engine changes.
bool scAut::event(QEvent* e)
{
    if (e->type() == QEvent::Show) {
        if (cmdProc && !engineChanges)
            engineChanges = connect(cmdProc, &zkCmd::changed, this, &scAut::changed);
        showTime = nowMs();
        changed();
    } else if (e->type() == QEvent::Hide) {
        disconnect(engineChanges);
        engineChanges = {};
    }
    return QWidget::event(e);
}

void scAut::changed()
{
    for (int i = 0; i < slotCount; ++i)
        slotButtons[size_t(i)]->text = labelText(i);
    repaint();
}

void scAut::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(fontPx);
    p.setFont(f);

    p.setPen(QPen(fixedColors::ink(), 1));
    p.fillRect(titleRect, titleBar);
    QLinearGradient band(QPointF(0, 420), QPointF(800, 480));
    band.setColorAt(0, bandLeft);
    band.setColorAt(1, bandRight);
    p.fillRect(bandRect, band);
    home->draw(&p);

    p.setPen(paintKit::colour(paintKit::role::good));
    p.drawText(titleAt, tr("Automation manual control"));

    p.setPen(fixedColors::ink());
    for (int i = 0; i < slotCount; ++i)
        if (labelled(i))
            slotButtons[size_t(i)]->draw(&p);
}

void scAut::mousePressEvent(QMouseEvent* e)
{
    // A screen shown at 1000 ms ignores presses until 1500 ms.
    if (nowMs() < showTime + showGuardMs)
        return;
    QPoint at = e->position().toPoint();
    // A touch inside any slot's rectangle ends the search, so it never reaches the Home test.
    for (int i = 0; i < slotCount; ++i)
        if (slotButtons[size_t(i)]->rect.contains(at)) {
            // A slot the operator cannot see never fires a macro.
            if (labelled(i))
                press(i);
            return;
        }
    if (home->rect.contains(at))
        emit cs(0);
}

// Sets the execButton notice to the slot, then flashes the button with two immediate repaints, the
// second after it takes the standard look's colours.
void scAut::press(int i)
{
    notices::set(notices::execButton, i);
    lwButton& b = *slotButtons[size_t(i)];
    b.setColor(paintKit::colour(paintKit::role::good));
    repaint();
    b.setColor(homeTop, homeBottom);
    repaint();
}
