// The painted controls of one screen, built from the screen's table.
//
// A screen declares its controls once, as data:
//
//     const controlDef controls[] = {
//         {idSave, ctl::button, centred(400, 300, 120, 50), "Save"},
//         {idMode, ctl::combo, QRect(20, 80, 200, 30)},
//         {idOn, ctl::square, centred(40, 150, 12, 12), "Enabled"},
//     };
//
// and the set owns the controls, paints them in table order (an open combo
// last, over the rest), and hit-tests a press: an open combo first, then
// the controls in table order; what one control took, no other sees. The
// knob goes to the open combo. Squares count their label: their touch area
// is widened 20 pixels left, above and below and 200 pixels right.
#pragma once

#include "widgets/paintKit.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QWidget;
class lwButton;
class zkCombo;
class zkList;
class vSlider;

enum class ctl {
    button,       // lwButton with the standard look (or the active one when on)
    square,       // 12 x 12 on/off indicator, its caption drawn at its right
    combo,        // zkCombo; rect is the closed box, its height the row height
    list,         // zkList
    slider,       // vSlider; rect is centre-based like a button's
    valueButton,  // knob-edited value: light, or the grey gradient when selected
    label,        // a fixed text in rect (left aligned, vertically centred)
};

// The w x h rectangle centred on (cx, cy), as lwButton places it.
constexpr QRect centred(int cx, int cy, int w, int h)
{
    return QRect(cx - w / 2, cy - h / 2, w, h);
}

struct controlDef {
    int id;
    ctl kind;
    QRect rect;
    const char* caption = nullptr;  // translated in the screen's context
    int textPx = 0;                  // caption size in pixels; 0 = 18 for buttons, 16 otherwise
    int radius = -1;                 // button corner radius; -1 = the kind's own
};

class controlSet {
public:
    // What a press did.
    struct hit {
        int id = -1;            // control that took the press, -1 for none
        unsigned bits = 0;      // combo/list result bits (zkCombo::Taken ...), 0x8000 for others
        bool changed() const { return bits & 0x4000; }
        bool taken() const { return id >= 0; }
    };

    // parent: the screen (combo lists stop above its bar); context: the
    // translation context of the captions.
    controlSet(QWidget* parent, const char* context);
    ~controlSet();
    controlSet(const controlSet&) = delete;
    controlSet& operator=(const controlSet&) = delete;

    void add(const controlDef* defs, int n);
    template <int N> void add(const controlDef (&defs)[N]) { add(defs, N); }

    bool has(int id) const;
    QRect rect(int id) const;        // drawn rectangle
    QRect touchRect(int id) const;   // rectangle a press must hit
    QPoint center(int id) const { return touchRect(id).center(); }

    lwButton& button(int id);        // buttons, squares and value buttons
    zkCombo& combo(int id);
    zkList& list(int id);
    vSlider& slider(int id);

    // Per-control state read at paint time.
    void setOn(int id, bool on);     // square filled / button in the active look / value selected
    bool isOn(int id) const;
    void setText(int id, const QString& text);   // caption or value text
    QString text(int id) const;
    void setVisible(int id, bool shown);         // hidden controls neither paint nor take presses
    bool isVisible(int id) const;
    void setValue(int id, int value);            // slider position
    int value(int id) const;

    // The press at p (see above). An open combo that the press misses is
    // closed and the press then goes on to the others.
    hit press(QPoint p);
    // The knob on the open combo or the knob-active list: its result bits,
    // 0 when no combo is open and no list is knob-active.
    unsigned knob(int delta);
    bool comboOpen() const;

    // Paints every visible control; the painter's pen is the outline/text pen.
    void paint(QPainter& p);
    void paint(QPainter& p, int id);

private:
    struct item;
    item* find(int id) const;
    item& get(int id) const;

    QWidget* parent;
    const char* context;
    std::vector<std::unique_ptr<item>> items;
};
