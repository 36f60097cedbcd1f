/*
 * Every value derives from the fields that `of` sets once. `of` clamps the counts and picks cell
 * size, width and nudges; the other methods only compute lines, text origins and rectangles from
 * those fields.
 */
#include "setup/xvMatrix.h"

#include <algorithm>

xvMatrix xvMatrix::of(int numOutputs, int numChans)
{
    xvMatrix m;
    m.outputs = std::clamp(numOutputs, 0, 24);
    m.chans = std::clamp(numChans, 0, 16);
    // Eight 36 px columns take the width of sixteen 18 px ones, 288 px.
    m.cell = m.outputs == 8 ? 36 : 18;
    m.wide = m.outputs == 24;
    m.shortLayout = m.chans == 8 && m.outputs > 8;
    // With 24 outputs R = 431 + 144 = 575.
    m.right = 431 + (m.wide ? 8 * m.cell : 0);
    m.dN = m.outputs == 8 ? 9 : 0;
    m.dI = m.outputs < 16 ? 9 : 0;
    return m;
}

int xvMatrix::separatorBottom() const
{
    // A short layout with 18 px cells ends the separators at 75 + 180 = 255.
    if (shortLayout)
        return 75 + 10 * cell;
    return chans == 8 ? 417 : 399;
}

QRect xvMatrix::frame() const
{
    const int r = wide ? 430 + 8 * cell : 430;
    const int bottom = shortLayout ? 380 - 7 * cell : 380 + cell;
    return QRect(QPoint(17, 41), QPoint(r, bottom));
}

std::vector<QLine> xvMatrix::gridLines() const
{
    std::vector<QLine> lines;
    if (outputs <= 0)
        return lines;
    lines.push_back({17, 93, right, 93});
    lines.push_back({144, 75, right, 75});
    for (int k = 1; k < outputs; ++k)
        lines.push_back({143 + cell * k, 75, 143 + cell * k, separatorBottom()});
    if (shortLayout) {
        lines.push_back({54, 94, 54, 94 + 9 * cell});
        lines.push_back({125, 94, 125, 94 + 8 * cell});
        lines.push_back({143, 41, 143, 380 - 7 * cell});
    } else {
        lines.push_back({54, 94, 54, 380 + cell});
        lines.push_back({125, 94, 125, 380});
        lines.push_back({143, 41, 143, 380 + cell});
    }
    // Row separators lie under each channel row; the last one lies above the OFF row.
    for (int i = 1; i <= chans; ++i)
        lines.push_back({54, 93 + cell * i, right, 93 + cell * i});
    return lines;
}

QPoint xvMatrix::channelNumber(int i) const
{
    return {i >= 9 ? 126 : 130, 107 + cell * i + dN};
}

QPoint xvMatrix::outputNumber(int j) const
{
    return {144 + cell * j + dN + (j < 9 ? 4 : 0), 89};
}

QPoint xvMatrix::idChar(int j, int row, bool isW) const
{
    // Rows past the channel count fall on the OFF row.
    const int r = std::min(row, chans);
    return {147 + cell * j + dI - (isW ? 2 : 0), 108 + cell * r + dI};
}

QRect xvMatrix::highlight(int j, int row) const
{
    // A (cell - 1) px square inside the grid lines: j = 0, row 0 with 18 px cells spans (144,94)
    // to (160,110).
    return QRect(QPoint(columnX(j), rowY(row)), QPoint(columnX(j) + cell - 2, rowY(row) + cell - 2));
}
