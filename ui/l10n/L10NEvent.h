#pragma once
// The language-change broadcaster on the client scene, and the switch itself. Bound texts (TextL10NBinder)
// subscribe while they live; a change re-renders each of them at once, in subscription order, including
// the texts of windows that are loaded but hidden.

#include "config/LanguageType.h"
#include "platform/engine/ui/UiEvent.h"
#include "runtime/entity/Entity.h"

namespace forge {

class L10NEvent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(L10NEvent, Entity)

    // Ordered, left by id; a subscriber that throws is logged and the others still run.
    eng::UiEvent<> OnLanguageChanged;

    // The one broadcaster; set when it wakes (start-up adds it before any window exists).
    inline static L10NEvent* Instance = nullptr;
};

class L10NEventSystem {
public:
    // Sets ConfigComponent::CurrentLanguageType and re-renders every bound text. It neither saves the
    // choice nor publishes an event: the caller saves.
    static void ChangeLanguage(L10NEvent* self, LanguageType lang);
};

}  // namespace forge
