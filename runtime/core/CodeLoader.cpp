/*
 * Passes the whole class table to EventSystem in one call, and throws when no EventSystem exists
 * yet.
 */
#include "runtime/core/CodeLoader.h"

#include "runtime/core/Type.h"
#include "runtime/events/EventSystem.h"

namespace forge {

void CodeLoader::LoadHotfix() {
    EventSystem* events = EventSystem::Instance();
    if (!events) throw InvalidOperationException("no EventSystem: add it before loading the classes");
    events->Add(ClassTable());
}

}  // namespace forge
