#pragma once
// The effect-time bar of the battlefield window: one row per timed status effect running on the player's
// barrack, with the effect's icon and its time left as minutes and seconds, counted down once a second of
// game time. A row removes itself at the first refresh after its effect is gone. Rows come from the
// view-object pool and are keyed by status-effect id.
//
//     ESPropTimeInfoGroupSystem::OnGet(bar, effect).StartDetached();   // an effect's timer started

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "battle/model/StatusEffect.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class ESPropsTimeInfoViewComponent final : public Entity,
                                           public ViewBinding,
                                           public IAwake<eng::Node*>,
                                           public IDestroy {
    FORGE_ENTITY(ESPropsTimeInfoViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ProposBgImage, "E_ProposBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_PropsImgImage, "E_ProposBg/E_PropsImg")
    FORGE_VIEW_ELEMENT(eng::Text, E_PropsTimeInfoText, "E_ProposBg/E_PropsTimeInfo")
};

// One effect row; its destroy step stops its refresh loop and releases its icon.
class ESPropsTimeInfo final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESPropsTimeInfo, Entity)

    // The effect shown.
    Ref<StatusEffect> data;
    // Game-time milliseconds between two refreshes, set when the loop starts.
    int64_t deltaTime = 0;
    // The refresh loop's token; none until the loop starts.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // Address of the loaded icon (the effect row's Icon), loaded under the row's Id.
    std::string spritePath;
    ESPropsTimeInfoViewComponent* View() { return GetComponent<ESPropsTimeInfoViewComponent>(); }
};

class ESPropTimeInfoGroupViewComponent final : public Entity,
                                               public ViewBinding,
                                               public IAwake<eng::Node*>,
                                               public IDestroy {
    FORGE_ENTITY(ESPropTimeInfoGroupViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_GroupRectTransform, "EG_Group")
};

class ESPropTimeInfoGroup final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESPropTimeInfoGroup, Entity)

    // The rows by status-effect id.
    std::map<int32_t, Ref<ESPropsTimeInfo>> childDict;
    ESPropTimeInfoGroupViewComponent* View() { return GetComponent<ESPropTimeInfoGroupViewComponent>(); }
};

class ESPropTimeInfoGroupSystem {
public:
    static void RegisterUIEvent(ESPropTimeInfoGroup*) {}
    static void ShowWindow(ESPropTimeInfoGroup*, Entity*) {}
    // A row for an effect id that has none, made under "EG_Group"; a row whose effect went meanwhile shows
    // this one.
    static CoTask<> OnGet(Ref<ESPropTimeInfoGroup> self, Ref<StatusEffect> effect);
    // Forgets the row's effect id and disposes the row.
    static void Remove(ESPropTimeInfoGroup* self, ESPropsTimeInfo* row);
};

class ESPropsTimeInfoHelper {
public:
    // A new row, child of `parent`, on a pooled "ES_PropsTimeInfo" under `parentNode`; none when the pool
    // gives no object.
    static CoTask<Ref<ESPropsTimeInfo>> Create(Ref<Entity> parent, eng::Node* parentNode);
    // Gives the row's object back to the pool and removes the row from its bar.
    static void Dispose(ESPropsTimeInfo* row);
};

class ESPropsTimeInfoSystem {
public:
    static void RegisterUIEvent(ESPropsTimeInfo*) {}
    // Binds a StatusEffect context, shows its icon, then starts the refresh loop.
    static CoTask<> ShowWindow(Ref<ESPropsTimeInfo> self, Ref<Entity> contextData);
    // Refreshes once a second of game time until the row goes; a second start does nothing.
    static CoTask<> Start(Ref<ESPropsTimeInfo> self);
    // The time left, or the row's removal once its effect is gone.
    static void Refresh(ESPropsTimeInfo* self);
};

}  // namespace forge
