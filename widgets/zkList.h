// Scrolling list of up to four columns, painted by its owner. Rows are
// moved with the knob (knobClick) on the list marked knobActive; a touch
// never chooses a row.
#pragma once

#include "widgets/paintKit.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QPoint;
class QWidget;

struct listItem {
    QString c1, c2, c3, c4;
    int value;
    QColor color;
};

class zkList {
public:
    static constexpr int rowHeight = 20;

    // Placed by its top-left corner; parent is not used.
    zkList(int x, int y, int w, int h, QWidget* parent = nullptr);

    void addItem(QString c1, QString c2, QString c3, QString c4, int value);
    void clear();
    void setColor(unsigned int i, QColor c);
    // Moves the current row; always asks for a repaint (0x8000).
    unsigned knobClick(int delta);
    unsigned click(const QPoint& p, unsigned int flags);
    // Index of the current row, -1 when there is none.
    int getCurrent() const;
    void setCurrent(unsigned int i);
    void setCurrentByValue(int v);
    void setCurrentByName(QString s);
    QString getName(unsigned int i) const;
    int getValue(unsigned int i) const;
    void sortByName();
    void sortByNameReverse();
    void draw(QPainter* p);

    QRect rect;
    int colX[4] = {0, -1, -1, -1};
    std::vector<listItem> items;
    unsigned int current = 0;
    unsigned int top = 0;
    int rows;
    int knobActive = 0;
    QFont font;
    QColor bgColor{paintKit::colour(paintKit::role::paper)};

private:
    int count() const { return int(items.size()); }
    void sortRows(bool reverse);
    void keepCurrentVisible();
    int drawScrollBar(QPainter* p);
    void drawColumns(QPainter* p);
};
