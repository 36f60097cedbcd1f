/*
 * Builds and drives the on-screen keyboard: one instance kept in the global keyboard, rebuilt by
 * launch when the mode changes, then loaded from the caller's buffer by enable. Layout positions
 * that have a label become key buttons, and a table of member pointers makes the function keys.
 * Touches (mousePressEvent) and hardware keys (keyEvent) edit text at editBox->cursor through
 * addChar, backspace and the cursor moves, and repaint only the edit box where they can. Ok and
 * Cancel both go through finish, which writes back on Ok, emits ok() and hides unless the slot
 * opened the keyboard again.
 */
#include "widgets/kb.h"

#include "core/screenManager.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "widgets/errorBox.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/zkEditBox.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <algorithm>
#include <cstring>

namespace {

struct functionKey {
    // The kb member that receives the new button, so a single loop in the constructor can fill
    // every function key.
    std::unique_ptr<lwButton> kb::*button;
    int cx, cy, w;
    const char* label;
};

// Function keys: centre, width (all 45 high) and label; the cr key's
// centre depends on the layout and is set in the constructor.
const functionKey functionKeys[] = {
    {&kb::shiftButton, 70, 380, 100, QT_TRANSLATE_NOOP("kb", "Shift")},
    {&kb::clearButton, 200, 380, 100, QT_TRANSLATE_NOOP("kb", "Clear")},
    {&kb::spaceButton, 330, 380, 100, QT_TRANSLATE_NOOP("kb", "Space")},
    {&kb::bkspcButton, 460, 380, 100, QT_TRANSLATE_NOOP("kb", "Bkspc")},
    {&kb::cancelButton, 590, 380, 100, QT_TRANSLATE_NOOP("kb", "Cancel")},
    {&kb::okButton, 720, 380, 100, QT_TRANSLATE_NOOP("kb", "Ok")},
    {&kb::leftButton, 720, 320, 45, "<-"},
    {&kb::rightButton, 770, 320, 45, "->"},
    {&kb::copyButton, 720, 270, 45, QT_TRANSLATE_NOOP("kb", "Copy")},
    {&kb::pasteButton, 770, 270, 45, QT_TRANSLATE_NOOP("kb", "Paste")},
    {&kb::crButton, 730, 270, 60, "cr"},
};

std::unique_ptr<lwButton> makeKey(int cx, int cy, int w, const QString& label)
{
    // Every key is 45 high; the centre and width come from the caller.
    auto b = std::make_unique<lwButton>(cx, cy, w, 45);
    b->text = label;
    paintKit::style(*b, paintKit::look::key);
    b->radius = 12;
    return b;
}

bool hit(const std::unique_ptr<lwButton>& b, const QPoint& p)
{
    return b->rect.contains(p);
}

} // namespace

kb::kb(int mode)
    : zkInput(windowServer::instance()->topWindow()),
      keys((mode & LettersOnly) ? &alphaKeys : &fullKeys), mode(mode)
{
    // Shown: it takes the keys (not the knob) and turns the navigation
    // buttons off; its own steps are in onShown() and onHidden().
    cycle = cycleOptions::none();
    setFixedSize(800, 420);
    move(0, 0);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(5);
    // A diagonal gradient across the whole 800x420 panel between the keyboard look's two colours,
    // painted through auto-fill.
    QLinearGradient bg(0, 0, 800, 420);
    bg.setColorAt(0, paintKit::top(paintKit::look::keyboard));
    bg.setColorAt(1, paintKit::bottom(paintKit::look::keyboard));
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(bg));
    setPalette(pal);
    setAutoFillBackground(true);

    // Centre of the first shown key of each row; the letters layout has its own offsets.
    static const int fullX0[rowCount] = {70, 90, 120, 135};
    static const int alphaX0[rowCount] = {100, 120, 140, 165};
    for (int r = 0; r < rowCount; ++r)
        addKeys(r, (mode & LettersOnly ? alphaX0 : fullX0)[r]);

    for (const functionKey& f : functionKeys)
        this->*f.button = makeKey(f.cx, f.cy, f.w, tr(f.label));
    // In letters mode the cr key is made again at x 630, and the unique_ptr assignment frees the
    // one made from the table.
    if (mode & LettersOnly)
        crButton = makeKey(630, 270, 60, QStringLiteral("cr"));

    // Three lines of edit box with ThreeLines, else one; addChar keeps the text to at most three
    // lines.
    editBox = std::make_unique<zkEditBox>(260, 30, 500, 18, mode & ThreeLines ? 3 : 1);
    show();
}

kb::~kb()
{
    // The global is cleared only if it still points here, so deleting an old keyboard after a new
    // one was installed leaves the new one reachable.
    if (keyboard == this)
        keyboard = nullptr;
}

