// Pop-up grid of channel buttons (global `chSel`) from which a screen picks
// the channel, or with the analyser on the line output the output, to edit.
// It holds the mouse until a channel is touched; there is no cancel.
//
//   chanSel::launch(&chSel, mask);
//   connect(chSel, &chanSel::sel, this, &myScreen::chosen);  // disconnect there
#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <memory>

class lwButton;

class chanSel : public QFrame {
    Q_OBJECT
public:
    static constexpr int maxButtons = 24;

    // Creates the selector into *p when there is none; then shows it over
    // the panel, marks the channels of the mask (bit i = channel i + 1) and
    // takes the mouse. Without a parent it goes over the panel's top window.
    static void launch(chanSel** p, int marked, QWidget* parent = nullptr);

    explicit chanSel(QWidget* parent = nullptr);
    ~chanSel() override;

    // Name of processing channel ch from the block; empty outside the table.
    static QString channelName(int ch);
    // What feeds output out: "<channel name>-<ID letter>".
    static QString feedText(int out);

    // Buttons that can be seen and touched now.
    int shownCount() const;
    // Label of button i as painted now.
    QString label(int i) const;
    const lwButton* button(int i) const;
    unsigned int markedMask() const { return marked; }

signals:
    // The 1-based number of the touched button; the selector then hides.
    void sel(int channel);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Builds buttons and window size for the block's configuration when it
    // differs from the one built.
    void follow();
    bool listsOutputs() const;

    unsigned int marked = 0;
    std::array<std::unique_ptr<lwButton>, maxButtons> selButtons;
    int built = 0;            // buttons made
    int builtChans = -1;      // channel count the window was sized for
};
