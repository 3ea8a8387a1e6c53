/*
 * Builds one World per config row, rebuilds the unsaved lookup after a load, and runs switching,
 * hidden income, resets and star progress. The `worlds` index has to be filled before a world is
 * unlocked or made current, because both go through it. SetCurrentWorld moves the isShow flag from
 * one world to another; a one-second timer counts time on unlocked worlds without the flag, and
 * WorldSystem::Show turns that count into sale money. Each star goes through
 * WorldProgressComponentSystem::Add, which pays threshold rewards and, at the cap, unlocks the
 * next world.
 */
#include "game/model/WorldComponentSystem.h"

#include <cmath>
#include <limits>

#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldEvents.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "shops/model/ResearchComponent.h"

namespace forge {
namespace {

// The exponents are integer sums of configured factors. They are summed wide and held within 32 bits, so a
// world reset far beyond any real game gives an infinite multiplier instead of an overflow.
int32_t ClampExponent(int64_t e) {
    if (e > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (e < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(e);
}

// Null when the entity has no scene or the scene has no WorldComponent, so callers must check the
// result.
WorldComponent* WorldsOf(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<WorldComponent>() : nullptr;
}

}  // namespace

// --- creation, loading, the hidden-world timer -------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WorldComponentAwakeSystem, WorldComponent) {
    for (const DocWorld& row : GameTables().TbWorld.DataList()) {
        Ref<World> world = self->AddChild<World>(row.Id);
        WorldComponentSystem::AddWorld(self, world);
    }
    // Needs the loop above to have filled the index: on an empty one the lookup finds nothing, no
    // world is unlocked and the current world is null.
    WorldComponentSystem::UnlockWorld(self, UniversalConfigTable().OriginWorldId());
    WorldComponentSystem::SetCurrentWorld(self, WorldComponentSystem::GetFirstWorld(self));
}

FORGE_DESERIALIZE_SYSTEM(WorldComponentDeserializeSystem, WorldComponent) {
    // The index and the current world are not saved, so both are rebuilt from the saved children.
    // Research is filled in for each world before one is shown.
    for (auto& [id, child] : self->Children()) {
        if (auto* world = dynamic_cast<World*>(child.get())) {
            WorldComponentSystem::AddWorld(self, world);
            WorldSystem::FillInResearch(world);
        }
    }
    // Goes through Show, so hidden seconds saved for the first world are paid out here, during the
    // load. The other worlds keep theirs until they are switched to.
    WorldComponentSystem::SetCurrentWorld(self, WorldComponentSystem::GetFirstWorld(self));
}

FORGE_DESTROY_SYSTEM(WorldComponentDestroySystem, WorldComponent) {
    if (TimerComponent* timers = TimerComponent::Instance()) timers->Remove(self->hideRevenueTimerId);
    self->worlds.Clear();
    self->currentWorld = nullptr;
}

FORGE_AWAKE_SYSTEM(WorldAwakeSystem, World, int32_t configId) {
    // Has to come first: AddComponents finds the world's row through configId.
    self->configId = configId;
    WorldSystem::AddComponents(self);
}

FORGE_DESERIALIZE_SYSTEM(WorldProgressComponentDeserializeSystem, WorldProgressComponent) {
    self->rewardIndexList.clear();
    World* world = self->GetParent<World>();
    if (!world) return;
    const IntList& thresholds = WorldSystem::GetDocData(world).ProgressList;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // Stores positions, not star counts: with thresholds 5, 10 and 20 and a progress of 12 the
        // list becomes 0, 1. No diamonds are paid here, since CheckReward paid them when the stars
        // were earned.
        if (thresholds[i] <= self->currentProgress) self->rewardIndexList.push_back(static_cast<int32_t>(i));
    }
}

FORGE_TIMER(WorldHideRevenueTimer, TimerInvokeType::WorldHideRevenue, WorldComponent) {
    if (!self || self->IsDisposed()) return;
    for (auto& [id, world] : self->worlds) {
        // Adds one second per tick, matching the 1000 ms period in StartHideRevenueTimer; Show
        // multiplies the count by an income per second, so the two must change together.
        if (world->isUnlock && !world->isShow) ++world->hideRevenueSeconds;
    }
}

// --- WorldComponentSystem ----------------------------------------------------------------------------------

World* WorldComponentSystem::GetWorld(WorldComponent* self, int32_t configId) {
    Ref<World>* world = self->worlds.Find(configId);
    // An unknown id gives null. The neighbour lookups rely on this: a PreId or NextId without a
    // world marks the end of the chain.
    return world ? world->get() : nullptr;
}

World* WorldComponentSystem::GetFirstWorld(WorldComponent* self) {
    return GetWorld(self, UniversalConfigTable().OriginWorldId());
}

void WorldComponentSystem::AddWorld(WorldComponent* self, World* world) {
    self->worlds.Set(world->configId, Ref<World>(world));
    world->isShow = false;
}

bool WorldComponentSystem::UnlockWorld(WorldComponent* self, int32_t configId) {
    World* world = GetWorld(self, configId);
    // A repeated unlock stops here, so the event goes out once per world and lastUnlockWorldId
    // does not move back to an older one.
    if (!world || world->isUnlock) return false;
    world->isUnlock = true;
    self->lastUnlockWorldId = configId;
    PublishEvent(self, WorldUnlockEvent{world});
    return true;
}

void WorldComponentSystem::SetCurrentWorld(WorldComponent* self, World* world) {
    // The old flag is cleared before the new one is set, so at most one world is shown, and
    // passing the current world again still leaves it shown.
    if (self->currentWorld) self->currentWorld->isShow = false;
    self->currentWorld = world;
    if (world) WorldSystem::Show(world);
}

World* WorldComponentSystem::GetPreWorld(WorldComponent* self, World* world) {
    return GetWorld(self, WorldSystem::GetDocData(world).PreId);
}

World* WorldComponentSystem::GetNextWorld(WorldComponent* self, World* world) {
    return GetWorld(self, WorldSystem::GetDocData(world).NextId);
}

bool WorldComponentSystem::CanSwitchToPreWorld(WorldComponent* self) {
    return self->currentWorld && GetPreWorld(self, self->currentWorld) != nullptr;
}

void WorldComponentSystem::SwitchToPreWorld(WorldComponent* self) {
    if (!CanSwitchToPreWorld(self)) return;
    SetCurrentWorld(self, GetPreWorld(self, self->currentWorld));
}

bool WorldComponentSystem::CanSwitchToNextWorld(WorldComponent* self) {
    if (!self->currentWorld) return false;
    auto* progress = self->currentWorld->GetComponent<WorldProgressComponent>();
    // Asks only for full progress, not whether a next world exists or is unlocked;
    // SwitchToNextWorld settles that.
    return progress && WorldProgressComponentSystem::IsMax(progress);
}

void WorldComponentSystem::SwitchToNextWorld(WorldComponent* self) {
    if (!CanSwitchToNextWorld(self)) return;
    World* next = GetNextWorld(self, self->currentWorld);
    // From the last world, or when the next is still locked, the switch wraps round to the first
    // world.
    SetCurrentWorld(self, next && next->isUnlock ? next : GetFirstWorld(self));
}

bool WorldComponentSystem::UnlockNextWorld(WorldComponent* self, World* world) {
    if (!GetNextWorld(self, world)) return false;
    auto* progress = world->GetComponent<WorldProgressComponent>();
    if (!progress || !WorldProgressComponentSystem::IsMax(progress)) return false;
    return UnlockWorld(self, WorldSystem::GetDocData(world).NextId);
}

World* WorldComponentSystem::GetLastUnlockWorld(WorldComponent* self) {
    return GetWorld(self, self->lastUnlockWorldId);
}

CoTask<> WorldComponentSystem::ShowWorld(WorldComponent* self) {
    StartHideRevenueTimer(self);
    co_return;
}

void WorldComponentSystem::StartHideRevenueTimer(WorldComponent* self) {
    // The id is kept because the destroy system removes the timer by it.
    self->hideRevenueTimerId =
        TimerComponent::Instance()->NewRepeatedTimer(1000, TimerInvokeType::WorldHideRevenue, self);
}

// --- WorldSystem -------------------------------------------------------------------------------------------

const DocWorld& WorldSystem::GetDocData(const World* world) {
    return GameTables().TbWorld.Get(world->configId);
}

void WorldSystem::Show(World* world) {
    world->isShow = true;
    if (world->hideRevenueSeconds > 0) {
        double income =
            NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), world) *
            static_cast<double>(world->hideRevenueSeconds);
        // 120 hidden seconds at 50 per second add 6000 to the world's sale money. The comparison
        // is also false for NaN, which therefore never reaches the balance; the seconds are
        // cleared either way.
        if (income >= 0)
            PlayerInfoComponentSystem::AddSaleMoney(PlayerInfoComponentSystem::Get(world), world, income);
        world->hideRevenueSeconds = 0;
    }
}

