// A format chosen from the selector reaches the stand-in engine: the name in
// the shared block and one "^FORMAT" on its queue.
#include "core/zk.h"
#include "panelFixture.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>
#include <cstring>

// Uses panelFixture unchanged; cf and count() come from it.
struct FormatSelectorWithEngine : panelFixture {};

TEST_F(FormatSelectorWithEngine, ChoiceWrittenAndAnnouncedOnce)
{
    QWidget top;
    top.resize(800, 480);
    top.show();

    // k becomes the button index of the first non-empty name that differs from the current format.
    // It counts only non-empty slots, because buttons skip empty ones. offered ends equal to the
    // number of buttons.
    int k = -1, offered = 0;
    std::string wanted;
    for (int i = 0; i < 40; ++i) {
        std::string name = fieldText(cf->formatNames[i]);
        if (name.empty())
            continue;
        if (name != fieldText(cf->format) && k < 0) {
            k = offered;
            wanted = name;
        }
        ++offered;
    }
    ASSERT_GE(k, 0) << "the engine offers another format than the current one";

    QPointer<formatSelector> s = new formatSelector(&top);
    ASSERT_EQ(s->buttonCount(), offered);
    const QPoint at = s->button(k)->rect.center();
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, at);
    // Waits up to 2 s for the selector to remove itself after the lift.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.isNull(); }, 2000));
    EXPECT_EQ(fieldText(cf->format), wanted);

    // One press and one release must give exactly one "^FORMAT" counted under "q".
    EXPECT_EQ(count("q", "^FORMAT"), 1);
}
