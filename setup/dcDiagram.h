// The signal-flow diagram of the DC audio configuration screen, as data:
// which labels the input and output rows carry, which boxes are drawn, and
// the lines, dots, summing node and processing boxes that join inputs to
// outputs for a mapping mode and its options. Everything here is a pure
// function of the settings; setupDCOpt only paints what these return.
//
// Rows: channel c (1..16) is row c - 1, 16 pixels high, its top at
// 89 + 19 (c - 1); signal lines meet it at y = 97 + 19 (c - 1). Inputs sit
// at x 450..509 and are joined at their right edge, outputs at x 690..749
// and are joined at their left edge.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

// The settings the screen and its diagram follow (fields of cf).
struct dcState {
    int esMode = 0;
    int matrixEn = 0;
    int hiMode = 0;
    int viMode = 0;
    int esRoute78 = 0;
    int obeEn = 0;
    int matrix7 = 0;
    int numChans = 0;
    int source = 0;

    bool matrixMode() const { return esMode == 6 && matrixEn != 0; }
};

// Row labels (all sixteen rows; only the first rows() are drawn).
struct dcLabels {
    std::array<QString, 16> in;
    std::array<QString, 16> out;
};

// One thing to draw, in drawing order.
struct dcItem {
    enum kind { path, dot, box, node, text };
    enum pen { line, grey, heavy };   // heavy: a processing box, 3 px text colour
    kind what = path;
    pen look = line;
    std::vector<QPoint> points;   // path: its corners; dot and text: the point
    int size = 0;                 // dot: its diameter
    QRect rect;                   // box and node
    QString label;                // box: centred text; text: the text
};

class dcDiagram {
public:
    static constexpr int maxRows = 16;

    // Mapping options the mode allows.
    static bool allowHi(const dcState& s);
    static bool allowVi(const dcState& s);
    static bool allowRoute78(const dcState& s);
    // The settings with the options the mode does not allow cleared.
    static dcState sanitized(const dcState& s);

    // Rows drawn: cf.numChans read unsigned and held to 0..16.
    static int rows(int numChans);
    // Line level and rectangles of a row (0-based).
    static int level(int row) { return 97 + 19 * row; }
    static QRect inputRect(int row) { return QRect(450, 89 + 19 * row, 60, 16); }
    static QRect outputRect(int row) { return QRect(690, 89 + 19 * row, 60, 16); }
    static QRect hiOutputRect() { return QRect(690, 393, 100, 16); }
    // Whether the input box of a row is drawn (inputs 9-16 only from source 6).
    static bool inputShown(const dcState& s, int row) { return row < 8 || s.source == 6; }
    // The 7.1 DCP on 8 channels: DCP channels 11 and 12 feed inputs 7 and 8.
    static bool dcpBoxes(const dcState& s) { return s.esMode == 3 && s.numChans == 8; }

    // The labels; modeBefore is cf.esMode as read before the options were
    // cleared, the rest of s as it is after.
    static dcLabels labels(const dcState& s, int modeBefore);
    // The signal lines, dots, summing node and processing boxes, in order.
    static std::vector<dcItem> lines(const dcState& s);
};
