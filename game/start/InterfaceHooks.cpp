// What the interface layer leaves to the player state above it: money written in unit notation by its
// price buttons, and the language the player picks in the language window, kept in the player's settings
// (the next save writes it).

#include "game/model/NumberUnitConversion.h"
#include "game/save/PlayerInfoComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/helper/UnitNotation.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {
namespace {

const bool unitNotationInstalled = (UnitNotation::Install(&NumberUnitConversion::ToUnit), true);

}  // namespace

FORGE_EVENT(LanguageChosenEvent_KeepLanguage, SceneType::Client, LanguageChosenEvent) {
    if (auto* player = scene->GetComponent<PlayerInfoComponent>()) player->languageType = a.languageType;
    co_return;
}

}  // namespace forge
