// The update progress panel: a 600 x 300 window over the System Update
// screen with the stage, a failure line, a detail line, an optional bar
// and, once the run has ended without a restart, an "Ok" button that
// closes it. It draws what the run writes into it and nothing else.
#pragma once

#include "widgets/lwButton.h"

#include <QColor>
#include <QFrame>
#include <QString>

class updProgress : public QFrame {
public:
    // owner: the screen that opens it; the panel is not its Qt child.
    explicit updProgress(QFrame* owner);

    void setStep(QString text, QColor colour);
    void setDetail(QString text, QColor colour);

    QString title;
    QString step;
    QColor stepColour;
    QString detail;
    QColor detailColour;
    int finished = 0;   // 1: the run has ended, Ok is shown and active
    int percent = -1;   // bar 0..100, -1 none
    lwButton okButton{300, 230, 100, 50};

    // The setup shell's navigation bar (0 off, 1 on); tests replace it.
    static void (*enableNav)(int on);

    // Screen position and size.
    static constexpr int x = 100, y = 40, width = 600, height = 300;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
