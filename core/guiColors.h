// The colour theme: named colours that screens use in place of fixed ones.
// Built once at start from the colour file guicolors.txt (reached through
// st.theme); a new file takes effect at the next start.
#pragma once

#include <QColor>
#include <list>
#include <string>

class GuiColors {
public:
    GuiColors();
    // The built-in colours, whatever a colour file says.
    static const GuiColors& builtIn();

    QColor mainButtonTop;
    QColor mainButtonBottom;
    QColor mainFaderText;
    QColor mainFaderValueText;
    QColor mainFmtButBackgroundTop;
    QColor mainFmtButBackgroundBottom;
    QColor mainRightButBackgroundTop;
    QColor mainRightButBackgroundBottom;
    QColor mainFaderBackground;
    QColor mainButtonOnTop;
    QColor mainButtonOnBottom;
    QColor mainMuteButtonOnTop;
    QColor mainMuteButtonOnBottom;
    QColor mainButtonText;
    QColor mainGeneralText;
    QColor mainGeneralTextHilite;
    QColor mainStatusArea;
    QColor vuGridDark;
    QColor vuGridLight;
    QColor vuPeak;
    QColor vuClip;
    QColor vuBarLo;
    QColor vuBarMid;
    QColor vuBarHi;
    QColor vuGeneralText;
    QColor vuGeneralTextHilite;
    QColor generalText;
    QColor generalTextHilite;
    QColor generalBackground;
    QColor generalBackgroundLite;
    QColor generalBackgroundSystem;
    QColor generalBackgroundSystemLite;
    QColor generalBackgroundFormats;
    QColor generalBackgroundFormatsLite;
    QColor generalBackgroundEqs;
    QColor generalBackgroundEqsLite;
    QColor generalBackgroundProfiles;
    QColor generalBackgroundProfilesLite;
    QColor generalBackgroundAut;
    QColor generalBackgroundRta;
    QColor generalLine;
    QColor generalLight;
    QColor generalOutline;
    QColor generalAlertBox;
    QColor generalAlertText;

    // One colour setting of the file.
    struct colorEnt {
        std::string name;
        QColor color;
    };
    // Settings read from the file, newest first: the last line for a key wins.
    std::list<colorEnt> entries;

    // The colour file to read: /tmp, then /rwm, then the model's own
    // (PRODUCTNAME, "ZK47" when unset), the last without an existence test.
    static std::string colorFile();

    // Reads one colour file: 0 when read to its end, -1 when it cannot be opened.
    int readConfig(std::string path);
    // One line: 0 when a command ran, -1 when the line holds no known command.
    int processConfigLine(std::string line);
    // The "color" command: "<key> <r>,<g>,<b>"; always 0.
    static int configColor(GuiColors* theme, std::string args);

    // Colour of the newest entry for key (exact match), or null.
    QColor* findColor(std::string key);
    // Sets member to the key's colour, or to dflt when the file has none.
    void initColor(const char* key, QColor* member, QColor dflt);
};
