// The format, profile and EQ-set editors against the stand-in engine: the
// verbs each mode sends, in order, and the screen asked for afterwards;
// empty and refused names; the delete confirmation across hide and show;
// selections kept by name over a refresh; the preset list; the knob; the
// automation model following a format rename; pictures of every mode. A
// last run copies, renames and deletes through the stand-in and watches the
// hubs show the engine's new tables.
#include "core/screenIds.h"
#include "core/zk.h"
#include "gallery.h"
#include "nameTableFill.h"
#include "pixelCount.h"
#include "screenFixture.h"
#include "setup/setupAudio.h"
#include "setup/setupEditEq.h"
#include "setup/setupEditFmt.h"
#include "setup/setupEditProf.h"
#include "setup/setupEqSet.h"
#include "setup/setupProfile.h"
#include "widgets/kb.h"
#include "widgets/lwButton.h"
#include "widgets/paintKit.h"
#include "widgets/zkCombo.h"

#include <memory>

using namespace nameTableFill;
using ed = setupEditNames;

namespace {

// Picks which of the three editors make() builds; the tests loop over its values and trace them as
// 0, 1 and 2.
enum class which { fmt, prof, eq };

// Only fmt and prof are matched by name, so any other value builds the EQ editor. Each editor is
// returned as the shared base type, so every test drives all three through the same controls and
// ids.
std::unique_ptr<ed> make(which w)
{
    switch (w) {
    case which::fmt: return std::make_unique<setupEditFmt>();
    case which::prof: return std::make_unique<setupEditProf>();
    default: return std::make_unique<setupEditEq>();
    }
}

// The fixture records every screen id an editor asks for through cs in asked. It counts in marks
// the markers that verbs() has sent.
struct Editors : screenFixture {
    std::vector<int> asked;
    int marks = 0;

    void SetUp() override
    {
        screenFixture::SetUp();
        // Runs after the base SetUp, so every case begins from the same names, presets and current
        // entries.
        tables();
    }
    // The tables every case starts from (the engine may have changed them).
    void tables()
    {
        // Indices have gaps, and the shown list holds only the filled entries in order. Here row 0
        // is "DCP 5.1", row 1 is "Analog" (index 2) and row 2 is "Film" (index 5), which is what
        // the cases' row numbers rely on.
        fill(cf->formatNames, {{0, "DCP 5.1"}, {2, "Analog"}, {5, "Film"}});
        fill(cf->formatPresets, {{1, "Digital Preset"}, {3, "Film Preset"}});
        fill(cf->profileNames, {{0, "Default"}, {1, "Main"}});
        fill(cf->profilePresets, {{0, "Factory 5.1"}, {4, "Factory 7.1"}});
        fill(cf->eqSetNames, {{3, "Flat"}, {4, "House"}});
        fill(cf->eqPresets, {{0, "Flat"}, {1, "X-Curve"}});
        set(cf->format, "DCP 5.1");
        set(cf->profile, "Default");
        set(cf->eqSet, "Flat");
    }
    void TearDown() override
    {
        // savedRename was taken when the fixture was built, before any test body replaced the
        // hook, so this puts the original back for the next test. Clearing aut keeps a test's
        // made-up address from reaching later tests.
        ed::renameInModel = savedRename;
        aut = nullptr;
        screenFixture::TearDown();
    }

    // Initialised at construction, which comes before the test body can assign ed::renameInModel.
    std::function<void(const std::string&, const std::string&)> savedRename = ed::renameInModel;

