#pragma once
// The forging-table upgrade panel of a world view. This is the least the world and table views need of it:
// it loads with the environment, toggles for a table and refreshes while shown; the panel's own face and
// buttons come with the upgrade window work.

#include "game/model/ForgingTableComponent.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// A component of a world's WorldViewComponent.
class ForgingTableUpgradeInfoViewComponent final : public Entity {
    FORGE_ENTITY(ForgingTableUpgradeInfoViewComponent, Entity)

    eng::Ref<eng::Node> environment;
    bool isShow = false;
    // The table the panel shows while shown.
    Ref<ForgingTable> forgingTable;
};

class ForgingTableUpgradeInfoViewComponentSystem {
public:
    static CoTask<> Load(ForgingTableUpgradeInfoViewComponent* self, eng::Node* environment);
    // Shows the panel for `table`; when it is shown already (for any table) it hides instead.
    static void Show(ForgingTableUpgradeInfoViewComponent* self, ForgingTable* table);
    static void Hide(ForgingTableUpgradeInfoViewComponent* self);
    // Refreshes only while shown.
    static void RefreshView(ForgingTableUpgradeInfoViewComponent* self);
};

}  // namespace forge
