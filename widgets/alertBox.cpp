/*
 * A translucent overlay that draws one rounded lwButton as its panel and whose text is set in the
 * slots _on and _off. The public on and off functions emit the overlay's own signals, so calls
 * from other threads are queued to the GUI thread, and bootHold turns every hide into a return to
 * the wait text. Watching the parent's ChildAdded events keeps the overlay above siblings created
 * during the hold.
 */
#include "alertBox.h"

#include "core/zk.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/themeColors.h"

#include <QChildEvent>
#include <QPainter>

alertBox::alertBox(QWidget* parent) : overlayFrame(parent), panel(new lwButton(400, 200, 400, 120))
{
    // The overlays come up before any screen: the corner gesture of the
    // setup screens gets its selector here.
    formatSelector::installHook();

    const GuiColors& theme = themeColors();
    QColor fill = theme.generalAlertBox;
    // Alpha 220 of 255 leaves the panel slightly see-through.
    fill.setAlpha(220);
    panel->radius = 8;
    panel->setColor(fill);
    panel->setTextColor(theme.generalAlertText);
    panel->text = tr("Please Wait...");

    // These same-object connections use the default type, so they run at once when emitted on the
    // GUI thread and are queued when emitted from any other thread.
    connect(this, &alertBox::_sigoff, this, &alertBox::_off);
    connect(this, &alertBox::_sigon, this, &alertBox::_on);
    raise();
    setVisible(true);
    if (parent)
        parent->installEventFilter(this);
}

alertBox::~alertBox() = default;

QString alertBox::text() const
{
    return panel->text;
}

void alertBox::on(QString text)
{
    emit _sigon(text);
    paintIfHere();
}

void alertBox::on(const char* text)
{
    on(tr(text ? text : ""));
}

void alertBox::on(std::string text)
{
    on(tr(text.c_str()));
}

void alertBox::off()
{
    emit _sigoff();
    paintIfHere();
}

void alertBox::_on(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    panel->text = text;
    bringUp();
    restartRaiseTimer();
}

void alertBox::_off()
{
    // During the hold, a hide request replaces any message with the wait text and keeps the
    // overlay up.
    if (bootHold) {
        panel->text = tr("Please Wait...");
        bringUp();
        return;
    }
    setVisible(false);
    stopRaiseTimer();
}

bool alertBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent() && e->type() == QEvent::ChildAdded && bootHold && !isHidden()) {
        auto* added = static_cast<QChildEvent*>(e)->child();
        if (added != this)
            raise();
    }
    // The event is always passed on to overlayFrame and never consumed here.
    return overlayFrame::eventFilter(watched, e);
}

void alertBox::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        paintKit::setFont(p, 20);
        panel->draw(&p);
    }
    QFrame::paintEvent(e);
}
