/*
 * Turns a source code into its translated display name: 1..13 index the table, 14 appends the HDMI
 * input number, and any other code gives empty text.
 */
#include "widgets/src.h"

#include "core/zk.h"

QString src::srcIdToTxt(int id)
{
    // Entry 0 is an empty placeholder so that each code indexes its own name directly.
    static const char* const srcTxt[] = {
        "",
        QT_TR_NOOP("Analog"),
        QT_TR_NOOP("NonSync1"),
        QT_TR_NOOP("NonSync2"),
        QT_TR_NOOP("Mic"),
        QT_TR_NOOP("Optical"),
        QT_TR_NOOP("Digital"),
        QT_TR_NOOP("Dig1->8"),
        QT_TR_NOOP("Dig9->16"),
        QT_TR_NOOP("Dig1,2"),
        QT_TR_NOOP("Dig9,10"),
        QT_TR_NOOP("TosLink A"),
        QT_TR_NOOP("TosLink B"),
        QT_TR_NOOP("S/PDIF Coax"),
    };
    if (id >= 1 && id <= 13)
        return tr(srcTxt[id]);
    if (id == 14)
        return QStringLiteral("%1%2").arg(tr("HDMI")).arg(cf ? cf->hdmiInput : 0);
    return QString();
}
