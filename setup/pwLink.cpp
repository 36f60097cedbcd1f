/*
 * Sends the password requests and set commands through linkVerb; sendBoth does nothing without a
 * block.
 */
#include "setup/pwLink.h"

#include "core/zk.h"
#include "setup/linkVerb.h"

namespace pwLink {

void request()
{
    linkVerb::sendPlain("PWOP");
    linkVerb::sendPlain("PWSETUP");
}

void sendBoth()
{
    if (!cf)
        return;
    linkVerb::sendTraced("_PWOP " + fieldText(cf->pwOp));
    linkVerb::sendTraced("_PWSETUP " + fieldText(cf->pwSetup));
}

} // namespace pwLink
