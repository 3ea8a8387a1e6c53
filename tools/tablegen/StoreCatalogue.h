#pragma once
// The purchase catalogue that the store registers at start. Every real-money row of the store tables must
// sell one of these products, at its price; the validator holds the tables to it.

#include <array>
#include <cstdint>
#include <string_view>

namespace forge::tablegen {

struct CatalogueProduct {
    std::string_view id;
    float price;
    std::string_view rewardType;
    std::int32_t rewardNum;
};

inline constexpr std::array<CatalogueProduct, 20> kStoreCatalogue = {{
    {"tarnvok_iap1", 1.99f, "Diamond", 50},
    {"tarnvok_iap2", 4.99f, "Diamond", 150},
    {"tarnvok_iap3", 9.99f, "Diamond", 350},
    {"tarnvok_iap4", 19.99f, "Diamond", 750},
    {"tarnvok_iap5", 49.99f, "Diamond", 1950},
    {"tarnvok_iap6", 99.99f, "Diamond", 4250},
    {"tarnvok_noads1", 4.99f, "NoAds1", 1},
    {"tarnvok_noads2", 9.99f, "NoAds2", 1},
    {"tarnvok_iap7", 4.99f, "Props", 50},
    {"tarnvok_iap8", 9.99f, "Props", 350},
    {"tarnvok_iap9", 0.99f, "Props", 750},
    {"tarnvok_iap10", 0.99f, "Props", 750},
    {"tarnvok_iap11", 0.99f, "Props", 750},
    {"tarnvok_iap12", 2.99f, "Props", 750},
    {"tarnvok_iap13", 2.99f, "Props", 750},
    {"tarnvok_iap14", 2.99f, "Props", 750},
    {"tarnvok_iap15", 0.99f, "HammerCoin", 50},
    {"tarnvok_iap16", 4.99f, "HammerCoin", 150},
    {"tarnvok_iap17", 1.99f, "AutoForgeSlime", 1},
    {"tarnvok_iap18", 0.99f, "DailyForgeBattlePass", 1},
}};

inline const CatalogueProduct* FindCatalogueProduct(std::string_view id) {
    for (const auto& p : kStoreCatalogue) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

}  // namespace forge::tablegen
