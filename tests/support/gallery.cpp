/*
 * Writes PNG pictures into the build's gallery folder, creating the folder first. grab renders a
 * widget onto a black RGB32 image of the widget's size before saving it.
 */
#include "gallery.h"

#include <QDir>
#include <QWidget>

namespace gallery {

QString path(const QString& name)
{
    QDir dir(QStringLiteral(ZK_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

QString save(const QImage& image, const QString& name)
{
    QString p = path(name);
    image.save(p);
    return p;
}

QImage grab(QWidget* widget, const QString& name)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    // The black fill gives any area the widget does not paint a known colour.
    image.fill(Qt::black);
    widget->render(&image);
    save(image, name);
    return image;
}

} // namespace gallery
