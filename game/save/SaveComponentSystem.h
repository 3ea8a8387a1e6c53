#pragma once
// Keeping the game in its save file, slot 1: "Save/SaveFile1.data" under the data folder (eng::Files()).
//
// Start-up adds SaveComponent with its SaveFileIOComponent to the client scene (after TimeScaleComponent),
// then either loads the file or starts a new game:
//
//     Ref<SaveComponent> saves = scene->AddComponent<SaveComponent>();
//     SaveFileIOComponent* io = saves->AddComponent<SaveFileIOComponent>();
//     if (SaveFileIOComponentSytsem::ExistSaveFile(io, 1)) {
//         SaveFileIOComponentSytsem::Load(io);              // re-attaches every saved component to the scene
//     } else {
//         SaveComponentSystem::CreateSave(saves, 1);
//         SaveComponentSystem::AddSaved<PlayerInfoComponent>(scene);   // ... each component of a new game
//         SaveFileIOComponentSytsem::SaveToDisk(io, 1);
//     }
//     ...
//     SaveComponentSystem::AddIfMissing<QuestComponent>(scene);        // a save from before it existed
//     ...
//     SaveFileIOComponentSytsem::StartUpFinished(io);       // the close may write the game from now on
//     SaveFileIOComponentSytsem::StartTimer(io);            // the minute save
//
// Every write stamps PlayerInfoComponent.lastLoginTime, replaces the file atomically and keeps the file it
// replaces as "SaveFile1.data.bak". Loading reads the main file, else the backup. A file "cannot be read"
// when it is no regular file, is too large, does not decode, or decodes to a save that the game cannot start
// from (SaveCheck.h); such a file is never overwritten: it is renamed aside as "SaveFile1.data.unreadable-
// <unix seconds>" (with "-2", "-3" ... when that name is taken) once the backup has loaded, and when neither
// loads both stay untouched and Load throws one clear error. A backup that is no regular file, which no write
// could replace, is renamed aside the same way once the main file has loaded; a link there whose far end
// cannot be reached (a drive not mounted, a loop of links) stays, and the writes go on without it. A main
// file that the system will not let the game read (no permission, an input/output error), or that is a link
// to a file that is not there (on a drive not mounted, say), is not judged at all: Load throws at once,
// without trying the backup, and both stay untouched. Nothing is written before the save in use has been
// judged usable, and a start-up that did not finish leaves the files as they were, but for what it made up
// for in an older save (the components it lacked, a tutorial or unlock rules it missed), which it writes at
// once.

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/save/SaveComponent.h"
#include "runtime/entity/Markers.h"
#include "runtime/entity/Scene.h"

namespace forge {

class SaveSystem {
public:
    // Registers a component of the client scene with the save; registering it again changes nothing.
    static void AddSaveEntity(Save* self, Entity* entity);
    // Stamps lastLoginTime of the scene's PlayerInfoComponent with the current whole second.
    static void BeforeSave(Save* self);
};

class SaveComponentSystem {
public:
    // The save of the slot, made (as a child, entered in saveFiles) when the slot has none yet.
    static Save* CreateSave(SaveComponent* self, int32_t index);
    // The save of the slot; KeyNotFoundException when it has none.
    static Save* Get(SaveComponent* self, int32_t index);

    // The scene's SaveComponent; InvalidOperationException when it has none.
    static SaveComponent* Of(Scene* scene);
    // Its SaveFileIOComponent; InvalidOperationException when it has none.
    static SaveFileIOComponent* FileIO(Scene* scene);