// Keep this list in step with RemoveComponents: Reset runs one after the other, so a component
// missing there would be added on top of the old one.
void WorldSystem::AddComponents(World* world) {
    world->AddComponent<ProductionLineComponent>(GetDocData(world).ProductionLineId);
    world->AddComponent<WorldProgressComponent>();
    world->AddComponent<CaskCurrencyInEnvironmentComponent>();
    world->AddComponent<ClockInEnvironmentComponent>();
    world->AddComponent<ResearchComponent>(GetDocData(world).ResearchId);
    world->AddComponent<ChooseItemDoubleIncomeComponent>();
    world->AddComponent<ChooseItemReduceTimesComponent>();
}

void WorldSystem::FillInResearch(World* world) {
    const int32_t catalogId = GetDocData(world).ResearchId;
    // A save may hold research that lacks entries, or no research component at all; the first is
    // completed in place, the second gets a new one.
    if (auto* research = world->GetComponent<ResearchComponent>())
        ResearchComponentSystem::FillIn(research, catalogId);
    else
        world->AddComponent<ResearchComponent>(catalogId);
}

void WorldSystem::RemoveComponents(World* world) {
    world->RemoveComponent<ProductionLineComponent>();
    world->RemoveComponent<WorldProgressComponent>();
    world->RemoveComponent<CaskCurrencyInEnvironmentComponent>();
    world->RemoveComponent<ClockInEnvironmentComponent>();
    world->RemoveComponent<ResearchComponent>();
    world->RemoveComponent<ChooseItemDoubleIncomeComponent>();
    world->RemoveComponent<ChooseItemReduceTimesComponent>();
}

