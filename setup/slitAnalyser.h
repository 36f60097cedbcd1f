// The analyser view of the film card screen's slit-loss tab: the bands
// from 1 kHz to 20 kHz (cf.rtaBands 17..30) as bars around their own mean,
// the reference level rtaRef (the mean of 1 kHz .. 12.5 kHz in whole dB),
// with the fixed dB and frequency labels and the yellow template.
#pragma once

class QPainter;
class setupScreen;

class slitAnalyser {
public:
    static constexpr int firstBand = 17;    // 1 kHz
    static constexpr int bands = 14;        // 1 kHz .. 20 kHz
    static constexpr int refBands = 12;     // 1 kHz .. 12.5 kHz
    static constexpr int defaultRange = 12; // dB, what the fixed labels show

    int reference() const { return rtaRef; }
    // Copies the bands under st.rtaLock and sets the reference from them.
    void takeReference();
    // A level's bar position: 0 at the top of the view, 200 at the bottom
    // (may lie outside; callers clamp). The range is cf.rtaScale, taken as
    // 12 when it is 0 or below.
    int dbToPos(float dB) const;
    // The view from (410,70) to (789,289) and the level line below it;
    // texts in the screen's translation context.
    void draw(QPainter& p, const setupScreen& s);

private:
    void copyBands(int* out);

    int rtaRef = 0;
};
