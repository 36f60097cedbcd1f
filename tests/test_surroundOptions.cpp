// Extended surround, optical film options and the matrix screen, with the
// shared matrix decoder and bass enhancement switches: choices and their
// notices, what each source and film type offers, the touch zones, the one
// toggle rule, and one screen following another's write through the
// engine's CONFIGCHANGED.
#include "screenFixture.h"

#include "core/zk.h"
#include "gallery.h"
#include "setup/setupDCOpt.h"
#include "setup/setupExtSurr.h"
#include "setup/setupMatrix.h"
#include "setup/setupNSLevel.h"
#include "setup/setupOpt.h"
#include "setup/sharedSwitch.h"
#include "standin/fieldScript.h"
#include "widgets/zkCombo.h"

#include <memory>

namespace {

struct Surround : screenFixture {};

TEST_F(Surround, ExtendedSurroundOffersTheMatrixOnlyForItsSources)
{
    // Sources 1, 6, 7 and 8 offer the matrix and the others hide it; for source 2 the tap lands on
    // the hidden Matrix square and esMode stays 0.
    struct sourceCase {
        int source;
        bool matrix;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false},
                 {6, true}, {7, true}, {8, true}, {14, false}};
    setupExtSurr s;
    show(s);
    for (const sourceCase& c : cases) {
        SCOPED_TRACE(c.source);
        engine("set source " + std::to_string(c.source));
        // esMode is reset before each source so that a Matrix tap on an earlier case does not
        // carry over into the next check.
        engine("set esMode 0");
        // The screen is repainted after the engine write so that visibility is checked against the
        // new source.
        s.repaint();
        EXPECT_EQ(s.controls.isVisible(setupExtSurr::idMatrix), c.matrix);
        tap(s, s.controls.rect(setupExtSurr::idMatrix).center());
        EXPECT_EQ(cf->esMode, c.matrix ? 2 : 0);
    }
}

TEST_F(Surround, ExtendedSurroundTapsStoreTheirModeEveryTime)
{
    engine("set source 1");
    engine("set esMode 3");     // left by the DC audio screen: no choice marked
    setupExtSurr s;
    show(s);
    // esMode 3 matches none of the three choices, so no square starts marked.
    for (int id : {setupExtSurr::idNone, setupExtSurr::idCopy, setupExtSurr::idMatrix})
        EXPECT_FALSE(s.controls.isOn(id));
    struct tapCase {
        QPoint at;
        int esMode;
    } cases[] = {
        {{75 + 150, 200}, 1},    // on the label, 150 px right of the button
        {{75 + 150, 200}, 1},    // again
        {{75, 120}, 0},
        {{75, 280}, 2},
        {{75, 280}, 2},
        {{75, 114 - 21}, 2},     // 21 px above "None": nothing
        {{75, 114 - 20}, 0},
    };
    // The 20 px row above "None" (y 94) still counts as None, but y 93 hits nothing; a tap 150 px
    // right of the button, on the label, still chooses Copy.
    for (const tapCase& c : cases) {
        tap(s, c.at);
        EXPECT_EQ(cf->esMode, c.esMode) << c.at.x() << "," << c.at.y();
    }
    // Seven taps less the one that missed give six ^ESMODE writes, repeats included.
    EXPECT_EQ(queue(), texts(6, "^ESMODE"));
    EXPECT_EQ(knob->holder(), nullptr) << "the screen never takes the knob";
}

