/*
 * Shared pieces of the two room-correction screens: a coloured enable button, its toggle that
 * flips cf.diracEnable, repaints and notifies the engine, and the heading painter.
 */
#include "setup/roomCorrection.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/setupScreen.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"

#include <QPainter>

namespace roomCorrection {

void setEnBut(lwButton& b, int on, const setupScreen& s)
{
    // Meaning colours of this button only: no theme entry exists for them.
    b.setColor(paintKit::colour(on ? paintKit::role::good : paintKit::role::highlight));
    b.text = on ? s.trText("Enabled") : s.trText("Disabled");
}

void toggleEnable(setupScreen& s)
{
    if (!cf)
        return;
    // Any non-zero value becomes 0, so a stored 2 toggles to off.
    cf->diracEnable = cf->diracEnable == 0 ? 1 : 0;
    s.refresh();
    notices::send(notices::diracEnable);
}

void paintHeading(QPainter& p, const setupScreen& s, const char* title, const char* fmtEq)
{
    const GuiColors& t = themeColors();
    p.setPen(plainPen(t.generalText, 1));
    paintKit::setFont(p, 20);
    p.drawText(20, 37, s.trText(title));
    paintKit::setFont(p, 18);
    // Without a block both names are empty, so %1 and %2 are filled with nothing.
    const QString format = cf ? QString::fromStdString(fieldText(cf->format)) : QString();
    const QString eqSet = cf ? QString::fromStdString(fieldText(cf->eqSet)) : QString();
    p.drawText(400, 37, s.trText(fmtEq).arg(format, eqSet));
    p.setPen(plainPen(t.generalLine, 3));
    p.drawLine(20, 48, 780, 48);
    // The thin text pen is restored so the caller's next text is not drawn with the 3 px rule pen.
    p.setPen(plainPen(t.generalText, 1));
}

} // namespace roomCorrection
