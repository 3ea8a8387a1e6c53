/*
 * Sells upgrade rows for diamonds on three kinds of building through one set of templates.
 * CanLevelUp is the common gate: LevelUp starts with it, UpgradeChild goes through LevelUp, and
 * HasRedDot asks it of the current nodes, so a lit dot and an accepted purchase follow the same
 * conditions. What differs between buildings is chosen by overload on the node and row type: the
 * analytics event name and the two hooks around sending it. The state that changes is the node's
 * isUpgrade flag, the player's diamonds and, after a successful purchase, the tree's current list.
 */
#include "game/model/BuildingResearchSystem.h"

#include <string>

#include "game/model/PublishEvent.h"
#include "game/model/VillageSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "platform/services/Services.h"
#include "store/model/AdNames.h"

namespace forge {

namespace {

[[noreturn]] void ThrowUnknownResearchType(int32_t type) {
    throw ArgumentOutOfRangeException("Type", "no upgrade of this building has type " + std::to_string(type));
}

// The analytics event of a purchase, by the row's type; an unknown type fails here, before anything is paid.
const char* PurchaseEventOf(WeaponShopResearchType type) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a type is added; a number outside the enum falls out of the switch into the throw.
    switch (type) {
        case WeaponShopResearchType::IncomeIncrease:
            return CustomEventType::WeaponShopIncomeIncreaseUpgrade;
        case WeaponShopResearchType::CustomerSpawnIntervalShortened:
            return CustomEventType::WeaponShopGuestArrivalTimeShortenedUpgrade;
        case WeaponShopResearchType::DeliverySpawnIntervalShortened:
            return CustomEventType::WeaponShopDeliveryTimeShortenedUpgrade;
    }
    ThrowUnknownResearchType(static_cast<int32_t>(type));
}

const char* PurchaseEventOf(TavernResearchType type) {
    switch (type) {
        case TavernResearchType::TastyWines:
            return CustomEventType::TavernExplorationOfTastyWinesUpgrade;
        case TavernResearchType::AddNewLocation:
            return CustomEventType::TavernAddNewLocationUpgrade;
        case TavernResearchType::ImproveBartendingSkills:
            return CustomEventType::ImproveBartendingSkillsUpgrade;
    }
    ThrowUnknownResearchType(static_cast<int32_t>(type));
}

const char* PurchaseEventOf(RepairShopResearchType type) {
    switch (type) {
        case RepairShopResearchType::Income:
            return CustomEventType::RepairShopIncomeUpgrade;
        case RepairShopResearchType::Speed:
            return CustomEventType::RepairShopSpeedUpgrade;
        case RepairShopResearchType::Gem:
            return CustomEventType::RepairShopGemUpgrade;
    }
    ThrowUnknownResearchType(static_cast<int32_t>(type));
}

// What the building has already applied and must show at once: the repair table's stroke speed (before the
// analytics event), the tavern's seat counter (after it).
void BeforePurchaseEvent(WeaponShopResearch*, WeaponShopResearchType) {}
void AfterPurchaseEvent(WeaponShopResearch*, WeaponShopResearchType) {}

void BeforePurchaseEvent(TavernResearch*, TavernResearchType) {}
void AfterPurchaseEvent(TavernResearch* node, TavernResearchType type) {
    if (type == TavernResearchType::AddNewLocation) PublishEvent(node, TavernCustomerCountRefreshEvent{});
}

// Climbs from node to tree to shop. A node that is not attached to both is passed over, and the
// purchase still goes through.
void BeforePurchaseEvent(RepairShopResearch* node, RepairShopResearchType type) {
    if (type != RepairShopResearchType::Speed) return;
    auto* tree = node->GetParent<RepairShopResearchComponent>();
    auto* shop = tree ? tree->GetParent<RepairShopComponent>() : nullptr;
    if (shop) RepairShopComponentSystem::RefreshForgeTableSpeed(shop);
}
void AfterPurchaseEvent(RepairShopResearch*, RepairShopResearchType) {}

template <class Node>
using TreeSystemOf = BuildingResearchTree<typename BuildingResearchTreeOf<Node>::Tree>;

}  // namespace

template <class Node>
bool BuildingResearchSystem::CanLevelUp(const Node* node) {
    if (!node || node->isUpgrade) return false;
    // Comes after the null test because the row is looked up through the node. The price test in
    // the return is inclusive: with an UpgradeCost of 30, a wallet of 30 diamonds passes and one
    // of 29 does not.
    const auto& row = TreeSystemOf<Node>::DocData(node);
    const PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(node);
    return row.NextId > 0 && wallet && wallet->diamond >= row.UpgradeCost;
}

template <class Node>
int32_t BuildingResearchSystem::GetLevelUpCost(const Node* node) {
    return TreeSystemOf<Node>::DocData(node).UpgradeCost;
}

template <class Node>
bool BuildingResearchSystem::LevelUp(Node* node) {
    if (!CanLevelUp(node)) return false;
    const auto& row = TreeSystemOf<Node>::DocData(node);
    // Looked up before the flag and the wallet are touched, because this call throws on an unknown
    // type.
    const char* event = PurchaseEventOf(row.Type);
    // Set ahead of the hooks, so whatever they recompute or redraw already finds this row bought.
    // It also makes a second LevelUp on the same node fail in CanLevelUp.
    node->isUpgrade = true;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(node), -row.UpgradeCost);
    BeforePurchaseEvent(node, row.Type);
    eng::Analytics().TrackCustomEvent(event, {node->configId});
    AfterPurchaseEvent(node, row.Type);
    return true;
}

template <class Tree>
bool BuildingResearchSystem::UpgradeChild(Tree* tree, typename BuildingResearchKind<Tree>::Node* node) {
    // The tests run left to right, so Advance is reached only by a node that has just been paid
    // for. Nothing here compares the node with the tree; the caller passes a pair that belongs
    // together.
    if (!tree || !node || !LevelUp(node)) return false;
    BuildingResearchTree<Tree>::Advance(tree, node);
    return true;
}

template <class Tree>
bool BuildingResearchSystem::HasRedDot(Tree* tree) {
    if (!tree) return false;
    for (const auto& node : tree->childToUpgradeList)
        if (CanLevelUp(node.get())) return true;
    return false;
}

// The template bodies live in this .cpp, so other sources can link only to the instances listed
// here. A further building needs its own line below, as well as PurchaseEventOf and both hook
// overloads declared ahead of LevelUp.
#define FORGE_BUILDING_RESEARCH_INSTANCES_(Tree, Node)                          \
    template bool BuildingResearchSystem::CanLevelUp<Node>(const Node*);        \
    template int32_t BuildingResearchSystem::GetLevelUpCost<Node>(const Node*); \
    template bool BuildingResearchSystem::LevelUp<Node>(Node*);                 \
    template bool BuildingResearchSystem::UpgradeChild<Tree>(Tree*, Node*);     \
    template bool BuildingResearchSystem::HasRedDot<Tree>(Tree*);
FORGE_BUILDING_RESEARCH_INSTANCES_(WeaponShopResearchComponent, WeaponShopResearch)
FORGE_BUILDING_RESEARCH_INSTANCES_(TavernResearchComponent, TavernResearch)
FORGE_BUILDING_RESEARCH_INSTANCES_(RepairShopResearchComponent, RepairShopResearch)
#undef FORGE_BUILDING_RESEARCH_INSTANCES_

}  // namespace forge
