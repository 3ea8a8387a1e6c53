/*
 * Walks the tutorial chain by replacing curId with the current row's NextId and announcing each
 * step in the scene. GuildNext reads the row, moves curId and calls Action, which publishes the
 * event. A curId of 0 stops every path early.
 */
#include "live/model/TutorialComponent.h"

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

const Tables* TutorialTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    return config ? config->tables.get() : nullptr;
}

}  // namespace

FORGE_AWAKE_SYSTEM(GuideComponentAwakeSystem, GuideComponent) {
    const Tables* tables = TutorialTables();
    // Without a config component or tables the tutorial starts at 0, which reads as already over.
    self->curId = tables ? tables->TbGuideConfig.GuideFirstId() : 0;
}

const DocGuide* GuideComponentSystem::GetCurGuide(const GuideComponent* self) {
    if (!self || self->curId == 0) return nullptr;
    const Tables* tables = TutorialTables();
    const DocGuide* step = tables ? tables->TbGuide.GetOrDefault(self->curId) : nullptr;
    // Missing tables end up here too whenever curId is not 0.
    if (!step) throw KeyNotFoundException("the tutorial step " + std::to_string(self->curId) + " has no row in TbGuide");
    return step;
}

void GuideComponentSystem::GuildNext(GuideComponent* self) {
    const DocGuide* step = self ? GetCurGuide(self) : nullptr;
    if (!step) return;
    // Moved before Action runs, so the event carries the new id. A NextId without a row is still
    // stored and announced; the next GetCurGuide then throws.
    self->curId = step->NextId;
    if (self->curId != 0) Action(self);
}

void GuideComponentSystem::Action(GuideComponent* self) {
    if (!self || self->curId == 0) return;
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || scene->IsDisposed()) return;
    EventSystem::Instance()->Publish(scene, GuideExecuteEvent{Ref<GuideComponent>(self), self->curId});
}

GuideComponent* GuideComponentSystem::Of(Entity* anyInScene) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    return scene ? scene->GetComponent<GuideComponent>() : nullptr;
}

}  // namespace forge
