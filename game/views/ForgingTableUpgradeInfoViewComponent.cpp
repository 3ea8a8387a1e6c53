#include "game/views/ForgingTableUpgradeInfoViewComponent.h"

namespace forge {

CoTask<> ForgingTableUpgradeInfoViewComponentSystem::Load(ForgingTableUpgradeInfoViewComponent* self,
                                                          eng::Node* environment) {
    self->environment = environment;
    co_return;
}

void ForgingTableUpgradeInfoViewComponentSystem::Show(ForgingTableUpgradeInfoViewComponent* self, ForgingTable* table) {
    if (self->isShow) {
        Hide(self);
        return;
    }
    self->isShow = true;
    self->forgingTable = table;
}

void ForgingTableUpgradeInfoViewComponentSystem::Hide(ForgingTableUpgradeInfoViewComponent* self) {
    self->isShow = false;
    self->forgingTable = nullptr;
}

void ForgingTableUpgradeInfoViewComponentSystem::RefreshView(ForgingTableUpgradeInfoViewComponent* self) {
    if (!self->isShow || !self->forgingTable || self->forgingTable->IsDisposed()) return;
}

}  // namespace forge
