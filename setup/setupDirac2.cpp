/*
 * Lists the Dirac Live 2 filter files found in filterDir, one row per regular file whose name
 * filterSlotName accepts, showing slot, set name, modification date and channels. changed rescans
 * the directory, rebuilds the list keeping the current row by its value, and bands the rows of
 * each slot in alternating colours. Select commits the last two digits of the current row's value
 * to cf.diracCoef, and the bottom line reads the slot back from that field. The enable button
 * follows cf.diracEnable at each paint and is toggled through roomCorrection.
 */
#include "setup/setupDirac2.h"
#include "widgets/paintKit.h"

#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "setup/fixedColors.h"
#include "setup/roomCorrection.h"
#include "setup/screenText.h"
#include "setup/tellError.h"
#include "widgets/errorBox.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkList.h"

#include <QPainter>
#include <dirent.h>
#include <sys/stat.h>
#include <syslog.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const controlDef dirac2ControlTable[] = {
    {setupDirac2::idList, ctl::list, QRect(20, 90, 760, 229)},
    {setupDirac2::idEnable, ctl::label, centred(300, 370, 120, 50)},
    {setupDirac2::idSelect, ctl::button, centred(100, 370, 100, 50), "Select\nSlot", 18, 6},
};

// Left offsets of the four list columns, copied into the list in the constructor.
const int listColumns[4] = {0, 40, 300, 500};

const screenText columnHeads[] = {
    {20, 80, "Slot"}, {70, 80, "FilterSets"}, {330, 80, "Date"}, {530, 80, "Channels"},
};

// Rows of one slot share a band; the bands alternate, white first.
const QColor bandColours[2] = {paintKit::colour(paintKit::role::paper), paintKit::colour(paintKit::role::bandAlt)};

// scan skips a path of 128 characters or more rather than cutting it.
constexpr size_t pathSize = 128;

// "3/7/2015,09:05" for 7 March 2015 at 9.05, local time; empty when the
// file's status cannot be read.
std::string dateText(const char* path)
{
    struct stat s;
    struct tm t;
    if (stat(path, &s) != 0 || !localtime_r(&s.st_mtime, &t))
        return {};
    char text[40];
    // tm counts months from 0 and years from 1900, hence the +1 and the +1900.
    snprintf(text, sizeof text, "%d/%d/%d,%2.2d:%2.2d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
             t.tm_hour, t.tm_min);
    return text;
}

bool regularFile(const dirent* e, const char* path)
{
    if (e->d_type == DT_REG)
        return true;
    if (e->d_type != DT_UNKNOWN)
        return false;
    // Some file systems leave the type out of the listing: ask the file.
    struct stat s;
    // lstat does not follow links, so a symbolic link does not count as a regular file.
    return lstat(path, &s) == 0 && S_ISREG(s.st_mode);
}

} // namespace

setupDirac2::setupDirac2() : setupScreen("setupDirac2", nullptr, background::eqs)
{
    showHeading = false;
    controls.add(dirac2ControlTable);
    zkList& l = slotList();
    std::copy(std::begin(listColumns), std::end(listColumns), l.colX);
    l.knobActive = 1;
    const QRect r = controls.rect(idEnable);
    enableBt = std::make_unique<lwButton>(300, 370, r.width(), r.height());
    enableBt->rect = r;
    enableBt->radius = 6;
    notices::set(notices::dirac2, "SLOTS");
    changed();
}

setupDirac2::~setupDirac2() = default;

zkList& setupDirac2::slotList()
{
    return controls.list(idList);
}

void setupDirac2::setEnBut(int on)
{
    roomCorrection::setEnBut(*enableBt, on, *this);
}

void setupDirac2::scan(std::vector<slotFile>& found)
{
    DIR* dir = opendir(filterDir);
    if (!dir) {
        syslog(LOG_ERR, "%s cannot opendir %s", "changed", filterDir);
        return;
    }
    while (const dirent* e = readdir(dir)) {
        char path[pathSize];
        const int n = snprintf(path, sizeof path, "%s/%s", filterDir, e->d_name);
        if (n < 0 || size_t(n) >= sizeof path)
            continue;   // a path this long is no file of ours
        if (!regularFile(e, path))
            continue;
        // Names that filterSlotName rejects are left out; the date is read only for accepted
        // files.
        std::optional<filterSlotName> name = filterSlotName::parse(e->d_name, strlen(e->d_name));
        if (!name)
            continue;
        found.push_back({*name, dateText(path)});
    }
    closedir(dir);
    // By slot text, comparing character codes; equal texts keep the
    // directory's order.
    std::stable_sort(found.begin(), found.end(), [](const slotFile& a, const slotFile& b) {
        // Example: compared as text, an unpadded "10" sorts before "2".
        return a.name.slotText() < b.name.slotText();
    });
}

