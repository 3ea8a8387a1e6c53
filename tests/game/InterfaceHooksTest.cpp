/*
 * Checks two links between the interface and the game: UnitNotation must format exactly as
 * NumberUnitConversion does, and PlayerSettingsHelper must read and write the wallet's fields. The
 * settings test goes both ways, setting through the helper and reading the wallet, then writing
 * the wallet directly and reading through the helper.
 */
#include <gtest/gtest.h>

#include "game/model/NumberUnitConversion.h"
#include "tests/common/GameFixture.h"
#include "ui/helper/UnitNotation.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

using InterfaceHooksTest = test::GameTest;

TEST_F(InterfaceHooksTest, PriceButtonsWriteMoneyInTheGamesUnitNotation) {
    ASSERT_TRUE(UnitNotation::IsInstalled());
    // 1233.24 divided by the step of 1000 is 1.233, written with two decimals and a K.
    EXPECT_EQ(UnitNotation::ToUnit(1233.244556633, 1000), "1.23K");
    EXPECT_EQ(UnitNotation::ToUnit(1233.244556633, 1000), NumberUnitConversion::ToUnit(1233.244556633, 1000));
}

TEST_F(InterfaceHooksTest, TheSettingsThePlayerPicksAreKeptInTheirState) {
    NewGame();
    PlayerSettingsHelper::SetLanguageType(scene_.get(), LanguageType::Japanese);
    EXPECT_EQ(wallet_->languageType, LanguageType::Japanese);
    EXPECT_EQ(PlayerSettingsHelper::GetLanguageType(scene_.get()), LanguageType::Japanese);

    EXPECT_TRUE(PlayerSettingsHelper::MusicOn(scene_.get()));
    PlayerSettingsHelper::SetMusicOn(scene_.get(), false);
    PlayerSettingsHelper::SetSoundOn(scene_.get(), false);
    PlayerSettingsHelper::SetVibrationOn(scene_.get(), false);
    PlayerSettingsHelper::SetHasRate(scene_.get(), true);
    EXPECT_FALSE(wallet_->musicOn);
    EXPECT_FALSE(wallet_->soundOn);
    EXPECT_FALSE(wallet_->vibrationOn);
    EXPECT_TRUE(wallet_->hasRate);
    wallet_->soundOn = true;  // as a loaded save would have it
    EXPECT_TRUE(PlayerSettingsHelper::SoundOn(scene_.get()));
}

}  // namespace
}  // namespace forge
