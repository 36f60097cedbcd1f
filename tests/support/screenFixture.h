// The one fixture of screen tests: the panel's engine side of panelFixture
// (the stand-in engine, its block as cf, the notice queue, engine link,
// dispatcher and knob hub, a fake clock, one ordered log of what reached
// the engine) plus the theme, and helpers that show a screen, press
// controls by id, turn the knob and take its picture.
//
//     struct Audio : screenFixture {};
//     TEST_F(Audio, ChoosingAFormatSendsItsNotice) {
//         setupAudio s;  show(s);
//         pressControl(s, setupAudio::idCurrent);
//         ...
//         EXPECT_EQ(queue(), (texts{"^FORMAT"}));
//     }
#pragma once

#include "panelFixture.h"
#include "pointerEvents.h"

#include "core/guiColors.h"
#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkInput.h"
#include "screens/mainScreenBase.h"
#include "widgets/controlSet.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/zkCombo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <memory>

class screenFixture : public panelFixture {
protected:
    void SetUp() override
    {
        panelFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        colours = std::make_unique<GuiColors>();
        st.theme = colours.get();
        st.arrowsShown = 0;
    }
    void TearDown() override
    {
        if (windowServer::instance()->topWindow() == &top)
            windowServer::instance()->setTopWindow(nullptr);
        if (colours)
            st.theme = nullptr;
        panelFixture::TearDown();
    }

    // A full-screen top window for what opens over the screens (the
    // keyboard, the channel selector, the error box).
    void openTopWindow()
    {
        top.resize(800, 480);
        windowServer::instance()->setTopWindow(&top);
        top.show();
    }
    QWidget top;

    // Deletes the keyboard, and what waits for a deferred delete.
    static void dropKeyboard()
    {
        delete keyboard;
        keyboard = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A press on a button of the open keyboard (Ok, Cancel).
    static void keyboardTap(const std::unique_ptr<lwButton>& b)
    {
        const QPoint p = b->rect.center();
        QMouseEvent e(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(keyboard, &e);
    }

    // Shows a screen as the setup shell would (the cycle runs).
    void show(QWidget& w)
    {
        w.resize(800, 420);
        w.show();
        QCoreApplication::processEvents();
    }

    // A press, a release, or both at a point of a widget, or on a control's centre.
    void tap(QWidget& w, QPoint p) { pointerEvents::tap(&w, p); }
    void tap(QWidget* w, QPoint p) { pointerEvents::tap(w, p); }
    void press(QWidget* w, QPoint p) { pointerEvents::press(w, p); }
    void release(QWidget* w, QPoint p) { pointerEvents::release(w, p); }
    // A mouse: a click of any button, a drag through points.
    void click(QWidget* w, QPoint p, Qt::MouseButton b) { pointerEvents::click(w, p, b); }
    void drag(QWidget* w, Qt::MouseButton b, std::initializer_list<QPoint> through)
    {
        pointerEvents::drag(w, b, through);
    }
    void pressControl(QWidget& w, const controlSet& c, int id) { tap(w, c.center(id)); }

    // The knob as the hub delivers it: one knobEvent with the sum.
    void turn(zkInput& w, int delta) { w.knobEvent(delta); }

    // The knob scrolls a list only while it is open: steps on the closed
    // list leave its top row, the same steps on the opened list move it.
    void expectKnobScrollsOpenListOnly(zkInput& w, controlSet& c, int list, int steps)
    {
        const zkCombo& l = c.combo(list);
        turn(w, steps);
        EXPECT_EQ(l.top, 0u) << "closed";
        pressControl(w, c, list);
        turn(w, steps);
        EXPECT_EQ(l.top, unsigned(steps)) << "open";
    }

    // Moves the fake clock of the knob hub and the gestures.
    void advance(int64_t ms) { fakeNow += ms; }

    // The screen as it is drawn now.
    static QImage picture(QWidget& w) { return w.grab().toImage(); }

private:
    std::unique_ptr<GuiColors> colours;
};
