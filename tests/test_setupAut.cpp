// The Automation Setup menu: what each button asks for, the gaps between
// and around them, the knob arrows, the shell building it, and its picture.
#include "automation/setupAut.h"
#include "core/screenIds.h"
#include "gallery.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupScreenTable.h"

#include <QSignalSpy>
#include <memory>

namespace {

// Builds a fresh menu per test; TearDown destroys it before the base cleanup.
struct AutomationMenu : screenFixture {
    std::unique_ptr<setupAut> menu;

    void build()
    {
        menu = std::make_unique<setupAut>();
        show(*menu);
    }
    void TearDown() override
    {
        menu.reset();
        // Reset so the 1 the knob-arrow test sets cannot reach later tests.
        st.arrowsShown = 0;
        screenFixture::TearDown();
    }
};

} // namespace

TEST_F(AutomationMenu, ButtonsAskForTheirScreens)
{
    const struct {
        int id;
        QString caption;
        QRect rect;
        int screen;
    } cases[] = {
        {setupAut::idEvents, "Events", QRect(32, 320, 130, 80), screenId::autEvents},
        {setupAut::idMacros, "Macros", QRect(182, 320, 130, 80), screenId::autMacros},
        {setupAut::idSerial, "Serial", QRect(332, 320, 130, 80), screenId::autSerial},
        {setupAut::idButtons, "Buttons", QRect(482, 320, 130, 80), screenId::autButtons},
        {setupAut::idTest, "Test", QRect(632, 320, 130, 80), screenId::autTest},
    };
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(menu->controls.text(c.id), c.caption);
        EXPECT_EQ(menu->controls.touchRect(c.id), c.rect);
        // Every corner of the button counts, and each touch asks once.
        for (QPoint p : {c.rect.topLeft(), c.rect.bottomRight(), c.rect.center()}) {
            asked.clear();
            tap(*menu, p);
            ASSERT_EQ(asked.count(), 1) << p.x() << "," << p.y();
            EXPECT_EQ(asked[0][0].toInt(), c.screen);
        }
    }
}

TEST_F(AutomationMenu, GapsAndTheRestAskForNothing)
{
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    const QPoint misses[] = {
        {31, 360},  {162, 360}, {170, 360}, {181, 360}, {320, 360}, {470, 360}, {620, 360},
        {762, 360}, {97, 319},  {97, 400},  {400, 40},  {5, 5},     {790, 410},
    };
    for (QPoint p : misses) {
        tap(*menu, p);
        EXPECT_EQ(asked.count(), 0) << p.x() << "," << p.y();
    }
}

TEST_F(AutomationMenu, KnobArrowsAreTheBasesAndTheMenuTakesNoKnob)
{
    st.arrowsShown = 1;
    build();
    QSignalSpy asked(menu.get(), &zkInput::cs);
    // Taps on the arrow area at y 25 ask for no screen.
    tap(*menu, QPoint(350, 25));
    tap(*menu, QPoint(450, 25));
    EXPECT_EQ(asked.count(), 0);
    EXPECT_FALSE(menu->cycle.takeKnob);
    EXPECT_FALSE(menu->cycle.connectChanged);
    // The menu sends nothing to the engine.
    EXPECT_TRUE(queue().empty());
}

TEST_F(AutomationMenu, TheShellBuildsItForId32)
{
    // The shell's table has a row for screenId::aut, and its build gives a setupAut whose cs the
    // shell connects.
    const setupScreenRow* r = setupScreenTable::row(screenId::aut);
    ASSERT_NE(r, nullptr);
    std::unique_ptr<zkInput> s(setupScreenTable::build(screenId::aut));
    EXPECT_NE(dynamic_cast<setupAut*>(s.get()), nullptr);
    EXPECT_TRUE(r->connectCs);
}

TEST_F(AutomationMenu, Picture)
{
    build();
    const QImage img = gallery::grab(menu.get(), "setupAut");
    // Five labelled buttons in a row, each label inside its button.
    for (int id : {setupAut::idEvents, setupAut::idMacros, setupAut::idSerial, setupAut::idButtons,
                   setupAut::idTest}) {
        const QRect r = menu->controls.rect(id);
        // Measured inside the button with 4 px off each side and 20 off top and bottom: wider than
        // 30 px, narrower than the inset.
        const int label = pixelCount::inkWidth(img, r.adjusted(4, 20, -4, -20), Qt::black);
        EXPECT_GT(label, 30) << id;
        EXPECT_LT(label, r.width() - 8) << id;
    }
    // The band between the top and the row is free of black.
    EXPECT_EQ(pixelCount::pixelsOf(img, QRect(20, 60, 760, 250), Qt::black), 0) << "nothing above the row";
}
