/*
 * Turns a dcState into the diagram as data. The allow functions and sanitized() decide which
 * options a mapping mode keeps, labels() names the rows, and lines() lists the items in drawing
 * order, taking every coordinate from the row grid. The small helpers only fill in dcItem fields;
 * nothing here reads the block or paints.
 */
#include "setup/dcDiagram.h"

namespace {

// cf.numChans is compared unsigned: a negative count is a large one.
unsigned chans(const dcState& s) { return unsigned(s.numChans); }

bool oneOf(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (v == x)
            return true;
    return false;
}

dcItem path(std::vector<QPoint> pts, dcItem::pen look = dcItem::line)
{
    dcItem i;
    i.what = dcItem::path;
    i.look = look;
    i.points = std::move(pts);
    return i;
}

// The channel is 1-based: channel 9 lies on level(8) = 249 and runs from the input edge at 510 to
// the output edge at 690.
dcItem straight(int channel)
{
    const int y = dcDiagram::level(channel - 1);
    return path({{510, y}, {690, y}});
}

dcItem dot(int x, int y, int size, dcItem::pen look = dcItem::line)
{
    dcItem i;
    i.what = dcItem::dot;
    i.look = look;
    i.points = {{x, y}};
    i.size = size;
    return i;
}

dcItem box(QRect r, const QString& label)
{
    dcItem i;
    i.what = dcItem::box;
    i.look = dcItem::heavy;
    i.rect = r;
    i.label = label;
    return i;
}

} // namespace

bool dcDiagram::allowHi(const dcState& s)
{
    const int m = s.esMode;
    // HI is refused in modes 2, 6 and 7, and in mode 3 when exactly 8 channels are set.
    return !oneOf(m, {2, 6, 7}) && !(m == 3 && chans(s) == 8);
}

bool dcDiagram::allowVi(const dcState& s)
{
    const int m = s.esMode;
    // VI is refused in modes 2, 6 and 7, and, with exactly 8 channels, also in modes 1 and 3.
    return !oneOf(m, {2, 6, 7}) && !(chans(s) == 8 && oneOf(m, {1, 2, 3}));
}

bool dcDiagram::allowRoute78(const dcState& s)
{
    // Route 7-8 is allowed only in mode 1, with a source other than 6 and more than 8 channels; a
    // negative count passes as many.
    return s.esMode == 1 && s.source != 6 && chans(s) > 8;
}

dcState dcDiagram::sanitized(const dcState& s)
{
    // Both allow checks read only esMode and numChans, so clearing viMode first cannot change the
    // HI result. obeEn survives only in matrix mode.
    dcState r = s;
    if (!allowVi(r))
        r.viMode = 0;
    if (!allowHi(r))
        r.hiMode = 0;
    if (r.esMode != 6 || r.matrixEn == 0)
        r.obeEn = 0;
    return r;
}

int dcDiagram::rows(int numChans)
{
    // Read unsigned, -1 becomes huge and gives 16, as does 20; 5 stays 5.
    return unsigned(numChans) > unsigned(maxRows) ? maxRows : numChans;
}

dcLabels dcDiagram::labels(const dcState& s, int m)
{
    static const char* const defaults[6] = {"L", "R", "C", "Lfe", "Ls", "Rs"};
    dcLabels l;
    for (int r = 0; r < 6; ++r)
        l.in[r] = l.out[r] = QString::fromLatin1(defaults[r]);
    const bool eight = chans(s) <= 8;
    if (oneOf(m, {1, 2, 3, 6})) {
        l.out[6] = QStringLiteral("Lrs");
        l.out[7] = QStringLiteral("Rrs");
    }
    if (m == 3) {
        // Mode 3 names its rears on inputs 7 and 8 with up to 8 channels, and on inputs 11 and 12
        // (rows 10 and 11) otherwise.
        l.in[eight ? 6 : 10] = QStringLiteral("Lrs");
        l.in[eight ? 7 : 11] = QStringLiteral("Rrs");
    }
    if (m == 6 && s.matrixEn != 0)
        for (int r = 2; r < maxRows; ++r)
            l.in[r].clear();
    if (s.viMode == 1) {
        l.in[7] = QStringLiteral("VI-N");
        l.out[eight ? 7 : 15] = QStringLiteral("VI-N");
    }
    if (s.hiMode == 1)
        l.in[6] = QStringLiteral("HI");
    // Later assignments win: with route 7-8 set, Lx and Rx replace HI on input 7 and VI-N on input
    // 8.
    if (s.esMode == 1 && s.source != 6 && s.esRoute78 != 0) {
        l.in[6] = l.out[8] = QStringLiteral("Lx");
        l.in[7] = l.out[9] = QStringLiteral("Rx");
    }
    return l;
}