TEST_F(Surround, FilmTypesAndTheSwitchesTheyShow)
{
    struct typeCase {
        int id;
        int nrMode;
        bool switches;
    } cases[] = {
        {setupOpt::idSR, 3, true}, {setupOpt::idMono, 1, false}, {setupOpt::idAType, 2, true},
        {setupOpt::idNone, 0, true}, {setupOpt::idNone, 0, true},
    };
    engine("set source 5");
    engine("set matrixEn 1");
    engine("set obeEn 0");
    setupOpt s;
    show(s);
    for (const typeCase& c : cases) {
        // Presses repeat idNone on purpose: a press on the type already chosen still writes it.
        SCOPED_TRACE(c.nrMode);
        pressControl(s, s.controls, c.id);
        EXPECT_EQ(cf->nrMode, c.nrMode);
        // Only Mono (nrMode 1) hides the Matrix Decoder and Bass Extension switches; None, A-Type
        // and SR show them.
        EXPECT_EQ(s.controls.isVisible(setupOpt::idMatrix), c.switches);
        EXPECT_EQ(s.controls.isVisible(setupOpt::idObe), c.switches);
        EXPECT_EQ(cf->matrixEn, 1) << "the type writes nothing else";
    }
    // Five presses, five ^NRMODE messages, the repeated None included.
    EXPECT_EQ(queue(), texts(5, "^NRMODE"));

    // With Mono the switches neither show nor take taps.
    pressControl(s, s.controls, setupOpt::idMono);
    // The queue is compared as a whole, so any message from the two taps below would show up.
    const texts before = queue();
    tap(s, QPoint(460, 120));
    tap(s, QPoint(600, 170));
    EXPECT_EQ(queue(), before);
    EXPECT_EQ(cf->matrixEn, 1);
    EXPECT_EQ(cf->obeEn, 0);
}

TEST(FilmOptions, BoxTextByTypeAndSwitches)
{
    struct boxCase {
        int nrMode, matrixEn, obeEn;
        const char* text;
    } cases[] = {
        {0, 0, 0, ""},
        {0, 1, 1, "\nMatrix 2:4\nOBE"},
        {1, 1, 1, "Mono"},
        {2, 0, 1, "A-Type\nOBE"},
        {3, 1, 0, "SR\nMatrix 2:4"},
        {3, 5, 0, "SR\nMatrix 2:4"},
        {7, 0, 0, ""},
    };
    // Mono shows only "Mono" and ignores the switches; None leaves the first line empty before the
    // switch lines; any nonzero matrixEn counts as on (5 gives "Matrix 2:4"); an unknown nrMode 7
    // gives an empty text.
    for (const boxCase& c : cases)
        EXPECT_EQ(setupOpt::boxText(c.nrMode, c.matrixEn, c.obeEn).toStdString(), c.text) << c.nrMode;
}

TEST(SharedSwitch, ZeroBecomesOneAndAnythingElseZero)
{
    struct toggleCase {
        int before, after;
        bool shownOn;
    } cases[] = {{0, 1, false}, {1, 0, true}, {5, 0, true}, {-1, 0, true}};
    // toggled turns only 0 into 1, while isOn counts any nonzero as on, so 5 and -1 show on and
    // toggle to 0.
    for (const toggleCase& c : cases) {
        EXPECT_EQ(sharedSwitch::toggled(c.before), c.after) << c.before;
        EXPECT_EQ(sharedSwitch::isOn(c.before), c.shownOn) << c.before;
    }
}

// The three screens that show the shared switches toggle them by one rule.
TEST_F(Surround, SharedSwitchesToggleAlikeOnEveryScreen)
{
    engine("set source 5");
    engine("set nrMode 3");
    struct switchCase {
        const char* screen;
        int value;
    } values[] = {{"opt", 5}, {"matrix", 5}, {"ns", 2}, {"opt", 0}, {"matrix", 0}, {"ns", 0}};
    setupOpt opt;
    setupMatrix matrix;
    setupNSLevel ns;
    // Both fields are set to the same value first. opt and matrix press both switches, so each of
    // them queues ^OBEEN then ^MATRIXEN; ns presses only idObe. Two rounds of 2+2+1 give the ten
    // names checked below.
    for (const switchCase& c : values) {
        SCOPED_TRACE(testing::Message() << c.screen << " from " << c.value);
        cf->obeEn = c.value;
        cf->matrixEn = c.value;
        const std::string screen = c.screen;
        // Same rule as sharedSwitch::toggled: 5 and 2 go to 0, and 0 goes to 1.
        const int after = c.value == 0 ? 1 : 0;
        if (screen == "opt") {
            show(opt);
            pressControl(opt, opt.controls, setupOpt::idObe);
            pressControl(opt, opt.controls, setupOpt::idMatrix);
            EXPECT_EQ(cf->matrixEn, after);
            opt.hide();
        } else if (screen == "matrix") {
            show(matrix);
            pressControl(matrix, matrix.controls, setupMatrix::idObe);
            pressControl(matrix, matrix.controls, setupMatrix::idMatrix);
            EXPECT_EQ(cf->matrixEn, after);
            matrix.hide();
        } else {
            show(ns);
            pressControl(ns, ns.controls, setupNSLevel::idObe);
            ns.hide();
        }
        EXPECT_EQ(cf->obeEn, after);
    }
    EXPECT_EQ(queue(), (texts{"^OBEEN", "^MATRIXEN", "^OBEEN", "^MATRIXEN", "^OBEEN",
                              "^OBEEN", "^MATRIXEN", "^OBEEN", "^MATRIXEN", "^OBEEN"}));
}

