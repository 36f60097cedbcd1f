// The saver's picture window: the picture scaled to fit the panel and
// centred on black. The picture is read at the first paint and kept.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>

class zkPic : public QWidget {
public:
    // name: the picture's file name under the UI directory, used when
    // /rwm/zk47.jpg cannot be read.
    explicit zkPic(std::string name);

    void loadPic();

    int picWidth = 0;
    int picHeight = 0;
    std::unique_ptr<QPixmap> pixmap;
    std::string name;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
