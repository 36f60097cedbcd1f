// A format chosen from the selector reaches the stand-in engine: the name in
// the shared block and one "^FORMAT" on its queue.
#include "core/zk.h"
#include "panelRig.h"
#include "sandboxTest.h"
#include "widgets/formatSelector.h"
#include "widgets/lwButton.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>
#include <cstring>

TEST(FormatSelectorWithEngine, ChoiceWrittenAndAnnouncedOnce)
{
    REQUIRE_SANDBOX();
    panelRig rig;
    QWidget top;
    top.resize(800, 480);
    top.show();

    int k = -1, count = 0;
    std::string wanted;
    for (int i = 0; i < 40; ++i) {
        std::string name = fieldText(cf->formatNames[i]);
        if (name.empty())
            continue;
        if (name != fieldText(cf->format) && k < 0) {
            k = count;
            wanted = name;
        }
        ++count;
    }
    ASSERT_GE(k, 0) << "the engine offers another format than the current one";

    QPointer<formatSelector> s = new formatSelector(&top);
    ASSERT_EQ(s->buttonCount(), count);
    const QPoint at = s->button(k)->rect.center();
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.isNull(); }, 2000));
    EXPECT_EQ(fieldText(cf->format), wanted);

    ASSERT_TRUE(rig.engine.waitMessage("^FORMAT", 5000, "q"));
    QTest::qWait(200);
    int notices = 0;
    for (const auto& m : rig.engine.log())
        notices += m.channel == "q" && m.text == "^FORMAT";
    EXPECT_EQ(notices, 1);
}
