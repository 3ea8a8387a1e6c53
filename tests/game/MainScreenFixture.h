#pragma once
// The game's windows on the headless engine: the interface fixture's window manager and assets with the
// two-world configuration of GameFixture.h, and a new game on the client scene (wallet, worlds, unlock
// flags, ads, boosts) as start-up makes it. Nothing is unlocked yet: tests buy the first table themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "live/UnlockFeatureViewComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/GameFixture.h"
#include "tests/common/UiFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/window/UIComponent.h"

namespace forge::test {

class WindowTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool CameraCanMove();

    // Rows a test adds to the configuration before it loads.
    virtual void EditTables(testing::TableFiles&);

    forge::World* WorldOf(int id);
    ForgingTable* Table(int id);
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
    static bool Shown(eng::Behaviour* element);

    testing::TableFiles files_;
    Ref<PlayerInfoComponent> wallet_;
    Ref<UnlockFeatureComponent> flags_;
    Ref<AdComponent> ads_;
    Ref<WorldComponent> worlds_;
    Ref<CameraComponent> cameras_;
};

}  // namespace forge::test
