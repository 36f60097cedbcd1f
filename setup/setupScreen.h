// Base of the setup screens: what every page of the setup shell shares.
//
// - The screen cycle of zkInput (connect changed(), refresh, knob) with the
//   options a screen sets in `cycle`.
// - The frame (panel, raised, 5 pixels), 800 pixels wide, the background in
//   a theme colour, and the heading: the title at (20, 40) in 20 pixels,
//   "Current Format: <format>" at (400, 40) where the screen shows it, and
//   the rule line from (20, 50) to (780, 50).
// - The painted controls from the screen's table (controls), with the
//   usual driving: a press goes to an open list first, a list's 0x2000 bit
//   ends the press, and the knob goes to the open list.
//
// A screen is its control table plus these hooks:
//   pressed(hit)     a control took a press (ids from the table)
//   pressedElse(p)   a press that no control took
//   knobTurned(d)    the knob while no list is open
//   paintScreen(p)   drawing between the heading and the controls
//   changed()        reread the block (the default repaints)
#pragma once

#include "core/zkInput.h"
#include "widgets/controlSet.h"

#include <QColor>
#include <QString>

class zkCombo;

class setupScreen : public zkInput {
    Q_OBJECT
public:
    // The theme colour of the background.
    enum class background { general, formats, profiles, eqs, system, aut, rta };

    // context: the class name, the translation context of the texts.
    setupScreen(const char* context, const char* title, background bg);

    // The heading's title (translated); empty draws none.
    void setTitle(const QString& t);
    // Show "Current Format: <cf.format>" in the heading.
    bool showFormat = false;
    // Draw the heading and rule line at all.
    bool showHeading = true;

    controlSet controls;

    // Fills a list from a name table of the block under st.namesLock: one
    // item per used entry (first byte not 0) in table order, the value the
    // table index; the entry equal to `current` is made current, else an
    // empty item with value -1 is appended and made current.
    static void fillFromNames(zkCombo& list, const char (*names)[20], int count,
                              const char* current);

    // A text translated in this screen's context.
    QString trText(const char* text) const;

    static constexpr int width = 800;
    static constexpr int height = 420;   // above the shell's bar

protected:
    virtual void pressed(const controlSet::hit& h) { (void)h; }
    virtual void pressedElse(QPoint p) { (void)p; }
    virtual void knobTurned(int delta) { (void)delta; }
    virtual void paintScreen(QPainter& p) { (void)p; }

    void knobEvent(int delta) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // Heading colours from the theme.
    static QColor textColor();
    static QColor lineColor();

    const char* context;

private:
    QString title;
};
