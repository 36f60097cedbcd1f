/*
 * Implements the shared base of the setup pages. The constructor fixes the width, paints the
 * background in a theme colour and keeps the translation context. A left press passes through
 * mouseHandler, syncControls and pressedFirst, then goes to the control set, and the hit is sent
 * to pressed or pressedElse. The knob goes to an open list and otherwise to knobTurned. paintEvent
 * draws the heading, then the screen's own drawing, then the controls on top. fillFromNames and
 * commitChoice fill a name list from the block and send back the chosen name.
 */
#include "setup/setupScreen.h"

#include "core/notice.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "widgets/chanSel.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkCombo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstring>

namespace {

// background::general, and any value not listed, falls back to generalBackground.
QColor backgroundColor(setupScreen::background bg)
{
    const GuiColors& t = themeColors();
    switch (bg) {
    case setupScreen::background::formats: return t.generalBackgroundFormats;
    case setupScreen::background::profiles: return t.generalBackgroundProfiles;
    case setupScreen::background::eqs: return t.generalBackgroundEqs;
    case setupScreen::background::system: return t.generalBackgroundSystem;
    case setupScreen::background::aut: return t.generalBackgroundAut;
    case setupScreen::background::rta: return t.generalBackgroundRta;
    default: return t.generalBackground;
    }
}

} // namespace

setupScreen::setupScreen(const char* context, const char* title, background bg)
    : controls(this, context), context(context)
{
    // Only the width is fixed; the height is just the starting size.
    setFixedWidth(width);
    resize(width, height);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(5);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, backgroundColor(bg));
    setPalette(pal);
    setAutoFillBackground(true);
    // Focus comes only from a click, and that focus change is what takes the knob when
    // knobFollowsFocus is set.
    setFocusPolicy(Qt::ClickFocus);
    // With a null title the stored title stays empty, and the heading then draws no title text.
    if (title)
        this->title = trText(title);
}

QString setupScreen::trText(const char* text) const
{
    // context is kept as a raw pointer, so it must outlive the screen.
    return QCoreApplication::translate(context, text);
}

void setupScreen::setTitle(const QString& t)
{
    title = t;
}

QColor setupScreen::textColor() { return themeColors().generalText; }
QColor setupScreen::lineColor() { return themeColors().generalLine; }

void setupScreen::fillFromNames(zkCombo& list, const char (*names)[20], int count,
                                const char* current)
{
    // The lock is held from clear() to setCurrent, so the name table cannot change halfway through
    // a fill.
    pthread_mutex_lock(&st.namesLock);
    list.clear();
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        // Skipped entries still use up an index, so values keep their table positions: names {"A",
        // "", "C"} give A with value 0 and C with value 2.
        if (names[i][0] == 0)
            continue;
        // Reading at most 20 bytes also handles an entry that fills its slot with no terminator.
        const QString name = QString::fromLatin1(names[i], int(strnlen(names[i], 20)));
        // chosen is a list position, not a table index; with duplicate names the first match wins.
        if (chosen < 0 && current && strncmp(names[i], current, 20) == 0)
            chosen = int(list.items.size());
        list.addItem(name, i);
    }
    // A null current, or no match, adds a blank item with value -1 and selects it.
    if (chosen < 0) {
        list.addItem(QString(), -1);
        chosen = int(list.items.size()) - 1;
    }
    list.setCurrent(unsigned(chosen));
    pthread_mutex_unlock(&st.namesLock);
}

void setupScreen::commitChoice(const controlSet::hit& h, const notice& n, const char* trace,
                               bool sendEmpty)
{
    if (!h.changed() || !cf)
        return;
    if (trace) {
        puts(trace);
        fflush(stdout);
    }
    // The item index is the part of h.bits kept by zkCombo::IndexMask.
    const std::string name = controls.combo(h.id).getName(h.bits & zkCombo::IndexMask);
    // With sendEmpty off, choosing the blank item sends nothing but still refreshes.
    if (sendEmpty || !name.empty())
        notices::commitText(n, name.c_str());
    refresh();
}

void setupScreen::paintGroup(QPainter& p, const QRect& r, int radius)
{
    const GuiColors& t = themeColors();
    p.save();
    p.setPen(plainPen(t.generalLine, 1));
    p.setBrush(t.generalBackgroundSystemLite);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void setupScreen::paintOwnHeading(QPainter& p, int lineY, int y, const QString& title, int detailX,
                                  const QString& detail) const
{
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, lineY, 780, lineY);
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 20);
    p.drawText(20, y, title);
    paintKit::setFont(p, 18);
    if (!detail.isEmpty())
        p.drawText(detailX, y, detail);
}

