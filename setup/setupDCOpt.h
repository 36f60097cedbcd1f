// "DC Audio Configuration" (setup screen 7, sources Digital, Dig1->8 and
// Dig9->16): how a digital-cinema package or the digital input is mapped
// onto the outputs. A mapping combo writes cf.esMode and cf.matrixEn; up to
// five check boxes switch the options the mode allows (the DCP's HI and
// VI-N tracks, route 7-8 to 9-10, bass enhancement, copy surrounds to
// rears); the right half shows the signal flow (dcDiagram).
//
// The screen clears options the current mode does not allow (sanitize) at
// every refresh and every paint, without a notice: the engine or another
// screen may change the mode under it. Only the notice of the box that was
// touched is sent; a mode change sends "^ESMODE" and "^MATRIXEN" only.
#pragma once

#include "setup/dcDiagram.h"
#include "setup/setupScreen.h"

class setupDCOpt : public setupScreen {
    Q_OBJECT
public:
    enum { idMapping = 1, idHi, idVi, idRoute78, idObe, idCopy };

    setupDCOpt();

    // The settings as they are in cf now.
    static dcState state();
    bool allowHiDcp() const { return dcDiagram::allowHi(state()); }
    bool allowViDcp() const { return dcDiagram::allowVi(state()); }
    bool allowRoute78() const { return dcDiagram::allowRoute78(state()); }
    // Clears the options the mode does not allow, in cf, without a notice.
    static void sanitize();

    // The mapping combo's items for the settings: {text, value}, "Invalid"
    // last when no item carries the selection; and the position to select.
    struct item {
        QString text;
        int value;
    };
    static std::vector<item> mappingItems(const dcState& s, int* selected);

    // The diagram's row labels from the last refresh.
    const dcLabels& rowLabels() const { return labels; }

public slots:
    void changed() override;

protected:
    void syncControls() override;
    bool pressedFirst(QPoint p) override;
    void pressed(const controlSet::hit& h) override;
    void paintScreen(QPainter& p) override;

private:
    void sync(const dcState& s);
    void chooseMapping(int value);
    void paintRows(QPainter& p, const dcState& s);
    void paintMapping(QPainter& p, const dcState& s);
    void drawLines(QPainter* p, const dcState& s);
    static void drawDot(QPainter* p, int x, int y, int size);

    dcLabels labels;
};
