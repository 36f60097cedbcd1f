/*
 * Keeps one page stack of setup screens, where stackIndex maps an id to its stack position and
 * holds -1 until that screen is first built. setScreen checks a request in order: ignore none,
 * check the range, check the source through screenValid, divert Back to goBack, check the
 * screen-table row, then build, show and record the id. goBack walks the recorded ids without
 * adding to them. setNav picks the bar's title and context entries from the row tables. paintEvent
 * copies those entries into the button labels, and mousePressEvent turns bar touches back into
 * setScreen calls or cs(0).
 */
#include "setup.h"

#include "core/cmd.h"
#include "core/otherButtons.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "setup/setupScreenTable.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Screens 1..13 and the sources that allow them: (id << 24) | bit n for
// source n. Ids without a word are refused for every source; ids above 13
// need none.
constexpr unsigned srcBits(int first, int last)
{
    // Sets bits first through last inclusive, for example srcBits(2, 3) gives 4 | 8 = 12.
    unsigned bits = 0;
    for (int s = first; s <= last; ++s)
        bits |= 1u << s;
    return bits;
}
// The id fills the top 8 bits and the sources fill the low 24, so any source above 23 cannot be
// encoded; screenValid refuses those sources.
constexpr unsigned validWord(int id, unsigned sources) { return unsigned(id) << 24 | sources; }

// The trailing 0 ends screenValid's scan, so no real word may be 0.
const unsigned screenValidTab[] = {
    validWord(screenId::delay, srcBits(1, 14)),
    validWord(screenId::extSurr, srcBits(1, 5)),
    validWord(screenId::nsLevel, srcBits(2, 3)),
    validWord(screenId::micLevel, srcBits(2, 4)),
    validWord(screenId::matrix, srcBits(6, 8)),
    validWord(screenId::dcOpt, srcBits(6, 8)),
    validWord(screenId::hdmi, srcBits(9, 14)),
    validWord(screenId::hdmiStat, srcBits(9, 14)),
    validWord(screenId::optFilm, srcBits(5, 5)),
    validWord(screenId::opt, srcBits(5, 5)),
    validWord(screenId::be, srcBits(2, 3) | srcBits(5, 5)),
    0,
};