TEST_F(Surround, MatrixScreenZonesCoverTheLabels)
{
    setupMatrix s;
    show(s);
    struct zoneCase {
        QPoint at;
        int matrixEn, obeEn;
    } cases[] = {
        {{260, 200}, 1, 0},
        {{282, 217}, 0, 0},     // the zone's far corner
        {{283, 200}, 0, 0},     // one past it
        {{48, 268}, 0, 1},
        {{75, 240}, 0, 1},      // between the zones
    };
    // 260,200 turns the matrix on and the far corner 282,217 turns it back off, then 283,200
    // misses, 48,268 turns OBE on and 75,240 misses, so three messages are queued.
    for (const zoneCase& c : cases) {
        tap(s, c.at);
        EXPECT_EQ(cf->matrixEn, c.matrixEn) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(cf->obeEn, c.obeEn) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(queue(), (texts{"^MATRIXEN", "^MATRIXEN", "^OBEEN"}));
    EXPECT_EQ(knob->holder(), nullptr);
}

// A write on one screen, CONFIGCHANGED from the engine, and the screens that
// share the field showing it.
TEST_F(Surround, ScreensFollowEachOthersWritesThroughTheEngine)
{
    engine("set numChans 16");
    engine("set source 1");
    engine("set esMode 0");
    engine("set matrixEn 0");
    // follow is set for both fields so that the engine answers these writes over the link and the
    // other screens update.
    engine("follow ^ESMODE");
    engine("follow ^MATRIXEN");
    // Open the link so that the engine's commands reach the dispatcher.
    openLink("*REG CONFIG");

    setupDCOpt dc;
    setupExtSurr ext;
    setupOpt opt;
    show(dc);
    show(opt);
    show(ext);
    const zkCombo& combo = dc.controls.combo(setupDCOpt::idMapping);
    // With source 1 and esMode 0 the DC mapping starts at "5.1 DCP"; choosing Copy on the extended
    // surround screen should move it to "5.1 DCP to 7.1 Speakers".
    ASSERT_EQ(combo.getName(combo.current), "5.1 DCP");

    pressControl(ext, ext.controls, setupExtSurr::idCopy);
    EXPECT_TRUE(waitFor([&] { return combo.getName(combo.current) == "5.1 DCP to 7.1 Speakers"; }));

    // The matrix screen switches the decoder: the film options screen shows it on.
    setupMatrix matrix;
    show(matrix);
    engine("set nrMode 3");
    pressControl(matrix, matrix.controls, setupMatrix::idMatrix);
    // Events are processed inside the predicate so that the film options screen can take the
    // change during the wait.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return opt.controls.isOn(setupOpt::idMatrix);
    }));
    // And the DC screen, in mode 6, shows "Matrix".
    pressControl(ext, ext.controls, setupExtSurr::idNone);
    // Mode 6 is written by the engine, not by a screen, so "changed" is sent to announce it.
    engine("set esMode 6");
    engine("changed");
    EXPECT_TRUE(waitFor([&] { return combo.getName(combo.current) == "Matrix"; }));
}

TEST(StandinScript, SetsNamedFieldsAndRefusesOthers)
{
    auto block = std::make_unique<SharedConfig>();
    struct scriptCase {
        const char* line;
        bool ok;
    } cases[] = {
        {"esMode 3", true}, {"numChans -1", true}, {"productName ZK58 Plus", true},
        {"esMode", false},  {"esMode 3x", false},  {"matrixEn 99999999999", false},
        {"nosuch 1", false},
    };
    for (const scriptCase& c : cases) {
        std::string why;
        // A refused line must give a reason in why, and an accepted one must leave why empty: a
        // missing value, trailing "x", a number too large for the field and an unknown name are
        // each refused.
        EXPECT_EQ(standin::fieldScript::set(block.get(), c.line, &why), c.ok) << c.line;
        EXPECT_EQ(why.empty(), c.ok) << c.line;
    }
    // matrixEn stays 0 because its only line was refused; productName keeps the spaces from the
    // rest of the line.
    EXPECT_EQ(block->esMode, 3);
    EXPECT_EQ(block->numChans, -1);
    EXPECT_STREQ(block->productName, "ZK58 Plus");
    EXPECT_EQ(block->matrixEn, 0);
}

