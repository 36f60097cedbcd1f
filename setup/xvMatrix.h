// The geometry of the routing matrix of "Routing/Crossovers": one column
// per output, one row per processing channel and a last "OFF" row. Every
// coordinate follows from the output and channel counts; the screen's
// drawMatrix draws from this and nothing else.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <vector>

struct xvMatrix {
    int outputs = 0;     // N, within 0..24
    int chans = 0;       // C, within 0..16
    int cell = 18;       // c: 36 px with 8 outputs, else 18
    bool wide = false;   // 24 outputs: the grid reaches 8 cells further right
    bool shortLayout = false;   // 8 channels with more than 8 outputs
    int right = 431;     // R: right end of the grid lines
    int dN = 0;          // nudge of channel and output numbers
    int dI = 0;          // nudge of the ID characters

    // The matrix for N outputs and C channels (each bounded as above).
    static xvMatrix of(int numOutputs, int numChans);

    int columnX(int j) const { return 144 + cell * j; }
    int rowY(int r) const { return 94 + cell * r; }
    // Bottom end of the column separators.
    int separatorBottom() const;
    // The frame around channel captions and grid.
    QRect frame() const;
    // Every grid line: the two top rules, column and row separators and
    // the three vertical rules of the caption columns. None without outputs.
    std::vector<QLine> gridLines() const;
    // Baseline starts.
    QPoint channelNumber(int i) const;
    QPoint channelName(int i) const { return {56, 108 + cell * i}; }
    QPoint offLabel() const { return {56, 108 + cell * chans}; }
    QPoint outputNumber(int j) const;
    QPoint idChar(int j, int row, bool isW) const;
    QPoint inputsTitle() const { return {41, shortLayout ? 200 : 272}; }
    // The highlight cell of an output in a row.
    QRect highlight(int j, int row) const;
};
