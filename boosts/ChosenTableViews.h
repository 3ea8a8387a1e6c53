#pragma once
// The marks of the chosen-table boosts on their tables while a period runs: crazy forging lights its effect
// at each chosen table, reduce-times turns each chosen table's hammer blue. A view per boost is added when
// its world's view loads; it also offers the extension by itself once the first period of the current
// world's boost has ended, while the main screen is shown.

#include "boosts/model/ChooseItemComponents.h"
#include "runtime/entity/Entity.h"

namespace forge {

class ChooseItemDoubleIncomeComponentViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ChooseItemDoubleIncomeComponentViewComponent, Entity)
};

class ChooseItemReduceTimesComponentViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ChooseItemReduceTimesComponentViewComponent, Entity)
};

class ChooseItemDoubleIncomeComponentViewComponentSystem {
public:
    using View = ChooseItemDoubleIncomeComponentViewComponent;
    static void Load(View* self);
    // Puts the mark on (takes it off) every chosen table that can be found.
    static void PlayVfx(View* self);
    static void StopVfx(View* self);
    // Opens the extension offer when the boost waits in its extension stage in the world on screen.
    static void OpenContinuance(View* self);
};

class ChooseItemReduceTimesComponentViewComponentSystem {
public:
    using View = ChooseItemReduceTimesComponentViewComponent;
    static void Load(View* self);
    static void PlayVfx(View* self);
    static void StopVfx(View* self);
    static void OpenContinuance(View* self);
};

}  // namespace forge
