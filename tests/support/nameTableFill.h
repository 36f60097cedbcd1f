// Test fixtures for the name tables of the shared block: fill a table with
// names at chosen slots (the rest free), set a 20-byte name field, and find
// the point of a row of an open list.
#pragma once

#include "widgets/zkCombo.h"

#include <QPoint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace nameTableFill {

using entries = std::vector<std::pair<int, const char*>>;

// Names are copied up to 20 bytes: a 20-character name fills its entry
// without a NUL, as a careless engine could leave it.
inline void fill(char (&table)[40][20], const entries& names)
{
    memset(table, 0, sizeof table);
    for (const auto& e : names)
        memcpy(table[e.first], e.second, strnlen(e.second, 20));
}

inline void set(char (&field)[20], const char* text)
{
    memset(field, 0, 20);
    memcpy(field, text, strnlen(text, 20));
}

// Centre of row `row` (0 = first shown) of a list opened below its box.
inline QPoint rowPoint(const zkCombo& list, int row)
{
    const int h = list.box.height();
    return QPoint(list.box.left() + 30, list.box.bottom() + 1 + row * h + h / 2);
}

// The names of a list's items, in order.
inline std::vector<std::string> names(const zkCombo& list)
{
    std::vector<std::string> out;
    for (const comboItem& i : list.items)
        out.push_back(i.name.toStdString());
    return out;
}

} // namespace nameTableFill
