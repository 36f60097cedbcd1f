// The fixture of the screens that work on one channel at a time (the
// channel selector, pink noise on the channel): sixteen channels, channel
// 1 current, no pink noise; the selector and the keyboard go before the
// engine.
#pragma once

#include "screenFixture.h"

#include "widgets/chanSel.h"

class channelScreenFixture : public screenFixture {
protected:
    void SetUp() override
    {
        screenFixture::SetUp();
        if (IsSkipped() || !cf)
            return;
        st.curChannel = 1;
        st.pinkNoiseOn = false;
        cf->numChans = 16;
    }
    void TearDown() override
    {
        st.pinkNoiseOn = false;
        st.curChannel = 1;
        dropKeyboard();
        delete chSel;
        chSel = nullptr;
        screenFixture::TearDown();
    }

    // Touches a control of the screen, never as the second of a double tap.
    template <class S>
    void focusOn(S& s, int id)
    {
        advance(1000);
        pressControl(s, s.controls, id);
    }

    // 24 outputs, output k fed by channel k % 16 + 1.
    static void twentyFourOutputs()
    {
        cf->numOutputs = 24;
        for (int i = 0; i < 24; ++i)
            cf->mapChs[i] = i % 16;
    }
};
