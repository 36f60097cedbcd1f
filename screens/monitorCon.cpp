#include "screens/monitorCon.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "screens/monitorMix.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

monitorCon::monitorCon(QWidget* parent) : popupPanel(parent)
{
    plusBut = new lwButton(580, 190, 80, 50);
    minusBut = new lwButton(580, 280, 80, 50);
    closeBut = new lwButton(430, 350, 80, 50);
    mixBut = new lwButton(525, 350, 80, 50);
    muteBut = new lwButton(620, 350, 80, 50);
    const char* captions[5] = {"+", "-", "Close", "Mix", "Mute"};
    lwButton* all[5] = {plusBut, minusBut, closeBut, mixBut, muteBut};
    for (int i = 0; i < 5; ++i) {
        all[i]->setText(captions[i]);
        all[i]->radius = 6;
    }
    paintKit::style(*muteBut, paintKit::look::standard);
    if (net)
        net->send("MONITORLEVEL");
}

monitorCon::~monitorCon()
{
    for (lwButton* b : {plusBut, minusBut, closeBut, muteBut, mixBut})
        delete b;
}

void monitorCon::disable()
{
    stopRepeat();
    popupPanel::disable();
}

void monitorCon::setLevel(int level)
{
    notices::commit(notices::monitorLevel, level);
    refresh(levelRect);
}

void monitorCon::inc(int n)
{
    setLevel(int(std::min<int64_t>(100, int64_t(cf->monitorLevel) + n)));
}

void monitorCon::dec(int n)
{
    setLevel(int(std::max<int64_t>(0, int64_t(cf->monitorLevel) - n)));
}

void monitorCon::startRepeat(int ms)
{
    if (repeatTimer)
        killTimer(repeatTimer);
    repeatTimer = startTimer(ms);
    repeatInterval = ms;
}

void monitorCon::stopRepeat()
{
    if (repeatTimer)
        killTimer(repeatTimer);
    repeatTimer = 0;
    repeatInterval = 0;
}

void monitorCon::otherTimer(int id)
{
    if (!repeatTimer || id != repeatTimer)
        return;
    kickTimer();
    startRepeat(repeatNextMs);
    if (repeatUp)
        inc(5);
    else
        dec(5);
}

void monitorCon::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    e->accept();
    kickTimer();
    if (plusBut->rect.contains(pos) || minusBut->rect.contains(pos)) {
        repeatUp = plusBut->rect.contains(pos) ? 1 : 0;
        if (repeatUp)
            inc(1);
        else
            dec(1);
        if (!repeatTimer)
            startRepeat(repeatFirstMs);
        return;
    }
    if (closeBut->rect.contains(pos)) {
        disable();
        return;
    }
    if (muteBut->rect.contains(pos)) {
        notices::commit(notices::monitorMute, cf->monitorMute == 0 ? 1 : 0);
        refresh(muteBut->rect);
    }
    if (mixBut->rect.contains(pos)) {
        if (!mixPopup)
            mixPopup = new monitorMix(parentWidget());
        mixPopup->enable();
    }
}

void monitorCon::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    stopRepeat();
}

void monitorCon::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    drawPanel(&p, QRect(380, 100, 300, 300));
    paintKit::setFont(p, 60);
    p.setPen(Qt::black);
    p.drawText(levelRect, Qt::AlignCenter,
               QString::asprintf("%2.1f", double(cf->monitorLevel) / 10.0));
    if (e->rect() != levelRect) {
        paintKit::setFont(p, 18);
        p.drawText(420, 130, tr("Monitor Volume"));
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.drawLine(410, 150, 600, 150);
        p.setPen(QPen(Qt::black, 1));
        if (cf->monitorMute) {
            paintKit::style(*muteBut, paintKit::look::mute);
            muteBut->setTextColor(QColor(255, 255, 0));
            muteBut->draw(&p);
        } else {
            drawGreyButton(&p, muteBut);
        }
        for (lwButton* b : {plusBut, minusBut, closeBut, mixBut})
            drawGreyButton(&p, b);
        if (cf->monTrackFader) {
            paintKit::setFont(p, 15);
            p.drawText(trackRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       tr("Volume tracks Fader up to fader level:"));
        }
    }
    p.end();
    QFrame::paintEvent(e);
}
