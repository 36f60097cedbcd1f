// Display texts of the input source codes (cf.source).
#pragma once

#include <QObject>
#include <QString>

class src : private QObject {
    Q_OBJECT
public:
    // 1..14 give the source's name (14: "HDMI" and the HDMI input number);
    // any other code gives an empty text.
    static QString srcIdToTxt(int id);
};
