/*
 * Drives the I/O test screen. The constructor lays out one button per connector line and starts a
 * poll timer whose tick() asks the engine for inputs and counts down an output pulse. A touch ORs
 * its line's bit into mask, restarts the countdown and sends the mask. When the count reaches
 * zero, or the screen hides during a pulse, mask is cleared and sent again. changed() repaints
 * only when the input word differs from the last one seen.
 */
#include "automation/autTest.h"

#include "core/zk.h"
#include "core/zkNet.h"
#include "setup/fixedColors.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

// The engine link's requests of this screen.
const char* const pollRequest = "AUTIN";

// With no engine link (net null), requests are dropped without notice.
void sendToEngine(const std::string& text)
{
    if (net)
        net->send(text);
}

} // namespace

const int autTest::pinTable[lineCount] = {1,  2,  3,  4,  5,  6,  7,  8,  14, 15, 16,
                                          17, 18, 19, 20, 21, 9,  10, 22, 23, 25};

QRect autTest::buttonRect(int line)
{
    const int row = line / 8, col = line % 8;
    return centred(60 + 95 * col, 80 + 100 * row, 80, 50);
}

QRect autTest::squareRect(int line)
{
    const int row = line / 8, col = line % 8;
    return QRect(40 + 95 * col, 20 + 100 * row, 25, 25);
}

QString autTest::caption(int line)
{
    auto tr = [](const char* t) { return QCoreApplication::translate("autTest", t); };
    if (line < 18)
        return tr("GPIO%1\nPin %2").arg(line + 1).arg(pinTable[line]);
    if (line < 20)
        return tr("GPO%1\nPin %2").arg(line + 1).arg(pinTable[line]);
    return tr("Proj1/2\nPin %1").arg(pinTable[line]);
}

uint32_t autTest::inputWord()
{
    // Bit i is line i: the low 16 lines come from autInLo and the rest from autInHi.
    return st.autInLo | (st.autInHi << 16);
}

autTest::autTest() : setupScreen("autTest", nullptr, background::aut)
{
    showHeading = false;
    cycle.refreshOnShow = false;
    cycle.takeKnob = false;
    for (int i = 0; i < lineCount; ++i) {
        const QRect r = buttonRect(i);
        buttons.emplace_back(r.center().x() + 1, r.center().y() + 1, r.width(), r.height());
        buttons.back().rect = r;
        buttons.back().radius = 6;
        buttons.back().text = caption(i);
    }
    poll = addCycleTimer(pollMs, [this] { tick(); });
    // Asks for the inputs at once, without waiting for the first tick.
    sendToEngine(pollRequest);
}

void autTest::sendAutOut()
{
    char text[32];
    snprintf(text, sizeof text, "AUTOUT %x", unsigned(mask));
    sendToEngine(text);
}

void autTest::tick()
{
    sendToEngine(pollRequest);
    if (countdown == 0)
        return;
    // The count starts at pulseTicks (5), so outputs drop on the fifth tick after the last touch;
    // only then is the cleared mask sent.
    if (--countdown == 0) {
        mask = 0;
        update();
        sendAutOut();
    }
}

void autTest::changed()
{
    const uint32_t word = inputWord();
    // Unchanged inputs cause no repaint.
    if (word == lastInput)
        return;
    lastInput = word;
    update();
}

// No output stays driven while the screen is hidden.
void autTest::onHidden()
{
    // Nothing is sent when no pulse is running.
    if (countdown == 0)
        return;
    countdown = 0;
    mask = 0;
    sendAutOut();
}

bool autTest::pressedFirst(QPoint p)
{
    for (int i = 0; i < lineCount; ++i)
        if (buttons[size_t(i)].rect.contains(p)) {
            // Touches add up: a second line joins the first, and both restart the full count.
            mask |= 1u << i;
            countdown = pulseTicks;
            update();
            sendAutOut();
            return true;
        }
    // Every touch is claimed, even one that misses all buttons.
    return true;
}

void autTest::paintScreen(QPainter& p)
{
    const uint32_t in = inputWord();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 15);
    lwButton square(0, 0, 25, 25);
    square.radius = 7;
    for (int i = 0; i < lineCount; ++i) {
        lwButton& b = buttons[size_t(i)];
        // Driven lines are painted in the good colour; the others keep the standard look.
        if (mask & (1u << i))
            b.setColor(paintKit::colour(paintKit::role::good));
        else
            paintKit::style(b, paintKit::look::standard);
        b.draw(&p);
        // GPO19 and GPO20 get no input square.
        if (!hasInput(i))
            continue;
        square.rect = squareRect(i);
        square.setColor((in & (1u << i)) ? paintKit::colour(paintKit::role::good) : paintKit::colour(paintKit::role::paper));
        square.draw(&p);
    }
}
