#pragma once
// The economy formulas: every income, price, stroke count and speed, computed on demand from the
// configuration and the current model, never cached. NumericalCalculationComponent is a component of the
// client scene that becomes the process-wide Instance when it is added; callers reach the formulas through
// it. Float steps are kept where the game's numbers have always been computed in single precision.

#include <cstdint>

#include "runtime/entity/Entity.h"

namespace forge {

class ForgingTable;
class World;

class NumericalCalculationComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(NumericalCalculationComponent, Entity)

    // The component added last, until it is destroyed.
    static NumericalCalculationComponent* Instance() { return instance_; }

    // The TbUniversalConfig fields of the same names.
    float BaseUnlockCost() const;
    int32_t BaseUnlockCostMul() const;
    int32_t FloorBalanceMul() const;
    float BaseUpgradeCost() const;
    float BaseUpgradeCostMul() const;
    float BaseIncome() const;
    int32_t BaseIncomeMul() const;
    float LevelIncomeMul() const;
    int32_t FixIncome() const;
    int32_t StarInterval() const;
    int32_t ResetBottomNumber() const;

private:
    friend class NumericalCalculationComponentAwakeSystem;
    friend class NumericalCalculationComponentDestroySystem;
    inline static NumericalCalculationComponent* instance_ = nullptr;
};

// The formulas' component; calling a formula before it is added is a program error.
NumericalCalculationComponent* Numerical();

class NumericalCalculationComponentSystem {
public:
    // RV = ResetBottomNumber ^ medal.
    static double GetResetValue(NumericalCalculationComponent* self, ForgingTable* table);
    // The income of one item of the table (not rounded); the rarity factor is that of the item on its anvil
    // now.
    static double GetIncome(NumericalCalculationComponent* self, ForgingTable* table);
    // Strokes per item, at least 1.
    static int32_t GetIncomeHammerCount(NumericalCalculationComponent* self, ForgingTable* table);
    // Strokes per second; 1 for a missing or disposed table.
    static float GetHammerSpeed(NumericalCalculationComponent* self, ForgingTable* table);
    static float GetHammerOnceTime(NumericalCalculationComponent* self, ForgingTable* table);
    static float GetProductingAItemTime(NumericalCalculationComponent* self, ForgingTable* table);
    // Income per second of the world's unlocked tables.
    static double GetTotalIncomeInSecondPerWorld(NumericalCalculationComponent* self, World* world);
    // Income per second of every world of the scene's WorldComponent.
    static double GetTotalIncomeInSecond(NumericalCalculationComponent* self);
    static double GetForgingTableUnlockCost(NumericalCalculationComponent* self, ForgingTable* table);
    static double GetLevelUpgradeCost(NumericalCalculationComponent* self, ForgingTable* table);
    // Diamonds of a medal reset, by the table's world medal.
    static int32_t GetResetCost(NumericalCalculationComponent* self, ForgingTable* table);
    // Percent chance that a new item comes out rare.
    static int32_t GetRareItemRate(NumericalCalculationComponent* self, ForgingTable* table);
    static int32_t GetRareItemCooldownDuration(NumericalCalculationComponent* self);
    static int32_t GetRareItemHammerSpeedMul(NumericalCalculationComponent* self);
    static int32_t GetRareItemHammerCountMul(NumericalCalculationComponent* self);
    static float GetCustomerSpeed(NumericalCalculationComponent* self);
    // Belt speed of the world's conveyors.
    static float GetConvoeySpeed(NumericalCalculationComponent* self, World* world);

    // Whether the item on the table's anvil is rare.
    static bool IsForgingRareItem(ForgingTable* table);
};

class NumericalCalculationComponentSystem_Offline {
public:
    static int32_t GetOfflineIncomeCalDuration(NumericalCalculationComponent* self);
    static int32_t GetOfflineIncomeMaxDuration(NumericalCalculationComponent* self);
    static int32_t GetOfflineAdMul(NumericalCalculationComponent* self);
    // Offline earnings per counted period: income per second times OfflineIncomeMul.
    static double GetOfflineIncome(NumericalCalculationComponent* self);
};

}  // namespace forge
