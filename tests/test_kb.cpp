// The on-screen keyboard: buffer rules of Ok and Cancel, layouts and
// hardware keys, the shared clipboard, mode replacement and callers that
// open the keyboard again from their ok() slot.
#include "core/windowServer.h"
#include "core/zk.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/zkEditBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <cstring>
#include <functional>

namespace {

// Gives each test an 800 by 480 top window registered with the window server, counts ok() signals
// in oks and keeps the latest connection in conn so a test can drop it.
struct Keyboard : testing::Test {
    QWidget top;
    int oks = 0;
    QMetaObject::Connection conn;

    void SetUp() override
    {
        top.resize(800, 480);
        windowServer::instance()->setTopWindow(&top);
        top.show();
        // The clipboard is shared state in st, so it is emptied to keep one test's copy out of the
        // next.
        st.kbClipboard.clear();
    }
    void TearDown() override
    {
        // The expectation requires that deleting the keyboard sets the global keyboard pointer
        // back to null; the flush also removes keyboards replaced by another mode.
        delete keyboard;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(keyboard, nullptr);
    }
    // Opens the keyboard the way callers do and counts its ok() signals.
    void open(char* buf, int size, int mode, const char* title = "Name")
    {
        // Connect after launch, since launch may replace the object that keyboard points to.
        kb::launch(title, buf, size, mode);
        conn = QObject::connect(keyboard, &kb::ok, [this] { ++oks; });
    }
    static void tap(QPoint p)
    {
        // Only a press is sent, straight to the keyboard, with no release; keys act on the press.
        QMouseEvent e(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(keyboard, &e);
    }
    static void tap(const std::unique_ptr<lwButton>& b) { tap(b->rect.center()); }
    // Taps the key now labelled c; fails if there is none.
    static void key(char c)
    {
        // Keys are matched by their current label, so after shift the shifted letters and symbols
        // are found; empty slots are skipped.
        for (auto& row : keyboard->keyButtons)
            for (auto& b : row)
                if (b && b->text == QString(QChar(c)))
                    return tap(b);
        ADD_FAILURE() << "no key " << c;
    }
    static void type(const char* s)
    {
        // No key is labelled with a space, so spaces go to the Space button.
        for (; *s; ++s)
            *s == ' ' ? tap(keyboard->spaceButton) : key(*s);
    }
};

} // namespace

// Ok writes at most size - 1 characters and a terminator: 25 letters into size 20 keep 19, and
// with size 4 "abc" already fills it, so "de" is dropped. Cancel writes nothing.
TEST_F(Keyboard, OkWritesBoundedTextCancelLeavesTheBuffer)
{
    struct Case {
        const char* start;
        const char* typed;
        bool accept;
        int size;
        const char* result;
    } cases[] = {
        {"abc", "", true, 20, "abc"},
        {"abc", "de", true, 20, "abcde"},
        {"", "abcdefghijklmnopqrstuvwxy", true, 20, "abcdefghijklmnopqrs"},
        {"abc", "xyz", false, 20, "abc"},
        {"abc", "de", true, 4, "abc"},
    };
    for (auto& c : cases) {
        char buf[40];
        // The '#' fill shows any byte written outside the expected range.
        memset(buf, '#', sizeof buf);
        strcpy(buf, c.start);
        oks = 0;
        open(buf, c.size, 1);
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->editBox->cursor, strlen(c.start));
        type(c.typed);
        tap(c.accept ? keyboard->okButton : keyboard->cancelButton);
        QObject::disconnect(conn);
        // Cancel emits ok() too, once, just as Ok does.
        EXPECT_EQ(oks, 1) << c.typed;
        EXPECT_FALSE(keyboard->isVisible());
        EXPECT_STREQ(buf, c.result) << c.typed;
        if (c.accept) {
            // On Ok every byte from the text's end up to size - 1 is zeroed.
            for (int i = int(strlen(c.result)); i < c.size; ++i)
                ASSERT_EQ(buf[i], 0) << "tail zeroed at " << i;
        }
        // On Ok the byte at index size stays '#'; on Cancel the byte after the terminator strcpy
        // wrote (index 4 for "abc") does, so nothing was written.
        EXPECT_EQ(buf[c.accept ? c.size : int(strlen(c.start)) + 1], '#') << "nothing past the size";
    }
}

TEST_F(Keyboard, NullBufferStillSignals)
{
    open(nullptr, 20, 1);
    EXPECT_TRUE(keyboard->text.empty());
    type("ab");
    tap(keyboard->okButton);
    EXPECT_EQ(oks, 1);
}

// A buffer that is a fixed field without a terminator is read no further
// than its size.
TEST_F(Keyboard, FieldWithoutTerminatorIsBounded)
{
    // 8 bytes of 'x' with no terminator, directly followed by 8 bytes of 'y'.
    struct { char field[8]; char after[8]; } block;
    memset(block.field, 'x', sizeof block.field);
    memset(block.after, 'y', sizeof block.after);
    open(block.field, sizeof block.field, 1);
    // Reading stops at the size: all 8 'x' and nothing from the 'y' bytes.
    EXPECT_EQ(keyboard->text, "xxxxxxxx");
    tap(keyboard->okButton);
    // Writing back stays within 8 bytes by storing 7 characters and a terminator, dropping the
    // last 'x'.
    EXPECT_STREQ(block.field, "xxxxxxx");
    EXPECT_EQ(block.after[0], 'y');
}

