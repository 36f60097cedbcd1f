// The catalogue of settings that screens send to the engine: one line per
// notice, {name, text, field, range lo..hi, step, scale}. A range with
// lo > hi is unbounded. Screens use them as notices::<name>; the test of
// the catalogue holds every line against the block's field map.
#pragma once

#include "core/notice.h"

// clang-format off
#define ZK_NOTICE_CATALOGUE(X)                                                \
    /* main screen, fader, monitor */                                         \
    X(muted,         "^MUTED",         ZK_FIELD(muted),         0, 1, 1, 1)   \
    X(mutedSet,      "_MUTED",         ZK_FIELD(muted),         0, 1, 1, 1)   \
    X(fader,         "^FADER",         ZK_FIELD(fader),         0, -1, 1, 1)  \
    X(format,        "^FORMAT",        ZK_FIELD(format),        0, -1, 1, 1)  \
    X(readVu,        "^READVU",        ZK_NOFIELD,              0, -1, 1, 1)  \
    X(demo,          "_DEMO",          ZK_NOFIELD,              0, -1, 1, 1)  \
    X(monitorLevel,  "^MONITORLEVEL",  ZK_FIELD(monitorLevel),  0, -1, 1, 1)  \
    X(monitorMute,   "^MONITORMUTE",   ZK_FIELD(monitorMute),   0, 1, 1, 1)   \
    X(monLevel,      "^MONLEVEL",      ZK_FIELD(monLevels),     0, -1, 1, 1)  \
    X(monChEn,       "^MONCHEN",       ZK_FIELD(monChEn),       0, -1, 1, 1)  \
    /* analyser */                                                            \
    X(rtaScale,      "^RTASCALE",      ZK_FIELD(rtaScale),      0, -1, 1, 1)  \
    X(rtaAvgStart,   "_RTAAVGSTART",   ZK_NOFIELD,              0, -1, 1, 1)  \
    X(rtaAvgMode,    "^RTAAVGMODE",    ZK_FIELD(rtaAvgMode),    0, -1, 1, 1)  \
    X(rtaMicLevel,   "^RTAMICLEVEL",   ZK_FIELD(rtaMicLevel),   0, -1, 1, 1)  \
    X(micPower,      "^MICPWR",        ZK_FIELD(micPower),      0, 1, 1, 1)   \
    /* system */                                                              \
    X(ssMode,        "^SSMODE",        ZK_FIELD(ssMode),        0, -1, 1, 1)  \
    X(source,        "^SOURCE",        ZK_FIELD(source),        1, 14, 1, 1)  \
    X(hdmiInput,     "^HDMIINPUT",     ZK_FIELD(hdmiInput),     0, 4, 1, 1)   \
    /* main screens, analyser options */                                      \
    X(faderFmtSave,  "^FADERFMTSAVE",  ZK_NOFIELD,              0, -1, 1, 1)  \
    X(rtaAvgTimeCont, "^RTAAVGTIMECONT", ZK_FIELD(rtaAvgTimeCont), 0, -1, 1, 1) \
    X(rtaAvgTimeManual, "^RTAAVGTIMEMANUAL", ZK_FIELD(rtaAvgTimeManual), 0, -1, 1, 1) \
    /* surround mapping, film options, matrix, mic and non-sync routing */    \
    /* (setupDCOpt, setupExtSurr, setupOpt, setupMatrix, setupMicLevel, */    \
    /* setupNSLevel) */                                                       \
    X(esMode,        "^ESMODE",        ZK_FIELD(esMode),        0, -1, 1, 1)  \
    X(matrixEn,      "^MATRIXEN",      ZK_FIELD(matrixEn),      0, -1, 1, 1)  \
    X(obeEn,         "^OBEEN",         ZK_FIELD(obeEn),         0, -1, 1, 1)  \
    X(hiMode,        "^HIMODE",        ZK_FIELD(hiMode),        0, 1, 1, 1)   \
    X(viMode,        "^VIMODE",        ZK_FIELD(viMode),        0, 1, 1, 1)   \
    X(esRoute78,     "^ESROUTE78",     ZK_FIELD(esRoute78),     0, 1, 1, 1)   \
    X(matrix7,       "^MATRIX7",       ZK_FIELD(matrix7),       0, 1, 1, 1)   \
    X(nrMode,        "^NRMODE",        ZK_FIELD(nrMode),        0, 3, 1, 1)   \
    X(micLevel,      "^MICLEVEL",      ZK_FIELD(micLevel),      0, 100, 5, 1) \
    X(micRoute,      "^MICROUTE",      ZK_FIELD(micRoute),      0, 3, 1, 1)   \
    X(nsRoute,       "^NSROUTE",       ZK_FIELD(nsRoute),       1, 4, 1, 1)   \
    X(nsMicEn,       "^NSMICEN",       ZK_FIELD(nsMicEn),       0, 1, 1, 1)   \
    X(nsMicEnable,   "^NSMICENABLE",   ZK_FIELD(nsMicEn),       0, 1, 1, 1)   \
    X(nsLevel1,      "^NSLEVEL1",      ZK_FIELD(nsLevels),      -60, 60, 5, 10) \
    X(nsLevel2,      "^NSLEVEL2",      ZK_FIELD(nsLevels),      -60, 60, 5, 10) \
    /* automation: old button settings taken over; a manual slot pressed */   \
    X(autButton1,    "^AUTBUTTON1",    ZK_NOFIELD,              0, -1, 1, 1)  \
    X(execButton,    "^EXECBUTTON",    ZK_NOFIELD,              0, 19, 1, 1)  \
    /* formats, profiles, EQ sets and format buttons */                      \
    X(startupFmt,    "^STARTUPFMT",    ZK_FIELD(startupFmt),    0, -1, 1, 1)  \
    X(startupFmtSet, "_STARTUPFMT",    ZK_FIELD(startupFmt),    0, -1, 1, 1)  \
    X(profile,       "^PROFILE",       ZK_FIELD(profile),       0, -1, 1, 1)  \
    X(eqSet,         "^EQSET",         ZK_FIELD(eqSet),         0, -1, 1, 1)  \
    X(fmtButtons,    "_FMTBUTTONS",    ZK_FIELD(fmtButtons),    0, -1, 1, 1)  \
    X(enableFmtPopup, "^ENABLEFMTPOPUP", ZK_FIELD(enableFmtPopup), 0, 1, 1, 1)  \
    /* System Setup, EDID override, HDMI status, surround decoder */          \
    /* (setupGeneral, setupEdid, setupHdmiStat, setupHdmi) */                 \
    X(ssTime,        "^SSTIME",        ZK_FIELD(ssTime),        0, -1, 1, 1)  \
    X(digOutRate,    "^DIGOUTRATE",    ZK_FIELD(digOutRate),    0, -1, 1, 1)  \
    X(mapLoChanToHi, "^MAPLOCHANTOHI", ZK_FIELD(mapLoChanToHi), 0, -1, 1, 1)  \
    X(mapK719Out,    "^MAPK719OUT",    ZK_FIELD(mapK719Out),    0, -1, 1, 1)  \
    X(faderModeFmt,  "^FADERMODEFMT",  ZK_FIELD(faderModeFmt),  0, -1, 1, 1)  \
    X(lcdBright,     "^LCDBRIGHT",     ZK_FIELD(lcdBright),     5, 100, 1, 10) \
    X(hdmi2Support,  "^HDMI2SUPPORT",  ZK_FIELD(hdmi2Support),  0, -1, 1, 1)  \
    X(hdmiStat,      "^HDMISTAT",      ZK_NOFIELD,              0, -1, 1, 1)  \
    X(hdmiEdid,      "^HDMIEDID",      ZK_NOFIELD,              0, -1, 1, 1)  \
    X(kvrUpdate,     "^KVRUPDATE",     ZK_NOFIELD,              0, -1, 1, 1)  \
    X(spkrs,         "^SPKRS",         ZK_FIELD(spkrs),         0, -1, 1, 1)  \
    X(neo6,          "^NEO6",          ZK_FIELD(neo6),          0, -1, 1, 1)  \
    X(neo6Mode,      "^NEO6MODE",      ZK_FIELD(neo6Mode),      0, -1, 1, 1)  \
    X(phantomCenter, "^PHANTOMCENTER", ZK_FIELD(phantomCenter), 0, -1, 1, 1)  \
    X(directMode,    "^DIRECTMODE",    ZK_FIELD(directMode),    0, -1, 1, 1)  \
    X(decoderNative, "^DECODERNATIVE", ZK_FIELD(decoderNative), 0, -1, 1, 1)  \
    X(decoderLfeBoost, "^DECODERLFEBOOST", ZK_FIELD(decoderLfeBoost), 0, -1, 1, 1)  \
    /* delays, fades, bass extension, channel names, routing */              \
    /* (setupDelay, setupBe, setupCh, setupDl, setupXv) */                    \
    X(globalDelay,   "^GLOBALDELAY",   ZK_FIELD(globalDelay),   0, 1000, 1, 1) \
    X(surrOffset,    "^SURROFFSET",    ZK_FIELD(surrOffset),    -100, 100, 5, 10) \
    X(surroundDelay, "^SURROUNDDELAY", ZK_FIELD(surroundDelay), 0, 100, 5, 1) \
    X(fmtTrim,       "^FMTTRIM",       ZK_FIELD(fmtTrim),       -100, 0, 5, 10) \
    X(hiDelay,       "^HIDELAY",       ZK_FIELD(hiDelay),       0, 220, 1, 1) \
    X(fadeIn,        "^FADEIN",        ZK_FIELD(fadeIn),        0, 5000, 20, 1) \
    X(fadeOut,       "^FADEOUT",       ZK_FIELD(fadeOut),       0, 5000, 20, 1) \
    X(obePink,       "^OBEPINK",       ZK_FIELD(obePink),       0, 3, 1, 1)   \
    X(obeGain,       "^OBE",           ZK_FIELD(obeGain),       -200, 100, 5, 10) \
    X(obeFreq,       "^OBE",           ZK_FIELD(obeFreq),       50, 120, 10, 1) \
    X(chanNames,     "^CHANNAMES",     ZK_FIELD(chanNames),     0, -1, 1, 1)  \
    X(vuChans,       "^VUCHANS",       ZK_FIELD(vuChans),       0, -1, 1, 1)  \
    X(chDelay,       "^CHDELAY",       ZK_FIELD(chDelays),      0, 999, 1, 1) \
    X(outputDelay,   "^OUTPUTDELAY",   ZK_FIELD(outputDelays),  0, 12000, 1, 100) \
    X(mapCh,         "^MAPCH",         ZK_FIELD(mapChs),        0, -1, 1, 1)  \
    X(chansDisable,  "^CHANSDISABLE",  ZK_FIELD(chansDisable),  0, -1, 1, 1)  \
    X(mapId,         "^MAPID",         ZK_FIELD(mapIds),        0, -1, 1, 1)  \
    X(loPassF,       "^LOPASSF",       ZK_FIELD(loPassFreqs),   0, -1, 1, 1)  \
    X(loPassS,       "^LOPASSS",       ZK_FIELD(loPassSlopes),  0, -1, 1, 1)  \
    X(hiPassF,       "^HIPASSF",       ZK_FIELD(hiPassFreqs),   0, -1, 1, 1)  \
    X(hiPassS,       "^HIPASSS",       ZK_FIELD(hiPassSlopes),  0, -1, 1, 1)  \
    X(outputTrim,    "^OUTPUTTRIM",    ZK_FIELD(outputTrims),   -100, 0, 5, 10) \
    /* audio levels, third-octave EQ, copy/clear EQ */                        \
    /* (setupLv, setupEq, setupEqCopy) */                                     \
    X(chLevel,       "^CHLEVEL",       ZK_FIELD(chLevels),      -200, 100, 5, 10) \
    X(chInv,         "^CHINV",         ZK_FIELD(chInvs),        0, 1, 1, 1)   \
    X(chMute,        "^CHMUTE",        ZK_FIELD(chMute),        0, -1, 1, 1)  \
    X(digVolEn,      "^DIGVOLEN",      ZK_FIELD(digVolEn),      0, 1, 1, 1)   \
    X(digVolOffset,  "^DIGVOLOFFSET",  ZK_FIELD(digVolOffset),  0, 100, 1, 10) \
    X(pinkNoiseSet,  "_PINKNOISE",     ZK_FIELD(pinkNoise),     0, -1, 1, 1)  \
    X(pinkNoise,     "^PINKNOISE",     ZK_FIELD(pinkNoise),     0, -1, 1, 1)  \
    X(eqBands,       "^E",             ZK_FIELD(eqBands),       -60, 60, 2, 10) \
    X(bass,          "^BASS",          ZK_FIELD(bassGains),     -60, 60, 1, 10) \
    X(treble,        "^TREBLE",        ZK_FIELD(trebleGains),   -60, 60, 1, 10) \
    X(bulkCorners,   "^BULKCORNERS",   ZK_FIELD(bassCorner),    50, 300, 10, 1) \
    X(eqEnable,      "^EQ",            ZK_FIELD(eqEnable),      0, 1, 1, 1)   \
    X(rta,           "^RTA",           ZK_FIELD(rta),           0, 1, 1, 1)   \
    X(pFilt,         "^PFILT",         ZK_FIELD(pFilters),      0, -1, 1, 1) \
    /* film card setup, room correction (setupOptFilm, setupDirac, */         \
    /* setupDirac2) */                                                        \
    X(proj,          "^PROJ",          ZK_FIELD(proj),          0, -1, 1, 1)  \
    X(proj1Level,    "^PROJ1LEVEL",    ZK_FIELD(projLevels),    -100, 100, 1, 10) \
    X(proj2Level,    "^PROJ2LEVEL",    ZK_FIELD(projLevels),    -100, 100, 1, 10) \
    X(readProjLevel, "^READPROJLEVEL", ZK_NOFIELD,              0, -1, 1, 1)  \
    X(azData,        "^AZDATA",        ZK_NOFIELD,              0, -1, 1, 1)  \
    X(slitFreq,      "^SLITLOSS",      ZK_FIELD(slitLossFreqs), 12, 16, 1, 1) \
    X(slitQ,         "^SLITLOSS",      ZK_FIELD(slitLossQs),    10, 50, 1, 10) \
    X(slitGain,      "^SLITLOSS",      ZK_FIELD(slitLossGains), 0, 60, 1, 10) \
    X(optAltInput,   "^OPTALTINPUT",   ZK_FIELD(optAltInput),   0, 2, 1, 1)   \
    X(diracEnable,   "^DIRACENABLE",   ZK_FIELD(diracEnable),   0, 1, 1, 1)   \
    X(diracCoef,     "^DIRACCOEF",     ZK_FIELD(diracCoef),     0, -1, 1, 1)  \
    X(dirac2,        "_DIRAC2",        ZK_NOFIELD,              0, -1, 1, 1)  \
    /* AES67 status, network, PTP and streams (setupAes67Net, */             \
    /* setupAes67Ptp, setupAes67Streams); the stream notice takes the */      \
    /* stream's number, 1 to 4, after its text */                            \
    X(netStats,      "^NETSTATS",      ZK_NOFIELD,              0, -1, 1, 1)  \
    X(awNw,          "^AWNW",          ZK_FIELD(aes67NetMode),  0, 1, 1, 1)   \
    X(awReset,       "^AWRESET",       ZK_NOFIELD,              0, -1, 1, 1)  \
    X(awPtpDomain,   "^AWPTP",         ZK_FIELD(aes67PtpDomain), 0, 127, 1, 1) \
    X(awPtpPrefMaster, "^AWPTP",       ZK_FIELD(aes67PtpPrefMaster), 0, 1, 1, 1) \
    X(awStream,      "^AWSTREAM",      ZK_FIELD(aes67Streams),  0, -1, 1, 1)  \
    X(awRoute,       "^AWROUTE",       ZK_FIELD(aes67Routes),   0, -1, 1, 1)  \
    X(awSampleRate,  "^AWSAMPLERATE",  ZK_FIELD(aes67SampleRate), 0, -1, 1, 1) \
    X(aes67VolMode,  "^AES67VOLMODE",  ZK_FIELD(aes67VolMode),  0, 1, 1, 1)   \
    /* System Setup (2) and the maintenance menu (setupSys2, setupMaint) */   \
    X(navMode,       "^NAVMODE",       ZK_FIELD(navMode),       0, 1, 1, 1)   \
    X(vncDisableHextile, "^VNCDISABLEHEXTILE", ZK_FIELD(vncDisableHextile), 0, 1, 1, 1) \
    X(monTrackFader, "^MONTRACKFADER", ZK_FIELD(monTrackFader), 0, 1, 1, 1)   \
    X(diracVersion,  "^DIRACVERSION",  ZK_FIELD(diracVersion),  1, 2, 1, 1)   \
    /* speaker filters (setupSpkFilt); the parametric EQ uses pFilt above */  \
    X(spkFilt,       "^SPKFILT",       ZK_FIELD(spkFilters),    0, -1, 1, 1)  \
    X(spkFiltEnable, "^SPKFILT",       ZK_FIELD(spkFiltEnable), 0, 1, 1, 1)   \
    X(aeqCalc,       "^AEQCALC",       ZK_FIELD(aeqCalc),       0, -1, 1, 1)  \
    /* serial port: one notice for the four fields (autSerial) */           \
    X(serialBaud,    "^SERIAL2",       ZK_FIELD(serialBaud),    0, -1, 1, 1)  \
    X(serialDataBits, "^SERIAL2",      ZK_FIELD(serialDataBits), 0, -1, 1, 1) \
    X(serialParity,  "^SERIAL2",       ZK_FIELD(serialParity),  0, -1, 1, 1)  \
    X(serialMode,    "^SERIAL2",       ZK_FIELD(serialMode),    0, -1, 1, 1)  \
    /* network configuration, network diagnostics, SNMP agent */             \
    /* (netsetup, netdiag, setupSnmp) */                                      \
    X(nwMode,        "^NWMODE",        ZK_FIELD(nwMode),        0, -1, 1, 1)  \
    X(nwIp,          "^NWIP",          ZK_FIELD(nwIp),          0, -1, 1, 1)  \
    X(nwMsk,         "^NWMSK",         ZK_FIELD(nwMsk),         0, -1, 1, 1)  \
    X(nwGw,          "^NWGW",          ZK_FIELD(nwGw),          0, -1, 1, 1)  \
    X(nwDns1,        "^NWDNS1",        ZK_FIELD(nwDns1),        0, -1, 1, 1)  \
    X(nwNtp,         "^NWNTP",         ZK_FIELD(nwNtp),         0, -1, 1, 1)  \
    X(nwLog,         "^NWLOG",         ZK_FIELD(nwLog),         0, -1, 1, 1)  \
    X(nwMedia,       "^NWMEDIA",       ZK_FIELD(nwMedia),       0, 2, 1, 1)   \
    X(power,         "^POWER",         ZK_NOFIELD,              0, 1, 1, 1)   \
    X(snmpVersion,   "^SNMPVERSION",   ZK_FIELD(snmpVersion),   0, 2, 1, 1)   \
    /* format editor: the preset copy's write-back (setupEditFmt) */          \
    X(formatWriteback, "^FORMATWRITEBACK", ZK_NOFIELD,          0, -1, 1, 1)  \
    /* end of the catalogue: add new lines above this one */
