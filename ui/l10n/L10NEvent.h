#pragma once
// The language-change broadcaster on the client scene, and the switch itself. Bound texts (TextL10NBinder)
// subscribe while they live; a change re-renders each of them at once, in subscription order, including
// the texts of windows that are loaded but hidden.

#include <functional>
#include <vector>

#include "config/LanguageType.h"
#include "runtime/entity/Entity.h"

namespace forge {

// An ordered list of callbacks that can be left by id. Invoking runs the callbacks subscribed when it
// starts, skipping any that left meanwhile; one that throws is logged and the others still run.
class LanguageChangedAction {
public:
    using Callback = std::function<void()>;
    int Add(Callback callback);
    void Remove(int id);
    int Count() const { return static_cast<int>(entries_.size()); }
    void Invoke();

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

class L10NEvent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(L10NEvent, Entity)

    LanguageChangedAction OnLanguageChanged;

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
