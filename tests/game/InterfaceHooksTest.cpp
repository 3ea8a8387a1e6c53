#include <gtest/gtest.h>

#include "game/model/NumberUnitConversion.h"
#include "tests/game/GameFixture.h"
#include "ui/helper/UnitNotation.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

using InterfaceHooksTest = test::GameTest;

TEST_F(InterfaceHooksTest, PriceButtonsWriteMoneyInTheGamesUnitNotation) {
    ASSERT_TRUE(UnitNotation::IsInstalled());
    EXPECT_EQ(UnitNotation::ToUnit(1233.244556633, 1000), "1.23K");
    EXPECT_EQ(UnitNotation::ToUnit(1233.244556633, 1000), NumberUnitConversion::ToUnit(1233.244556633, 1000));
}

TEST_F(InterfaceHooksTest, TheLanguageThePlayerPicksIsKeptInTheirSettings) {
    NewGame();
    PlayerSettingsHelper::SetLanguageType(scene_.get(), LanguageType::Japanese);
    EXPECT_EQ(wallet_->languageType, LanguageType::Japanese);
    EXPECT_EQ(PlayerSettingsHelper::GetLanguageType(scene_.get()), LanguageType::Japanese);
}

}  // namespace
}  // namespace forge
