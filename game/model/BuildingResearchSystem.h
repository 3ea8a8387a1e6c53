#pragma once
// What a building upgrade costs and what buying it does: the operations on the village buildings' upgrade
// trees (shops/model/BuildingResearch.h) that read the wallet. The upgrade windows buy through UpgradeChild;
// the buildings' red dots ask HasRedDot.
//
//     auto* tree = WeaponShopComponentSystem::Research(shop);
//     for (const Ref<WeaponShopResearch>& node : tree->childToUpgradeList)
//         if (BuildingResearchSystem::CanLevelUp(node.get())) BuildingResearchSystem::UpgradeChild(tree,
//         node.get());
//
// A purchase is checked whole before anything changes: a row that cannot be bought (no diamonds, bought
// already, the last row of its line, or a type the building does not know) takes no diamond and marks
// nothing.

#include <cstdint>

#include "shops/model/BuildingResearch.h"

namespace forge {

// The tavern's seat count changed (an AddNewLocation row was bought): its counter text is redrawn.
struct TavernCustomerCountRefreshEvent {};

class BuildingResearchSystem {
public:
    // Not bought, not the last row of its line, and the wallet's diamonds reach its UpgradeCost.
    template <class Node>
    static bool CanLevelUp(const Node* node);
    template <class Node>
    static int32_t GetLevelUpCost(const Node* node);
    // The purchase: marks the node bought, pays, applies what the building shows at once (the repair
    // table's speed, the tavern's seat text) and sends the type's analytics event; false (and nothing
    // changes) when CanLevelUp is false.
    template <class Node>
    static bool LevelUp(Node* node);
    // LevelUp, then the node's line moves on in the tree's current list (see BuildingResearchTree::Advance).
    template <class Tree>
    static bool UpgradeChild(Tree* tree, typename BuildingResearchKind<Tree>::Node* node);
    // A current node can be bought now.
    template <class Tree>
    static bool HasRedDot(Tree* tree);
};

}  // namespace forge
