#pragma once
// The battle windows and widgets on the headless engine: the interface fixture's window manager and assets,
// the two-world game of GameFixture.h with the battle tables of BattleFixture.h, and a new game's battle
// field on the client scene. Elements are found, read and tapped by their path from the scene's root.

#include <filesystem>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "store/model/AdComponent.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/UiFixture.h"
#include "ui/window/UIComponent.h"

namespace forge::test {

class BattleWindowTest : public UiTest {
protected:
    void SetUp() override;
    // The fixture weapons' icons.
    std::vector<std::filesystem::path> ExtraCatalogs() const override;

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

    testing::TableFiles files_;
    Ref<PlayerInfoComponent> wallet_;
    Ref<AdComponent> ads_;
    Ref<BattleFieldComponent> field_;
};

}  // namespace forge::test
