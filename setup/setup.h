// The setup shell (top screen 2). For now it keeps its Home button and
// what the rest of the program calls: which setup screen is shown, the back
// list, the navigation bar's enable state and the rule of which screens a
// source allows. The pages themselves are added with the setup screens.
#pragma once

#include "widgets/homeScreen.h"
#include <vector>

class screenSetup : public homeScreen {
    Q_OBJECT
public:
    static constexpr int rootScreen = 18;
    static constexpr int backScreen = 60;
    static constexpr int backListSize = 20;

    screenSetup();

    // Non-zero when setup screen id may be shown while input source
    // `source` (1 to 14) is selected.
    static int screenValid(int id, int source);

    void enableNavButtons(int on);
    int navButtonsEnabled() const { return navEnabled; }

    // Id of the setup screen now shown.
    int currentScreen() const { return current; }
    const std::vector<int>& backList() const { return backIds; }
    void clearBackList() { backIds.clear(); }

signals:
    void cs(int id);

public slots:
    void setScreen(int id);

private:
    void showScreen(int id);

    int current = 0;
    int navEnabled = 1;
    std::vector<int> backIds;
};
