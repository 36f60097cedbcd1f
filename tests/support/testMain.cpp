// Common main of the test programs: each test process enters its own
// sandbox (see sandbox.h) and gets an offscreen Qt application with the
// panel's font. Built with ZK_TESTS_WITHOUT_QT (the utility object's and
// execHost's tests of the board build), it has no Qt application.
#include "sandbox.h"

#include <gtest/gtest.h>
#ifndef ZK_TESTS_WITHOUT_QT
#include <QApplication>
#include <QDir>
#include <QFont>
#endif
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= strcmp(argv[i], "--gtest_list_tests") == 0;
    testing::InitGoogleTest(&argc, argv);
    if (!listing) {
        std::string why;
        if (!sandbox::enter(&why)) {
            fprintf(stderr, "sandbox not entered (%s): tests that need it skip\n", why.c_str());
            // In CI a skipped integration test would hide a broken set-up.
            if (const char* ci = getenv("CI"); ci && *ci)
                return 1;
        }
    }
#ifdef ZK_TESTS_WITHOUT_QT
    return RUN_ALL_TESTS();
#else
    // Listing the tests needs no Qt.
    if (listing)
        return RUN_ALL_TESTS();
    // Qt's runtime folder, private to this process and the programs it
    // starts (mkdtemp makes it 0700); removed at the end.
    char runtime[] = "/tmp/zk47-runtime.XXXXXX";
    const bool ownRuntime = mkdtemp(runtime) != nullptr;
    if (ownRuntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status;
    {
        QApplication app(argc, argv);
        QFont font;
        font.setFamily(QStringLiteral("Bitstream Vera Sans"));
        QApplication::setFont(font);
        status = RUN_ALL_TESTS();
    }
    if (ownRuntime)
        QDir(QString::fromLocal8Bit(runtime)).removeRecursively();
    return status;
#endif
}
