// System Update screen: construction, drawing, show and hide, the knob and
// the touches with the hidden gestures, the stick panel and the prompt.
#include "update/setupUpd.h"

#include "core/util.h"
#include "core/zk.h"
#include "core/platform/runProgram.h"
#include "setup/fixedColors.h"
#include "update/updProgress.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"
#include "widgets/zkList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <fstream>
#include <iterator>

namespace {

// Each row places one control by id, kind and touch rectangle. Start and Details are painted on
// the screen itself, while Continue, Cancel and the USB Cancel are painted only inside the prompt
// panels drawn at the end of paintEvent.
const controlDef updControlTable[] = {
    {setupUpd::idSource, ctl::combo, QRect(70, 103, 250, 40)},
    {setupUpd::idList, ctl::list, QRect(60, 190, 280, 200)},
    {setupUpd::idStart, ctl::button, centred(507, 370, 160, 40), QT_TRANSLATE_NOOP("setupUpd", "Start Update")},
    {setupUpd::idDetails, ctl::button, centred(747, 370, 70, 40), QT_TRANSLATE_NOOP("setupUpd", "Details")},
    {setupUpd::idContinue, ctl::button, centred(500, 250, 100, 40), QT_TRANSLATE_NOOP("setupUpd", "Continue")},
    {setupUpd::idCancel, ctl::button, centred(300, 250, 100, 40), QT_TRANSLATE_NOOP("setupUpd", "Cancel")},
    {setupUpd::idUsbCancel, ctl::button, centred(400, 250, 120, 50), QT_TRANSLATE_NOOP("setupUpd", "Cancel")},
};

struct sourceItem {
    const char* name;
    int value;
};
// The value of each entry becomes source: 0 is the prompt row and leaves the list empty, 1 and 2
// choose the main or secondary server settings, and 3 starts the wait for a memory stick.
const sourceItem sources[] = {
    {QT_TRANSLATE_NOOP("setupUpd", "Select Update Source:"), 0},
    {QT_TRANSLATE_NOOP("setupUpd", "Main Server"), 1},
    {QT_TRANSLATE_NOOP("setupUpd", "Secondary Server"), 2},
    {QT_TRANSLATE_NOOP("setupUpd", "USB"), 3},
};

// Fixed texts drawn at points, in drawing order: {x, y, text}.
struct pointText {
    int x, y;
    const char* text;
};
const pointText updLabels[] = {
    {60, 83, QT_TRANSLATE_NOOP("setupUpd", "Source")},
    {60, 177, QT_TRANSLATE_NOOP("setupUpd", "Software Version")},
    {470, 100, QT_TRANSLATE_NOOP("setupUpd", "software version information")},
    {436, 164, QT_TRANSLATE_NOOP("setupUpd", "Current")},
    {436, 274, QT_TRANSLATE_NOOP("setupUpd", "Selected")},
};

// Frames for the current and selected version texts, which paintEvent writes at (434, 204) and
// (434, 313), inside these boxes.
const QRect currentBox(QPoint(427, 177), QPoint(766, 221));
const QRect selectedBox(QPoint(427, 286), QPoint(766, 330));
// One rectangle shared by both prompt panels, the stick wait and the downgrade warning.
const QRect updPanelRect(200, 100, 400, 200);

// Default for sleepMs. It blocks the calling thread, so loops that must keep the screen live call
// pump between waits.
void realSleep(int ms)
{
    QThread::msleep(ulong(ms));
}

} // namespace

const char* setupUpd::buildVersionFile = "/buildversion";
void (*setupUpd::sleepMs)(int) = realSleep;
int64_t (*setupUpd::nowMs)() = timeMs;
int setupUpd::lastErase = 0;

