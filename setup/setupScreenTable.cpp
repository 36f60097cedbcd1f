/*
 * Maps each setup-screen id to a function that builds that screen, using one constant array of
 * rows. row() scans the array for a matching id, build() calls the factory of the row it finds,
 * and rows() hands out the whole array with its length so callers can walk every screen. Most rows
 * use a capture-free lambda, which converts to the plain function pointer a row holds. Ids 33 and
 * 36 use named functions because one chooses between two classes and the other passes a
 * constructor argument. Ids 1, 13 and 17 have no row, so they behave like any other unknown id:
 * row() and build() return null.
 */
#include "setup/setupScreenTable.h"

#include "aes67/setupAes67.h"
#include "aes67/setupAes67Net.h"
#include "aes67/setupAes67Ptp.h"
#include "aes67/setupAes67Streams.h"
#include "aes67/setupAes67Upd.h"
#include "automation/autActionEdit.h"
#include "automation/autButtons.h"
#include "automation/autEventEdit.h"
#include "automation/autEvents.h"
#include "automation/autMacros.h"
#include "automation/autSerial.h"
#include "automation/autTest.h"
#include "automation/setupAut.h"
#include "core/screenIds.h"
#include "core/zk.h"
#include "screens/screenInfo.h"
#include "setup/setupAssign.h"
#include "setup/setupAudio.h"
#include "setup/setupEditEq.h"
#include "setup/setupEditFmt.h"
#include "setup/setupEditProf.h"
#include "setup/setupEqSet.h"
#include "setup/setupFlat.h"
#include "setup/setupFormatOpt.h"
#include "setup/setupBe.h"
#include "setup/setupCh.h"
#include "setup/setupProfile.h"
#include "setup/setupDCOpt.h"
#include "setup/setupEdid.h"
#include "setup/setupDelay.h"
#include "setup/setupDirac.h"
#include "setup/setupDirac2.h"
#include "setup/setupDl.h"
#include "setup/setupExtSurr.h"
#include "setup/setupGeneral.h"
#include "setup/setupHdmi.h"
#include "setup/setupHdmiStat.h"
#include "setup/setupNet.h"
#include "setup/setupNetDiag.h"
#include "setup/setupSnmp.h"
#include "setup/setupEq.h"
#include "setup/setupEqCopy.h"
#include "setup/setupLv.h"
#include "setup/setupMatrix.h"
#include "setup/setupMicLevel.h"
#include "setup/setupNSLevel.h"
#include "setup/setupOpt.h"
#include "setup/setupOptFilm.h"
#include "setup/setupPm.h"
#include "setup/setupSpkFilt.h"
#include "setup/setupSrc.h"
#include "setup/setupLog.h"
#include "setup/setupMaint.h"
#include "setup/setupPw.h"
#include "setup/setupSys2.h"
#include "setup/setupXv.h"
#include "update/setupUpd.h"
#include "update/setupUsb.h"

