// The AES67 interface board as the stand-in plays it: its link, addresses,
// PTP clock, streams (names, switches, addresses, states, SDP texts),
// routing, sample rate, source channels and firmware revisions, and the
// script lines that change them:
//   set aes67Link|aes67PtpState|aes67SampleRate|aes67SrcChans|aes67NetMode|
//       aes67PtpDomain|aes67PtpPrefMaster|aes67VolMode <int>
//   set aes67FwRev|aes67FwRevAvail <0..4294967295 or a negative int>
//   set aes67PtpOffset <int64>
//   set aes67GmId <8 bytes in decimal>
//   set aes67Route <0..23> <int>
//   set aes67Addr|aes67CfgAddr <0..2> [text]
//   set aes67Stream <0..3> name|address|port|sdp [text]   ("\n" in an SDP is a line feed)
//   set aes67Stream <0..3> enable|autoConf|state <int>
#pragma once

#include "core/sharedConfig.h"

#include <string>

namespace standin {

void fillAes67(SharedConfig* cf);

// One "set aes67..." line: name is the first word, value the rest.
bool setAes67(SharedConfig* cf, const std::string& name, const std::string& value, std::string* why);

} // namespace standin
