#include "widgets/vuBars.h"

#include "core/guiColors.h"
#include "core/zk.h"
#include "core/zkNet.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

vuBars::vuBars(QPoint o)
    : barRect(QPoint(o.x() + 46, o.y() + 31), QPoint(o.x() + 633, o.y() + 268)),
      blockRect(o.x(), o.y(), 660, 370)
{
    if (net)
        net->send("SOURCE");
}

void vuBars::draw(QPainter* p, QPaintEvent* e)
{
    static GuiColors defaults;
    GuiColors* t = st.theme ? st.theme : &defaults;
    p->save();
    p->translate(blockRect.topLeft());
    bool full = e->rect() != barRect;
    p->setPen(QPen(t->vuGridDark, 1));
    p->setBrush(Qt::NoBrush);
    for (int y = 90; y <= 210; y += 60)
        p->drawLine(45, y, 635, y);
    p->setPen(QPen(t->vuGridLight, 1));
    if (full) {
        p->drawRect(QRect(QPoint(45, 29), QPoint(634, 319)));
        p->drawLine(45, 270, 635, 270);
    }
    int chans = std::clamp(int(cf->numChans), 0, 16);
    int n = 0;
    for (int i = 0; i < chans; ++i)
        n += (cf->vuChans >> i) & 1;
    pitch = 590 / std::max(n, 8);
    meterBarWidth = std::min(pitch - 15, 35);
    time_t now = time(nullptr);
    for (int i = 0, k = 0; i < chans; ++i) {
        if (!((cf->vuChans >> i) & 1))
            continue;
        if (uint32_t(cf->vuStates[i]) < 2)
            holdUntil[i] = now + 15;
        drawBar(pitch * k++ + 70, p, cf->vuLevels[i], cf->vuStates[i], holdUntil[i] > now);
    }
    if (full) {
        QFont f = p->font();
        f.setPixelSize(15);
        p->setFont(f);
        p->setPen(QPen(t->vuGeneralTextHilite, 1));
        const char* marks[] = {"20", "10", "0dB", "-10", "-20"};
        for (int m = 0; m < 5; ++m)
            p->drawText(10, 33 + 60 * m, marks[m]);
    }
    p->restore();
}

void vuBars::drawBar(int centreX, QPainter* p, int level, int peak, int hold)
{
    static GuiColors defaults;
    GuiColors* t = st.theme ? st.theme : &defaults;
    int x = centreX - meterBarWidth / 2;
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(Qt::NoPen);
    level = (level < 0 || level > 79) ? 80 : level;
    peak = (peak < 0 || peak > 79) ? 80 : peak;
    if (peak != 80) {
        p->setBrush(t->vuPeak);
        p->drawRect(x + 3, std::max(3 * peak + 29, 30), meterBarWidth - 6, 2);
    }
    QLinearGradient g(0, 30, 0, 272);
    g.setColorAt(0, t->vuBarHi);
    g.setColorAt(0.2, t->vuBarMid);
    g.setColorAt(0.7, t->vuBarLo);
    if (level != 80) {
        p->setBrush(g);
        p->drawRect(QRect(QPoint(x, 3 * level + 30), QPoint(x + meterBarWidth - 1, 269)));
    }
    if (hold) {
        p->setBrush(t->vuClip);
        p->drawRect(QRect(QPoint(x, 31), QPoint(x + meterBarWidth - 1, 33)));
    }
}
