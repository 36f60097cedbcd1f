/*
 * Draws a table of fixed texts in order, each translated by the screen before drawing.
 */
#include "setup/screenText.h"

#include "setup/setupScreen.h"

#include <QPainter>

void drawScreenTexts(QPainter& p, const setupScreen& s, const screenText* texts, int n)
{
    for (int i = 0; i < n; ++i)
        p.drawText(texts[i].x, texts[i].y, s.trText(texts[i].text));
}