    std::unique_ptr<ed> open(which w)
    {
        auto s = make(w);
        // Connected before show, so a screen request made while showing is recorded too.
        QObject::connect(s.get(), &zkInput::cs, [this](int id) { asked.push_back(id); });
        show(*s);
        return s;
    }
    // Types a name on the keyboard that the name field opens, then Ok.
    void type(ed& s, const std::string& name)
    {
        // Pressing the name field must bring up the keyboard. A failed ASSERT here returns only
        // from this helper, and the calling test carries on.
        pressControl(s, s.controls, ed::idNameField);
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(keyboard->isVisible());
        for (char c : name)
            keyboard->keyEvent(0, c);
        pointerEvents::tap(keyboard, keyboard->okButton->rect.center());
        // Passes whether Ok hid the keyboard or removed it.
        ASSERT_FALSE(keyboard && keyboard->isVisible());
    }
    void mode(ed& s, int id) { pressControl(s, s.controls, id); }
    // The link verbs since the last call: a marker sent after them tells
    // when everything before it has arrived.
    texts verbs()
    {
        // Every call sends a new numbered marker and waits until the link shows it has come back.
        const std::string mark = "MARK " + std::to_string(++marks);
        net->send(mark);
        EXPECT_TRUE(waitFor([&] {
            texts t = link();
            return std::find(t.begin(), t.end(), mark) != t.end();
        }));
        texts out;
        // On the first call no earlier marker exists, so collection starts at the top of the link
        // log. Later calls take only the lines between the previous marker and this one. For a log
        // "A, MARK 1, B, MARK 2, C, MARK 3" with marks at 3, A and B are skipped, MARK 2 turns
        // collection on, C is kept, and MARK 3 turns it off again. The result is {C}.
        bool after = marks == 1;
        for (const std::string& t : link()) {
            if (t.rfind("MARK ", 0) == 0) {
                after = t == "MARK " + std::to_string(marks - 1);
                continue;
            }
            // *REG and _AUTH lines are dropped from the result, so cases compare only the editor's
            // own verbs.
            if (after && t.rfind("*REG", 0) != 0 && t.rfind("_AUTH", 0) != 0)
                out.push_back(t);
        }
        return out;
    }
};

// One row of the verb table. The row is the editor, the mode button to press, an optional row to
// choose, the exact verbs expected in order, and the single screen asked for after the action and
// again after Cancel.
struct verbCase {
    const char* name;
    which editor;
    int modeId;
    int chooseRow;          // row of the shown list to choose first, -1 none
    texts sent;
    int screen;
};

// The typed name is always New1. With chooseRow at -1 the first shown entry is used, so "format
// copy preset" copies "Digital Preset", "profile copy" copies "Default" and "eq rename" renames
// "Flat". Format and profile editors leave for screenId::back, and the EQ editor for
// screenId::eqSet.
const verbCase verbCases[] = {
    {"format copy", which::fmt, ed::idCopy, 1, {"FORMATADD Analog,New1", "FORMAT New1"},
     screenId::back},
    {"format copy preset", which::fmt, ed::idCopyPreset, -1,
     {"FORMATPRESETADD Digital Preset,New1", "^FORMATWRITEBACK", "FORMAT New1"}, screenId::back},
    {"format rename", which::fmt, ed::idRename, 2, {"FORMATRENAME Film,New1"}, screenId::back},
    {"profile copy", which::prof, ed::idCopy, -1,
     {"PROFILEADD Default,New1", "PROFILE New1", "PROFILENAMES"}, screenId::back},
    {"profile copy default", which::prof, ed::idCopyPreset, 1,
     {"PROFILEPRESETADD Factory 7.1,New1", "PROFILE New1", "PROFILENAMES"}, screenId::back},
    {"profile rename", which::prof, ed::idRename, 1, {"PROFILERENAME Main,New1", "PROFILENAMES"},
     screenId::back},
    {"eq copy", which::eq, ed::idCopy, 1, {"EQADD House,New1", "EQSET New1"}, screenId::eqSet},
    {"eq copy preset", which::eq, ed::idCopyPreset, 1, {"EQPRESETADD X-Curve,New1", "EQSET New1"},
     screenId::eqSet},
    {"eq rename", which::eq, ed::idRename, -1, {"EQRENAME Flat,New1"}, screenId::eqSet},
};

} // namespace

TEST_F(Editors, EachModeSendsItsVerbsInOrderAndLeaves)
{
    for (const verbCase& c : verbCases) {
        SCOPED_TRACE(c.name);
        // Drains whatever earlier cases left on the link, resets the tables and clears the screen
        // log, so each case sees only its own traffic.
        verbs();
        tables();
        asked.clear();
        auto s = open(c.editor);
        mode(*s, c.modeId);
        if (c.chooseRow >= 0) {
            // Copy-preset mode chooses from the preset list; copy and rename choose from the
            // source list.
            const int list = c.modeId == ed::idCopyPreset ? ed::idPreset : ed::idSource;
            pressControl(*s, s->controls, list);
            tap(*s, rowPoint(s->controls.combo(list), c.chooseRow));
        }
        type(*s, "New1");
        pressControl(*s, s->controls, ed::idAction);
        // Compared as a whole vector, so both extra verbs and a changed order fail the case.
        EXPECT_EQ(verbs(), c.sent);
        EXPECT_EQ(asked, (std::vector<int>{c.screen}));
        // Cancel leaves for the same screen.
        asked.clear();
        pressControl(*s, s->controls, ed::idCancel);
        EXPECT_EQ(asked, (std::vector<int>{c.screen}));
    }
}

