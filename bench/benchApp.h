// A benchmark's application: on the offscreen platform unless another one
// is chosen, and in private namespaces (fixed port and keys, /tmp of its
// own) when it names itself for them. The namespaces are entered before
// Qt starts any thread.
#pragma once

#include <QApplication>

namespace benchSupport {

class benchApp : public QApplication {
public:
    benchApp(int& argc, char** argv, const char* sandboxedProgram = nullptr);

    // False when the namespaces were asked for and could not be had (the
    // reason is on standard error).
    bool sandboxed() const;

private:
    static int& prepare(int& argc, const char* sandboxedProgram);

    bool askedForSandbox;
};

} // namespace benchSupport
