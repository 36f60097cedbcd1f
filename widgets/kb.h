// The on-screen keyboard. One keyboard at a time, reached through the
// global `keyboard`. A caller opens it with kb::launch on its own buffer,
// then connects keyboard's ok() to its slot (launch may replace the
// object); the slot disconnects first. Ok writes the text back into the
// buffer, Cancel leaves it alone; both emit ok().
#pragma once

#include "core/zkInput.h"

#include <QString>
#include <array>
#include <memory>
#include <string>

class lwButton;
class zkEditBox;

// One position of a layout table; a null label means no key is shown, but
// its characters still count for hardware keys.
struct kbKey {
    const char* label;
    int ch;
    const char* shiftLabel;
    int shiftCh;
};

class kb : public zkInput {
    Q_OBJECT
public:
    enum Mode {
        LettersOnly = 2,   // letters and digits layout
        ThreeLines = 4,
        NoSpace = 8,
        Masked = 16,       // shows "*" for every character
    };
    static constexpr int rowCount = 4;
    static constexpr int rowLength = 14;
    using layout = kbKey[rowCount][rowLength];
    static const layout fullKeys;
    static const layout alphaKeys;

    explicit kb(int mode);
    ~kb() override;

    static void launch(QString title, char* buffer, int size, int mode);
    static void launch(const std::string& title, char* buffer, int size, int mode);
    static void launch(const char* title, char* buffer, int size, int mode);

    // Loads the buffer (at most size bytes of it) and shows the keyboard.
    void enable(QString title, char* buffer, int size);
    void keyEvent(int key, int ch) override;

    // Names typed here go into comma-separated engine commands: returns why
    // a name cannot be used (a comma or a control character), or an empty
    // text when it can.
    static QString nameFault(const std::string& name);
    // The same check for callers: shows the reason in the error box and
    // returns false when the name cannot be used.
    static bool nameOk(const char* name);

    char* dest = nullptr;
    int destSize = 0;
    QString title;
    std::unique_ptr<lwButton> shiftButton, clearButton, spaceButton, bkspcButton, okButton,
        cancelButton, crButton, leftButton, rightButton, copyButton, pasteButton;
    std::unique_ptr<zkEditBox> editBox;
    std::string text;
    bool shift = false;
    const layout* keys;
    int mode;
    // The buttons of the keys of `keys`, null where no key is shown.
    std::array<std::array<std::unique_ptr<lwButton>, rowLength>, rowCount> keyButtons;

signals:
    void ok();

protected:
    void onShown() override;
    void onHidden() override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void addKeys(int row, int x0);
    void addChar(char c);
    void cursorLeft();
    void cursorRight();
    void backspace();
    void toggleShift();
    void finish(bool accept);
    void repaintText();
    bool typesChar(int ch) const;

    unsigned enables = 0;   // counts enable() calls, to notice a relaunch from ok()
};
