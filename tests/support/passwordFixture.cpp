#include "passwordFixture.h"

#include "scratchDir.h"

#include "setup/pwLink.h"

#include <cstdlib>
#include <cstring>

void passwordFixture::SetUp()
{
    // Both must be set before screenFixture::SetUp runs, so that what it starts sees them.
    setenv("ZK47_OP_PASSWORD", "op12", 1);
    setenv("ZK47_SETUP_PASSWORD", "set34", 1);
    screenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    openTopWindow();
}

void passwordFixture::TearDown()
{
    dropKeyboard();
    screenFixture::TearDown();
    unsetenv("ZK47_OP_PASSWORD");
    unsetenv("ZK47_SETUP_PASSWORD");
}

texts passwordFixture::pwTexts(size_t n)
{
    texts o;
    // Rebuilds the list from the whole link log on each poll; after 5 s without n matches, the
    // shorter list comes back.
    waitFor([&] {
        o.clear();
        for (const std::string& t : link())
            if (t.rfind("PW", 0) == 0 || t.rfind("_PW", 0) == 0)
                o.push_back(t);
        return o.size() >= n;
    }, 5000);
    return o;
}

bool passwordFixture::passwordsRead()
{
    return waitFor([] { return strcmp(cf->pwOp, "op12") == 0 && strcmp(cf->pwSetup, "set34") == 0; });
}

bool passwordFixture::engineHolds(const char* op, const char* setup)
{
    // Clearing first means the wait sees only what the new request writes, not values left from
    // before.
    memset(cf->pwOp, 0, sizeof cf->pwOp);
    memset(cf->pwSetup, 0, sizeof cf->pwSetup);
    pwLink::request();
    return waitFor([&] { return strcmp(cf->pwOp, op) == 0 && strcmp(cf->pwSetup, setup) == 0; });
}

std::string passwordFixture::engineLogText()
{
    return readFile(standin->logPath());
}