// Reads the whole build version file into the current version text; when the file cannot be opened
// the text stays empty. The one-second timer calls stickTick, which returns at once unless the
// stick wait is on.
setupUpd::setupUpd() : setupScreen("setupUpd", "System Update", background::system)
{
    cycle = cycleOptions::none();
    // The knob goes to knobEvent, which moves the list selection.
    cycle.takeKnob = true;
    ftp = std::make_unique<zkFtp>();
    controls.add(updControlTable);
    for (const sourceItem& s : sources)
        sourceCombo().addItem(trText(s.name), s.value);
    fileList().knobActive = 1;
    std::ifstream in(buildVersionFile);
    if (in)
        currentVersionText = updNames::buildVersionText(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    timer = addCycleTimer(1000, [this] { stickTick(); });
}

zkList& setupUpd::fileList()
{
    return controls.list(idList);
}

zkCombo& setupUpd::sourceCombo()
{
    return controls.combo(idSource);
}

// Every showing starts plain: no hidden mode, no stick wait or prompt, no source and an empty
// list, so packages from an earlier visit are never offered.
void setupUpd::onShown()
{
    showMode = 0;
    usbState = 0;
    confirmState = 0;
    source = 0;
    selectedText.clear();
    sourceCombo().open = 0;
    sourceCombo().setCurrent(0);
    fileList().clear();
    fileList().setCurrent(0);
    fileList().current = 0;
}

void setupUpd::onHidden()
{
    // A prompt left open by a hide is a Cancel.
    if (confirmState == 1)
        confirmState = 3;
    // The stick mount point is unmounted on every hide, whether or not anything is mounted there;
    // a failing umount is ignored.
    runProgram::run({"umount", stickDir});
}

void setupUpd::knobEvent(int delta)
{
    // Ignored while a run is busy or the downgrade prompt is open.
    if (locked())
        return;
    fileList().knobClick(delta);
    // The selected text becomes the list row's name; the package details replace it only when
    // Details or Start reads them.
    selectedText = fileList().getName(fileList().current).toStdString();
    update();
}

// Handles two hidden sequences; pressedFirst clears their counters after more than 1 s between
// touches. Four taps on the top-right corner set showMode 1. Top-left, then top-right, then
// top-left sets showMode 2: cornerSequence goes from 0 to 1, then from 1 to 2, and on 2 the
// sequence fires. Either mode reloads the list, because parseFileName filters names by showMode,
// and sets done so that pressedFirst drops the touch.
void setupUpd::gestures(QPoint p, bool* done)
{
    *done = false;
    if (topRightArea.contains(p)) {
        ++rightTaps;
        printf("1click %d,%d\n", rightTaps, cornerSequence);
        if (rightTaps >= 4) {
            rightTaps = 0;
            showMode = 1;
            updateSourceList();
            update();
            *done = true;
            return;
        }
        // A top-right tap advances the second sequence only right after its first top-left tap;
        // any other top-right tap restarts it.
        cornerSequence = cornerSequence == 1 ? 2 : 0;
    } else if (topLeftArea.contains(p)) {
        printf("2click %d,%d\n", rightTaps, cornerSequence);
        if (cornerSequence == 0) {
            cornerSequence = 1;
        } else if (cornerSequence == 2) {
            cornerSequence = 0;
            showMode = 2;
            updateSourceList();
            update();
            *done = true;
        } else {
            // A second top-left tap in a row clears the top-right count but keeps the second
            // sequence at its first step.
            rightTaps = 0;
        }
    }
}

// Touches are handled in a fixed order. An open prompt takes every touch, and only Continue (2) or
// Cancel (3) changes it, which ends the waiting loop in startSequence. The stick wait takes every
// touch, and only its Cancel leaves it, resetting the source to the prompt row. After these come
// the gestures, the source combo, Details and Start. The result is always true.
bool setupUpd::pressedFirst(QPoint p)
{
    const int64_t now = nowMs();
    // More than 1000 ms since the previous touch clears both gesture counters; three top-right
    // taps at 0, 800 and 2000 ms leave rightTaps at 1 after the third.
    if (now - lastTapMs > 1000) {
        rightTaps = 0;
        cornerSequence = 0;
    }
    lastTapMs = now;
    auto hits = [&](int id) { return controls.touchRect(id).contains(p); };
    if (confirmState == 1) {
        if (hits(idContinue))
            confirmState = 2;
        else if (hits(idCancel))
            confirmState = 3;
        update();
        return true;
    }
    if (usbState == 1) {
        if (hits(idUsbCancel)) {
            usbState = 0;
            source = 0;
            sourceCombo().setCurrent(0);
            // Navigation was turned off by updateSourceList when the stick wait began.
            updProgress::enableNav(1);
            update();
        }
        return true;
    }
    bool done = false;
    if (!busy)
        gestures(p, &done);
    if (done)
        return true;
    if (!busy) {
        // A Taken result means the combo used the touch and must be repainted. A Changed result
        // carries the chosen row in the IndexMask bits; that row's value becomes the new source
        // and the list is reloaded.
        const unsigned r = sourceCombo().click(p, 0);
        if (r & zkCombo::Taken)
            update();
        if (r & zkCombo::Changed) {
            source = sourceCombo().getValue(r & zkCombo::IndexMask);
            updateSourceList();
            return true;
        }
        if (hits(idDetails)) {
            // Details reads from the server or the stick inside this handler, with navigation off
            // until it returns.
            updProgress::enableNav(0);
            getUpdateDetails();
            updProgress::enableNav(1);
        }
    }
    if (busy)
        return true;
    // Start runs the whole sequence (prompt, transfer, check and install) before this handler
    // returns.
    if (hits(idStart))
        startSequence();
    return true;
}

void setupUpd::paintEvent(QPaintEvent* e)
{
    {
        // The painter lives in an inner block so that it has ended before zkInput::paintEvent
        // paints on the same widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor text = textColor(), line = lineColor();
        p.setPen(plainPen(line, 3));
        p.drawLine(400, 100, 400, 380);
        p.setPen(plainPen(text, 1));
        paintKit::setFont(p, 20);
        p.drawText(20, 40, trText("System Update"));
        paintKit::setFont(p, 18);
        // With no cf the product name is left empty.
        const QString product = cf ? QString::fromStdString(fieldText(cf->productName)) : QString();
        p.drawText(474, 83, trText("See %1 release notes for").arg(product));
        for (const pointText& t : updLabels)
            p.drawText(t.x, t.y, trText(t.text));
        // Banner naming the hidden mode set by the gestures; mode 0 shows none.
        if (showMode == 1)
            p.drawText(500, 30, trText("Include non-release updates"));
        else if (showMode == 2)
            p.drawText(500, 30, trText("Include development updates"));
        p.setPen(plainPen(line, 3));
        p.drawLine(20, 50, 780, 50);
        p.setPen(plainPen(line, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(currentBox);
        p.drawRect(selectedBox);
        p.setPen(plainPen(fixedColors::ink(), 1));
        // Only Start and Details are painted here; the prompt buttons belong to the panels below.
        controls.paint(p, idStart);
        controls.paint(p, idDetails);
        p.setPen(plainPen(text, 1));
        paintKit::setFont(p, 16);
        p.drawText(434, 204, QString::fromStdString(currentVersionText));
        p.drawText(434, 313, QString::fromStdString(selectedText));
        // The list and combo are drawn after the static texts and boxes, and the combo after the
        // list, so anything the combo draws lies over the list.
        fileList().draw(&p);
        sourceCombo().draw(&p);
        // Draws a rounded panel over everything painted so far, with its message wrapped and
        // centred in textRect, then the given buttons.
        auto panel = [&](const QString& message, const QRect& textRect, std::initializer_list<int> buttons) {
            p.setPen(plainPen(line, 1));
            p.setBrush(fixedColors::panelFill());
            p.drawRoundedRect(updPanelRect, 12, 12);
            p.setBrush(Qt::NoBrush);
            paintKit::setFont(p, 16);
            p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, message);
            for (int id : buttons)
                controls.paint(p, id);
        };
        if (usbState == 1)
            panel(trText("Please insert memory stick"), centred(400, 160, 300, 50), {idUsbCancel});
        // The downgrade prompt is drawn after the stick panel, so it lies on top if both are set.
        if (confirmState == 1)
            panel(trText("You are updating to an earlier version. This may cause loss of some "
                         "configuration data. Please save config to USB before doing this update. "
                         "Press \"Continue\" to continue with update."),
                  centred(400, 160, 380, 150), {idContinue, idCancel});
    }
    zkInput::paintEvent(e);
}
