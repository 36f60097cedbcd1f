/*
 * Serves as an unbuilt setup screen: the class name becomes its title, and each paint centres a
 * line naming the screen's id and class.
 */
#include "setup/setupPlaceholder.h"

#include <QPainter>

setupPlaceholder::setupPlaceholder(int id, const char* className)
    : setupScreen("setupPlaceholder", nullptr, background::general), id(id), className(className)
{
    setTitle(QString::fromLatin1(className));
}

void setupPlaceholder::paintScreen(QPainter& p)
{
    paintKit::setFont(p, 18);
    p.drawText(QRect(0, 150, width, 60), Qt::AlignCenter,
               QStringLiteral("Setup screen %1 (%2)").arg(id).arg(QString::fromLatin1(className)));
}
