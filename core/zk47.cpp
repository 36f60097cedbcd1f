// zk47app: the front-panel program. Start-up in a fixed order: the shared
// block, the theme, syslog and Qt, the engine link, the notice queue, the
// knob hub, the command dispatcher, the window and the top screens; then
// the event loop.
#include "cmd.h"
#include "guiColors.h"
#include "screenManager.h"
#include "windowServer.h"
#include "zk.h"
#include "zkIpc.h"
#include "zkKnob.h"
#include "zkNet.h"
#include "zkutil.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <malloc.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <syslog.h>

int main(int argc, char** argv)
{
    // Trace lines go out whole, also into a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    initCf();
    st.theme = new GuiColors;
    openlog("zk47app", LOG_CONS | LOG_PERROR, LOG_USER);

    QApplication a(argc, argv);
    app = &a;
    mallopt(M_CHECK_ACTION, 3);
    signal(SIGABRT, SIG_DFL);

    QFont font;
    font.setFamily("Bitstream Vera Sans");
    QApplication::setFont(font);

    const char* lang = getenv("LANG");
    printf("LANG %s\n", lang ? lang : "en");

    util = new ZkUtil;
    net = new zkNet;
    net->conn("127.0.0.1", 14500);
    ipc = new zkIpc;
    QApplication::setDoubleClickInterval(1000);
    knob = new zkKnob;
    cmdProc = new zkCmd;
    cmdProc->table = cmdList;

    auto* window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setFixedSize(800, 480);
    window->setWindowTitle("ZK47");
    windowServer::instance()->setTopWindow(window);
    windowServer::instance()->setBackground(QBrush(QColor(0, 0, 30, 255)));

    sm = new screenManager;
    sm->init(window);

    window->show();
    return QApplication::exec();
}
