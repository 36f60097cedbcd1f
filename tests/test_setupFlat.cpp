// The flat setup menu: its buttons by board and model, grey by source, the
// exact touch area of every button, and the pictures.
#include "core/screenIds.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupFlat.h"

#include <QSignalSpy>
#include <algorithm>
#include <memory>

namespace {

struct FlatMenu : screenFixture {
    std::unique_ptr<setupFlat> menu;

    void build()
    {
        menu = std::make_unique<setupFlat>();
        show(*menu);
    }
    void TearDown() override
    {
        menu.reset();
        screenFixture::TearDown();
    }
    bool has(int id) const
    {
        const auto& ids = menu->buttonIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The outline colour at the middle of a button's top edge.
    QColor outline(const QImage& img, int id) const
    {
        const QRect r = menu->controls.touchRect(id);
        return img.pixelColor(r.center().x(), r.top());
    }
};

} // namespace

TEST_F(FlatMenu, ButtonsByBoardAndModel)
{
    const struct {
        int k890, model, diracOption;
        int count;
        bool aes67, dirac;
    } cases[] = {
        {0, 47, 0, 32, false, true}, {1, 47, 0, 32, true, true},  {0, 22, 0, 31, false, false},
        {1, 22, 1, 31, true, false}, {0, 25, 0, 31, false, false}, {0, 25, 1, 32, false, true},
        {1, 0, 0, 32, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k890 << " " << c.model << " " << c.diracOption);
        engine("set k890Present " + std::to_string(c.k890));
        engine("set modelCode " + std::to_string(c.model));
        engine("set diracOption " + std::to_string(c.diracOption));
        build();
        EXPECT_EQ(int(menu->buttonIds().size()), c.count);
        EXPECT_EQ(has(screenId::aes67), c.aes67);
        EXPECT_EQ(has(screenId::log), !c.aes67);
        EXPECT_EQ(has(screenId::dirac), c.dirac);
        EXPECT_EQ(menu->controls.text(c.aes67 ? screenId::aes67 : screenId::log),
                  c.aes67 ? "AES67" : "Log File");
        // The fourth system button sits in the same place either way.
        EXPECT_EQ(menu->controls.touchRect(c.aes67 ? screenId::aes67 : screenId::log),
                  QRect(QPoint(353, 365), QPoint(437, 404)));
        // Words read once: a later change does not alter the menu.
        engine("set k890Present " + std::to_string(!c.k890));
        engine("set modelCode 22");
        menu->update();
        EXPECT_EQ(has(screenId::aes67), c.aes67);
        EXPECT_EQ(has(screenId::dirac), c.dirac);
    }
}

TEST_F(FlatMenu, GreyBySource)
{
    // The screens whose buttons are grey for each source; all others black.
    const struct {
        int source;
        std::vector<int> grey;
    } cases[] = {
        {5, {5, 4, 8, 7}},
        {2, {8, 7}},
        {3, {8, 7}},
        {1, {5, 4, 8, 12, 7}},
        {6, {3, 5, 4, 8, 12}},
        {11, {3, 5, 4, 12, 7}},
        {0, {2, 3, 5, 4, 8, 12, 7}},
        {15, {2, 3, 5, 4, 8, 12, 7}},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        engine("set source " + std::to_string(c.source));
        const QImage img = picture(*menu);
        for (int id : menu->buttonIds()) {
            const bool grey = std::find(c.grey.begin(), c.grey.end(), id) != c.grey.end();
            EXPECT_EQ(outline(img, id), grey ? QColor(Qt::gray) : QColor(Qt::black)) << "button " << id;
        }
    }
}

TEST_F(FlatMenu, EveryButtonAtItsEdgesAndGreyOnesStillAsk)
{
    engine("set source 5");   // some buttons grey
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    const struct {
        int dx, dy;
        bool hit;
    } edges[] = {
        {-42, 0, true},  {42, 0, true},  {0, -20, true},  {0, 19, true},  {-42, -20, true}, {42, 19, true},
        {-43, 0, false}, {43, 0, false}, {0, -21, false}, {0, 20, false},
    };
    for (int id : menu->buttonIds()) {
        // The centre of the table: 42 right of the left edge, 20 below the top.
        const QRect r = menu->controls.touchRect(id);
        const QPoint centre(r.left() + 42, r.top() + 20);
        for (const auto& e : edges) {
            asked.clear();
            const QPoint at = centre + QPoint(e.dx, e.dy);
            tap(*menu, at);
            ASSERT_EQ(asked.count(), e.hit ? 1 : 0) << "button " << id << " at " << e.dx << "," << e.dy;
            if (e.hit) {
                EXPECT_EQ(asked[0][0].toInt(), id);
            }
        }
    }
}

// Empty places do nothing. A mouse's right click is a touch; its right
// drag (even from a button) touches nothing.
TEST_F(FlatMenu, EmptyPlacesDoNothingAndARightClickTouches)
{
    engine("set modelCode 22");
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    for (QPoint p : {QPoint(446, 202), QPoint(130, 100), QPoint(20, 70), QPoint(400, 30), QPoint(795, 415)})
        tap(*menu, p);
    EXPECT_EQ(asked.count(), 0);
    drag(menu.get(), Qt::RightButton, {{95, 385}, {135, 385}});
    EXPECT_EQ(asked.count(), 0);
    click(menu.get(), {95, 385}, Qt::RightButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toInt(), screenId::general);
}

TEST_F(FlatMenu, Pictures)
{
    const struct {
        const char* name;
        int model, source;
    } cases[] = {
        {"setupFlat_32buttons", 47, 6},
        {"setupFlat_31buttons", 22, 6},
        {"setupFlat_optical", 47, 5},
        {"setupFlat_nonSync", 47, 2},
    };
    for (const auto& c : cases) {
        engine("set modelCode " + std::to_string(c.model));
        engine("set source " + std::to_string(c.source));
        build();
        const QImage img = gallery::grab(menu.get(), c.name);
        // Model 22 has no Dirac button: its place shows the group's fill.
        EXPECT_EQ(img.pixelColor(446, 210) == img.pixelColor(300, 230), c.model == 22) << c.name;
        // "Mic Level" is black where its screen is valid (a non-sync
        // source), grey elsewhere.
        EXPECT_EQ(pixelCount::pixelsOf(img, QRect(140, 185, 80, 35), Qt::black) > 20, c.source == 2) << c.name;
    }
}
