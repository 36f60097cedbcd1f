// The real-time analyser graph: the engine's third-octave band levels as
// bars on a dB scale around a reference level computed from the bands,
// with an optional X-curve overlay and a line of status texts. Not a
// widget: a host screen owns one, calls draw() from its own paintEvent and
// hands it the presses that land on the graph.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class QMouseEvent;
class QPainter;

class rta : private QObject {
    Q_OBJECT
public:
    // fmin must be 20 and fmax 200 or 20000; any other range ends the
    // program with status 1. top and height place the graph in the host.
    rta(int top, int height, int fmin, int fmax);

    void draw(QPainter* p);
    // x < 50: next display range and its notice; x > 50: start a manual
    // average. The host repaints afterwards.
    void mousePressEvent(QMouseEvent* e);

    // Band drawn with a highlight behind its bar; -1 = none. Set by the host.
    int selBand = -1;

    static constexpr int bandCount = 31;
    static const int bandFreq[bandCount];
    // Display ranges in dB over the full bar height, in their tap order.
    static const int ranges[6];

    struct gridLabel {
        std::string text;
        int x;
    };

    // Reference level in dB from a copy of the bands (tenths of a dB).
    static float reference(const int32_t* bands, int numBars, int scale);
    // y of a level in the graph's own coordinates (not clamped).
    int dbToPos(float db) const;
    // The range the graph draws with: cf.rtaScale, or 48 when the block
    // holds no positive range.
    static int scale();
    // The dB scale texts of a range on a graph of bar height h: y and text,
    // top to bottom.
    struct scaleText {
        int y;
        QString text;
    };
    static std::vector<scaleText> scaleTexts(int s, int h);
    // The averaging text for the current settings; empty when averaging is off.
    static QString averagingText();
    // Puts the current overall level into the ring of the last six and
    // returns their mean.
    int nextLevel();

    // Wall clock in seconds; tests put a fake clock here.
    static time_t (*now)();

    int height() const { return plotHeight; }
    int bars() const { return numBars; }
    int bar(int i) const { return barX[i]; }
    float refLevel() const { return refDb; }
    const std::vector<gridLabel>& gridLabels() const { return grid; }
    void setReference(float db) { refDb = db; }

private:
    void setBar(int freq, int index);
    void setHG(std::string label, int freq);
    void drawBars(QPainter* p, const int32_t* bands);
    void drawOverlay(QPainter* p, int mode);
    void drawTexts(QPainter* p);

    int yTop;
    int plotHeight;
    std::vector<gridLabel> grid;
    int fMin;
    int fMax;
    int barX[bandCount] = {};
    float refDb = 0.0f;
    int numBars;
    int levelHist[6] = {};
    int levelIdx = 0;
};
