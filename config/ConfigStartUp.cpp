// The configuration's part of the start-up: the table singleton, and the load of every table that the
// start-up awaits before anything of the game begins.

#include "config/ConfigComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/core/Game.h"

namespace forge {
namespace {

const bool registered = [] {
    Entry::Services().loadConfig = [] {
        return ConfigComponentSystem::Load(Game::AddSingleton<ConfigComponent>());
    };
    return true;
}();

}  // namespace
}  // namespace forge
