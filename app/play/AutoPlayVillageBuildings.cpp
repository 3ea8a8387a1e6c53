// The scripted player's turn at the repair shop and the tavern, taken while it stands in the village: the
// fences on the way to the tavern go as soon as their price is green (the buildings' own prices are tapped
// by the village turn), and the tills of both buildings are collected whenever they show.

#include "app/play/AutoPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

bool AutoPlayer::VillageBuildingsTurn() {
    const auto tapped = [this](const Move& move) {
        eng::Node* node = FindShownButton(move);
        if (!node) return false;
        try {
            driver_.Click(*node);
        } catch (const eng::DriverError&) {
            // Covered for now.
            return false;
        }
        ++taps_;
        return true;
    };
    if (tapped({"E_Btn", "ES_FirstFenceGemButton2", ""}) || tapped({"E_Btn", "ES_SecondFenceGemButton2", ""})) return true;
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