TEST_F(Editors, DeleteAsksFirstAndNamesTheCurrentEntry)
{
    struct deleteCase {
        which editor;
        int row;
        const char* verb;
        int screen;
    } const cases[] = {
        {which::fmt, 1, "FORMATDEL Analog", screenId::back},
        {which::prof, 0, "PROFILEDEL Default", screenId::back},
        {which::eq, 1, "EQDEL House", screenId::eqSet},
    };
    for (const deleteCase& c : cases) {
        SCOPED_TRACE(c.verb);
        verbs();
        tables();
        asked.clear();
        auto s = open(c.editor);
        pressControl(*s, s->controls, ed::idSource);
        tap(*s, rowPoint(s->controls.combo(ed::idSource), c.row));
        mode(*s, ed::idDelete);
        // Delete needs no new name, so the name field is hidden in that mode.
        EXPECT_FALSE(s->controls.isVisible(ed::idNameField));
        pressControl(*s, s->controls, ed::idAction);
        // In delete mode the action only raises the confirmation panel; nothing is sent yet.
        EXPECT_TRUE(s->confirming());
        // The panel's Cancel only hides it.
        pressControl(*s, s->panelControls(), ed::idConfirmCancel);
        EXPECT_FALSE(s->confirming());
        // The panel's Cancel sends no verb and asks for no screen.
        EXPECT_TRUE(verbs().empty());
        // Another touch leaves the panel up and acts as usual.
        pressControl(*s, s->controls, ed::idAction);
        mode(*s, ed::idRename);
        EXPECT_TRUE(s->confirming());
        EXPECT_EQ(s->currentMode(), ed::rename);
        mode(*s, ed::idDelete);
        // Neither the mode switches nor the panel have asked for a screen; only Confirm may leave.
        EXPECT_TRUE(asked.empty());
        pressControl(*s, s->panelControls(), ed::idConfirm);
        EXPECT_FALSE(s->confirming());
        // The verb names the entry selected before the mode switches; for the profile case that is
        // row 0, "Default".
        EXPECT_EQ(verbs(), (texts{c.verb}));
        EXPECT_EQ(asked, (std::vector<int>{c.screen}));
    }
}

// Covers every editor, every naming mode and each refused name. The action must send nothing and
// stay on the editor, and the name must keep exactly what was typed.
TEST_F(Editors, EmptyAndRefusedNamesSendNothing)
{
    struct nameCase {
        const char* typed;
        const char* kept;     // what the name holds afterwards
    } const cases[] = {
        {"", ""},
        {"a,b", "a,b"},
        {"ab\rcd", "ab\rcd"},                     // a hardware key types a carriage return
    };
    for (which w : {which::fmt, which::prof, which::eq})
        for (int m : {ed::idCopy, ed::idCopyPreset, ed::idRename})
            for (const nameCase& c : cases) {
                SCOPED_TRACE(testing::Message() << int(w) << " mode " << m << " \"" << c.typed << "\"");
                verbs();
                asked.clear();
                auto s = open(w);
                mode(*s, m);
                // The empty case never opens the keyboard at all.
                if (*c.typed)
                    type(*s, c.typed);
                pressControl(*s, s->controls, ed::idAction);
                EXPECT_STREQ(s->typedName(), c.kept);
                EXPECT_TRUE(verbs().empty());
                EXPECT_TRUE(asked.empty()) << "the editor left";
            }
}

