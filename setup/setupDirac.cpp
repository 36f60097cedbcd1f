/*
 * Lists the engine's Dirac coefficient sets and lets the operator select one, delete one, or
 * switch correction on and off. getData asks the engine over net for the list. While the screen is
 * shown, cmdProc's dfChanged rebuilds the list from st.diracCoefs and keeps a copy in names, so a
 * row maps back to its text. Select commits the name to cf.diracCoef through a notice; delete
 * sends a verb and asks for the list again. Both refuse names too long for where they go.
 */
#include "setup/setupDirac.h"
#include "widgets/paintKit.h"

#include "core/cmd.h"
#include "core/noticeCatalogue.h"
#include "core/zk.h"
#include "core/zkNet.h"
#include "setup/fixedColors.h"
#include "setup/roomCorrection.h"
#include "setup/tellError.h"
#include "widgets/errorBox.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/zkList.h"

#include <QPainter>
#include <cstdio>

namespace {

const controlDef controlTable[] = {
    {setupDirac::idList, ctl::list, QRect(450, 70, 300, 280)},
    {setupDirac::idEnable, ctl::label, centred(150, 100, 220, 60)},
    {setupDirac::idDelete, ctl::button, centred(600, 390, 100, 40), "Delete", 18, 6},
    {setupDirac::idSelect, ctl::button, centred(480, 390, 100, 40), "Select", 18, 6},
};

// deleteVerb appends the name to this 17-character prefix. With maxVerb at 127, names of up to 110
// characters fit.
const char deleteTemplate[] = "DIRACCOEF DELETE ";

} // namespace

setupDirac::setupDirac() : setupScreen("setupDirac", nullptr, background::eqs)
{
    showHeading = false;
    controls.add(controlTable);
    coefList().knobActive = 1;
    const QRect r = controls.rect(idEnable);
    // The button takes the enable control's rectangle, so what is drawn and the touch test in
    // pressedElse cover the same area.
    enableBt = std::make_unique<lwButton>(150, 100, r.width(), r.height());
    enableBt->rect = r;
    enableBt->radius = 6;
    changed();
}

setupDirac::~setupDirac() = default;

zkList& setupDirac::coefList()
{
    return controls.list(idList);
}

void setupDirac::getData()
{
    if (net)
        net->send("DIRACCOEF LIST");
}

void setupDirac::setEnBut(int on)
{
    roomCorrection::setEnBut(*enableBt, on, *this);
}

std::optional<std::string> setupDirac::deleteVerb(const std::string& name)
{
    std::string verb = deleteTemplate + name;
    if (verb.size() > maxVerb)
        return std::nullopt;
    return verb;
}

void setupDirac::changed()
{
    getData();
}

void setupDirac::onShown()
{
    // UniqueConnection stops repeated shows from connecting twice, which would rebuild the list
    // twice per reply. onHidden disconnects, so a hidden screen does not rebuild.
    if (cmdProc)
        connect(cmdProc, &zkCmd::dfChanged, this, &setupDirac::dfChanged, Qt::UniqueConnection);
}

void setupDirac::onHidden()
{
    if (cmdProc)
        disconnect(cmdProc, &zkCmd::dfChanged, this, &setupDirac::dfChanged);
}

void setupDirac::dfChanged()
{
    zkList& l = coefList();
    // The current row is remembered by name, because positions change when sets are added or
    // deleted.
    const QString kept = l.getCurrent() >= 0 ? l.getName(unsigned(l.getCurrent())) : QString();
    l.clear();
    // st.diracCoefs is replaced whole on this (the GUI) thread, never
    // filled while read here.
    names = st.diracCoefs;
    // names keeps this copy so that currentName reads the same list the rows were built from.
    for (const std::string& n : names) {
        printf("[[[[ %s\n", n.c_str());
        l.addItem(QString::fromStdString(n), QString(), QString(), QString(), 0);
    }
    l.setCurrentByName(kept);
    update();
}

std::string setupDirac::currentName()
{
    const int row = coefList().getCurrent();
    // A row outside names yields an empty name, which select and remove treat as nothing to do.
    return row >= 0 && size_t(row) < names.size() ? names[size_t(row)] : std::string();
}

void setupDirac::select()
{
    const std::string name = currentName();
    if (name.empty())
        return;
    // A cut name would choose another set, or none.
    if (name.size() > maxSetName) {
        refuseLongName(QT_TR_NOOP("The set name is too long to select:\n%1"), name);
        return;
    }
    notices::commitText(notices::diracCoef, name.c_str());
}

void setupDirac::remove()
{
    const std::string name = currentName();
    if (name.empty())
        return;
    const std::optional<std::string> verb = deleteVerb(name);
    if (!verb) {
        refuseLongName(QT_TR_NOOP("The set name is too long to delete:\n%1"), name);
        return;
    }
    // The list is asked for again straight away; the reply's dfChanged then drops the deleted row.
    if (net)
        net->send(*verb);
    getData();
}

void setupDirac::refuseLongName(const char* what, const std::string& name)
{
    // Example: a 50-character name is shown as its first 40 characters followed by "...".
    constexpr size_t shown = 40;
    const std::string text = name.size() > shown ? name.substr(0, shown) + "..." : name;
    const QString msg = trText(what).arg(QString::fromStdString(text));
    printf("%s\n", msg.toUtf8().constData());
    tellError(msg);
}

void setupDirac::pressed(const controlSet::hit& h)
{
    if (h.id == idSelect)
        select();
    else if (h.id == idDelete)
        remove();
}

void setupDirac::pressedElse(QPoint p)
{
    if (controls.rect(idEnable).contains(p))
        roomCorrection::toggleEnable(*this);
}

void setupDirac::knobTurned(int delta)
{
    controls.knob(delta);
    update();
}

void setupDirac::paintScreen(QPainter& p)
{
    // The button follows cf.diracEnable at every paint, so a change made elsewhere shows.
    if (cf)
        setEnBut(cf->diracEnable);
    p.setBrush(paintKit::colour(paintKit::role::paper));
    roomCorrection::paintHeading(p, *this, "Dirac Live Optimization", "Fmt: %1   EQ: %2");
    puts("draw");
    p.setPen(plainPen(fixedColors::ink(), 1));
    paintKit::setFont(p, 18);
    enableBt->draw(&p);
    p.setPen(plainPen(textColor(), 1));
    paintKit::setFont(p, 18);
    p.drawText(50, 200, trText("Current Dirac Configuration:"));
    if (cf)
        p.drawText(50, 250, QString::fromStdString(fieldText(cf->diracCoef)));
}
