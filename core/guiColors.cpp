/*
 * Builds the GUI theme: each QColor member takes its colour from a colour-file line naming its
 * key, or else its built-in default. The constructor reads the file colorFile picks.
 * processConfigLine splits off the command word, and configColor parses "key r,g,b" into entries,
 * newest first. Once the whole file is in, initColor copies each key's entry, or its default, into
 * the member named by colorDefs.
 */
#include "guiColors.h"

#include <syslog.h>
#include <cerrno>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every theme colour: its key in the colour file and its default. The
// bottom of the right-hand button column has no key of its own: it is set
// by "main.rightButBackgroundTop" like the top.
struct colorDef {
    const char* key;
    QColor GuiColors::*member;
    QRgb dflt;
};

const colorDef colorDefs[] = {
    {"main.buttonTop", &GuiColors::mainButtonTop, 0xd6d7da},
    {"main.buttonBottom", &GuiColors::mainButtonBottom, 0x4a4b4e},
    {"main.faderText", &GuiColors::mainFaderText, 0xffff00},
    {"main.faderValueText", &GuiColors::mainFaderValueText, 0x00ffff},
    {"main.fmtButBackgroundTop", &GuiColors::mainFmtButBackgroundTop, 0x7080c0},
    {"main.fmtButBackgroundBottom", &GuiColors::mainFmtButBackgroundBottom, 0x000020},
    {"main.rightButBackgroundTop", &GuiColors::mainRightButBackgroundTop, 0x7080c0},
    {"main.rightButBackgroundTop", &GuiColors::mainRightButBackgroundBottom, 0x000020},
    {"main.faderBackground", &GuiColors::mainFaderBackground, 0x7080c0},
    {"main.buttonOnTop", &GuiColors::mainButtonOnTop, 0xb0e0b0},
    {"main.buttonOnBottom", &GuiColors::mainButtonOnBottom, 0x508030},
    {"main.muteButtonOnTop", &GuiColors::mainMuteButtonOnTop, 0xf04040},
    {"main.muteButtonOnBottom", &GuiColors::mainMuteButtonOnBottom, 0x400000},
    {"main.buttonText", &GuiColors::mainButtonText, 0x000000},
    {"main.generalText", &GuiColors::mainGeneralText, 0xa0a0a4},
    {"main.generalTextHilite", &GuiColors::mainGeneralTextHilite, 0x00ffff},
    {"main.statusArea", &GuiColors::mainStatusArea, 0x202020},
    {"vu.gridDark", &GuiColors::vuGridDark, 0x0000ff},
    {"vu.gridLight", &GuiColors::vuGridLight, 0x00ffff},
    {"vu.peak", &GuiColors::vuPeak, 0x606000},
    {"vu.clip", &GuiColors::vuClip, 0xff0000},
    {"vu.barLo", &GuiColors::vuBarLo, 0x008000},
    {"vu.barMid", &GuiColors::vuBarMid, 0xffff00},
    {"vu.barHi", &GuiColors::vuBarHi, 0xff0000},
    {"vu.generalText", &GuiColors::vuGeneralText, 0xffff00},
    {"vu.generalTextHilite", &GuiColors::vuGeneralTextHilite, 0xffff00},
    {"general.text", &GuiColors::generalText, 0x000000},
    {"general.textHilite", &GuiColors::generalTextHilite, 0xfafafa},
    {"general.background", &GuiColors::generalBackground, 0x204020},
    {"general.backgroundLite", &GuiColors::generalBackgroundLite, 0x304030},
    {"general.backgroundSystem", &GuiColors::generalBackgroundSystem, 0x60b0b0},
    {"general.backgroundSystemLite", &GuiColors::generalBackgroundSystemLite, 0x80d0d0},
    {"general.backgroundFormats", &GuiColors::generalBackgroundFormats, 0xd0d080},
    {"general.backgroundFormatsLite", &GuiColors::generalBackgroundFormatsLite, 0xf0f0a0},
    {"general.backgroundEqs", &GuiColors::generalBackgroundEqs, 0x60b0b0},
    {"general.backgroundEqsLite", &GuiColors::generalBackgroundEqsLite, 0x90e0e0},
    {"general.backgroundProfiles", &GuiColors::generalBackgroundProfiles, 0x60b060},
    {"general.backgroundProfilesLite", &GuiColors::generalBackgroundProfilesLite, 0x90e090},
    {"general.backgroundAut", &GuiColors::generalBackgroundAut, 0x60b090},
    {"general.backgroundRta", &GuiColors::generalBackgroundRta, 0x000000},
    {"general.line", &GuiColors::generalLine, 0x000000},
    {"general.light", &GuiColors::generalLight, 0xffffff},
    {"general.outline", &GuiColors::generalOutline, 0x000000},
    {"general.alertBox", &GuiColors::generalAlertBox, 0xffc0cb},
    {"general.alertText", &GuiColors::generalAlertText, 0x000000},
};

// The commands of the colour file, ended by an entry with an empty name.
struct configCmd {
    const char* name;
    int (*handler)(GuiColors*, std::string);
};

// The empty name ends the table, and the lookup loop in processConfigLine stops at it.
const configCmd cmdTab[] = {
    {"color", GuiColors::configColor},
    {"", nullptr},
};

// Longest line of the colour file; a longer one is read in pieces.
constexpr int maxLine = 119;
// Longest key of a colour setting.
constexpr size_t maxKey = 63;

bool exists(const char* path)
{
    struct stat sb;
    return stat(path, &sb) == 0;
}

} // namespace

