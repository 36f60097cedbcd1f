/*
 * Owns one item per table row, holding the row's definition, its paint-time state and at most one
 * widget matching its kind, kept in table order. Lookups by id walk the list; get and the typed
 * accessors abort when the id is absent or the control is of another kind, so a wrong id fails at
 * once. press offers a point first to an open visible combo, then to each visible control in table
 * order and returns the first that takes it; knob goes to the open combo or a knob-active list.
 * paint keeps an open combo for last so its drop-down covers later controls.
 */
#include "widgets/controlSet.h"

#include "widgets/lwButton.h"
#include "widgets/misc.h"
#include "widgets/themeColors.h"
#include "widgets/vSlider.h"
#include "widgets/zkCombo.h"
#include "widgets/zkList.h"

#include <QCoreApplication>
#include <QPainter>
#include <cstdio>

// text starts as the translated caption and is replaced by setText; on, shown and value are only
// read when painting or hit-testing.
struct controlSet::item {
    controlDef def;
    QString text;
    bool on = false;
    bool shown = true;
    int value = 0;
    // add sets at most one of these four, by def.kind; labels get none.
    std::unique_ptr<lwButton> button;
    std::unique_ptr<zkCombo> combo;
    std::unique_ptr<zkList> list;
    std::unique_ptr<vSlider> slider;
};

controlSet::controlSet(QWidget* parent, const char* context) : parent(parent), context(context) {}

controlSet::~controlSet() = default;

void controlSet::add(const controlDef* defs, int n)
{
    // A duplicated id is stored too, but find returns the first, so the later row cannot be
    // reached by id.
    for (int i = 0; i < n; ++i) {
        const controlDef& d = defs[i];
        auto it = std::make_unique<item>();
        it->def = d;
        // A null caption gives empty text; only the context pointer is kept, so its string must
        // outlive the set.
        it->text = d.caption ? QCoreApplication::translate(context, d.caption) : QString();
        const QRect& r = d.rect;
        switch (d.kind) {
        case ctl::button:
        case ctl::square:
        case ctl::valueButton:
            // lwButton takes a centre; QRect::center rounds down for even sizes, so one is added:
            // x 0, width 100 gives centre 49 + 1 = 50.
            it->button = std::make_unique<lwButton>(r.center().x() + (r.width() % 2 ? 0 : 1),
                                                    r.center().y() + (r.height() % 2 ? 0 : 1),
                                                    r.width(), r.height());
            // The rect lwButton derived is overwritten so drawing and touching match def.rect
            // exactly.
            it->button->rect = r;
            // Radius -1 takes the kind's own: 3 for squares, 6 for the other buttons.
            it->button->radius = d.radius >= 0 ? d.radius : d.kind == ctl::square ? 3 : 6;
            break;
        case ctl::combo:
            it->combo = std::make_unique<zkCombo>(r.x(), r.y(), r.width(), r.height(), parent);
            break;
        case ctl::list:
            it->list = std::make_unique<zkList>(r.x(), r.y(), r.width(), r.height(), parent);
            break;
        case ctl::slider:
            it->slider = std::make_unique<vSlider>(r.center().x() + (r.width() % 2 ? 0 : 1),
                                                   r.center().y() + (r.height() % 2 ? 0 : 1),
                                                   r.width(), r.height(), it->text);
            it->slider->rect = r;
            break;
        case ctl::label:
            break;
        }
        items.push_back(std::move(it));
    }
}

controlSet::item* controlSet::find(int id) const
{
    for (const auto& it : items)
        if (it->def.id == id)
            return it.get();
    return nullptr;
}

controlSet::item& controlSet::get(int id) const
{
    item* it = find(id);
    if (!it) {
        fprintf(stderr, "controlSet: no control %d\n", id);
        // A missing id is a fault in the screen's table or code, so the program stops here rather
        // than returning a dummy.
        abort();
    }
    return *it;
}

bool controlSet::has(int id) const { return find(id) != nullptr; }

QRect controlSet::rect(int id) const { return get(id).def.rect; }

QRect controlSet::touchRect(int id) const
{
    const item& it = get(id);
    // A 12 x 12 square at (100,100) gets the touch area x 80..311, y 80..131, taking in its
    // caption.
    if (it.def.kind == ctl::square)
        return it.def.rect.adjusted(-20, -20, 200, 20);
    return it.def.rect;
}

namespace {

// The widget of a control of the asked kind; a control of another kind is
// a fault of the screen's code.
template <class T>
T& widgetOf(const std::unique_ptr<T>& w, int id, const char* kind)
{
    if (!w) {
        fprintf(stderr, "controlSet: control %d is no %s\n", id, kind);
        abort();
    }
    return *w;
}

} // namespace

lwButton& controlSet::button(int id) { return widgetOf(get(id).button, id, "button"); }
zkCombo& controlSet::combo(int id) { return widgetOf(get(id).combo, id, "combo"); }
zkList& controlSet::list(int id) { return widgetOf(get(id).list, id, "list"); }
vSlider& controlSet::slider(int id) { return widgetOf(get(id).slider, id, "slider"); }