// Trace: from cursor 3, left twice gives 1, 'x' goes in at 1 and moves the cursor to 2, backspace
// removes the character before the cursor and returns to 1, and two more lefts stop at 0.
TEST_F(Keyboard, EditingKeys)
{
    char buf[20] = "abc";
    open(buf, sizeof buf, 1);
    tap(keyboard->rightButton);
    EXPECT_EQ(keyboard->editBox->cursor, 3u) << "right at the end does nothing";
    tap(keyboard->leftButton);
    tap(keyboard->leftButton);
    key('x');
    EXPECT_EQ(keyboard->text, "axbc");
    EXPECT_EQ(keyboard->editBox->cursor, 2u);
    tap(keyboard->bkspcButton);
    EXPECT_EQ(keyboard->text, "abc");
    tap(keyboard->leftButton);
    tap(keyboard->leftButton);
    tap(keyboard->bkspcButton);
    EXPECT_EQ(keyboard->text, "abc") << "backspace at 0 does nothing";
    EXPECT_EQ(keyboard->editBox->cursor, 0u);
    type(" ");
    EXPECT_EQ(keyboard->text, " abc");
    tap(keyboard->clearButton);
    EXPECT_EQ(keyboard->text, "");
    EXPECT_EQ(keyboard->editBox->cursor, 0u);
}

// Shift latches until tapped again and relabels keys: the third key of the top row reads "@"
// shifted and "2" plain.
TEST_F(Keyboard, ShiftStaysOnAndRelabels)
{
    char buf[20] = "";
    open(buf, sizeof buf, 1);
    tap(keyboard->shiftButton);
    EXPECT_EQ(keyboard->keyButtons[0][2]->text, QStringLiteral("@"));
    key('A');
    key('B');
    key('@');
    EXPECT_EQ(keyboard->text, "AB@");
    tap(keyboard->shiftButton);
    key('c');
    EXPECT_EQ(keyboard->text, "AB@c");
    EXPECT_EQ(keyboard->keyButtons[0][2]->text, QStringLiteral("2"));
}

// Judging by the results, (630,270) is the line-break key and (330,380) the Space key; each case
// taps the break three times.
TEST_F(Keyboard, LineBreaksAndSpaceFollowTheMode)
{
    struct { int mode; const char* then; std::string text; } cases[] = {
        {6, "", "\n\n"},       // third line break refused
        {2, "", ""},           // cr key inactive on one line
        {10, " ", ""},         // no space: the Space key is dead
    };
    for (auto& c : cases) {
        char buf[20] = "";
        open(buf, sizeof buf, c.mode);
        for (int i = 0; i < 3; ++i)
            tap(QPoint(630, 270));
        tap(QPoint(330, 380));
        keyboard->keyEvent(Qt::Key_Space, ' ');
        std::string expect = c.text;
        // Modes without NoSpace gain two spaces, one from the Space key and one from the hardware
        // event.
        if (!(c.mode & kb::NoSpace))
            expect += "  ";
        EXPECT_EQ(keyboard->text, expect) << c.mode;
        tap(keyboard->cancelButton);
    }
}

// Hardware keys go by character and layout, not by the keys shown: '[' is taken in mode 2 though
// no key shows it, '~' only in mode 1; Tab, F1, Enter and a bare Left add nothing, and of the
// modes tried only mode 4 takes Return as a line break.
TEST_F(Keyboard, HardwareKeysPerLayout)
{
    struct Case {
        int mode;
        int key;
        int ch;
        std::string text;
    } cases[] = {
        {2, Qt::Key_BracketLeft, '[', "ab["},     // typed although no key shows it
        {2, Qt::Key_AsciiTilde, '~', "ab"},       // not in the letters layout
        {1, Qt::Key_AsciiTilde, '~', "ab~"},
        {1, Qt::Key_A, 'A', "abA"},               // shift plays no part
        {2, Qt::Key_Comma, ',', "ab,"},
        {1, Qt::Key_Tab, '\t', "ab"},
        {1, Qt::Key_F1, 0, "ab"},
        {1, Qt::Key_Backspace, 8, "a"},
        {1, Qt::Key_Return, 13, "ab"},            // no carriage return in the text
        {4, Qt::Key_Return, 13, "ab\n"},
        {4, Qt::Key_Enter, 13, "ab"},
        {1, Qt::Key_Space, ' ', "ab "},
        {9, Qt::Key_Space, ' ', "ab"},
        {1, Qt::Key_Left, 0, "ab"},
    };
    for (auto& c : cases) {
        char buf[20] = "ab";
        open(buf, sizeof buf, c.mode);
        keyboard->keyEvent(c.key, c.ch);
        EXPECT_EQ(keyboard->text, c.text) << "mode " << c.mode << " key " << c.key;
        tap(keyboard->cancelButton);
    }
    // Left from the end stops at 0 after two presses, 'x' goes in at 0, right steps past 'a', so
    // 'y' lands before 'b'.
    char buf[20] = "ab";
    open(buf, sizeof buf, 1);
    keyboard->keyEvent(Qt::Key_Left, 0);
    keyboard->keyEvent(Qt::Key_Left, 0);
    keyboard->keyEvent(Qt::Key_Left, 0);
    keyboard->keyEvent(Qt::Key_X, 'x');
    keyboard->keyEvent(Qt::Key_Right, 0);
    keyboard->keyEvent(Qt::Key_Y, 'y');
    EXPECT_EQ(keyboard->text, "xayb");
}

