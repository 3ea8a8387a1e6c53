// What the interface layer leaves to the player state above it: money written in unit notation by its
// price buttons, and the language the player picks in the language window, kept in the player's settings
// (the next save writes it).

#include "game/model/NumberUnitConversion.h"
#include "game/save/PlayerInfoComponent.h"
#include "ui/helper/UnitNotation.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

const bool installed = [] {
    UnitNotation::Install(&NumberUnitConversion::ToUnit);
    PlayerSettingsHelper::BindLanguage<PlayerInfoComponent>(&PlayerInfoComponent::languageType);
    return true;
}();

}  // namespace
}  // namespace forge
