#include "widgets/faderSetting.h"

#include "core/zk.h"
#include "core/zkIpc.h"
#include "widgets/misc.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>

void faderSetting::draw(QPainter* p)
{
    int w = rect.width(), h = rect.height();
    int cx = rect.left() + w / 2;
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(cf->muted ? QColor(Qt::red) : QColor("#080808")));
    p->drawRoundedRect(QRectF(rect.left() + 5, rect.top() + 5, w - 10, h - 10), 12, 12);
    QFont f = p->font();
    f.setWeight(QFont::Normal);
    f.setPixelSize(20);
    p->setFont(f);
    p->setPen(QPen(Qt::yellow, 1));
    p->drawText(centeredRect(cx, rect.bottom() - 29, w, 30), 0x84, QObject::tr("Fader"));
    int v = cf->fader;
    if (v > 100)
        return;
    char buf[64];
    if (v == 100)
        snprintf(buf, sizeof buf, "10");
    else
        snprintf(buf, sizeof buf, "%3.1f", double(float(v) / 10));
    f.setWeight(QFont::Bold);
    f.setPixelSize(80);
    f.setStretch(70);
    p->setFont(f);
    p->setPen(QPen(Qt::cyan, 1));
    p->drawText(centeredRect(cx, rect.top() + h / 2 - 20, w, 70), 0x84, buf);
}

void faderSetting::knobEvent(int delta)
{
    int old = cf->fader;
    if (old > 100)
        return;
    if (delta > 0 && cf->muted && ipc)
        ipc->send("_MUTED 0");
    int v = std::clamp(old + delta, 0, 100);
    if (v != cf->fader) {
        cf->fader = v;
        if (ipc)
            ipc->send("^FADER");
    }
}
