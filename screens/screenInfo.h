// The info screen: software version, serial number and network address,
// board temperatures and fan, and below them one of two pages that a tap
// on the page box flips: the fitted boards with their versions, or the
// supply voltages per board (red when the engine flags them as bad).
// It rereads the shared block every 5 s while shown.
#pragma once

#include "core/zkInput.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

struct boardInfo;
class QPainter;

class screenInfo : public zkInput {
    Q_OBJECT
public:
    explicit screenInfo(QWidget* parent = nullptr);

    // Hardware address of eth0 as "AA:BB:CC:DD:EE:FF"; empty when it
    // cannot be read.
    static std::string getMyMac();

    // What the version box shows, taken from the engine's version text.
    struct versionText {
        bool parsed = false;   // a version line and a "VER_DATE " line were found
        QString version;       // the version line less its four-character prefix
        QString date;          // the build date; empty when missing
    };
    static versionText parseVersion(const std::string& text);
    // The tag between the first ':' and the last '$' of a keyword text.
    static QString buildTag(const char* keyword);

    // One row of the board page: the label and the record it shows.
    struct boardRow {
        QString label;
        int record;
    };
    static std::vector<boardRow> boardRows();
    // The seven value columns of a board row.
    static std::vector<QString> boardCells(const boardInfo& b);
    // Text right of "HDMI" on the board page.
    static QString hdmiText();
    static QString temperatureLine();

    // One line of the voltage page; red when its board's voltages are bad.
    struct voltageLine {
        QString text;
        bool red;
    };
    static std::vector<voltageLine> voltageLines();
    // The hint on the voltage page follows the K615 board's flag.
    static bool hintRed();

    static const QRect pageBox;
    static constexpr int refreshMs = 5000;

    int currentPage() const { return page; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void drawBd(QPainter* p, const QString& name, int y, const boardInfo& b);
    void drawVersionBox(QPainter* p, const versionText& v);
    void drawStatusBox(QPainter* p);
    void drawBoardPage(QPainter* p);
    void drawVoltagePage(QPainter* p);

    std::string macText;
    int page = 0;
};
