// The gallery: pictures of the panel's controls and screens, written by the
// tests into <build>/gallery so that anyone can look at them without a board.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace gallery {

// Path of a picture in the gallery folder (created on demand).
QString path(const QString& name);

// Saves an image as <name>.png; returns the path written.
QString save(const QImage& image, const QString& name);

// Renders a widget (with its children) at its own size and saves it.
QImage grab(QWidget* widget, const QString& name);

} // namespace gallery