double WorldSystem::GetMulValue(const World* world) {
    const TbUniversalConfig& c = UniversalConfigTable();
    // With factors of base 1, id 3 and reset 2, world 2 after one reset has the exponent 1 × (3 ×
    // 1 + 2 × 1) = 5, a multiplier of 100000. World 1 before any reset has exponent 0, so its
    // multiplier is 1.
    int64_t e = static_cast<int64_t>(c.WorldBaseMul()) *
                (static_cast<int64_t>(c.WorldIdMul()) * (static_cast<int64_t>(world->configId) - 1) +
                 static_cast<int64_t>(c.WorldResetMul()) * world->resetTimes);
    return std::pow(10.0, static_cast<double>(ClampExponent(e)));
}

double WorldSystem::GetResetMoneyCost(const World* world) {
    const TbUniversalConfig& c = UniversalConfigTable();
    // Prices the coming reset, hence resetTimes + 1. With factors of base 1, id 3 and times 2,
    // world 1 pays 10^2 = 100 for its first reset and 10^4 = 10000 for its second.
    int64_t e =
        static_cast<int64_t>(c.WorldResetBaseMul()) *
        (static_cast<int64_t>(c.WorldResetIdMul()) * (static_cast<int64_t>(world->configId) - 1) +
         static_cast<int64_t>(c.WorldResetTimesMul()) * (static_cast<int64_t>(world->resetTimes) + 1));
    return std::pow(10.0, static_cast<double>(ClampExponent(e)));
}

bool WorldSystem::CanReset(World* world) {
    auto* lines = world->GetComponent<ProductionLineComponent>();
    if (!lines || !ProductionLineComponentSystem::IsAllUnlock(lines) ||
        !ProductionLineComponentSystem::IsAllChildUnlock(lines)) {
        return false;
    }
    // Only money already in the wallet counts; sale money still waiting does not, although Reset
    // collects it before paying.
    return PlayerInfoComponentSystem::Get(world)->money >= GetResetMoneyCost(world);
}

