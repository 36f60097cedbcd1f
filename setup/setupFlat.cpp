/*
 * Builds the flat setup menu from the flatButtons table, keeping a button only where present()
 * accepts its board or model condition, and records the kept screen ids in ids in table order. A
 * touch is matched against those buttons in that order and the first hit asks the shell for its
 * screen through cs. Painting draws the heading, the rounded group frames with their titles and
 * then each kept button, grey or ink according to greyed() for the current source, before handing
 * over to the base class. Which buttons exist is decided only in the constructor; source changes
 * only alter the colours.
 */
#include "setup/setupFlat.h"
#include "widgets/paintKit.h"

#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/setup.h"
#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Which buttons a unit has: some depend on its boards and model.
enum class when { always, aes67Board, noAes67Board, dirac };

// shown selects the presence rule, cx and cy are the button's centre, and id is both the control
// id and the screen id sent on a touch.
struct flatButton {
    when shown;
    const char* label;
    int cx, cy;
    int id;
};

// In creation order, which is also the order of hit-testing.
const flatButton flatButtons[] = {
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "System"), 95, 385, screenId::general},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Update"), 195, 385, screenId::upd},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "USB"), 295, 385, screenId::usb},
    {when::aes67Board, QT_TRANSLATE_NOOP("setupFlat", "AES67"), 395, 385, screenId::aes67},
    {when::noAes67Board, QT_TRANSLATE_NOOP("setupFlat", "Log File"), 395, 385, screenId::log},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Info"), 495, 385, screenId::info},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Network"), 595, 385, screenId::net},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Access"), 695, 385, screenId::pw},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Formats"), 80, 100, screenId::audio},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Source"), 180, 100, screenId::src},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "AssignBt"), 80, 151, screenId::assign},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "GlobDel"), 180, 151, screenId::delay},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Ext Surr"), 80, 202, screenId::extSurr},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Mic Level"), 180, 202, screenId::micLevel},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "NS Level"), 80, 253, screenId::nsLevel},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Decoder"), 180, 253, screenId::hdmi},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Bass Enh"), 80, 304, screenId::be},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "DC Opts"), 180, 304, screenId::dcOpt},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "EQs"), 346, 100, screenId::eqSet},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "CopyEQ"), 446, 100, screenId::eqCopy},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "1/3 oct"), 346, 151, screenId::eq},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Paramtc"), 446, 151, screenId::pm},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Levels"), 346, 202, screenId::lv},
    {when::dirac, QT_TRANSLATE_NOOP("setupFlat", "Dirac"), 446, 202, screenId::dirac},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Profiles"), 612, 100, screenId::profile},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "ChNames"), 712, 100, screenId::ch},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Routing"), 612, 151, screenId::xv},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "ChDelays"), 712, 151, screenId::dl},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Macros"), 333, 299, screenId::autMacros},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Events"), 433, 299, screenId::autEvents},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Buttons"), 533, 299, screenId::autButtons},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Serial"), 633, 299, screenId::autSerial},
    {when::always, QT_TRANSLATE_NOOP("setupFlat", "Test"), 733, 299, screenId::autTest},
};

// The group frames (corners inclusive) with their titles, in paint order.
const struct {
    QRect frame;
    const char* title;
} groups[] = {
    {QRect(QPoint(10, 345), QPoint(789, 414)), "System"},
    {QRect(QPoint(10, 60), QPoint(256, 329)), "Format"},
    {QRect(QPoint(276, 60), QPoint(522, 239)), "EQs"},
    {QRect(QPoint(542, 60), QPoint(788, 239)), "Profile"},
    {QRect(QPoint(276, 259), QPoint(789, 328)), "Automation"},
};

// Fixed colours of this menu's heading and grey buttons.
const QColor flatHeadingText(220, 220, 220);
const QColor greyText(120, 120, 120);

bool present(when w)
{
    // With no shared config there is no AES67 board, so the Log File button is built instead.
    const bool aes = cf && cf->k890Present;
    switch (w) {
    case when::aes67Board: return aes;
    case when::noAes67Board: return !aes;
    case when::dirac: {
        // Model 22 never has room correction; model 25 only with the option.
        const int model = cf ? cf->modelCode : 0;
        return !(model == 22 || (model == 25 && !(cf && cf->diracOption)));
    }
    default: return true;
    }
}

} // namespace

setupFlat::setupFlat() : setupScreen("setupFlat", "Setup", background::general)
{
    // changed() only repaints; button colours are worked out in paintEvent, not on show.
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    showHeading = false;
    for (const flatButton& b : flatButtons) {
        if (!present(b.shown))
            continue;
        // Each button is 85 by 40 around its centre, font size 15.
        const controlDef def{b.id, ctl::button, centred(b.cx, b.cy, 85, 40), b.label, 15, 5};
        controls.add(&def, 1);
        ids.push_back(b.id);
    }
}

bool setupFlat::greyed(int id)
{
    // The source is taken as 0 when there is no config.
    return !screenSetup::screenValid(id, cf ? cf->source : 0);
}

void setupFlat::changed()
{
    update();
}

bool setupFlat::pressedFirst(QPoint p)
{
    // The ids are tested in creation order, so where touch areas overlap the earlier button wins.
    for (int id : ids)
        if (controls.touchRect(id).contains(p)) {
            emit cs(id);
            return true;
        }
    // Returns true whether or not a button was hit, so a touch on a gap or a frame does nothing
    // further.
    return true;
}

void setupFlat::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.setPen(plainPen(flatHeadingText, 1));
        paintKit::setFont(p, 20);
        p.drawText(400, 40, trText("Current Format: %1").arg(QString::fromStdString(cf ? fieldText(cf->format) : "")));
        p.drawText(20, 40, trText("Setup"));
        p.setPen(plainPen(paintKit::colour(paintKit::role::dim), 3));
        p.drawLine(10, 50, 780, 50);

        p.setPen(plainPen(paintKit::colour(paintKit::role::dim), 1));
        p.setBrush(themeColors().generalBackgroundLite);
        for (const auto& g : groups)
            p.drawRoundedRect(QRect(g.frame.topLeft(), g.frame.size() - QSize(1, 1)), 10, 10);
        p.setBrush(Qt::NoBrush);
        paintKit::setFont(p, 13);
        p.setPen(plainPen(flatHeadingText, 1));
        for (const auto& g : groups)
            p.drawText(QRect(g.frame.topLeft() + QPoint(10, 2), g.frame.bottomRight()),
                       Qt::AlignTop | Qt::AlignLeft, QString::fromLatin1(g.title));

        for (int id : ids) {
            const bool grey = greyed(id);
            // Colour is set on the painter and on the button itself on every paint, so a change of
            // source regreys the menu at the next repaint.
            p.setPen(plainPen(grey ? paintKit::colour(paintKit::role::dim) : fixedColors::ink(), 1));
            controls.button(id).setTextColor(grey ? greyText : fixedColors::ink());
            controls.paint(p, id);
        }
    }
    zkInput::paintEvent(e);
}
