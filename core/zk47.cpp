// zk47app: the front-panel program.
#include "zk.h"

#include <QApplication>

int main(int argc, char** argv)
{
    initCf();
    QApplication a(argc, argv);
    app = &a;
    return 0;
}