// clang-format on

namespace notices {
// Each line becomes an inline constexpr notice in namespace notices. ZK_FIELD or ZK_NOFIELD
// expands to the offset and the size, so the braces fill text, offset, size, lo, hi, step and
// scale in member order. For example, lcdBright holds 5 to 100 with step 1 and scale 10, so a
// stored 55 shows as 5.5; stepValue by -60 from 55 gives -5, which is clamped to 5. Lines with lo
// 0 and hi -1 are unbounded, and clamp returns any value unchanged.
#define ZK_NOTICE_DECLARE(name, text, field, lo, hi, step, scale) \
    inline constexpr notice name{text, field, lo, hi, step, scale};
// Several names share one text or one field. obeGain and obeFreq both send "^OBE" after writing
// different fields, and the four serial lines all send "^SERIAL2". nsLevel1 and nsLevel2 both
// point at nsLevels, which field() reaches element by element through its index; their range of
// -60 to 60 in steps of 5 at scale 10 shows as -6.0 to 6.0 in 0.5 steps. A ZK_NOFIELD line has
// count 0, so field, value and commit turn it down and it can only be sent, as readVu is through
// sendOnLink.
ZK_NOTICE_CATALOGUE(ZK_NOTICE_DECLARE)
#undef ZK_NOTICE_DECLARE

// Every entry of the catalogue, for checks.
#define ZK_NOTICE_ADDRESS(name, text, field, lo, hi, step, scale) &name,
inline constexpr const notice* catalogue[] = {ZK_NOTICE_CATALOGUE(ZK_NOTICE_ADDRESS)};
#undef ZK_NOTICE_ADDRESS
} // namespace notices