    // Adds a T to the scene and registers it with slot 1 (created when missing); no write.
    template <class T>
    static T* AddSaved(Scene* scene) {
        // The load refuses a save that holds a class without the marker, and every later write would hold it.
        static_assert(std::is_base_of_v<ISerializeToEntity, T>,
                      "a component of the save derives from ISerializeToEntity");
        Ref<T> component = scene->AddComponent<T>();
        AddSaveEntity(scene, component.get());
        return component.get();
    }
    // When the scene has no T: adds one, registers it with slot 1 and writes slot 1 (a write failure is
    // logged and thrown on). True when it was added.
    template <class T>
    static bool AddIfMissing(Scene* scene) {
        if (scene->GetComponent<T>()) return false;
        AddSaved<T>(scene);
        SaveSlotOne(scene);
        return true;
    }

private:
    static void AddSaveEntity(Scene* scene, Entity* entity);
    static void SaveSlotOne(Scene* scene);
};

class SaveFileIOComponentSytsem {
public:
    // "Save/SaveFile{0}.data".
    static std::string GetSaveFileName(int32_t index);
    // Something is at the place of the slot's file or of its backup (a regular file or not: what is not is
    // judged unreadable, never replaced by a new game). When the save folder cannot be looked into (no
    // permission to search it, a loop of links), throws IOException whose one-line message names the folder
    // and why: a save there may not be seen, and a new game must not be written over it.
    static bool ExistSaveFile(SaveFileIOComponent* self, int32_t index);
    // Removes the temporary files that a write of the slot's file or of its backup, killed half-way, left.
    // The slot's every write does so first; this is for the start, as a run may end before it saves.
    static void RemoveLeftovers(int32_t index);

    // Writes the slot: stamps lastLoginTime, encodes the Save and replaces the file atomically, keeping the
    // old one as ".bak". Failures are logged ("SaveToDisk IO {0}" for input/output, "SaveToDisk {0}" for any
    // other) and thrown on; the file on disk is then the one before. A backup whose place cannot be reached
    // (a link onto a drive that is gone) does not stop the write: one warning says so, and the writes after
    // it say nothing more until one keeps its backup again. A save one of whose entities was disposed (the
    // scene is being torn down) is refused, so a file is never replaced by emptied entities.
    static void SaveToDisk(SaveFileIOComponent* self, int32_t index);
    static void Save(SaveFileIOComponent* self, int32_t index) { SaveToDisk(self, index); }
    // The start-up has finished: from now on the close of the scene writes slot 1.
    static void StartUpFinished(SaveFileIOComponent* self);
    // The last close of a file component that had to write slot 1 failed to (logged as SaveToDisk logs);
    // false when it succeeded or no close has written yet. For the exit code of the run.
    static bool ExitSaveFailed();

    // Writes slot 1 now and starts the minute timer afresh, so the next minute save comes a full interval
    // later. The timer is restarted even when the write fails (logged and thrown on), so it is retried.
    static void SaveImmediate(SaveFileIOComponent* self);
    // SaveImmediate twice in a row: the second write keeps the first one's file as the backup, so the main
    // file and its backup both hold the game as it is now. A failure of the first write is thrown on before
    // the second is tried.
    static void SaveImmediateTwice(SaveFileIOComponent* self);
    // Starts the minute save (a repeated timer on the unscaled game clock) unless it runs already.
    static void StartTimer(SaveFileIOComponent* self);
    static void StopTimer(SaveFileIOComponent* self);

    // Reads slot 1 (the main file, else its backup) into a new Save under SaveComponent and attaches every
    // saved component to the client scene, which rebuilds their unsaved state. Loading the backup is logged
    // as one warning. When neither file can be read, or the system refuses the main file's read, throws
    // IOException whose one-line message names the files and why, and leaves both in place; nothing is logged
    // (the start-up's failure is).
    static void Load(SaveFileIOComponent* self);

private:
    struct Encoded;
    // SaveToDisk and SaveImmediate; with `last`, the bytes of the previous write of the pair are written
    // again when they still hold the game, and the bytes of this write are left there for the next.
    static void WriteSlot(SaveFileIOComponent* self, int32_t index, Encoded* last);
    static void SaveImmediate(SaveFileIOComponent* self, Encoded* last);
};

}  // namespace forge
