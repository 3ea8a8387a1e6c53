/*
 * Tracks the current language event object and announces language changes through it.
 */
#include "ui/l10n/L10NEvent.h"

#include "config/ConfigComponent.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(L10NEventAwakeSystem, L10NEvent) { L10NEvent::Instance = self; }

FORGE_DESTROY_SYSTEM(L10NEventDestroySystem, L10NEvent) {
    // Leaves a newer instance in place when an older one is destroyed.
    if (L10NEvent::Instance == self) L10NEvent::Instance = nullptr;
}

void L10NEventSystem::ChangeLanguage(L10NEvent* self, LanguageType lang) {
    // Stored first, so listeners already read the new language.
    if (ConfigComponent* config = ConfigComponent::Instance()) config->CurrentLanguageType = lang;
    if (self && self->OnLanguageChanged.ListenerCount() > 0) self->OnLanguageChanged.Invoke();
}

}  // namespace forge
