/*
 * Runs the analyser side of the EQ screens. The constructor builds the rta view for analyserRect
 * over 20 Hz to 20 kHz and points the block's analyser input at the line output. Start and stop
 * register and unregister for analyser readings and wire rtaChanged. Pink noise is switched
 * through cf.pinkNoise and the pink-noise notice.
 */
#include "setup/rtaScreen.h"

#include "core/cmd.h"
#include "core/noticeCatalogue.h"
#include "core/util.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "screens/rta.h"
#include "screens/rtaOptions.h"
#include "setup/eqChannel.h"

#include <QEvent>
#include <QMouseEvent>

rtaScreen::rtaScreen(const char* context, const QRect& analyserRect)
    : setupScreen(context, nullptr, background::rta), analyserRect(analyserRect)
{
    showHeading = false;
    // The knob follows the keyboard focus; the show runs its own refresh.
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    knobFollowsFocus = true;
    offsetArrows(0, 120);
    rtaView = std::make_unique<rta>(analyserRect.top(), analyserRect.height(), 20, 20000);
    if (cf)
        cf->rtaInput = eqChannel::lineOut;
}

rtaScreen::~rtaScreen() = default;

void rtaScreen::startAnalyser()
{
    if (net)
        net->send("*REG RTA");
    if (cf)
        notices::commit(notices::rta, 1);
    // UniqueConnection keeps repeated shows from connecting rtaChanged twice, so one reading gives
    // one call.
    if (cmdProc)
        connect(cmdProc, &zkCmd::rtaChanged, this, &rtaScreen::rtaChanged, Qt::UniqueConnection);
}

void rtaScreen::stopAnalyser()
{
    if (net)
        net->send("*UNREG RTA");
    if (cmdProc)
        disconnect(cmdProc, &zkCmd::rtaChanged, this, &rtaScreen::rtaChanged);
}

// The options pop-up gives the knob up when it closes: take it back.
bool rtaScreen::eventFilter(QObject* watched, QEvent* e)
{
    // cycleShown() keeps a screen that is not shown from grabbing the knob when the pop-up closes
    // after it.
    if (watched == rtaOpts && e->type() == QEvent::Hide && cycleShown())
        grabKnob();
    return setupScreen::eventFilter(watched, e);
}

void rtaScreen::openOptions()
{
    // Created on the first open and kept for later ones.
    if (!rtaOpts)
        rtaOpts = new rtaOptions;
    rtaOpts->installEventFilter(this);
    rtaOpts->enable();
}

void rtaScreen::pressAnalyser(QPoint p)
{
    // A synthetic left press at the same point lets the rta view handle it as a real click; the
    // repaint is limited to the analyser area.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), mapToGlobal(QPointF(p)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    rtaView->mousePressEvent(&e);
    refresh(analyserRect);
}

bool rtaScreen::togglePink()
{
    if (st.pinkNoiseOn) {
        cf->pinkNoise = 0;
        st.pinkNoiseOn = false;
    } else if (eqChannel::valid(chan)) {
        cf->pinkNoise = eqChannel::pinkMask(chan);
        st.pinkNoiseOn = true;
    } else {
        return false;
    }
    notices::send(notices::pinkNoise);
    return true;
}

void rtaScreen::followPink()
{
    if (!st.pinkNoiseOn)
        return;
    // Follows the EQ channel; no channel to follow stops the noise.
    cf->pinkNoise = eqChannel::pinkMask(chan);
    notices::send(notices::pinkNoise);
}

QString rtaScreen::channelName(int c0)
{
    // A missing block or an out-of-range channel gives an empty name.
    if (!cf || c0 < 0 || c0 >= eqChannel::channels)
        return QString();
    return QString::fromStdString(fieldText(cf->chanNames[c0]));
}
