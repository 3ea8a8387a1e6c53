#include "ui/l10n/L10NEvent.h"

#include <algorithm>

#include "config/ConfigComponent.h"
#include "runtime/core/Log.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

int LanguageChangedAction::Add(Callback callback) {
    const int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

void LanguageChangedAction::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void LanguageChangedAction::Invoke() {
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (int id : ids) {
        // Looked up again: an earlier callback may have destroyed this subscriber.
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || !it->callback) continue;
        Callback callback = it->callback;
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(e);
        } catch (...) {
            Log::Error(std::current_exception());
        }
    }
}

FORGE_AWAKE_SYSTEM(L10NEventAwakeSystem, L10NEvent) { L10NEvent::Instance = self; }

FORGE_DESTROY_SYSTEM(L10NEventDestroySystem, L10NEvent) {
    if (L10NEvent::Instance == self) L10NEvent::Instance = nullptr;
}

void L10NEventSystem::ChangeLanguage(L10NEvent* self, LanguageType lang) {
    if (ConfigComponent* config = ConfigComponent::Instance()) config->CurrentLanguageType = lang;
    if (self && self->OnLanguageChanged.Count() > 0) self->OnLanguageChanged.Invoke();
}

}  // namespace forge
