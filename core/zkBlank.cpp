/*
 * Sets up a see-through window (alpha-0 palette, auto-filled) through screenPic::prepare, and
 * passes each mouse press to screenPic::touched.
 */
#include "zkBlank.h"

#include "core/screenPic.h"

#include <QPalette>

zkBlank::zkBlank()
{
    screenPic::prepare(this);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, 0));
    setPalette(pal);
    setAutoFillBackground(true);
}

void zkBlank::mousePressEvent(QMouseEvent*)
{
    screenPic::touched(this, "zkBlank mouse");
}
