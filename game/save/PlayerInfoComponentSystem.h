#pragma once
// Everything that earns or spends goes through here. Paying is adding a negative amount after the caller's
// own affordability test: the wallet never refuses and floors at 0. Amounts added are rounded to whole
// numbers, ties to even, before the sum.

#include "config/LanguageType.h"
#include "game/save/PlayerInfoComponent.h"

namespace forge {

class World;

class PlayerInfoComponentSystem {
public:
    static void AddMoney(PlayerInfoComponent* self, double value);
    static void AddDiamond(PlayerInfoComponent* self, double value);
    static void AddHammerCoin(PlayerInfoComponent* self, double value);
    // Assign unchanged (no rounding, no floor).
    static void SetMoney(PlayerInfoComponent* self, double value);
    static void SetDiamond(PlayerInfoComponent* self, double value);
    static void SetHammerCoin(PlayerInfoComponent* self, double value);

    // Adds to the world's pending sale money (rounded, floored at 0).
    static void AddSaleMoney(PlayerInfoComponent* self, World* world, double value);
    static void SetSaleMoney(PlayerInfoComponent* self, World* world, double value);
    // Collects the world's pending sale money into the coin balance.
    static void AddMoneyFromSaleMoney(PlayerInfoComponent* self, World* world);

    static void SetLanguageType(PlayerInfoComponent* self, LanguageType value) { self->languageType = value; }
    static void SetHasRate(PlayerInfoComponent* self, bool value) { self->hasRate = value; }
    static void SetMusicOn(PlayerInfoComponent* self, bool value) { self->musicOn = value; }
    static void SetSoundOn(PlayerInfoComponent* self, bool value) { self->soundOn = value; }
    static void SetVibrationOn(PlayerInfoComponent* self, bool value) { self->vibrationOn = value; }
    // lastLoginTime = now in whole seconds.
    static void SaveLastLoginTime(PlayerInfoComponent* self);

    // The wallet of the entity's domain scene; an error when the scene has none.
    static PlayerInfoComponent* Get(const Entity* entity);
};

}  // namespace forge
