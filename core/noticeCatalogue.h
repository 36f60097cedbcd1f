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
    /* end of the catalogue: add new lines above this one */
// clang-format on

namespace notices {
#define ZK_NOTICE_DECLARE(name, text, field, lo, hi, step, scale) \
    inline constexpr notice name{text, field, lo, hi, step, scale};
ZK_NOTICE_CATALOGUE(ZK_NOTICE_DECLARE)
#undef ZK_NOTICE_DECLARE

// Every entry of the catalogue, for checks.
#define ZK_NOTICE_ADDRESS(name, text, field, lo, hi, step, scale) &name,
inline constexpr const notice* catalogue[] = {ZK_NOTICE_CATALOGUE(ZK_NOTICE_ADDRESS)};
#undef ZK_NOTICE_ADDRESS
} // namespace notices