std::vector<dcItem> dcDiagram::lines(const dcState& s)
{
    std::vector<dcItem> d;
    const int m = s.esMode;
    const bool matrix = s.matrixMode();
    const bool many = chans(s) > 8;

    // Channels 1 to 6; in matrix mode 3 to 6 leave the mapping box.
    for (int c = 1; c <= 6; ++c) {
        const int y = level(c - 1);
        // In matrix mode, channels 3 to 6 start at x 550 instead of the input edge at 510.
        d.push_back(path({{matrix && c >= 3 ? 550 : 510, y}, {690, y}}));
    }
    // Channels 9 to 16 of the digital input.
    if (many && s.source == 6) {
        for (int c : {9, 10})
            d.push_back(straight(c));
        if (m != 3)
            for (int c : {11, 12})
                d.push_back(straight(c));
        for (int c : {13, 14})
            d.push_back(straight(c));
        if (!(s.viMode == 1 || m == 5))
            for (int c : {15, 16})
                d.push_back(straight(c));
    }
    // VI-N: input 8 to output 16.
    if (many && s.viMode == 1)
        d.push_back(path({{510, 230}, {595, 230}, {595, 382}, {690, 382}}));
    // The HI output: the HI track, or the sum of L, R and C.
    if (s.hiMode != 0) {
        // Input 7 (level 211) runs down to y 401, inside hiOutputRect (393 to 408).
        d.push_back(path({{510, 211}, {574, 211}, {574, 401}, {690, 401}}));
    } else {
        if (matrix) {
            // The taps sit on the L, R and C levels 97, 116 and 135. In matrix mode they sit at x
            // 603 to 625 and step left at y 211 to the sum columns.
            d.push_back(path({{603, 97}, {603, 211}, {563, 211}, {563, 405}, {618, 405}}));
            d.push_back(path({{614, 116}, {614, 217}, {574, 217}, {574, 401}, {618, 401}}));
            d.push_back(path({{625, 135}, {625, 223}, {585, 223}, {585, 397}, {618, 397}}));
            for (QPoint p : {QPoint(603, 97), QPoint(614, 116), QPoint(625, 135)})
                d.push_back(dot(p.x(), p.y(), 7));
        } else {
            d.push_back(path({{563, 97}, {563, 405}, {618, 405}}));
            d.push_back(path({{574, 116}, {574, 401}, {618, 401}}));
            d.push_back(path({{585, 135}, {585, 397}, {618, 397}}));
            for (QPoint p : {QPoint(563, 97), QPoint(574, 116), QPoint(585, 135)})
                d.push_back(dot(p.x(), p.y(), 7));
        }
        d.push_back(path({{618, 401}, {690, 401}}));
        // The node spans 612..623 across and 395..406 down, around (618, 401) where the three sum
        // lines and the output line meet.
        dcItem node;
        node.what = dcItem::node;
        node.rect = QRect(612, 395, 12, 12);
        d.push_back(node);
        dcItem plus;
        plus.what = dcItem::text;
        plus.points = {{612, 406}};
        plus.label = QStringLiteral("+");
        d.push_back(plus);
    }
    // Mode 5: inputs 15 and 16 to outputs 7 and 8.
    if (m == 5) {
        // Input 15 (level 363) goes to output 7 (211), and input 16 (382) goes to output 8 (230).
        // With VI-N on, the input 16 line steps to y 372 on its way.
        d.push_back(path({{510, 363}, {603, 363}, {603, 211}, {690, 211}}));
        if (s.viMode == 1)
            d.push_back(path({{510, 382}, {555, 382}, {555, 372}, {614, 372}, {614, 230}, {690, 230}}));
        else
            d.push_back(path({{510, 382}, {614, 382}, {614, 230}, {690, 230}}));
    }
    // Channels 7 and 8 straight.
    const bool rearModes = oneOf(m, {1, 2, 3, 5});
    // Channel 7 is drawn straight only outside modes 1, 2, 3 and 5 and outside matrix mode, and
    // not while HI takes it in modes 0 and 4.
    if (!(rearModes || (oneOf(m, {0, 4}) && s.hiMode == 1) || matrix))
        d.push_back(straight(7));
    // Unlike chans(), this compares numChans signed: only a count of exactly 8 lets VI keep
    // channel 8 straight.
    if ((s.viMode != 1 && !rearModes && !matrix) ||
        (s.viMode == 1 && allowVi(s) && s.numChans == 8))
        d.push_back(straight(8));
    // Mode 1: the side surrounds copied to the rears.
    if (m == 1) {
        // Ls and Rs (levels 173 and 192) are dotted where they branch off to outputs 7 and 8.
        d.push_back(path({{607, 173}, {607, 211}, {690, 211}}));
        d.push_back(dot(607, 173, 7));
        d.push_back(path({{618, 192}, {618, 230}, {690, 230}}));
        d.push_back(dot(618, 192, 7));
    }
    // Mode 3: the 7.1 DCP's rears.
    if (m == 3) {
        if (!many) {
            d.push_back(straight(7));
            d.push_back(straight(8));
        } else {
            // With more than 8 channels, the rears come from inputs 11 and 12 (levels 287 and
            // 306).
            d.push_back(path({{510, 287}, {618, 287}, {618, 211}, {690, 211}}));
            d.push_back(path({{510, 306}, {629, 306}, {629, 230}, {690, 230}}));
        }
    }
    // Mode 2: the ES matrix feeds both rears from its middle.
    if (m == 2) {
        // The surrounds enter the ES box (x 605..632). Its middle at (629, 220) is joined to x
        // 640, which feeds both rears.
        d.push_back(path({{618, 173}, {618, 211}}));
        d.push_back(path({{629, 192}, {629, 211}}));
        d.push_back(path({{640, 211}, {690, 211}}));
        d.push_back(path({{640, 230}, {690, 230}}));
        d.push_back(path({{629, 220}, {640, 220}}));
        d.push_back(path({{640, 211}, {640, 230}}));
        d.push_back(dot(640, 220, 5));
        d.push_back(box(QRect(605, 170, 28, 60), QStringLiteral("2:3\n\nES")));
    }
    // Matrix mode: the 2:4 decoder, and grey copies of the surrounds.
    if (matrix) {
        d.push_back(box(QRect(560, 94, 28, 104),
                        s.obeEn != 0 ? QStringLiteral("2:4\nw/\nBE") : QStringLiteral("2:4\n\n")));
        if (s.matrix7 != 0) {
            d.push_back(path({{635, 173}, {635, 211}, {690, 211}}, dcItem::grey));
            d.push_back(path({{640, 192}, {640, 230}, {690, 230}}, dcItem::grey));
            d.push_back(dot(635, 173, 7, dcItem::grey));
            d.push_back(dot(640, 192, 7, dcItem::grey));
        }
    }
    // Mode 1 with route 7-8: inputs 7 and 8 to outputs 9 and 10.
    if (m == 1 && s.source != 6 && s.esRoute78 != 0) {
        // Input 7 (211) goes to output 9 (249), and input 8 (230) goes to output 10 (268).
        d.push_back(path({{510, 211}, {599, 211}, {599, 249}, {690, 249}}));
        d.push_back(path({{510, 230}, {593, 230}, {593, 268}, {690, 268}}));
    }
    return d;
}