TEST_F(Editors, ATypedNameHoldsAtMost19Characters)
{
    auto s = open(which::fmt);
    // 26 letters are typed and only the first 19, "a" to "s", are kept. The action then copies the
    // first source row, "DCP 5.1", under the cut name.
    type(*s, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(s->typedName(), "abcdefghijklmnopqrs");
    pressControl(*s, s->controls, ed::idAction);
    EXPECT_EQ(verbs(), (texts{"FORMATADD DCP 5.1,abcdefghijklmnopqrs", "FORMAT abcdefghijklmnopqrs"}));
}

TEST_F(Editors, StateAcrossHideAndShow)
{
    for (which w : {which::fmt, which::prof, which::eq}) {
        SCOPED_TRACE(int(w));
        auto s = open(w);
        // The first show selects the first entry of each list.
        EXPECT_EQ(s->controls.combo(ed::idSource).current, 0u);
        EXPECT_EQ(s->controls.combo(ed::idPreset).current, 0u);
        // At least two source entries are needed so that choosing row 1 below is a real change
        // from the default.
        EXPECT_GE(s->controls.combo(ed::idSource).items.size(), 2u);
        pressControl(*s, s->controls, ed::idSource);
        tap(*s, rowPoint(s->controls.combo(ed::idSource), 1));
        type(*s, "Kept");
        mode(*s, ed::idDelete);
        pressControl(*s, s->controls, ed::idAction);
        ASSERT_TRUE(s->confirming());
        // After a hide and show the panel, the delete mode and the source choice all remain, but
        // the typed name is empty.
        s->hide();
        show(*s);
        EXPECT_TRUE(s->confirming());
        EXPECT_EQ(s->currentMode(), ed::remove);
        EXPECT_EQ(s->controls.combo(ed::idSource).current, 1u);
        EXPECT_STREQ(s->typedName(), "");
        pressControl(*s, s->panelControls(), ed::idConfirmCancel);
    }
}

TEST_F(Editors, ARefreshKeepsTheSelectionsByName)
{
    auto s = open(which::fmt);
    pressControl(*s, s->controls, ed::idSource);
    // "Film" is row 2 here.
    tap(*s, rowPoint(s->controls.combo(ed::idSource), 2));   // "Film"
    mode(*s, ed::idCopyPreset);
    pressControl(*s, s->controls, ed::idPreset);
    tap(*s, rowPoint(s->controls.combo(ed::idPreset), 1));   // "Film Preset"
    // Choosing a format preset copies its name into the typed name.
    EXPECT_STREQ(s->typedName(), "Film Preset") << "a format preset names the copy";

    // The new table puts "New" first, so "Film" moves to row 3. The presets swap so "Film Preset"
    // moves to row 0. changed() must follow both by name, not by row.
    fill(cf->formatNames, {{0, "New"}, {1, "DCP 5.1"}, {2, "Analog"}, {5, "Film"}});
    fill(cf->formatPresets, {{0, "Film Preset"}, {1, "Digital Preset"}});
    s->changed();
    EXPECT_EQ(s->controls.combo(ed::idSource).getName(s->controls.combo(ed::idSource).current), "Film");
    EXPECT_EQ(s->controls.combo(ed::idPreset).current, 0u);

    // "Film" is gone, so the source falls back to row 0.
    fill(cf->formatNames, {{0, "New"}, {1, "DCP 5.1"}});
    s->changed();
    EXPECT_EQ(s->controls.combo(ed::idSource).current, 0u) << "a vanished name falls back to the first";
}

TEST_F(Editors, OnlyTheFormatPresetNamesTheCopy)
{
    // For profile and EQ editors the preset choice moves the list but leaves the name empty.
    for (which w : {which::prof, which::eq}) {
        auto s = open(w);
        mode(*s, ed::idCopyPreset);
        pressControl(*s, s->controls, ed::idPreset);
        tap(*s, rowPoint(s->controls.combo(ed::idPreset), 1));
        EXPECT_EQ(s->controls.combo(ed::idPreset).current, 1u);
        EXPECT_STREQ(s->typedName(), "");
    }
}

TEST_F(Editors, TheKnobScrollsTheShownOpenList)
{
    // Twelve entries in both EQ tables give the lists room to scroll.
    entries many;
    static const char* const n[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    for (int i = 0; i < 12; ++i)
        many.push_back({i, n[i]});
    fill(cf->eqSetNames, many);
    fill(cf->eqPresets, many);
    auto s = open(which::eq);
    zkCombo& source = s->controls.combo(ed::idSource);
    zkCombo& preset = s->controls.combo(ed::idPreset);
    // With no list open the knob scrolls nothing.
    turn(*s, 2);
    EXPECT_EQ(source.top, 0u);
    pressControl(*s, s->controls, ed::idSource);
    // Once the source list is open, two steps move its top row from 0 to 2.
    turn(*s, 2);
    EXPECT_EQ(source.top, 2u);
    // (100, 400) is a point outside the open list.
    tap(*s, QPoint(100, 400));   // closes it
    mode(*s, ed::idCopyPreset);
    pressControl(*s, s->controls, ed::idPreset);
    turn(*s, 1);
    // The knob moves only the list now open. The preset list scrolls to 1 while the closed source
    // list keeps its top at 2.
    EXPECT_EQ(preset.top, 1u);
    EXPECT_EQ(source.top, 2u);
}

TEST_F(Editors, AFormatRenameReachesTheAutomationModelWhenThereIsOne)
{
    std::vector<std::pair<std::string, std::string>> renames;
    // The hook is replaced by a recorder, so the test sees each call's old and new name.
    ed::renameInModel = [&](const std::string& a, const std::string& b) { renames.push_back({a, b}); };
    // With aut null the format rename must not call the hook. With aut set it must call it once
    // with the old and new name.
    for (bool model : {false, true}) {
        SCOPED_TRACE(model);
        verbs();
        tables();
        renames.clear();
        // A stand-in address: the fake above never touches the model.
        static int someModel;
        aut = model ? reinterpret_cast<automation*>(&someModel) : nullptr;
        auto s = open(which::fmt);
        mode(*s, ed::idRename);
        type(*s, "Renamed");
        pressControl(*s, s->controls, ed::idAction);
        aut = nullptr;   // before the engine's answer runs anything that reads the model
        EXPECT_EQ(verbs(), (texts{"FORMATRENAME DCP 5.1,Renamed"}));
        if (model)
            EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{{"DCP 5.1", "Renamed"}}));
        else
            EXPECT_TRUE(renames.empty());
        // Other editors never call it.
        renames.clear();
        auto p = open(which::prof);
        mode(*p, ed::idRename);
        type(*p, "Renamed");
        // aut is set before the profile action, so only the editor kind decides whether the hook
        // is called.
        aut = reinterpret_cast<automation*>(&someModel);
        pressControl(*p, p->controls, ed::idAction);
        aut = nullptr;
        EXPECT_TRUE(renames.empty());
    }
}

