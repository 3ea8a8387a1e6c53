#pragma once
// The battle mode's windows and widgets on the headless engine: the interface fixture's window manager,
// pools and assets, the fixture campaign and weapons of BattleFixture.h, and a new game on the client scene
// (wallet, worlds, ads, battle field) as start-up makes it. Elements are found, read and tapped by their
// path from the scene's root.

#include <filesystem>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "store/model/AdComponent.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/UiFixture.h"
#include "ui/window/UIComponent.h"

namespace forge::test {

class BattleWindowTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The fixture weapons' icons.
    std::vector<std::filesystem::path> ExtraCatalogs() const override;

    BattleChapter* Chapter(int id);
    BattleStage* Stage(int chapter, int stage);
    // World 1 opened and at work; its income per second (above 0).
    double StartIncome();
    // The chapter entered and its stage on screen won, as the fight ends it.
    BattleStage* WinStage(int chapter, int stage);
    // Shows the window and runs frames until its show has finished.
    template <class W>
    W* Open(Entity* context = nullptr) {
        Await(UIComponentSystem::ShowWindow<W>(UI(), context));
        Step(3);
        return UIComponentSystem::GetWindow<W>(UI());
    }
    template <class W>
    bool Visible() {
        return UIComponentSystem::IsWindowInVisible<W>(UI());
    }
    // Buys the forging table, with money given for it.
    void BuyTable(int id);
    BattleGrid* Grid(int id);
    WareHouseGrid* Entry(int forgingTableId);

    bool Shown(const std::string& path);
    // The text of the element, "<none>" when it has none.
    std::string TextAt(const std::string& path);
    void Tap(const std::string& path);
    static bool Shown(eng::Behaviour* element);
    static bool Shown(eng::Node* element);
    // A bare widget root under the interface root: a node `name` with an empty "EG_Group" under it.
    eng::Node* WidgetRoot(const std::string& name);
    // Runs frames of 20 ms for `ms` milliseconds.
    void RunMs(int ms) { Step(ms / 20); }

    testing::TableFiles files_;
    Ref<PlayerInfoComponent> wallet_;
    Ref<AdComponent> ads_;
    Ref<WorldComponent> worlds_;
    Ref<BattleFieldComponent> field_;
};

}  // namespace forge::test