// The squares of a screen as drawn: "x" blue (on), "o" white (off), "-"
// not drawn (hidden).
std::string squaresOf(const QImage& img, const controlSet& c, std::initializer_list<int> ids)
{
    std::string out;
    for (int id : ids) {
        const QColor p = img.pixelColor(c.rect(id).center());
        // Any centre colour other than pure blue or white gives '?', which matches no expected
        // string.
        out += !c.isVisible(id) ? '-' : p == QColor(0, 0, 255) ? 'x' : p == QColor(Qt::white) ? 'o' : '?';
    }
    return out;
}

TEST_F(Surround, Gallery)
{
    // Squares None, Copy, Matrix: the mode's own marked; the optical
    // source offers no matrix, and a value outside the modes marks none.
    struct extShot {
        const char* name;
        int source, esMode;
        const char* squares;
    } ext[] = {{"none_analog", 1, 0, "xoo"},   {"copy_analog", 1, 1, "oxo"},   {"matrix_analog", 1, 2, "oox"},
               {"none_optical", 5, 0, "xo-"},  {"matrix_optical", 5, 2, "oo-"}, {"foreign_value", 1, 3, "ooo"}};
    for (const extShot& g : ext) {
        engine("set source " + std::to_string(g.source));
        engine("set esMode " + std::to_string(g.esMode));
        setupExtSurr s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_extsurr_%1").arg(g.name));
        EXPECT_EQ(squaresOf(img, s.controls, {setupExtSurr::idNone, setupExtSurr::idCopy, setupExtSurr::idMatrix}),
                  g.squares) << g.name;
    }
    // Squares None, Mono, A-Type, SR, then Matrix Decoder and Bass Extension.
    struct optShot {
        const char* name;
        int nrMode, matrixEn, obeEn;
    } opt[] = {{"none_off", 0, 0, 0},  {"none_both", 0, 1, 1}, {"mono", 1, 1, 1},
               {"atype_obe", 2, 0, 1}, {"sr_matrix", 3, 1, 0}, {"sr_both", 3, 1, 1}};
    for (const optShot& g : opt) {
        engine("set nrMode " + std::to_string(g.nrMode));
        engine("set matrixEn " + std::to_string(g.matrixEn));
        engine("set obeEn " + std::to_string(g.obeEn));
        setupOpt s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_opt_%1").arg(g.name));
        const std::string shown = squaresOf(img, s.controls, {setupOpt::idNone, setupOpt::idMono, setupOpt::idAType,
                                                              setupOpt::idSR, setupOpt::idMatrix, setupOpt::idObe});
        // Marks the square at index nrMode, so nrMode 2 gives "ooxo"; this needs the squares in
        // nrMode order None, Mono, A-Type, SR.
        std::string want = "oooo";
        want[size_t(g.nrMode)] = 'x';
        EXPECT_EQ(shown.substr(0, 4), want) << g.name;
        // Switch squares are compared only when drawn, since Mono hides them.
        if (shown[4] != '-') {
            EXPECT_EQ(shown[4], g.matrixEn ? 'x' : 'o') << g.name;
        }
        if (shown[5] != '-') {
            EXPECT_EQ(shown[5], g.obeEn ? 'x' : 'o') << g.name;
        }
    }
    // The matrix screen is shown with the two switches set opposite each other: on 1 reads "xo"
    // and on 0 reads "ox".
    for (int on : {0, 1}) {
        engine("set matrixEn " + std::to_string(on));
        engine("set obeEn " + std::to_string(1 - on));
        setupMatrix s;
        show(s);
        const QImage img = gallery::grab(&s, QStringLiteral("setup_matrix_%1").arg(on ? "decoder_on" : "bass_on"));
        EXPECT_EQ(squaresOf(img, s.controls, {setupMatrix::idMatrix, setupMatrix::idObe}), on ? "xo" : "ox");
    }
}

} // namespace