TEST_F(Editors, Pictures)
{
    struct shot {
        which w;
        const char* name;
    } const shots[] = {{which::fmt, "setupEditFmt"}, {which::prof, "setupEditProf"}, {which::eq, "setupEditEq"}};
    const struct {
        int id;
        const char* name;
    } modes[] = {{ed::idCopy, "copy"}, {ed::idCopyPreset, "copyPreset"}, {ed::idRename, "rename"},
                 {ed::idDelete, "delete"}};
    // Saves each picture to the gallery and returns it for the pixel checks.
    const auto snap = [](ed& s, const QString& name) {
        const QImage img = picture(s);
        gallery::save(img, name);
        return img;
    };
    // The area the yellow confirmation panel is expected to fill mostly, and where no yellow may
    // remain once it is gone.
    const QRect confirmPanel(220, 150, 360, 170);
    const QColor yellow(255, 255, 0), dim = paintKit::colour(paintKit::role::dim);
    for (const shot& sh : shots) {
        SCOPED_TRACE(sh.name);
        auto s = open(sh.w);
        // The name is typed first so every mode's picture shows one.
        type(*s, "Main Hall");
        for (const auto& m : modes) {
            mode(*s, m.id);
            const QImage img = snap(*s, QString("%1_%2").arg(sh.name, m.name));
            // The mode's square alone is blue.
            for (const auto& other : modes)
                EXPECT_EQ(img.pixelColor(s->controls.rect(other.id).center()) == QColor(0, 0, 255),
                          other.id == m.id) << m.name << " shows " << other.name;
        }
        // The modes loop ends on delete, so the action here raises the confirmation panel.
        pressControl(*s, s->controls, ed::idAction);
        EXPECT_TRUE(pixelCount::mostly(snap(*s, QString("%1_confirm").arg(sh.name)), confirmPanel, yellow))
            << "the yellow confirmation panel";
        pressControl(*s, s->panelControls(), ed::idConfirmCancel);
        mode(*s, ed::idCopy);
        pressControl(*s, s->controls, ed::idSource);
        const QImage open = snap(*s, QString("%1_listOpen").arg(sh.name));
        EXPECT_EQ(pixelCount::count(open, confirmPanel, yellow), 0) << "the panel gone";
        const zkCombo& source = s->controls.combo(ed::idSource);
        // The open list's inside is checked: 10 in from the left, from 3 below the box to 3 above
        // the bottom, and 12 in from the right. It must be mostly the dim colour.
        EXPECT_TRUE(pixelCount::mostly(open, source.dropRect.adjusted(10, source.box.height() + 3, -12, -3), dim))
            << "the source list open";
    }
}

