#pragma once
// The upgrade trees of the village's three buildings: one node per row of the building's upgrade table, the
// rows chained by NextId into one line per research type. The building reads each type as the summed Value
// of its bought rows; the last row of a line (NextId 0 or less) is what a finished line shows and is never
// bought.
//
//     WeaponShopComponent (TavernComponent, RepairShopComponent)
//       WeaponShopResearchComponent            nodes by type, by row, and the current node of each type
//         WeaponShopResearch {configId, isUpgrade}     one per table row
//
// The three trees are one design over three tables: BuildingResearchTree<Tree> holds it once, and
// WeaponShopResearchComponentSystem (and the other two) name it for each tree. The rows are checked whenever
// a tree is built, new or loaded, so a bad row stops the load naming its table, row and field instead of
// failing in the middle of a purchase. What reads the wallet (the purchase, the red dot) is
// game/model/BuildingResearchSystem.h.

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigComponent.h"
#include "config/records/VillageRecords.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

// --- nodes -------------------------------------------------------------------------------------------------

class WeaponShopResearch final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(WeaponShopResearch, Entity)

    // Row of TbWeaponShopResearch.
    int32_t configId = 0;
    // The row has been bought.
    bool isUpgrade = false;
    FORGE_FIELDS(configId, isUpgrade)
};

class TavernResearch final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(TavernResearch, Entity)

    int32_t configId = 0;
    bool isUpgrade = false;
    FORGE_FIELDS(configId, isUpgrade)
};

class RepairShopResearch final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(RepairShopResearch, Entity)

    int32_t configId = 0;
    bool isUpgrade = false;
    FORGE_FIELDS(configId, isUpgrade)
};

// --- trees -------------------------------------------------------------------------------------------------

// Not saved, rebuilt whenever the tree is built: the nodes of each type in table order (types in the order
// the table first names them), the nodes by row, and the current node of each type (the next row to buy, or
// the last row once its line is complete).
template <class Node>
struct BuildingResearchIndex {
    CsDictionary<int32_t, std::vector<Ref<Node>>> childTypeDict;
    CsDictionary<int32_t, Ref<Node>> childDict;
    std::vector<Ref<Node>> childToUpgradeList;
};

class WeaponShopResearchComponent final : public Entity,
                                          public IAwake<>,
                                          public IDeserialize,
                                          public ISerializeToEntity,
                                          public BuildingResearchIndex<WeaponShopResearch> {
    FORGE_ENTITY(WeaponShopResearchComponent, Entity)
    FORGE_FIELDS()
};

class TavernResearchComponent final : public Entity,
                                      public IAwake<>,
                                      public IDeserialize,
                                      public ISerializeToEntity,
                                      public BuildingResearchIndex<TavernResearch> {
    FORGE_ENTITY(TavernResearchComponent, Entity)
    FORGE_FIELDS()
};

class RepairShopResearchComponent final : public Entity,
                                          public IAwake<>,
                                          public IDeserialize,
                                          public ISerializeToEntity,
                                          public BuildingResearchIndex<RepairShopResearch> {
    FORGE_ENTITY(RepairShopResearchComponent, Entity)
    FORGE_FIELDS()
};

// What differs between the three trees.
template <class Tree>
struct BuildingResearchKind;

template <>
struct BuildingResearchKind<WeaponShopResearchComponent> {
    using Node = WeaponShopResearch;
    using Row = DocWeaponShopResearch;
    using Table = TbWeaponShopResearch;
    using Type = WeaponShopResearchType;
    static const Table& Of(const Tables& t) { return t.TbWeaponShopResearch; }
};

template <>
struct BuildingResearchKind<TavernResearchComponent> {
    using Node = TavernResearch;
    using Row = DocTavernResearch;
    using Table = TbTavernResearch;
    using Type = TavernResearchType;
    static const Table& Of(const Tables& t) { return t.TbTavernResearch; }
};

template <>
struct BuildingResearchKind<RepairShopResearchComponent> {
    using Node = RepairShopResearch;
    using Row = DocRepairShopResearch;
    using Table = TbRepairShopResearch;
    using Type = RepairShopResearchType;
    static const Table& Of(const Tables& t) { return t.TbRepairShopResearch; }
};

// The tree a node belongs to.
template <class Node>
struct BuildingResearchTreeOf;
template <>
struct BuildingResearchTreeOf<WeaponShopResearch> {
    using Tree = WeaponShopResearchComponent;
};
template <>
struct BuildingResearchTreeOf<TavernResearch> {
    using Tree = TavernResearchComponent;
};
template <>
struct BuildingResearchTreeOf<RepairShopResearch> {
    using Tree = RepairShopResearchComponent;
};

namespace detail {
// A failure of the upgrade rows: the table's file key, the row ("index <i>", or "Id <id>" for a saved node's
// row that the table lacks) and the field, in the failure's data and its Where.
[[noreturn]] void ThrowBuildingResearchRowError(std::string_view fileKey, const std::string& row,
                                                const char* field, const std::string& message);
const Tables& BuildingResearchTables();
}  // namespace detail

template <class Tree>
class BuildingResearchTree {
public:
    using Kind = BuildingResearchKind<Tree>;
    using Node = typename Kind::Node;
    using Row = typename Kind::Row;
    using Table = typename Kind::Table;
    using Type = typename Kind::Type;

    static const Table& Rows() { return Kind::Of(detail::BuildingResearchTables()); }

