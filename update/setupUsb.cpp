// The USB transfer screen: its controls, states, ticks and touch handling.
#include "update/setupUsb.h"

#include "core/screenIds.h"
#include "core/zk.h"
#include "setup/linkVerb.h"
#include "core/platform/runProgram.h"
#include "widgets/alertBox.h"

#include <QMouseEvent>
#include <QThread>
#include <QTimerEvent>

namespace {

constexpr int rowY[6] = {260, 112, 298, 150, 337, 187};   // by operation number

// The markers in operation order: the first row hit wins, so of two
// overlapping rows the upper one takes the press.
const controlDef usbControlTable[] = {
    {setupUsb::idOp0 + 0, ctl::square, centred(80, rowY[0], 12, 12)},
    {setupUsb::idOp0 + 1, ctl::square, centred(80, rowY[1], 12, 12)},
    {setupUsb::idOp0 + 2, ctl::square, centred(80, rowY[2], 12, 12)},
    {setupUsb::idOp0 + 3, ctl::square, centred(80, rowY[3], 12, 12)},
    {setupUsb::idOp0 + 4, ctl::square, centred(80, rowY[4], 12, 12)},
    {setupUsb::idOp0 + 5, ctl::square, centred(80, rowY[5], 12, 12)},
    {setupUsb::idCopy, ctl::button, centred(500, 370, 120, 40), "Copy", 20, 6},
    {setupUsb::idCancel, ctl::button, centred(700, 370, 120, 40), "Cancel", 20, 6},
    {setupUsb::idPanel, ctl::button, centred(400, 250, 120, 50), "Cancel", 20, 6},
};

void realWait(int ms)
{
    QThread::msleep(ulong(ms));
}

} // namespace

void (*setupUsb::waitMs)(int ms) = realWait;

setupUsb::setupUsb() : setupScreen("setupUsb", "USB Save/Restore", background::system)
{
    // No knob, no engine refreshes: the screen runs its own ticks.
    cycle = cycleOptions::none();
    controls.add(usbControlTable);
    selectOp(selectedOp);
    setState(waiting);
}

void setupUsb::onShown()
{
    setState(waiting);
    startTicks(detectMs);
    // The archives are named after the serial number: ask for it, so that
    // a fresh block has it by the time an operation runs.
    linkVerb::sendPlain("SERIALNO");
}

void setupUsb::onHidden()
{
    stopTicks();   // also ends the restart ticks of state 4
}

void setupUsb::startTicks(int ms)
{
    stopTicks();
    timerIdNow = startTimer(ms);
    timerMsNow = timerIdNow ? ms : 0;
}

void setupUsb::stopTicks()
{
    if (timerIdNow)
        killTimer(timerIdNow);
    timerIdNow = 0;
    timerMsNow = 0;
}

void setupUsb::setState(int s)
{
    stateNow = s;
    controls.setVisible(idPanel, s != mounted);
}

void setupUsb::selectOp(int op)
{
    if (op < 0 || op > 5)
        return;
    selectedOp = op;
    for (int i = 0; i < 6; ++i)
        controls.setOn(idOp0 + i, i == op);
}

void setupUsb::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != timerIdNow || timerIdNow == 0) {
        setupScreen::timerEvent(e);
        return;
    }
    if (stateNow == waiting) {
        if (detectStick()) {
            setState(mounted);
            stopTicks();
            update();
        }
    } else if (stateNow == restarting) {
        runProgram::run({"killall", "zkMgr"});
    }
}

bool setupUsb::pressedFirst(QPoint p)
{
    const controlSet::hit h = controls.press(p);
    if (stateNow != mounted && stateNow != restarting) {
        // Waiting or failed: only the panel button answers.
        if (h.id == idPanel) {
            runProgram::run({"umount", "/tmp/mnt"}, runProgram::options::quiet());
            if (alert)
                alert->off();
            emit cs(screenId::general);
        }
        return true;
    }
    if (h.id >= idOp0 && h.id < idOp0 + 6) {
        selectOp(h.id - idOp0);
        refresh();
        return true;
    }
    if (stateNow != mounted)
        return true;   // restarting: only the rows answer
    if (h.id == idCancel)
        emit cs(screenId::general);   // the stick stays mounted
    else if (h.id == idCopy)
        runSelected();
    return true;
}

void setupUsb::leave()
{
    emit cs(screenId::general);
}
