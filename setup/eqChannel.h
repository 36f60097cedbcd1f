// The channel an EQ screen edits, and the guards around it. The screens
// keep a channel number (st.curChannel): a processing channel while the
// analyser listens to the microphone or the line input, an output while it
// listens to the line output. The EQ channel is the processing channel,
// 1-based, whose settings are shown and edited: the number itself, or the
// channel that feeds the output (its cf.mapChs entry plus one).
//
// Only EQ channels 1..16 have settings in the block, and only cf.mapChs
// entries 0..15 name a channel. Everything outside gives `none`: the screen
// then shows the channel without values and takes no edits for it.
#pragma once

#include <cstdint>
#include <string>

class eqChannel {
public:
    static constexpr int none = 0;
    static constexpr int channels = 16;   // per-channel arrays of the block
    static constexpr int outputs = 24;    // per-output arrays of the block
    static constexpr int bands = 31;      // third-octave bands per channel
    static constexpr int lineOut = 2;     // cf.rtaInput of the line output

    // The EQ channel of channel number `number` with analyser input
    // `input`, or none.
    static int of(int number, int input);
    // The EQ channel of the current channel and input in the block.
    static int current();
    static bool valid(int chan) { return chan >= 1 && chan <= channels; }
    // The processing channel (0-based) that feeds output `out` (0-based);
    // -1 when the output or its entry is out of range.
    static int feed(int out);

    // The band notice of an EQ channel: "^E0".."^E9" for 1..10, "^EA".."^EF"
    // for 11..16; empty for an invalid channel.
    static std::string bandNotice(int chan);
    // The pink-noise mask of one EQ channel; 0 for an invalid one.
    static uint32_t pinkMask(int chan);
    // True when a band, the bass or the treble of an EQ channel is not 0.
    static bool hasEq(int chan);
    // Bit i set for each output i < cf.numOutputs (at most 24) whose
    // feeding channel has EQ; outputs with an invalid feed stay clear.
    static uint32_t activityMask();
};
