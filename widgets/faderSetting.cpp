/*
 * Paints the fader panel from cf->fader and cf->muted and turns knob steps into fader changes
 * through notices calls. The value is kept in tenths, so 37 shows as 3.7; any value above maxFader
 * means no value yet, and then draw shows only the caption and turn does nothing.
 */
#include "faderSetting.h"

#include "core/zk.h"
#include "core/noticeCatalogue.h"
#include "widgets/misc.h"
#include "widgets/paintKit.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdio>

faderSetting::faderSetting(QRect r) : rect(r) {}

QString faderSetting::valueText(int fader)
{
    // The top is written "10" rather than "10.0".
    if (fader == maxFader)
        return QStringLiteral("10");
    char buf[64];
    // Tenths to one decimal: 5 gives "0.5", 99 gives "9.9".
    snprintf(buf, sizeof buf, "%3.1f", double(float(fader) / 10.0f));
    return QString::fromLatin1(buf);
}

void faderSetting::draw(QPainter* p)
{
    const int w = rect.width();
    const int h = rect.height();
    const int cx = rect.left() + w / 2;

    p->setPen(Qt::NoPen);
    p->setBrush(paintKit::colour(cf->muted ? paintKit::role::alarm : paintKit::role::mainBackground));
    p->drawRoundedRect(rect.left() + 5, rect.top() + 5, w - 10, h - 10, 12, 12);

    QFont f = p->font();
    f.setWeight(QFont::Normal);
    f.setPixelSize(20);
    p->setFont(f);
    p->setPen(QPen(paintKit::colour(paintKit::role::highlight), 1));
    p->drawText(centeredRect(cx, rect.bottom() - 29, w, 30), 0x84, tr("Fader"));

    const int fader = cf->fader;
    // No value yet: only the background and caption are drawn.
    if (fader > maxFader)
        return;
    f.setWeight(QFont::Bold);
    f.setPixelSize(80);
    f.setStretch(70);
    p->setFont(f);
    p->setPen(QPen(paintKit::colour(paintKit::role::graph), 1));
    // Below the scale: its bottom.
    p->drawText(centeredRect(cx, rect.top() + h / 2 - 20, w, 70), 0x84, valueText(std::max(fader, 0)));
}

void faderSetting::turn(int delta)
{
    const int fader = cf->fader;
    if (fader > maxFader)
        return;
    // Turning up unmutes.
    if (delta > 0 && cf->muted)
        notices::set(notices::mutedSet, 0);
    // Summed in 64 bits so a huge delta cannot overflow before clamping; 95 + 10 gives 100, 3 - 7
    // gives 0.
    const int next = int(std::clamp<int64_t>(int64_t(fader) + delta, 0, maxFader));
    // Nothing is written when clamping leaves the value as it was, e.g. turning down at 0.
    if (next != fader)
        notices::commit(notices::fader, next);
}