void controlSet::setOn(int id, bool on) { get(id).on = on; }
bool controlSet::isOn(int id) const { return get(id).on; }
void controlSet::setText(int id, const QString& text) { get(id).text = text; }
QString controlSet::text(int id) const { return get(id).text; }
void controlSet::setVisible(int id, bool shown) { get(id).shown = shown; }
bool controlSet::isVisible(int id) const { return get(id).shown; }
void controlSet::setValue(int id, int value) { get(id).value = value; }
int controlSet::value(int id) const { return get(id).value; }

bool controlSet::comboOpen() const
{
    for (const auto& it : items)
        if (it->combo && it->combo->open)
            return true;
    return false;
}

controlSet::hit controlSet::press(QPoint p)
{
    // An open combo sees the press first; a press outside it closes it and
    // goes on to the rest.
    for (const auto& it : items) {
        // Only the first visible open combo is considered.
        if (!it->combo || !it->combo->open || !it->shown)
            continue;
        // A press inside the open list (its box included) is the list's;
        // one outside closes it and goes on.
        const bool inside = it->combo->dropRect.contains(p);
        // click runs even for a press outside, which is what closes the combo; its bits are
        // returned only for a press inside.
        unsigned bits = it->combo->click(p, 0);
        if (inside)
            return {it->def.id, bits};
        // The press then goes to every control in table order, that combo included.
        break;
    }
    unsigned flag = 0;
    for (const auto& it : items) {
        if (!it->shown)
            continue;
        switch (it->def.kind) {
        case ctl::combo: {
            unsigned bits = it->combo->click(p, int(flag));
            // A combo the press opened takes it; with other bits the press goes on to later
            // controls.
            if (bits & zkCombo::Opened)
                return {it->def.id, bits};
            flag |= bits & zkCombo::Opened;
            break;
        }
        case ctl::list: {
            // Any nonzero result from a list means the list took the press.
            unsigned bits = it->list->click(p, flag);
            if (bits)
                return {it->def.id, bits};
            break;
        }
        case ctl::label:
            break;
        default:
            // Buttons, squares, value buttons and sliders are hit through touchRect and report
            // 0x8000.
            if (touchRect(it->def.id).contains(p))
                return {it->def.id, 0x8000};
        }
    }
    // Default hit: id -1, nothing took the press.
    return {};
}

unsigned controlSet::knob(int delta)
{
    // An open combo takes the knob before any knob-active list; the first in table order wins.
    for (const auto& it : items)
        if (it->combo && it->combo->open && it->shown)
            return it->combo->knobClick(delta);
    for (const auto& it : items)
        if (it->list && it->list->knobActive && it->shown)
            return it->list->knobClick(delta);
    return 0;
}

void controlSet::paint(QPainter& p)
{
    item* openCombo = nullptr;
    for (const auto& it : items) {
        // Only the last open combo in table order is deferred; it is painted after all the others.
        if (it->combo && it->combo->open && it->shown)
            openCombo = it.get();
        else
            paint(p, it->def.id);
    }
    if (openCombo)
        paint(p, openCombo->def.id);
}

void controlSet::paint(QPainter& p, int id)
{
    item& it = get(id);
    if (!it.shown)
        return;
    const controlDef& d = it.def;
    // textPx 0 falls back to 18 pixels for buttons and 16 for every other kind.
    const int px = d.textPx ? d.textPx : d.kind == ctl::button ? 18 : 16;
    switch (d.kind) {
    case ctl::button:
        paintKit::style(*it.button, it.on ? paintKit::look::active : paintKit::look::standard);
        it.button->text = it.text;
        paintKit::setFont(p, px);
        it.button->draw(&p);
        break;
    case ctl::valueButton:
        paintKit::style(*it.button, it.on ? paintKit::look::selected : paintKit::look::light);
        it.button->text = it.text;
        paintKit::setFont(p, px);
        it.button->draw(&p);
        break;
    case ctl::square: {
        paintKit::style(*it.button, it.on ? paintKit::look::on : paintKit::look::light);
        it.button->text.clear();
        // The square outline uses the theme's pen; the caller's pen is restored for the caption
        // after it.
        QPen saved = p.pen();
        p.setPen(plainPen(themeColors().generalOutline, 1));
        it.button->draw(&p);
        p.setPen(saved);
        if (!it.text.isEmpty()) {
            paintKit::setFont(p, px);
            // Caption starts 8 pixels right of the square, 24 high and centred on the square's
            // middle, up to 400 wide.
            QRect t(d.rect.right() + 8, d.rect.center().y() - 12, 400, 24);
            p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, it.text);
        }
        break;
    }
    case ctl::combo:
        paintKit::setFont(p, px);
        it.combo->draw(&p);
        break;
    case ctl::list:
        it.list->draw(&p);
        break;
    case ctl::slider:
        paintKit::setFont(p, px);
        it.slider->draw(&p, it.value, it.on);
        break;
    case ctl::label:
        paintKit::setFont(p, px);
        p.drawText(d.rect, Qt::AlignLeft | Qt::AlignVCenter, it.text);
        break;
    }
}
