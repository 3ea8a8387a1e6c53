// The scripted player's turn at the repair shop and the tavern, taken while it stands in the village: the
// fences on the way to the tavern go as soon as their price is green (the buildings' own prices are tapped
// by the village turn), or for an ad when diamonds are short, as the tavern itself, the weapon shop and the
// repair shop; and the tills of both buildings are collected whenever they show.

#include <string_view>

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

namespace {

// A building's own ad offer (the buildings' ad buttons bear the same name), the first of the live buttons
// named so under its panel (`ES_Tavern`, `ES_WeaponShop`, `ES_RepairShop`), in the order they woke.
eng::Node* BuildingAdButton(const std::vector<eng::Button*>& named, std::string_view building) {
    for (eng::Button* b : named) {
        eng::Node& n = b->GetNode();
        if (!b->IsAlive() || n.Name() != "E_Btn" || n.Get<eng::Button>() != b || !n.ActiveInHierarchy()) continue;
        const eng::Node* offer = n.Parent();
        if (!offer || offer->Name() != "ES_AdButton") continue;
        const eng::Node* up = offer->Parent();
        while (up && up->Name() != building) up = up->Parent();
        if (up && b->IsInteractable()) return &n;  // last: it asks every group above
    }
    return nullptr;
}

}  // namespace

bool AutoPlayer::VillageBuildingsTurn() {
    const auto tapped = [this](const Sought& move) {
        eng::Node* node = FindShownButton(move);
        if (!node) return false;
        if (!driver_.TryClick(*node)) return false;  // Covered for now.
        ++taps_;
        return true;
    };
    if (tapped({"E_Btn", "ES_FirstFenceGemButton2", ""}) || tapped({"E_Btn", "ES_SecondFenceGemButton2", ""})) return true;
    // An ad offer, with the rest the ad turn keeps between two asks.
    if (driver_.FramesRun() >= adRestUntil_) {
        const auto asked = [this](eng::Node* offer) {
            if (!offer) return false;
            if (!driver_.TryClick(*offer)) return false;
            ++taps_;
            ++adsAsked_;
            constexpr int64_t kVillageAdRestFrames = 50;
            adRestUntil_ = driver_.FramesRun() + kVillageAdRestFrames;
            return true;
        };
        if (asked(FindShownButton({"E_Btn", "ES_FirstFenceAdButton", ""})) ||
            asked(FindShownButton({"E_Btn", "ES_SecondFenceAdButton", ""})) ||
            asked(BuildingAdButton(ButtonsNamed("E_Btn"), "ES_Tavern")))
            return true;
        // The weapon shop and the repair shop as well, while diamonds fall short of their price.
        for (const char* building : {"ES_WeaponShop", "ES_RepairShop"})
            if (asked(BuildingAdButton(ButtonsNamed("E_Btn"), building))) {
                ++buildingAdAsks_;
                return true;
            }
    }
    if (tapped({"E_Collect", "ES_RepairShop", ""})) {
        ++repairShopCollects_;
        return true;
    }
    if (tapped({"E_Collect", "ES_Tavern", ""})) {
        ++tavernCollects_;
        return true;
    }
    return false;
}

}  // namespace forge::app