namespace {

// Id 33: the first room-correction screen when cf.diracVersion is 1 at
// the first request, else the second; never replaced afterwards.
zkInput* makeDirac()
{
    // A null cf falls through to setupDirac2, the same as any diracVersion other than 1.
    if (cf && cf->diracVersion == 1)
        return new setupDirac;
    return new setupDirac2;
}

// The screen is built with a null parent, like the parentless objects every other row builds.
zkInput* makeInfo() { return new screenInfo(nullptr); }

// Rows are listed in ascending id order, and rows() passes that order on to callers. row() checks
// every entry, so it does not rely on the order, but a duplicated id would only ever return its
// first row. The last field differs per screen: for example, id 9 (setupHdmiStat) sets it and id 8
// (setupHdmi) does not.
const setupScreenRow screenTableTable[] = {
    {2, "setupDelay", []() -> zkInput* { return new setupDelay; }, false},
    {3, "setupExtSurr", []() -> zkInput* { return new setupExtSurr; }, false},
    {4, "setupNSLevel", []() -> zkInput* { return new setupNSLevel; }, false},
    {5, "setupMicLevel", []() -> zkInput* { return new setupMicLevel; }, false},
    {6, "setupMatrix", []() -> zkInput* { return new setupMatrix; }, false},
    {7, "setupDCOpt", []() -> zkInput* { return new setupDCOpt; }, false},
    {8, "setupHdmi", []() -> zkInput* { return new setupHdmi; }, false},
    {9, "setupHdmiStat", []() -> zkInput* { return new setupHdmiStat; }, true},
    {10, "setupOptFilm", []() -> zkInput* { return new setupOptFilm; }, false},
    {11, "setupOpt", []() -> zkInput* { return new setupOpt; }, false},
    {12, "setupBe", []() -> zkInput* { return new setupBe; }, false},
    {14, "setupSpkFilt", []() -> zkInput* { return new setupSpkFilt; }, false},
    {15, "netsetup", []() -> zkInput* { return new netsetup; }, false},
    {16, "netdiag", []() -> zkInput* { return new netdiag; }, false},
    {18, "setupGeneral", []() -> zkInput* { return new setupGeneral; }, true},
    {19, "setupSys2", []() -> zkInput* { return new setupSys2; }, true},
    {20, "setupMaint", []() -> zkInput* { return new setupMaint; }, false},
    {21, "setupAes67", []() -> zkInput* { return new setupAes67; }, true},
    {22, "setupAes67Net", []() -> zkInput* { return new setupAes67Net; }, false},
    {23, "setupAes67Ptp", []() -> zkInput* { return new setupAes67Ptp; }, false},
    {24, "setupAes67Streams", []() -> zkInput* { return new setupAes67Streams; }, false},
    {25, "setupAes67Upd", []() -> zkInput* { return new setupAes67Upd; }, true},
    {26, "setupEq", []() -> zkInput* { return new setupEq; }, false},
    {27, "setupAudio", []() -> zkInput* { return new setupAudio; }, true},
    {28, "setupPm", []() -> zkInput* { return new setupPm; }, false},
    {29, "setupCh", []() -> zkInput* { return new setupCh; }, false},
    {30, "setupSrc", []() -> zkInput* { return new setupSrc; }, false},
    {31, "setupLv", []() -> zkInput* { return new setupLv; }, false},
    {32, "setupAut", []() -> zkInput* { return new setupAut; }, true},
    {33, "setupDirac/setupDirac2", makeDirac, false},
    {34, "setupPw", []() -> zkInput* { return new setupPw; }, false},
    {35, "setupXv", []() -> zkInput* { return new setupXv; }, false},
    {36, "screenInfo", makeInfo, false},
    {37, "setupEditFmt", []() -> zkInput* { return new setupEditFmt; }, true},
    {38, "setupProfile", []() -> zkInput* { return new setupProfile; }, true},
    {39, "setupEditProf", []() -> zkInput* { return new setupEditProf; }, true},
    {40, "setupEqSet", []() -> zkInput* { return new setupEqSet; }, true},
    {41, "setupEditEq", []() -> zkInput* { return new setupEditEq; }, true},
    {42, "setupFormatOpt", []() -> zkInput* { return new setupFormatOpt; }, true},
    {43, "setupUsb", []() -> zkInput* { return new setupUsb; }, true},
    {44, "setupAssign", []() -> zkInput* { return new setupAssign; }, false},
    {45, "setupEqCopy", []() -> zkInput* { return new setupEqCopy; }, true},
    {46, "setupFlat", []() -> zkInput* { return new setupFlat; }, true},
    {47, "setupLog", []() -> zkInput* { return new setupLog; }, false},
    {48, "autSerial", []() -> zkInput* { return new autSerial; }, false},
    {49, "autButtons", []() -> zkInput* { return new autButtons; }, true},
    {50, "autEvents", []() -> zkInput* { return new autEvents; }, true},
    {51, "autEventEdit", []() -> zkInput* { return new autEventEdit; }, true},
    {52, "autMacros", []() -> zkInput* { return new autMacros; }, true},
    {53, "autActionEdit", []() -> zkInput* { return new autActionEdit; }, true},
    {54, "autTest", []() -> zkInput* { return new autTest; }, false},
    {55, "setupDl", []() -> zkInput* { return new setupDl; }, false},
    {56, "setupEdid", []() -> zkInput* { return new setupEdid; }, false},
    {57, "setupUpd", []() -> zkInput* { return new setupUpd; }, false},
    {58, "setupSnmp", []() -> zkInput* { return new setupSnmp; }, false},
};

} // namespace

namespace setupScreenTable {

// Linear search over the 55 rows. The returned pointer points into the static array, so it stays
// valid for the whole run. Example: row(13) checks all 55 rows, matches none and returns nullptr.
const setupScreenRow* row(int id)
{
    for (const setupScreenRow& r : screenTableTable)
        if (r.id == id)
            return &r;
    return nullptr;
}

// An unknown id returns null before any factory is called. A known id calls make() on every
// request, so two build(27) calls give two separate setupAudio objects. Nothing here keeps or
// deletes what it returns.
zkInput* build(int id)
{
    const setupScreenRow* r = row(id);
    if (!r)
        return nullptr;
    return r->make();
}

// The count is fixed at compile time from the array size, which is 55 here. count is written
// unconditionally, so it must not be null.
const setupScreenRow* rows(int* count)
{
    *count = int(sizeof screenTableTable / sizeof screenTableTable[0]);
    return screenTableTable;
}

} // namespace setupScreenTable
