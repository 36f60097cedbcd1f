/*
 * Owns the saver's picture and wake-up windows for the program's life. The constructor builds
 * both; enable shows and raises one of them; disable, or a touch on either window, hides it and
 * sends "SCREENSAVE OFF" to the engine. prepare is the common set-up each window applies to
 * itself.
 */
#include "screenPic.h"

#include "core/windowServer.h"
#include "core/zk.h"
#include "core/zkBlank.h"
#include "core/zkPic.h"
#include "core/zkSs.h"

#include <QImageReader>
#include <cstdio>

screenPic::screenPic()
{
    QList<QByteArray> formats = QImageReader::supportedImageFormats();
    printf("size %d\n", int(formats.size()));
    for (const QByteArray& f : formats)
        printf("%s ", f.constData());
    printf("\n");
    // The picture is named by the shared block's ssPicture field, or gets an empty name while the
    // block is not attached.
    pic = new zkPic(cf ? fieldText(cf->ssPicture) : std::string());
    blank = new zkBlank;
}

screenPic::~screenPic()
{
    delete pic;
    delete blank;
}

void screenPic::enable(int picture)
{
    printf("screenPic::enable %d\n", picture);
    QWidget* w = picture ? static_cast<QWidget*>(pic) : static_cast<QWidget*>(blank);
    if (!w)
        return;
    w->show();
    w->raise();
}

void screenPic::disable()
{
    puts("screenPic::disable");
    if (pic)
        pic->hide();
    if (blank)
        blank->hide();
    zkSs::send("SCREENSAVE OFF");
}

bool screenPic::shown() const
{
    return (pic && !pic->isHidden()) || (blank && !blank->isHidden());
}

void screenPic::prepare(QWidget* w)
{
    if (QWidget* top = windowServer::instance()->topWindow())
        w->setParent(top);
    else
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    w->setGeometry(0, 0, 800, 480);
    w->setFixedSize(800, 480);
    w->hide();
}

void screenPic::touched(QWidget* w, const char* trace)
{
    puts(trace);
    w->hide();
    zkSs::send("SCREENSAVE OFF");
}
