/*
 * Sets up the platform and the namespaces in prepare, which runs as the QApplication base's
 * argument, so both happen before that constructor.
 */
#include "benchApp.h"

#include "sandbox.h"

#include <cstdio>
#include <string>

namespace benchSupport {

benchApp::benchApp(int& argc, char** argv, const char* sandboxedProgram)
    : QApplication(prepare(argc, sandboxedProgram), argv), askedForSandbox(sandboxedProgram != nullptr)
{
}

bool benchApp::sandboxed() const
{
    // Without a sandbox request this is always true.
    return !askedForSandbox || sandbox::active();
}

int& benchApp::prepare(int& argc, const char* sandboxedProgram)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string why;
    if (sandboxedProgram && !sandbox::enter(&why))
        fprintf(stderr, "%s: needs its own namespaces (%s)\n", sandboxedProgram, why.c_str());
    return argc;
}

} // namespace benchSupport