    // The node's row; a node whose row the table lacks fails naming the table, the row and the field.
    static const Row& DocData(const Node* node) {
        if (const Row* row = Rows().GetOrDefault(node->configId)) return *row;
        detail::ThrowBuildingResearchRowError(
            Table::kFileKey, "Id " + std::to_string(node->configId), "configId",
            "The given key '" + std::to_string(node->configId) + "' was not present in the dictionary.");
    }

    // Every row's Type is a member of the tree's types, and every NextId above 0 names a later row of the
    // same type; the rows of each type form one line, listed first purchase first.
    static void ValidateRows(const Table& table) {
        const auto& rows = table.DataList();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!IsEnumMember(rows[i].Type))
                detail::ThrowBuildingResearchRowError(Table::kFileKey, "index " + std::to_string(i), "Type",
                                                      "Type " +
                                                          std::to_string(static_cast<int32_t>(rows[i].Type)) +
                                                          " is not a research type of this building");
        }
        CsDictionary<int32_t, int32_t> lastOfType;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const int32_t type = static_cast<int32_t>(r.Type);
            if (const int32_t* before = lastOfType.Find(type)) {
                const Row* previous = table.GetOrDefault(*before);
                if (!previous || previous->NextId != r.Id)
                    detail::ThrowBuildingResearchRowError(
                        Table::kFileKey, "index " + std::to_string(i), "Id",
                        "the row before it in its line does not name it as NextId");
            }
            lastOfType.Set(type, r.Id);
            if (r.NextId <= 0) continue;
            const Row* next = table.GetOrDefault(r.NextId);
            if (!next || next->Type != r.Type)
                detail::ThrowBuildingResearchRowError(
                    Table::kFileKey, "index " + std::to_string(i), "NextId",
                    "NextId " + std::to_string(r.NextId) + " names no row of the same type");
        }
    }

    // Builds the tree: checks the rows, keeps the saved nodes (all must name a row), adds a fresh node for
    // every row that has none (a new tree, or a save written before the row existed), then indexes the
    // nodes in table order and finds the current node of each type.
    static void Build(Tree* self) {
        const Table& table = Rows();
        ValidateRows(table);
        self->childTypeDict.Clear();
        self->childDict.Clear();
        self->childToUpgradeList.clear();
        std::vector<Ref<Node>> saved;
        for (auto& [id, child] : self->Children())
            if (auto* node = dynamic_cast<Node*>(child.get())) saved.emplace_back(node);
        for (Ref<Node>& node : saved) {
            DocData(node.get());
            AddChildToDict(self, node.get());
        }
        for (const Row& row : table.DataList())
            if (!self->childDict.ContainsKey(row.Id))
                AddChildToDict(self, self->template AddChild<Node>(row.Id).get());
        for (const Row& row : table.DataList()) AddChildToTypeDict(self, self->childDict.At(row.Id).get());
        PopulateToUpgradeList(self);
    }

    static void AddChildToTypeDict(Tree* self, Node* node) {
        const int32_t type = static_cast<int32_t>(DocData(node).Type);
        std::vector<Ref<Node>>* list = self->childTypeDict.Find(type);
        if (!list) list = &self->childTypeDict.Add(type, {});
        list->emplace_back(node);
    }

    // A second node of one row is an error.
    static void AddChildToDict(Tree* self, Node* node) {
        self->childDict.Add(node->configId, Ref<Node>(node));
    }

    // A line's first node not bought yet, or none when all are.
    static Node* FirstNotBought(const std::vector<Ref<Node>>& line) {
        for (const Ref<Node>& node : line)
            if (!node->isUpgrade) return node.get();
        return nullptr;
    }

    static void PopulateToUpgradeList(Tree* self) {
        self->childToUpgradeList.clear();
        for (auto& [type, list] : self->childTypeDict) {
            if (Node* node = FirstNotBought(list)) self->childToUpgradeList.emplace_back(node);
        }
    }

    // The node of a row, or none.
    static Node* GetChild(Tree* self, int32_t configId) {
        Ref<Node>* node = self->childDict.Find(configId);
        return node && *node && !(*node)->IsDisposed() ? node->get() : nullptr;
    }

    // The summed Value of the bought nodes of a type, in single precision and list order; 0 without a tree.
    static float GetTypeValueSum(const Tree* self, int32_t type) {
        if (!self) return 0.0f;
        const std::vector<Ref<Node>>* list = self->childTypeDict.Find(type);
        if (!list) return 0.0f;
        float sum = 0.0f;
        for (const Ref<Node>& node : *list)
            if (node->isUpgrade) sum += DocData(node.get()).Value;
        return sum;
    }
    static float GetTypeValueSum(const Tree* self, Type type) {
        return GetTypeValueSum(self, static_cast<int32_t>(type));
    }

    // After a purchase: the bought node leaves the current list and its line's first row not yet bought takes
    // its place, as when the tree is built, so the list keeps its order of types; with every row bought the
    // type drops out. That row is the bought one's NextId, unless an update put the bought row into a line
    // whose later rows a save already holds bought.
    static void Advance(Tree* self, Node* bought) {
        auto& list = self->childToUpgradeList;
        size_t at = 0;
        while (at < list.size() && list[at].get() != bought) ++at;
        if (at == list.size()) return;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        const std::vector<Ref<Node>>* line =
            self->childTypeDict.Find(static_cast<int32_t>(DocData(bought).Type));
        if (Node* next = line ? FirstNotBought(*line) : nullptr)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), Ref<Node>(next));
    }
};

using WeaponShopResearchComponentSystem = BuildingResearchTree<WeaponShopResearchComponent>;
using TavernResearchComponentSystem = BuildingResearchTree<TavernResearchComponent>;
using RepairShopResearchComponentSystem = BuildingResearchTree<RepairShopResearchComponent>;

}  // namespace forge
