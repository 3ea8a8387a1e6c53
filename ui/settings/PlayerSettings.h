#pragma once
// The player's four settings switches as the interface reads and writes them: music, sound effects,
// vibration, and whether the rating question was answered. They are saved fields of the player's state
// (PlayerInfoComponent), which lives one level above the interface; that level binds its component's fields
// here once, at start-up:
//
//     PlayerSettingsHelper::Bind<PlayerInfoComponent>(&PlayerInfoComponent::musicOn, &PlayerInfoComponent::soundOn,
//                                                     &PlayerInfoComponent::vibrationOn, &PlayerInfoComponent::hasRate);
//
// The switches are read at every play and written directly, without an event; the next save keeps them.
// Until a component is bound (or while the scene has none) they read as a new player's: music, sound and
// vibration on, the question unanswered; writes then go nowhere.

#include <functional>

#include "config/LanguageType.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"

namespace forge {

struct PlayerSettingsFields {
    bool* musicOn = nullptr;
    bool* soundOn = nullptr;
    bool* vibrationOn = nullptr;
    bool* hasRate = nullptr;
};

class PlayerSettingsHelper {
public:
    using Lookup = std::function<PlayerSettingsFields(Scene* clientScene)>;

    // The fields of the component T on the client scene.
    template <class T>
    static void Bind(bool T::*musicOn, bool T::*soundOn, bool T::*vibrationOn, bool T::*hasRate) {
        SetLookup([=](Scene* scene) -> PlayerSettingsFields {
            T* player = scene ? scene->GetComponent<T>() : nullptr;
            if (!player) return {};
            return {&(player->*musicOn), &(player->*soundOn), &(player->*vibrationOn), &(player->*hasRate)};
        });
    }
    // Replaces the lookup (empty: unbound).
    static void SetLookup(Lookup lookup);

    // The language the player picked, bound the same way (the language window writes it):
    //     PlayerSettingsHelper::BindLanguage<PlayerInfoComponent>(&PlayerInfoComponent::languageType);
    using LanguageLookup = std::function<LanguageType*(Scene* clientScene)>;
    template <class T>
    static void BindLanguage(LanguageType T::*languageType) {
        SetLanguageLookup([=](Scene* scene) -> LanguageType* {
            T* player = scene ? scene->GetComponent<T>() : nullptr;
            return player ? &(player->*languageType) : nullptr;
        });
    }
    static void SetLanguageLookup(LanguageLookup lookup);
    // A new player's English while unbound; writes then go nowhere.
    static LanguageType GetLanguageType(Entity* from);
    static void SetLanguageType(Entity* from, LanguageType language);

    // Each takes any entity of the client scene.
    static bool MusicOn(Entity* from);
    static bool SoundOn(Entity* from);
    static bool VibrationOn(Entity* from);
    static bool HasRate(Entity* from);
    static void SetMusicOn(Entity* from, bool on);
    static void SetSoundOn(Entity* from, bool on);
    static void SetVibrationOn(Entity* from, bool on);
    static void SetHasRate(Entity* from, bool answered);

private:
    static PlayerSettingsFields Fields(Entity* from);
};

}  // namespace forge
