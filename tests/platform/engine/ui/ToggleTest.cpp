/*
 * Checks that a toggle reports real changes only, and that a group keeps one of its toggles on.
 * The toggles write their name and new state to one shared list, so the tests compare which
 * changes were reported and in what order. Changes come both from taps and from calls in code.
 */
#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

class ToggleTest : public EngineUiFixture {
protected:
    Toggle* MakeToggle(const std::string& name, float x, bool on) {
        Node* n = Box(name, root, {x, 0}, {100, 100});
        n->Add<Image>();
        Toggle* t = n->Add<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->graphic = Box("Check", n, {0, 0}, {50, 50})->Add<Image>();
        // The name is captured by copy: callers pass literals, so the string behind the reference
        // is gone before a listener runs.
        t->onValueChanged.AddListener([this, name](bool v) { changes.push_back(name + (v ? "+" : "-")); });
        return t;
    }
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, NotifiesOncePerChange) {
    Toggle* music = MakeToggle("music", 0, true);
    music->SetIsOn(true);
    EXPECT_TRUE(changes.empty()) << "setting the value it has changes nothing";
    Tap({540, 960});
    Tap({540, 960});
    music->SetIsOn(false);
    music->SetIsOn(false);
    music->SetIsOnWithoutNotify(true);
    // The taps give "music-" and "music+", the first SetIsOn(false) gives "music-"; the repeated
    // call and the silent one add nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"music-", "music+", "music-"}));
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(music->graphic->canvasAlpha, 1.0f);
    music->SetIsOn(false);
    EXPECT_EQ(music->graphic->canvasAlpha, 0.0f) << "the check mark hides while off";

    music->interactable = false;
    Tap({540, 960});
    EXPECT_FALSE(music->IsOn()) << "a toggle that is not interactable ignores taps";
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    ToggleGroup* group = root->Add<ToggleGroup>();
    Toggle* a = MakeToggle("a", -200, true);
    Toggle* b = MakeToggle("b", 0, false);
    Toggle* c = MakeToggle("c", 200, false);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);

    Tap({540, 960});  // b
    EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+"}));
    // Tapping b again would leave none on, which the group refuses until allowSwitchOff is set.
    Tap({540, 960});
    EXPECT_EQ(changes.size(), 2u) << "the last toggle on stays on, and says nothing";
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

    group->allowSwitchOff = true;
    c->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+", "b-", "c+"})) << "the others go off first";
    c->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace forge::eng::testing