// The whole way through the stand-in: the engine applies the verbs, sends
// CONFIGCHANGED, and the shown hub rebuilds its list from the new table.
TEST_F(Editors, CopyRenameAndDeleteThroughTheEngine)
{
    setupAudio hub;
    // The hub is shown before any edit, so its list is seen rebuilding from each new table.
    show(hub);
    auto formatNames = [&] { return names(hub.controls.combo(setupAudio::idFormat)); };
    ASSERT_EQ(formatNames(), (std::vector<std::string>{"DCP 5.1", "Analog", "Film"}));

    auto s = open(which::fmt);
    // No source is chosen, so "DCP 5.1" is copied. The copy's FORMAT verb also makes Copy1 the
    // current format.
    type(*s, "Copy1");
    pressControl(*s, s->controls, ed::idAction);
    EXPECT_TRUE(waitFor([&] { return formatNames() == std::vector<std::string>{"DCP 5.1", "Copy1", "Analog", "Film"}; }));
    EXPECT_TRUE(waitFor([&] { return fieldText(cf->format) == "Copy1"; }));

    s->hide();
    show(*s);
    mode(*s, ed::idRename);
    pressControl(*s, s->controls, ed::idSource);
    // Copy1 now sits at row 1, so "Analog" has moved to row 2.
    tap(*s, rowPoint(s->controls.combo(ed::idSource), 2));   // "Analog"
    type(*s, "Analog 2");
    pressControl(*s, s->controls, ed::idAction);
    EXPECT_TRUE(waitFor([&] { return formatNames() == std::vector<std::string>{"DCP 5.1", "Copy1", "Analog 2", "Film"}; }));

    // A duplicate name is refused by the engine: the table stays.
    s->hide();
    show(*s);
    type(*s, "Film");
    pressControl(*s, s->controls, ed::idAction);
    // Here verbs() only waits until everything sent so far has reached the engine before the next
    // step.
    verbs();

    s->hide();
    show(*s);
    mode(*s, ed::idDelete);
    pressControl(*s, s->controls, ed::idSource);
    tap(*s, rowPoint(s->controls.combo(ed::idSource), 2));
    // Row 2 now holds the renamed entry, and it is checked before it is deleted.
    EXPECT_EQ(s->controls.combo(ed::idSource).getName(s->controls.combo(ed::idSource).current), "Analog 2");
    pressControl(*s, s->controls, ed::idAction);
    pressControl(*s, s->panelControls(), ed::idConfirm);
    EXPECT_TRUE(waitFor([&] { return formatNames() == std::vector<std::string>{"DCP 5.1", "Copy1", "Film"}; }));

    // Profiles and EQ sets the same way.
    setupProfile profiles;
    show(profiles);
    auto p = open(which::prof);
    // The default source "Default" is copied as Hall, and the profile hub must list it last.
    type(*p, "Hall");
    pressControl(*p, p->controls, ed::idAction);
    EXPECT_TRUE(waitFor([&] {
        return names(profiles.controls.combo(setupProfile::idProfile)) == std::vector<std::string>{"Default", "Main", "Hall"};
    }));
    setupEqSet eqs;
    show(eqs);
    auto e = open(which::eq);
    // The first preset is copied as Curve, and the EQ hub must list it first.
    mode(*e, ed::idCopyPreset);
    type(*e, "Curve");
    pressControl(*e, e->controls, ed::idAction);
    EXPECT_TRUE(waitFor([&] {
        return names(eqs.controls.combo(setupEqSet::idEqSet)) == std::vector<std::string>{"Curve", "Flat", "House"};
    }));
}
