// Whether equalisation is active, as the buttons of the format and EQ
// screens show it. The two screens count differently on purpose:
// - anyEqActive (Audio Format Setup): room correction on, or any channel
//   with a band gain while the third-octave EQ is on, a bass or treble gain
//   whatever the EQ switch says, or a parametric filter on;
// - thirdOctaveActive (Audio EQ Setup): the third-octave EQ is on and some
//   channel has a band, bass or treble gain; nothing while it is off.
#pragma once

struct SharedConfig;

namespace eqActivity {

bool anyEqActive(const SharedConfig& c);
bool thirdOctaveActive(const SharedConfig& c);
// Any of the 3 parametric filters of the 16 channels is on.
bool parametricOn(const SharedConfig& c);
// Any low-pass or high-pass slope of outputs 0 to 15 is set.
bool crossoverSet(const SharedConfig& c);

} // namespace eqActivity
