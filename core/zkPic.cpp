#include "zkPic.h"

#include "core/screenPic.h"

#include <QPainter>
#include <cstdio>

namespace {

// The saver picture that the USB transfer screen stores.
const char* const storedPic = "/rwm/zk47.jpg";
// Pictures of the product come with the program.
const char* const uiDir = "/qmx/lib/ui/";
constexpr size_t maxPath = 127;

// The name comes from the shared block: it may name a file below the UI
// directory but must not climb out of it.
bool safeName(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool tryLoad(QPixmap* pixmap, const std::string& path)
{
    bool ok = pixmap->load(QString::fromStdString(path));
    printf("try loading pic %s (%d)\n", path.c_str(), ok ? 1 : 0);
    return ok;
}

} // namespace

zkPic::zkPic(std::string name) : name(std::move(name))
{
    screenPic::prepare(this);
}

void zkPic::loadPic()
{
    pixmap = std::make_unique<QPixmap>();
    if (!tryLoad(pixmap.get(), storedPic)) {
        if (safeName(name))
            tryLoad(pixmap.get(), (uiDir + name).substr(0, maxPath));
        else
            printf("bad picture name %s\n", name.c_str());
    }
    if (!pixmap->isNull())
        *pixmap = pixmap->scaled(800, 480, Qt::KeepAspectRatio, Qt::FastTransformation);
    picWidth = pixmap->width();
    picHeight = pixmap->height();
}

void zkPic::paintEvent(QPaintEvent*)
{
    puts("pic paint");
    if (!pixmap)
        loadPic();
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(0, 0, 800, 480);
    p.drawPixmap((800 - picWidth) / 2, (480 - picHeight) / 2, *pixmap);
}

void zkPic::mousePressEvent(QMouseEvent*)
{
    screenPic::touched(this, "zkPic mouse");
}