GuiColors::GuiColors()
{
    // The file must be read before the loop below, which looks up colours in entries.
    readConfig(colorFile());
    for (const colorDef& d : colorDefs)
        initColor(d.key, &(this->*d.member), QColor(d.dflt));
}

const GuiColors& GuiColors::builtIn()
{
    // Built once, on the first call. The entries read by the constructor are cleared and every
    // member set again, so this object holds only the defaults.
    static const GuiColors colours = [] {
        GuiColors c;
        c.entries.clear();
        for (const colorDef& d : colorDefs)
            c.initColor(d.key, &(c.*d.member), QColor(d.dflt));
        return c;
    }();
    return colours;
}

std::string GuiColors::colorFile()
{
    // A file in /tmp overrides one in /rwm, which overrides the model's file chosen by
    // PRODUCTNAME. With no known model, the zk47 file is used.
    for (const char* path : {"/tmp/guicolors.txt", "/rwm/guicolors.txt"}) {
        if (exists(path))
            return path;
    }
    const char* model = getenv("PRODUCTNAME");
    if (model && strcmp(model, "ZK58") == 0)
        return "/qmx/lib/ui/zk58/guicolors.txt";
    if (model && strcmp(model, "TN64") == 0)
        return "/qmx/lib/ui/tn64/guicolors.txt";
    return "/qmx/lib/ui/zk47/guicolors.txt";
}

int GuiColors::readConfig(std::string path)
{
    FILE* f = fopen(path.c_str(), "r");
    if (!f) {
        syslog(LOG_ERR, "COLORS: failed to open file %s", path.c_str());
        return -1;
    }
    char line[maxLine + 1];
    while (fgets(line, sizeof line, f)) {
        // A line longer than the buffer arrives in pieces, and each piece is processed as a line
        // of its own.
        if (line[0] == '\n' || line[0] == 0)
            continue;
        size_t len = strlen(line);
        if (line[len - 1] == '\n')
            line[len - 1] = 0;
        printf("[%s]\n", line);
        processConfigLine(line);
    }
    fclose(f);
    return 0;
}

int GuiColors::processConfigLine(std::string line)
{
    size_t sep = line.find(' ');
    if (sep == std::string::npos || sep == 0) {
        puts("no sep");
        return -1;
    }
    std::string cmd = line.substr(0, sep);
    // args keeps the leading blank; the sscanf in configColor skips it.
    std::string args = line.substr(sep);
    syslog(LOG_INFO, "COLORS: CMD <%s>\n", cmd.c_str());
    syslog(LOG_INFO, "COLORS: ARGS <%s>\n", args.c_str());
    for (const configCmd* c = cmdTab; c->name[0]; ++c) {
        if (cmd == c->name) {
            // The handler's result is not checked: a matched command always gives 0.
            c->handler(this, args);
            return 0;
        }
    }
    syslog(LOG_ERR, "COLORS: no cmd \"%s\"\n", cmd.c_str());
    return -1;
}

int GuiColors::configColor(GuiColors* theme, std::string args)
{
    puts("CC");
    char key[maxKey + 1] = {};
    int keyLength = 0;
    // keyLength counts from the start of args, blank included. For example, " main.buttonTop
    // 10,20,30" sets the key "main.buttonTop" and keyLength 15, so p starts just after the key.
    if (sscanf(args.c_str(), " %63s%n", key, &keyLength) != 1)
        return 0;
    // Three decimal values separated by commas; a value that does not fit
    // a long is out of range like any other beyond 0..255.
    long rgb[3] = {0, 0, 0};
    bool inRange = true;
    int ret = 1;
    const char* p = args.c_str() + keyLength;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && *p++ != ',')
            break;
        char* end = nullptr;
        errno = 0;
        rgb[i] = strtol(p, &end, 10);
        // Continuing the example, strtol skips the blank and reads 10, and a comma is consumed
        // before 20 and before 30, raising ret from 1 to 4. A failed read stops the loop early,
        // leaving ret below 4.
        if (end == p)
            break;
        inRange = inRange && errno == 0 && rgb[i] >= 0 && rgb[i] <= 255;
        p = end;
        ++ret;
    }
    syslog(LOG_INFO, "COLORS: ret %d rgb %ld,%ld,%ld name <%s>\n", ret, rgb[0], rgb[1], rgb[2], key);
    if (ret != 4)
        return 0;
    // A longer key would be cut to a different one: the line is dropped.
    const char* blanks = " \t\n\v\f\r";
    size_t keyStart = args.find_first_not_of(blanks);
    size_t keyEnd = args.find_first_of(blanks, keyStart);
    // sscanf stops a key at 63 characters; measuring the blank-delimited key in args catches a key
    // that was cut.
    if (keyEnd == std::string::npos || keyEnd - keyStart > maxKey)
        return 0;
    // A value outside 0..255 would leave the member without a valid colour.
    if (!inRange) {
        syslog(LOG_ERR, "COLORS: value out of range for <%s>\n", key);
        return 0;
    }
    // Each new entry goes in front and findColor returns the first match, so the last valid line
    // for a key wins.
    theme->entries.push_front({key, QColor(int(rgb[0]), int(rgb[1]), int(rgb[2]))});
    return 0;
}

QColor* GuiColors::findColor(std::string key)
{
    for (colorEnt& e : entries) {
        if (e.name == key)
            return &e.color;
    }
    return nullptr;
}

void GuiColors::initColor(const char* key, QColor* member, QColor dflt)
{
    // The member keeps dflt when the file gave no valid line for its key.
    QColor* found = findColor(key);
    *member = found ? *found : dflt;
}