// The world is taken as a Ref by value because a coroutine keeps its own copy of a parameter,
// which stays valid across the await below.
CoTask<bool> WorldSystem::Reset(Ref<World> world) {
    if (!CanReset(world)) co_return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(world);
    // The sale money waiting on the sale button is the player's: it is collected, as the button would,
    // rather than lost with the world's tables.
    if (world->saleMoney > 0) PlayerInfoComponentSystem::AddMoneyFromSaleMoney(wallet, world);
    // The price depends on resetTimes, so it must be charged before the count goes up further
    // down.
    PlayerInfoComponentSystem::AddMoney(wallet, -GetResetMoneyCost(world));
    // Replacing the components wipes lines, progress, research and boosts. Fields on the World
    // itself, such as isUnlock, survive, so the world stays open.
    RemoveComponents(world);
    AddComponents(world);
    auto* lines = world->GetComponent<ProductionLineComponent>();
    if (ProductionLine* first =
            ProductionLineComponentSystem::GetChildFromDict(lines, GetDocData(world).ProductionLineId)) {
        ProductionLineSystem::Unlock(first);
    }
    world->saleMoney = 0;
    // Raised before the event, so handlers already see the new multiplier and the next reset's
    // price.
    world->resetTimes += 1;
    Scene* scene = SceneHelper::DomainScene(world);
    CoTask<> published = EventSystem::Instance()->PublishAsync(scene, WorldResetEvent{world});
    co_await published;
    co_return true;
}

void WorldSystem::UnlockFirst(World* world) {
    auto* lines = world->GetComponent<ProductionLineComponent>();
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
    if (!line) return;
    ProductionLineSystem::Unlock(line);
    auto* tables = line->GetComponent<ForgingTableComponent>();
    if (ForgingTable* table = tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr) {
        ForgingTableSystem::Unlock(table);
    }
}

// --- WorldProgressComponentSystem --------------------------------------------------------------------------

bool WorldProgressComponentSystem::IsMax(WorldProgressComponent* self) {
    World* world = self->GetParent<World>();
    // A progress component without a parent world counts as not full.
    return world && self->currentProgress >= WorldSystem::GetDocData(world).NextWorldProgress;
}

float WorldProgressComponentSystem::GetProgress(WorldProgressComponent* self) {
    World* world = self->GetParent<World>();
    return static_cast<float>(self->currentProgress) /
           static_cast<float>(WorldSystem::GetDocData(world).NextWorldProgress);
}

void WorldProgressComponentSystem::Add(WorldProgressComponent* self) {
    // At the cap a further star changes nothing and publishes nothing. Below it, the reward and
    // the unlock come before WorldProgressEvent, so its handlers see both done.
    if (IsMax(self)) return;
    self->currentProgress += 1;
    CheckReward(self);
    CheckMax(self);
    PublishEvent(self, WorldProgressEvent{self});
}

void WorldProgressComponentSystem::CheckReward(WorldProgressComponent* self) {
    const DocWorld& doc = WorldSystem::GetDocData(self->GetParent<World>());
    for (size_t i = 0; i < doc.ProgressList.size(); ++i) {
        // Equality is enough because Add moves one star at a time and so lands on every threshold;
        // a larger step could jump over one and lose its reward. With thresholds 5 and 10 and
        // rewards 20 and 50, the tenth star pays 50 and records position 1.
        if (doc.ProgressList[i] != self->currentProgress) continue;
        if (i >= doc.ProgressRewardList.size()) {
            throw ArgumentOutOfRangeException("index", "ProgressRewardList has no entry for this threshold");
        }
        int32_t diamonds = doc.ProgressRewardList[i];
        PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), diamonds);
        self->rewardIndexList.push_back(static_cast<int32_t>(i));
        PublishEvent(self, WorldProgressRewardEvent{diamonds});
        return;
    }
}

void WorldProgressComponentSystem::CheckMax(WorldProgressComponent* self) {
    // Runs after every star but gets past this line only on the one that fills the bar. For the
    // last world UnlockNextWorld finds no successor and does nothing.
    if (!IsMax(self)) return;
    if (WorldComponent* worlds = WorldsOf(self)) {
        WorldComponentSystem::UnlockNextWorld(worlds, self->GetParent<World>());
    }
}

}  // namespace forge
