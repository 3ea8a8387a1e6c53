/*
 * Keeps two process-wide lookups, one for the four switches and one for the language, and sends
 * reads and writes through them. A call turns its entity into that entity's domain scene, asks the
 * lookup for pointers into the live component and uses them at once. Nothing is cached, so a new
 * binding takes effect at the next call.
 */
#include "ui/settings/PlayerSettings.h"

namespace forge {

namespace {

// Being local to the function, the static is built at the first call, so static initialisers
// elsewhere can bind in whatever order they run.
PlayerSettingsHelper::Lookup& Installed() {
    static PlayerSettingsHelper::Lookup lookup;
    return lookup;
}

bool Read(bool* field, bool fallback) { return field ? *field : fallback; }

void Write(bool* field, bool value) {
    if (field) *field = value;
}

}  // namespace

void PlayerSettingsHelper::SetLookup(Lookup lookup) { Installed() = std::move(lookup); }

namespace {

PlayerSettingsHelper::LanguageLookup& InstalledLanguage() {
    static PlayerSettingsHelper::LanguageLookup lookup;
    return lookup;
}

LanguageType* LanguageField(Entity* from) {
    const PlayerSettingsHelper::LanguageLookup& lookup = InstalledLanguage();
    return lookup && from ? lookup(SceneHelper::DomainScene(from)) : nullptr;
}

}  // namespace

void PlayerSettingsHelper::SetLanguageLookup(LanguageLookup lookup) { InstalledLanguage() = std::move(lookup); }

LanguageType PlayerSettingsHelper::GetLanguageType(Entity* from) {
    LanguageType* field = LanguageField(from);
    return field ? *field : LanguageType::English;
}

void PlayerSettingsHelper::SetLanguageType(Entity* from, LanguageType language) {
    if (LanguageType* field = LanguageField(from)) *field = language;
}

// The pointers lead into the component itself: use them within the call and don't keep them, or
// they dangle once it is destroyed.
PlayerSettingsFields PlayerSettingsHelper::Fields(Entity* from) {
    const Lookup& lookup = Installed();
    // Calling an empty std::function throws, so the unbound case leaves here with four null
    // pointers, which Read and Write accept.
    if (!lookup || !from) return {};
    return lookup(SceneHelper::DomainScene(from));
}

bool PlayerSettingsHelper::MusicOn(Entity* from) { return Read(Fields(from).musicOn, true); }
bool PlayerSettingsHelper::SoundOn(Entity* from) { return Read(Fields(from).soundOn, true); }
bool PlayerSettingsHelper::VibrationOn(Entity* from) { return Read(Fields(from).vibrationOn, true); }
bool PlayerSettingsHelper::HasRate(Entity* from) { return Read(Fields(from).hasRate, false); }
void PlayerSettingsHelper::SetMusicOn(Entity* from, bool on) { Write(Fields(from).musicOn, on); }
void PlayerSettingsHelper::SetSoundOn(Entity* from, bool on) { Write(Fields(from).soundOn, on); }
void PlayerSettingsHelper::SetVibrationOn(Entity* from, bool on) { Write(Fields(from).vibrationOn, on); }
void PlayerSettingsHelper::SetHasRate(Entity* from, bool answered) { Write(Fields(from).hasRate, answered); }

}  // namespace forge