// The clipboard outlives the keyboard that filled it and serves another mode; paste replaces the
// text rather than inserting, and leaves the cursor at its end. In mode 17, the masked mode of the
// test's name, copy leaves the clipboard alone but paste still works.
TEST_F(Keyboard, ClipboardIsSharedButNeverHoldsAMaskedText)
{
    char name[20] = "Main";
    open(name, sizeof name, 1);
    tap(keyboard->copyButton);
    tap(keyboard->okButton);
    EXPECT_EQ(st.kbClipboard, "Main");

    char other[20] = "old";
    open(other, sizeof other, 2);
    tap(keyboard->pasteButton);
    EXPECT_EQ(keyboard->text, "Main");
    EXPECT_EQ(keyboard->editBox->cursor, 4u);
    tap(keyboard->okButton);
    EXPECT_STREQ(other, "Main");

    char pw[20] = "secret";
    open(pw, sizeof pw, 17);
    tap(keyboard->copyButton);
    EXPECT_EQ(st.kbClipboard, "Main");
    tap(keyboard->pasteButton);
    EXPECT_EQ(keyboard->text, "Main");
}

TEST_F(Keyboard, AnotherModeReplacesTheObject)
{
    char buf[20] = "";
    open(buf, sizeof buf, 1);
    kb* first = keyboard;
    tap(keyboard->shiftButton);
    tap(keyboard->cancelButton);
    open(buf, sizeof buf, 1);
    EXPECT_EQ(keyboard, first);
    EXPECT_TRUE(keyboard->shift) << "shift kept across launches";

    // Tied to the first object, which the mode-17 launch then replaces.
    int oldOks = 0;
    QObject::connect(keyboard, &kb::ok, [&] { ++oldOks; });
    kb::launch("Other", buf, sizeof buf, 17);
    EXPECT_NE(keyboard, first);
    EXPECT_EQ(keyboard->mode, 17);
    EXPECT_FALSE(keyboard->shift);
    EXPECT_TRUE(keyboard->isVisible());
    // The replaced keyboard is only scheduled for deletion and goes once deferred deletes are
    // flushed.
    QPointer<kb> old(first);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    tap(keyboard->okButton);
    EXPECT_EQ(oldOks, 0);
}

// Callers that open a keyboard again from their ok() slot: a new mode
// replaces the keyboard that is still handling the press, the same mode
// reopens it.
TEST_F(Keyboard, SlotThatOpensAKeyboardAgain)
{
    // nextMode 1 matches the first launch, so the pressed keyboard is reused; mode 2 replaces it
    // while its ok() is still being emitted.
    for (int nextMode : {1, 2}) {
        char first[20] = "first", second[20] = "second";
        kb::launch("First", first, sizeof first, 1);
        kb* pressed = keyboard;
        // The slot disconnects itself first, since Cancel also emits ok() and the reused keyboard
        // would otherwise launch again.
        conn = QObject::connect(keyboard, &kb::ok, [&] {
            QObject::disconnect(conn);
            kb::launch("Second", second, sizeof second, nextMode);
        });
        tap(keyboard->okButton);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_TRUE(keyboard->isVisible()) << nextMode;
        EXPECT_EQ(keyboard->text, "second");
        EXPECT_EQ(keyboard->title, QStringLiteral("Second"));
        if (nextMode != 1) {
            EXPECT_FALSE(pressed->isVisible());
        }
        // After this flush a replaced keyboard may be gone, so pressed is not used again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tap(keyboard->cancelButton);
        EXPECT_FALSE(keyboard->isVisible());
    }
}

// nameFault is empty exactly for the acceptable names and nameOk agrees; an empty name passes,
// while a comma, newline, tab or DEL byte anywhere is refused.
TEST(NameCheck, RefusesCommasAndControlCharacters)
{
    struct { const char* name; bool ok; } cases[] = {
        {"Main", true}, {"Dolby 5.1-A", true}, {"", true},
        {"a,b", false}, {",", false}, {"two\nlines", false}, {"tab\there", false}, {"del\x7f", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(kb::nameFault(c.name).isEmpty(), c.ok) << c.name;
        EXPECT_EQ(kb::nameOk(c.name), c.ok) << c.name;
    }
    EXPECT_TRUE(kb::nameFault("a,b").contains(QStringLiteral("comma")));
}
