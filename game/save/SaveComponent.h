#pragma once
// The save file. A Save is the one document of the file: the components of the client scene registered with
// it, each written with its saved children and components. SaveComponent (a component of the client scene,
// not saved itself) holds the saves by slot and the minute timer; its SaveFileIOComponent reads and writes
// the file (SaveComponentSystem.h).

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class Save final : public Entity, public IDestroy {
    FORGE_ENTITY(Save, Entity)

    // The slot; the file name is built from it.
    int32_t saveIndex = 0;
    // The top-level saved components of the client scene, in registration order.
    CsHashSet<Ref<Entity>> saveEntityHashset;
    FORGE_FIELDS(saveIndex, saveEntityHashset)
};

class SaveComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(SaveComponent, Entity)

    // The saves by slot; each is also a child of this component.
    CsDictionary<int32_t, Ref<Save>> saveFiles;
    // The minute save's repeated timer on the unscaled game clock; 0 when none runs.
    int64_t saveTimerId = 0;
    // Milliseconds between two minute saves.
    int64_t saveInterval = 60000;
};

// The file side of SaveComponent (its component); writes slot 1 once more when destroyed, once the start-up
// has finished.
class SaveFileIOComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(SaveFileIOComponent, Entity)

    // Writes that reached the disk since the launch (not saved; for the run report).
    int64_t writesDone = 0;
    // The start-up has finished (not saved): only then does the close write the game.
    bool startUpFinished = false;
    // The player's leaving (a pause or a focus loss) was reported and they have not come back (not saved):
    // a pause that follows a focus loss sends no second quit event.
    bool quitReported = false;
    // The last write could not keep its backup and said so (not saved): the writes after it say it no more
    // until one keeps its backup again.
    bool backupNotKeptSaid = false;
    // The last write failed and said why (not saved): a disk that stays full fails every minute's save and
    // every grant's alike, and the writes after it say it no more until one goes through again.
    bool saveFailureSaid = false;
};

// Asks for slot 1 to be written now.
struct SaveGameEvent {};

}  // namespace forge
