#pragma once
// The player's purse and personal settings (a saved component of the client scene).

#include <cstdint>

#include "config/LanguageType.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class PlayerInfoComponent final : public Entity,
                                  public IAwake<>,
                                  public IDeserialize,
                                  public ISerializeToEntity {
    FORGE_ENTITY(PlayerInfoComponent, Entity)

    // The three balances: whole numbers, never below 0.
    double money = 0;
    double diamond = 0;
    double hammerCoin = 0;
    LanguageType languageType = LanguageType::English;
    // Seconds since 1970-01-01 UTC when the game was last written to disk.
    int64_t lastLoginTime = 0;
    bool hasRate = false;
    bool musicOn = true;
    bool soundOn = true;
    bool vibrationOn = true;
    // The first collection of sale money has not happened yet.
    bool isFirstCanGetMoney = true;
    // The hint to upgrade a forging table is still due.
    bool isFirstCanUpgradeForgeTable = true;

    // Not saved: the lastLoginTime this run started from, read before any write of this run stamped it
    // (the creation time in a new game). Offline earnings are measured from it.
    int64_t lastLoginTimeAtStart = 0;
    FORGE_FIELDS(money, diamond, hammerCoin, languageType, lastLoginTime, hasRate, musicOn, soundOn, vibrationOn,
                 isFirstCanGetMoney, isFirstCanUpgradeForgeTable)
};

}  // namespace forge
