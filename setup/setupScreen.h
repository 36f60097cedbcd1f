// Base of the setup screens: what every page of the setup shell shares.
//
// - The screen cycle of zkInput (connect changed(), refresh, knob) with the
//   options a screen sets in `cycle`.
// - The frame (panel, raised, 5 pixels), 800 pixels wide, the background in
//   a theme colour, and the heading: the title at (20, 40) in 20 pixels,
//   "Current Format: <format>" at (400, 40) where the screen shows it, and
//   the rule line from (20, 50) to (780, 50); a screen whose heading lies
//   elsewhere gives its place (heading) from its layout table.
// - The painted controls from the screen's table (controls), with the
//   usual driving: a press goes to an open list first, a list's 0x2000 bit
//   ends the press, and the knob goes to the open list.
//
// A screen is its control table plus these hooks:
//   syncControls()   set the table's controls from the block; runs before
//                    every press reaches them
//   pressedFirst(p)  a press before the table's controls see it, for a
//                    screen with its own hit order; true when it took it
//   pressed(hit)     a control took a press (ids from the table)
//   pressedElse(p)   a press that no control took
//   knobTurned(d)    the knob while no list is open
//   paintScreen(p)   drawing between the heading and the controls
//   changed()        reread the block (the default repaints)
//   channelPicked(c) the channel picker (pickChannel) chose c, already in
//                    st.curChannel
#pragma once

#include "core/zkInput.h"
#include "widgets/controlSet.h"

#include <QColor>
#include <QString>
#include <initializer_list>

class zkCombo;
struct notice;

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
    // The knob and keyboard follow the keyboard focus (with cycle.takeKnob
    // off): taken on focus in, given back on focus out.
    bool knobFollowsFocus = false;
    // Draw the heading and rule line at all.
    bool showHeading = true;
    // Where the heading lies: the title's baseline starts at (titleX,
    // titleY), the format text at (400, titleY); the rule runs from
    // (titleX, ruleY) to (780, ruleY).
    struct headingPlace {
        int titleX, titleY, ruleY;
    };
    static constexpr headingPlace standardHeading{20, 40, 50};
    headingPlace heading = standardHeading;

    controlSet controls;

    // Fills a list from a name table of the block under st.namesLock: one
    // item per used entry (first byte not 0) in table order, the value the
    // table index; the entry equal to `current` is made current, else an
    // empty item with value -1 is appended and made current.
    static void fillFromNames(zkCombo& list, const char (*names)[20], int count,
                              const char* current);

    // A button that opens another setup screen: its control id and the
    // screen id (core/screenIds.h).
    struct screenLink {
        int control;
        int screen;
    };
    // The screen linked to control id; 0 when none is.
    template <size_t N>
    static int linkedScreen(const screenLink (&links)[N], int id)
    {
        for (const screenLink& l : links)
            if (l.control == id)
                return l.screen;
        return 0;
    }

    // A text translated in this screen's context.
    QString trText(const char* text) const;

    static constexpr int width = 800;
    static constexpr int height = 420;   // above the shell's bar

public slots:
    // The channel picker's choice: into st.curChannel, then channelPicked().
    void chanSelSel(int channel);

protected:
    // Asks for the screen linked to control id (cs); false when none is.
    template <size_t N>
    bool openLinked(const screenLink (&links)[N], int id)
    {
        const int screen = linkedScreen(links, id);
        if (screen)
            emit cs(screen);
        return screen != 0;
    }
    // A press that chose a new item in the name list h.id: prints trace
    // (when given), sends the item's name with n (an empty name only when
    // sendEmpty) and repaints. Nothing without a new item or the block.
    void commitChoice(const controlSet::hit& h, const notice& n, const char* trace,
                      bool sendEmpty = false);

    // A panel that groups values: filled "general.backgroundSystemLite",
    // outlined "general.line"; the painter is left as it was.
    static void paintGroup(QPainter& p, const QRect& r, int radius);
    // The yellow panel of a question or notice over the screen: a rounded
    // box with a black outline. The painter keeps the black pen, no brush.
    static void paintPanelBox(QPainter& p, const QRect& box, int radius);
    // A question over the screen: the yellow panel (radius 10), the table's
    // buttons `ids` in the standard look with px-pixel captions, and the
    // question centred at the top of the box.
    void paintQuestion(QPainter& p, const QRect& box, int px, std::initializer_list<int> ids,
                       const QString& question);

    // Opens the channel picker (buttons of the bits of mask lit).
    void pickChannel(int mask);
    virtual void channelPicked(int channel) { (void)channel; }

    // Every left press the knob arrows did not take comes here first; a
    // screen that hit-tests in its own order does it here and returns true,
    // and the table's controls never see the press.
    virtual bool pressedFirst(QPoint p) { (void)p; return false; }
    // Sets the table's controls (on, shown, texts) as the block has them;
    // runs before every press reaches the controls.
    virtual void syncControls() {}
    virtual void pressed(const controlSet::hit& h) { (void)h; }
    virtual void pressedElse(QPoint p) { (void)p; }
    virtual void knobTurned(int delta) { (void)delta; }
    virtual void paintScreen(QPainter& p) { (void)p; }

    void knobEvent(int delta) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // A heading of the screen's own (in place of the standard one): the
    // rule line at lineY, 3 pixels, and the title at (20, y) in 20 pixels;
    // a detail, when given, at (detailX, y) in 18 pixels. The painter is
    // left with the text pen and the 18-pixel font.
    void paintOwnHeading(QPainter& p, int lineY, int y, const QString& title, int detailX = 0,
                         const QString& detail = QString()) const;

    // A rule across the screen at y, 3 pixels, in the line colour; the
    // painter keeps its pen.
    void paintRule(QPainter& p, int y) const;

    // Heading colours from the theme.
    static QColor textColor();
    static QColor lineColor();

    const char* context;

private:
    QString title;
};
