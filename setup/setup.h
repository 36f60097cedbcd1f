// The setup shell (top screen 2): every setup screen in one page stack,
// each built on its first request from the id table, shown one at a time
// above the navigation bar (y 420..479). It keeps the back list of the ids
// shown (at most 20), refuses screens that the input source does not allow,
// and fills the bar's three context buttons for the screen on display.
//
// Requests reach setScreen(id) from the screens' cs(int), from the bar and,
// queued, from the engine's dispatcher. 60 is Back, 0 is ignored.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QStackedWidget;
class QVBoxLayout;
class lwButton;

class screenSetup : public QWidget {
    Q_OBJECT
public:
    static constexpr int idSlots = 59;         // stackIndex covers ids 0..58
    static constexpr int backListSize = 20;
    static constexpr int barTop = 420;

    screenSetup();
    ~screenSetup() override;

    // 1 when setup screen id may be shown for input source `source`.
    // Reads nothing but its arguments: callable from any thread.
    static int screenValid(int id, int source);

    // Fills the bar's title and context buttons for id, repaints the bar.
    void setNav(int id);
    // The bar obeys touches (1) or is greyed and deaf (0).
    void enableNavButtons(int enable);
    int navButtonsEnabled() const { return navEnabled; }

    // Builds the screen of id (when it has one) and adds it to the stack.
    void makeScreen(int id);
    void addScreen(int id, QWidget* screen);

    // What the screen manager and the tests read.
    int currentScreen() const { return currentId; }
    const std::vector<int>& backList() const { return backIds; }
    void clearBackList() { backIds.clear(); }
    int pageOf(int id) const;                 // stack position, -1 while not built
    QWidget* page(int id) const;              // built screen of id, or null
    QWidget* shownPage() const;
    QString titleText() const;
    struct navEntry {
        QString label;
        int target = 0;
    };
    const navEntry& context(int k) const { return navEntries[k]; }

    // The six bar buttons, left to right.
    enum barButton { home, title, nav1, nav2, nav3, back, barButtons };
    QRect barRect(barButton b) const;

signals:
    // 0: the main screen (the Home button).
    void cs(int id);

public slots:
    void setScreen(int id);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void goBack();
    void repaintBar();

    QStackedWidget* pageStack;
    int stackIndex[idSlots];
    navEntry navEntries[3];
    std::unique_ptr<lwButton> buttons[barButtons];
    QVBoxLayout* layout;
    std::vector<int> backIds;
    int navEnabled = 0;
    int currentId = 0;
};