// The context buttons per screen: {id, {label, target} x 3}; "" and 0 is a
// blank button. The first row of an id counts.
struct navRow {
    int id;
    struct {
        const char* label;
        int target;
    } b[3];
};
// The final row with id 0 stops setNav's scan, so screens without a row get three blank entries.
const navRow navBt[] = {
    {screenId::eq, {{QT_TRANSLATE_NOOP("screenSetup", "Levels"), screenId::lv}, {"", 0},
                    {QT_TRANSLATE_NOOP("screenSetup", "Copy EQ"), screenId::eqCopy}}},
    {screenId::pm, {{QT_TRANSLATE_NOOP("screenSetup", "Levels"), screenId::lv}, {"", 0},
                    {QT_TRANSLATE_NOOP("screenSetup", "Copy EQ"), screenId::eqCopy}}},
    {screenId::general, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "AES67"), screenId::aes67}, {"", 0}}},
    {screenId::sys2, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "AES67"), screenId::aes67}, {"", 0}}},
    {screenId::autMacros, {{QT_TRANSLATE_NOOP("screenSetup", "Events"), screenId::autEvents}, {"", 0}, {"", 0}}},
    {screenId::autEvents, {{QT_TRANSLATE_NOOP("screenSetup", "Macros"), screenId::autMacros}, {"", 0}, {"", 0}}},
    {screenId::lv, {{QT_TRANSLATE_NOOP("screenSetup", "EQ"), screenId::eq},
                    {QT_TRANSLATE_NOOP("screenSetup", "Param EQ"), screenId::pm}, {"", 0}}},
    {screenId::opt, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "Film Setup"), screenId::optFilm},
                     {QT_TRANSLATE_NOOP("screenSetup", "Bass Enh"), screenId::be}}},
    {screenId::nsLevel, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "Mic"), screenId::micLevel},
                         {QT_TRANSLATE_NOOP("screenSetup", "Bass Enh"), screenId::be}}},
    {screenId::matrix, {{"", 0}, {"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "Bass Enh"), screenId::be}}},
    {screenId::net, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "Net Diag"), screenId::netDiag},
                     {QT_TRANSLATE_NOOP("screenSetup", "SNMP"), screenId::snmp}}},
    {screenId::hdmi, {{"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "HDMI"), screenId::hdmiStat}, {"", 0}}},
    {screenId::profile, {{"", 0}, {"", 0}, {QT_TRANSLATE_NOOP("screenSetup", "Spk Filt"), screenId::spkFilt}}},
    {0, {{"", 0}, {"", 0}, {"", 0}}},
};

// In normal navigation the root (System Setup) leads to these three.
const navRow rootRow = {screenId::general,
                        {{QT_TRANSLATE_NOOP("screenSetup", "Formats"), screenId::audio},
                         {QT_TRANSLATE_NOOP("screenSetup", "Network"), screenId::net},
                         {QT_TRANSLATE_NOOP("screenSetup", "Automation"), screenId::aut}}};

// The bar's buttons: centres on y 450, 120 x 50.
constexpr int barCentres[screenSetup::barButtons] = {74, 204, 334, 464, 594, 724};

// With no cf, the source reads as 0, and no table word sets bit 0, so every screen from 1 to 13 is
// then refused.
int navMode() { return cf ? cf->navMode : 0; }
int source() { return cf ? cf->source : 0; }
int rootId() { return screenId::root(navMode()); }

} // namespace

// The order matters: stackIndex must be -1 and the buttons must exist before setScreen(rootId())
// runs, because it calls makeScreen, setNav and repaintBar.
screenSetup::screenSetup() : QWidget(nullptr), pageStack(new QStackedWidget)
{
    layout = new QVBoxLayout;
    setLayout(layout);
    setFocusPolicy(Qt::ClickFocus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int& i : stackIndex)
        i = -1;
    for (int b = 0; b < barButtons; ++b) {
        // Centres lie 130 apart and each button is 120 wide, which leaves 10 px gaps; the first
        // button spans x 14..134 and y 425..475.
        buttons[b] = std::make_unique<lwButton>(barCentres[b], 450, 120, 50);
        buttons[b]->radius = 6;
        buttons[b]->setColor(paintKit::top(paintKit::look::standard), paintKit::bottom(paintKit::look::standard));
    }
    buttons[home]->text = tr("Home");
    buttons[back]->text = tr("Back");

    setScreen(rootId());

    layout->addWidget(pageStack);
    // Reserves the 60 px under the stack that paintEvent fills with the bar.
    layout->addSpacing(480 - barTop);
    if (cmdProc)
        connect(cmdProc, &zkCmd::setScreen, this, &screenSetup::setScreen);
    navEnabled = 1;
    // Other mouse buttons: a click is a touch, a right drag the knob.
    otherButtons::watch(this);
}

screenSetup::~screenSetup() = default;

// For example, the matrix screen with source 7 passes, because srcBits(6, 8) has bit 7 set, but
// the same screen with source 5 is refused.
int screenSetup::screenValid(int id, int source)
{
    if (id <= 0 || id > 13)
        return 1;
    for (const unsigned* w = screenValidTab; *w; ++w)
        if (int(*w >> 24) == id && source >= 0 && source < 24 && (*w >> source & 1u))
            return 1;
    return 0;
}

void screenSetup::setScreen(int id)
{
    if (id == screenId::none)
        return;
    // Only ids the stack table covers, and Back; nothing changes otherwise.
    if ((id < 0 || id > screenId::last) && id != screenId::back) {
        printf("no setup screen %d\n", id);
        return;
    }
    if (!screenValid(id, source())) {
        puts("invalid screen for this format");
        return;
    }
    if (id == screenId::back) {
        goBack();
        return;
    }
    // Refuses ids that have no screen-table entry before anything is built or recorded.
    if (!setupScreenTable::row(id)) {
        printf("no setup screen %d\n", id);
        return;
    }
    if (stackIndex[id] < 0)
        makeScreen(id);
    pageStack->setCurrentIndex(stackIndex[id]);
    setNav(id);
    // Re-requesting the shown id does not grow the list: with [5, 7], asking for 7 leaves it as
    // is, while asking for 5 gives [5, 7, 5].
    if (backIds.empty() || backIds.back() != id)
        backIds.push_back(id);
    // Drops the oldest entry, so the list never holds more than backListSize ids.
    if (backIds.size() > size_t(backListSize))
        backIds.erase(backIds.begin());
    currentId = id;
}

// Drops the shown id and shows the entry before it without pushing anything: [5, 7, 9] shows 7 and
// leaves [5, 7]. With fewer than two entries it does nothing.
void screenSetup::goBack()
{
    // An empty list (just emptied by a configuration change) has no last entry.
    printf("backup queue %d current %d\n", int(backIds.size()), backIds.empty() ? -1 : backIds.back());
    if (backIds.size() < 2)
        return;
    backIds.pop_back();
    const int t = backIds.back();
    printf("backing to %d\n", t);
    if (stackIndex[t] < 0)
        makeScreen(t);
    // If building failed, the popped entry stays popped and the page shown does not change.
    if (stackIndex[t] < 0)
        return;
    pageStack->setCurrentIndex(stackIndex[t]);
    setNav(t);
    currentId = t;
}

void screenSetup::makeScreen(int id)
{
    // Out-of-range and already-built ids are ignored, so each screen is built at most once.
    if (id < 0 || id >= idSlots || stackIndex[id] >= 0)
        return;
    const setupScreenRow* row = setupScreenTable::row(id);
    zkInput* screen = row ? setupScreenTable::build(id) : nullptr;
    if (!screen)
        return;
    addScreen(id, screen);
    // row is non-null here, because a screen is only built when a row exists; connectCs routes
    // that screen's cs(id) requests back into setScreen.
    if (row->connectCs)
        connect(screen, &zkInput::cs, this, &screenSetup::setScreen);
}

void screenSetup::addScreen(int id, QWidget* screen)
{
    // An id outside 0..58 still adds a page, but pageOf and setScreen can never find it.
    const int pos = pageStack->addWidget(screen);
    if (id >= 0 && id < idSlots)
        stackIndex[id] = pos;
}

int screenSetup::pageOf(int id) const
{
    return id >= 0 && id < idSlots ? stackIndex[id] : -1;
}

QWidget* screenSetup::page(int id) const
{
    const int pos = pageOf(id);
    return pos < 0 ? nullptr : pageStack->widget(pos);
}

QWidget* screenSetup::shownPage() const
{
    return pageStack->currentWidget();
}

QString screenSetup::titleText() const
{
    return buttons[title]->text;
}

QRect screenSetup::barRect(barButton b) const
{
    return buttons[b]->rect;
}

// In normal mode the general screen takes rootRow; in expert mode it uses its navBt row instead. A
// blank entry targets 0, which setScreen ignores.
void screenSetup::setNav(int id)
{
    const bool expert = navMode() != 0;
    const int root = rootId();
    // The title button leads to the root; on the root itself it is blank.
    buttons[title]->text = id == root ? QString() : QString::fromLatin1(expert ? "Setup" : "System");

    const navRow* row = nullptr;
    if (!expert && id == screenId::general) {
        row = &rootRow;
    } else {
        for (const navRow* r = navBt; r->id; ++r)
            if (r->id == id) {
                row = r;
                break;
            }
    }
    for (int k = 0; k < 3; ++k) {
        // An empty label gives a null QString rather than a translation of "".
        navEntries[k].label = row && *row->b[k].label ? tr(row->b[k].label) : QString();
        navEntries[k].target = row ? row->b[k].target : 0;
    }
    // Without the AES67 board its button goes.
    const bool aesRow = (expert && id == screenId::general) || id == screenId::sys2;
    // rootRow is excluded, so the AES67 check applies only to navBt's general row (expert mode)
    // and the sys2 row, where AES67 is entry 1.
    if (row && row != &rootRow && aesRow && !(cf && cf->k890Present))
        navEntries[1] = navEntry{};
    repaintBar();
}

void screenSetup::enableNavButtons(int enable)
{
    navEnabled = enable;
    repaintBar();
}

void screenSetup::repaintBar()
{
    // repaint paints at once, and holding paintLock during it makes a concurrent hide in event()
    // wait until the bar is drawn.
    pthread_mutex_lock(&st.paintLock);
    repaint(0, barTop, 800, 480 - barTop);
    pthread_mutex_unlock(&st.paintLock);
}

bool screenSetup::event(QEvent* e)
{
    if (e->type() == QEvent::Hide) {
        // The hide waits for a repaint in progress.
        pthread_mutex_lock(&st.paintLock);
        pthread_mutex_unlock(&st.paintLock);
    }
    return QWidget::event(e);
}

// Only the first button containing the point acts, and a touch that hits no bar button is ignored.
void screenSetup::mousePressEvent(QMouseEvent* e)
{
    if (!navEnabled)
        return;
    const QPoint p = e->position().toPoint();
    for (int b = 0; b < barButtons; ++b) {
        if (!buttons[b]->rect.contains(p))
            continue;
        switch (b) {
        case home: emit cs(0); break;
        case title: setScreen(rootId()); break;
        case back: setScreen(screenId::back); break;
        // Only nav1..nav3 reach here, so b - nav1 is 0..2; for example, nav2 follows
        // navEntries[1].target.
        default: setScreen(navEntries[b - nav1].target); break;
        }
        return;
    }
}

void screenSetup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fixed bar colours: bright while it obeys touches, dull while it does not.
    QLinearGradient g(0, barTop, 800, 480);
    const paintKit::look bar = navEnabled ? paintKit::look::navBar : paintKit::look::navBarIdle;
    g.setColorAt(0, paintKit::top(bar));
    g.setColorAt(1, paintKit::bottom(bar));
    p.setBrush(g);
    // With the default pen, drawRect adds a pixel, so 799 x 59 covers x 0..799 and y 420..479.
    p.drawRect(0, barTop, 799, 480 - barTop - 1);
    p.setBrush(Qt::NoBrush);
    paintKit::setFont(p, 18);
    // setNav's labels reach the buttons only here, at the next paint.
    for (int k = 0; k < 3; ++k)
        buttons[nav1 + k]->text = navEntries[k].label;
    if (!navEnabled)
        p.setPen(QPen(paintKit::colour(paintKit::role::idleLine), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const auto& b : buttons)
        b->draw(&p);
}