void kb::addKeys(int row, int x0)
{
    // n counts only shown keys, so positions without a label leave no gap. In the full layout's
    // row 0 (x0 70), '1' gets centre 70 and '2' gets 123. Rows sit at y 160 + 55*row, so row 3 is
    // at 325.
    int n = 0;
    for (int i = 0; i < rowLength; ++i) {
        const kbKey& k = (*keys)[row][i];
        if (!k.label)
            continue;
        keyButtons[row][i] = makeKey(x0 + 53 * n, 160 + 55 * row, 45, QString::fromLatin1(k.label));
        ++n;
    }
}

void kb::launch(QString title, char* buffer, int size, int mode)
{
    // The mode the live keyboard was built with, kept across calls; a different mode replaces the
    // object.
    static int currentMode = -1;
    if (mode != currentMode && keyboard) {
        // The old keyboard may be the one whose Ok or Cancel is running
        // the caller's slot: let it finish before it goes.
        kb* old = keyboard;
        // Cleared first so the check below builds a new kb and makes it the global.
        keyboard = nullptr;
        old->hide();
        old->deleteLater();
    }
    if (!keyboard)
        keyboard = new kb(mode);
    currentMode = mode;
    keyboard->enable(title, buffer, size);
}

void kb::launch(const std::string& title, char* buffer, int size, int mode)
{
    launch(QString::fromStdString(title), buffer, size, mode);
}

void kb::launch(const char* title, char* buffer, int size, int mode)
{
    // A null title shows as empty.
    launch(QString::fromLatin1(title ? title : ""), buffer, size, mode);
}

void kb::enable(QString t, char* buffer, int size)
{
    // Counted so that finish can tell whether ok()'s slot opened the keyboard again.
    ++enables;
    dest = buffer;
    destSize = size;
    title = std::move(t);
    // The buffer may be a fixed field of the shared block: read no further
    // than its size even if it holds no terminator.
    text = buffer && size > 0 ? std::string(buffer, strnlen(buffer, size_t(size))) : std::string();
    // The cursor starts after the last character.
    editBox->cursor = unsigned(text.size());
    show();
    raise();
    update();
}

void kb::onShown()
{
    // The navigation buttons stay off only while the keyboard is shown; onHidden releases the grab
    // and then turns them back on.
    if (sm)
        sm->enableNavButtons(0);
    grabKeyboard();
}

void kb::onHidden()
{
    releaseKeyboard();
    if (sm)
        sm->enableNavButtons(1);
}

void kb::repaintText()
{
    update(editBox->rect);
}

void kb::addChar(char c)
{
    // Two newlines already mean three lines, the size of the ThreeLines box, so a third newline is
    // dropped.
    if (c == '\n' && std::count(text.begin(), text.end(), '\n') >= 2)
        return;
    // The cursor is clamped to the text length, so a stale cursor inserts at the end.
    size_t at = std::min<size_t>(editBox->cursor, text.size());
    text.insert(at, 1, c);
    editBox->cursor = unsigned(at + 1);
}

void kb::cursorLeft()
{
    if (editBox->cursor > 0) {
        --editBox->cursor;
        repaintText();
    }
}

void kb::cursorRight()
{
    if (editBox->cursor < text.size()) {
        ++editBox->cursor;
        repaintText();
    }
}

void kb::backspace()
{
    // The upper bound keeps erase in range if the cursor lies past the text.
    if (editBox->cursor > 0 && editBox->cursor <= text.size()) {
        text.erase(editBox->cursor - 1, 1);
        --editBox->cursor;
        repaintText();
    }
}

void kb::toggleShift()
{
    shift = !shift;
    // Only positions that have a button are relabelled; hidden positions have none.
    for (int r = 0; r < rowCount; ++r)
        for (int i = 0; i < rowLength; ++i)
            if (keyButtons[r][i]) {
                const kbKey& k = (*keys)[r][i];
                keyButtons[r][i]->text = QString::fromLatin1(shift ? k.shiftLabel : k.label);
            }
    update();
}

void kb::finish(bool accept)
{
    // Cancel, a null buffer or a size of zero or less leave the caller's buffer untouched; the
    // limit passed to the copy is destSize - 1.
    if (accept && dest && destSize > 0)
        strnncpy(dest, text.c_str(), destSize - 1);
    unsigned before = enables;
    // self turns null if this kb is destroyed while the slot runs.
    QPointer<kb> self(this);
    emit ok();
    // The slot may have opened the keyboard again (this one or a new one):
    // then it stays as the slot left it.
    if (self && enables == before && keyboard == this)
        hide();
}