void setupScreen::paintRule(QPainter& p, int y) const
{
    // Only the pen is saved and restored; the brush is left as it was.
    const QPen pen = p.pen();
    p.setPen(plainPen(lineColor(), 3));
    p.drawLine(20, y, 780, y);
    p.setPen(pen);
}

void setupScreen::paintPanelBox(QPainter& p, const QRect& box, int radius)
{
    p.setPen(plainPen(fixedColors::ink(), 1));
    p.setBrush(fixedColors::panelFill());
    p.drawRoundedRect(box, radius, radius);
    p.setBrush(Qt::NoBrush);
}

void setupScreen::paintQuestion(QPainter& p, const QRect& box, int px, std::initializer_list<int> ids,
                                const QString& question)
{
    paintPanelBox(p, box, 10);
    paintKit::setFont(p, px);
    for (int id : ids) {
        lwButton& b = controls.button(id);
        // Buttons get their style and table caption again on every paint, before they are drawn in
        // the px font.
        paintKit::style(b, paintKit::look::standard);
        b.text = controls.text(id);
        b.draw(&p);
    }
    p.setPen(plainPen(fixedColors::ink(), 1));
    // The question is drawn last, centred at the top of the box, over anything the buttons drew
    // there.
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, question);
}

void setupScreen::chanSelSel(int channel)
{
    printf("selected %d\n", channel);
    // Disconnecting means that later choices from the same picker no longer reach this screen;
    // st.curChannel is set before the hook runs, so channelPicked already sees the new value.
    if (chSel)
        disconnect(chSel, &chanSel::sel, this, &setupScreen::chanSelSel);
    st.curChannel = channel;
    channelPicked(channel);
}

void setupScreen::pickChannel(int mask)
{
    chanSel::launch(&chSel, mask);
    // UniqueConnection stops repeated calls with the same picker from connecting twice, which
    // would deliver each choice twice.
    connect(chSel, &chanSel::sel, this, &setupScreen::chanSelSel, Qt::UniqueConnection);
}

void setupScreen::focusInEvent(QFocusEvent* e)
{
    if (knobFollowsFocus)
        grabKnob();
    zkInput::focusInEvent(e);
}

void setupScreen::focusOutEvent(QFocusEvent* e)
{
    if (knobFollowsFocus)
        releaseKnob();
    zkInput::focusOutEvent(e);
}

void setupScreen::knobEvent(int delta)
{
    // While a list is open it takes every turn, and the screen repaints only when controls.knob
    // reports a change.
    if (controls.comboOpen()) {
        if (controls.knob(delta))
            update();
        return;
    }
    knobTurned(delta);
}

void setupScreen::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        zkInput::mousePressEvent(e);
        return;
    }
    // A press taken by zkInput's mouseHandler reaches none of the hooks below.
    if (mouseHandler(e))
        return;
    // The controls are set from the block before hit-testing, so the press sees their current
    // state.
    syncControls();
    const QPoint p = e->position().toPoint();
    if (pressedFirst(p))
        return;
    const controlSet::hit h = controls.press(p);
    // A hit with bit 0x8000 refreshes the screen before the press is dispatched.
    if (h.bits & 0x8000)
        refresh();
    // An untaken press goes to pressedElse unless bit 0x2000 marks it as ended by a list.
    if (h.taken())
        pressed(h);
    else if (!(h.bits & 0x2000))
        pressedElse(p);
}

void setupScreen::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (showHeading) {
            p.setPen(plainPen(textColor(), 1));
            paintKit::setFont(p, 20);
            if (!title.isEmpty())
                p.drawText(heading.titleX, heading.titleY, title);
            if (showFormat && cf)
                p.drawText(400, heading.titleY, trText("Current Format: %1").arg(QString::fromStdString(fieldText(cf->format))));
            p.setPen(plainPen(lineColor(), 3));
            p.drawLine(heading.titleX, heading.ruleY, 780, heading.ruleY);
        }
        p.setPen(plainPen(textColor(), 1));
        // The pen is reset before paintScreen and again before the controls, and the controls are
        // painted last so they lie above the screen's own drawing.
        paintScreen(p);
        p.setPen(plainPen(themeColors().generalOutline, 1));
        controls.paint(p);
    }
    zkInput::paintEvent(e);
}