void setupDirac2::changed()
{
    zkList& l = slotList();
    const int cur = l.getCurrent();
    // The current row is remembered by its value, because rows move when files appear or vanish.
    // With no current row, none is restored.
    const int kept = cur >= 0 ? l.getValue(unsigned(cur)) : -1;
    l.clear();
    files.clear();
    scan(files);
    for (const slotFile& f : files)
        l.addItem(QString::fromStdString(f.name.slotText()), QString::fromStdString(f.name.setName),
                  QString::fromStdString(f.date), QString::fromStdString(f.name.channelText()),
                  f.name.rowValue());
    if (cur >= 0)
        l.setCurrentByValue(kept);
    // Example: values ending 01, 01, 02 give groups 1, 1, 2. Odd groups take index 0 (paper) and
    // even groups the alternate colour, so the first slot is paper.
    int last = -1, group = 0;
    for (size_t i = 0; i < l.items.size(); ++i) {
        const int s = l.items[i].value % 100;
        if (s != last) {
            last = s;
            ++group;
        }
        l.setColor(unsigned(i), bandColours[group % 2 ? 0 : 1]);
    }
    // Also after a failed scan: the emptied list must not stay on screen
    // with the rows of an earlier one.
    refresh();
}

std::string setupDirac2::selectText()
{
    const int row = slotList().getCurrent();
    // With no valid current row the text is "-1", which select commits as it is. An empty text
    // marks a slot outside 0..99.
    if (row < 0 || size_t(row) >= files.size())
        return "-1";
    const int slot = files[size_t(row)].name.slot;
    if (slot < 0 || slot > 99)
        return {};
    return std::to_string(files[size_t(row)].name.rowValue() % 100);
}

void setupDirac2::select()
{
    const std::string text = selectText();
    if (text.empty()) {
        // The row is valid here, since the empty text is returned only after the row check passed.
        const int row = slotList().getCurrent();
        const QString msg = trText("Slot %1 cannot be selected: slots are 0 to 99.")
                                .arg(files[size_t(row)].name.slot);
        printf("%s\n", msg.toUtf8().constData());
        tellError(msg);
        return;
    }
    notices::commitText(notices::diracCoef, text.c_str());
    // Repaints so that the current-slot line reflects the new cf.diracCoef.
    refresh();
}

int setupDirac2::currentSlot(const char* text, size_t size)
{
    // Reads only the leading decimal digits: "7" and "7abc" both give 7, and no leading digit
    // gives 0. The loop stops once v passes INT_MAX, so a long digit run returns INT_MAX without
    // overflowing long long.
    const std::string t = fieldText(text, size);
    size_t i = 0;
    long long v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && v <= INT_MAX; ++i)
        v = v * 10 + (t[i] - '0');
    return v > INT_MAX ? INT_MAX : int(v);
}

QString setupDirac2::slotLine() const
{
    const int n = cf ? currentSlot(cf->diracCoef, sizeof cf->diracCoef) : 0;
    // Only slots 1 to 10 are shown after the "="; 0 or any larger value leaves it bare.
    return n >= 1 && n <= 10 ? trText("Current Slot = %1").arg(n) : trText("Current Slot =");
}

void setupDirac2::pressed(const controlSet::hit& h)
{
    if (h.id == idSelect)
        select();
}

void setupDirac2::pressedElse(QPoint p)
{
    if (controls.rect(idEnable).contains(p))
        roomCorrection::toggleEnable(*this);
}

void setupDirac2::knobTurned(int delta)
{
    // Repaints only when the knob moved the list.
    if (controls.knob(delta))
        refresh();
}

void setupDirac2::paintScreen(QPainter& p)
{
    // The button follows cf.diracEnable at every paint, so a change made elsewhere shows.
    if (cf)
        setEnBut(cf->diracEnable);
    paintKit::setFont(p, 18);
    p.setBrush(themeColors().generalLight);
    drawScreenTexts(p, *this, columnHeads);
    roomCorrection::paintHeading(p, *this, "Dirac Live(2) Optimization", "Fmt: %1    EQ: %2");
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 18);
    enableBt->draw(&p);
    paintKit::setFont(p, 26);
    p.setPen(plainPen(textColor(), 1));
    p.drawText(440, 400, slotLine());
}