void kb::mousePressEvent(QMouseEvent* e)
{
    // Character keys are tested first; the function keys follow in a fixed order, and most return
    // once handled.
    QPoint p = e->position().toPoint();
    for (int r = 0; r < rowCount; ++r)
        for (int i = 0; i < rowLength; ++i)
            if (keyButtons[r][i] && keyButtons[r][i]->rect.contains(p)) {
                const kbKey& k = (*keys)[r][i];
                // The key's character is typed, not its label, so shift selects shiftCh.
                addChar(char(shift ? k.shiftCh : k.ch));
                repaintText();
                return;
            }
    if (hit(leftButton, p))
        return cursorLeft();
    if (hit(rightButton, p))
        return cursorRight();
    if (hit(copyButton, p)) {
        // A masked text (a password) never goes into the clipboard.
        if (!(mode & Masked))
            st.kbClipboard = text;
        return;
    }
    if (hit(pasteButton, p)) {
        text = st.kbClipboard;
        editBox->cursor = unsigned(text.size());
        return repaintText();
    }
    if (hit(bkspcButton, p))
        return backspace();
    if ((mode & ThreeLines) && hit(crButton, p)) {
        addChar('\n');
        repaintText();
    }
    if (hit(clearButton, p)) {
        text.clear();
        editBox->cursor = 0;
        return repaintText();
    }
    // Under NoSpace the Space key is neither drawn nor hit-tested.
    if (!(mode & NoSpace) && hit(spaceButton, p)) {
        addChar(' ');
        return repaintText();
    }
    // Only Ok writes the text back; both end in finish.
    if (hit(cancelButton, p))
        return finish(false);
    if (hit(okButton, p))
        return finish(true);
    if (hit(shiftButton, p))
        toggleShift();
}

bool kb::typesChar(int ch) const
{
    // Checks every position, hidden ones included, plain and shifted, so a hardware key types only
    // what some position carries.
    for (int i = 0; i < rowLength; ++i)
        for (int r = 0; r < rowCount; ++r)
            if ((*keys)[r][i].ch == ch || (*keys)[r][i].shiftCh == ch)
                return true;
    return false;
}

void kb::keyEvent(int key, int ch)
{
    bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With ThreeLines, Return adds a newline; Enter never does.
    if ((mode & ThreeLines) && key == Qt::Key_Return) {
        addChar('\n');
        update();
    }
    // Return and Enter add no carriage return to the text.
    if (enter)
        return;
    if (key == Qt::Key_Backspace)
        return backspace();
    if (key == Qt::Key_Space && (mode & NoSpace))
        return;
    if (key == Qt::Key_Right)
        return cursorRight();
    if (key == Qt::Key_Left)
        return cursorLeft();
    // ch 0 is refused first because empty positions carry 0 and would otherwise match.
    if (ch == 0 || !typesChar(ch))
        return;
    addChar(char(ch));
    repaintText();
}

void kb::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    paintKit::setFont(p, 20);
    p.drawText(60, 50, title);

    // The edit box gets the current text at every paint; the second draw argument is 1 under
    // Masked.
    editBox->setText(text);
    editBox->draw(&p, (mode & Masked) ? 1 : 0);

    // repaintText asks for only the edit box's rect, and the keys are then skipped; any other area
    // repaints every button.
    if (e->rect() != editBox->rect) {
        for (auto& row : keyButtons)
            for (auto& b : row)
                if (b)
                    b->draw(&p);
        shiftButton->draw(&p);
        clearButton->draw(&p);
        if (!(mode & NoSpace))
            spaceButton->draw(&p);
        bkspcButton->draw(&p);
        cancelButton->draw(&p);
        okButton->draw(&p);
        if (mode & ThreeLines)
            crButton->draw(&p);
        leftButton->draw(&p);
        rightButton->draw(&p);
        // Copy and Paste are drawn at 14 px, after the 20 px set for the title and the other keys.
        paintKit::setFont(p, 14);
        copyButton->draw(&p);
        pasteButton->draw(&p);
    }
    drawFrame(&p);
}

QString kb::nameFault(const std::string& name)
{
    // Bytes are read unsigned, so only 0 to 31 and 127 count as control characters; bytes above
    // 127 pass.
    for (unsigned char c : name) {
        if (c == ',')
            return tr("A name may not contain a comma");
        if (c < 32 || c == 127)
            return tr("A name may not contain control characters");
    }
    return QString();
}

bool kb::nameOk(const char* name)
{
    // A null name is checked as empty, which passes.
    QString why = nameFault(name ? name : "");
    if (why.isEmpty())
        return true;
    // Without an error box the name is still refused, but without a message.
    if (err)
        err->on(why.toLatin1().constData(), paintKit::colour(paintKit::role::alarm),
                paintKit::colour(paintKit::role::highlight));
    return false;
}
