/*
 * Collects a barrack's spawn points from its view object and gives out their positions. Load fills
 * the list that the other methods read, so before it runs they find no point. The overloads taking
 * a unit look up its view component and pass the call on.
 */
#include "battle/model/BattleBarrackViewSystem.h"

#include "battle/model/BattleUnit.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/pool/ViewObjectComponent.h"

namespace forge {

void BattleBarrackViewSystem::Load(BattleBarrackView* self) {
    auto* unit = self->GetParent<BattleUnit>();
    auto* view = unit ? unit->GetComponent<ViewObjectComponent>() : nullptr;
    eng::Node* obj = view ? view->Trans.Get() : nullptr;
    eng::Node* points = obj ? obj->Find("出生点") : nullptr;
    // Both fields are reset before the early return, so a repeated Load that finds nothing keeps
    // no earlier points.
    self->templateTransform = points;
    self->spawnPointList.clear();
    if (!points) return;
    for (eng::Node* point : points->Children()) self->spawnPointList.emplace_back(point);
}

eng::Node* BattleBarrackViewSystem::Get(BattleBarrackView* self, int32_t index) {
    // With 3 points, indices 0 to 2 are valid; a wave's fourth soldier asks for 3 and gets null.
    if (index < 0 || static_cast<size_t>(index) >= self->spawnPointList.size()) return nullptr;
    return self->spawnPointList[static_cast<size_t>(index)].Get();
}

eng::Node* BattleBarrackViewSystem::RandomGet(BattleBarrackView* self) {
    if (self->spawnPointList.empty()) return nullptr;
    return Get(self, RandomGenerator::RandomNumber(0, static_cast<int>(self->spawnPointList.size())));
}

eng::Vec3 BattleBarrackViewSystem::GetRandomPosition(BattleBarrackView* self) {
    eng::Node* point = RandomGet(self);
    return point ? point->Position() : eng::Vec3{};
}

eng::Vec3 BattleBarrackViewSystem::GetIndexPosition(BattleBarrackView* self, int32_t index) {
    eng::Node* point = Get(self, index);
    return point ? point->Position() : eng::Vec3{};
}

eng::Vec3 BattleBarrackViewSystem::GetRandomPosition(BattleUnit* barrack) {
    auto* view = barrack ? barrack->GetComponent<BattleBarrackView>() : nullptr;
    return view ? GetRandomPosition(view) : eng::Vec3{};
}

// The enemy barrack's spawn node uses the result as both birth place and guard point, so a soldier
// without a point of its own guards the origin.
eng::Vec3 BattleBarrackViewSystem::GetIndexPosition(BattleUnit* barrack, int32_t index) {
    auto* view = barrack ? barrack->GetComponent<BattleBarrackView>() : nullptr;
    return view ? GetIndexPosition(view, index) : eng::Vec3{};
}

}  // namespace forge
