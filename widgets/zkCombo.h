// Drop-down selector painted by its owner: a closed box with the current
// name that opens a list of names below itself when touched. The knob
// scrolls an open list; items are chosen by touch.
#pragma once

#include <QLinearGradient>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QPainter;
class QPoint;
class QWidget;

struct comboItem {
    QString name;
    int value;
};

class zkCombo {
public:
    // Result bits of click().
    enum : unsigned {
        Taken = 0x8000,     // the touch was this combo's: repaint
        Changed = 0x4000,   // another item than before was chosen
        Opened = 0x2000,    // the list was opened, or an item was chosen
        IndexMask = 0x1fff,
    };

    // Placed by its top-left corner; h is also the height of a list row.
    zkCombo(int x, int y, int w, int h, QWidget* parent);

    void addItem(QString name, int value);
    void clear();
    // flag non-zero: another control already took this touch.
    unsigned click(const QPoint& p, int flag);
    unsigned knobClick(int delta);
    void setCurrent(unsigned int i);
    void setCurrentByValue(int v);
    int setCurrentByName(QString s);
    std::string getName(unsigned int i) const;
    int getValue(unsigned int i) const;
    void draw(QPainter* p);

    QRect box;
    QRect textRect;
    QRect dropRect;
    unsigned int current = 0;
    unsigned int rows = 0;
    int open = 0;
    unsigned int top = 0;
    std::vector<comboItem> items;
    QLinearGradient grad;
    QWidget* parent;

private:
    unsigned int count() const { return unsigned(items.size()); }
    // Highest first visible row that still fills the list.
    unsigned int maxTop() const { return count() > rows ? count() - rows : 0; }
    void drawScrollBar(QPainter* p);
};
