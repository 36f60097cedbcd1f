// Fixed texts of a setup screen as data: a baseline start and the text,
// translated in the screen's context when drawn.
#pragma once

class QPainter;
class setupScreen;

struct screenText {
    int x, y;            // baseline start
    const char* text;
};

// Draws n texts with the painter's pen and font; each text passes through
// the screen's translation.
void drawScreenTexts(QPainter& p, const setupScreen& s, const screenText* texts, int n);
template <int N>
void drawScreenTexts(QPainter& p, const setupScreen& s, const screenText (&texts)[N])
{
    drawScreenTexts(p, s, texts, N);
}
