#include "game/save/SaveComponentSystem.h"

#include <exception>
#include <optional>
#include <vector>

#include "game/model/GameTimers.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveCheck.h"
#include "game/views/WorldViews.h"
#include "platform/services/Services.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/core/TypeName.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {
namespace {

constexpr int32_t kSlot = 1;

bool IsInputOutputError(const std::exception& e) {
    return dynamic_cast<const eng::FileStoreError*>(&e) || dynamic_cast<const IOException*>(&e);
}

SaveComponent* SavesOf(SaveFileIOComponent* self) {
    auto* saves = self->GetParent<SaveComponent>();
    if (!saves) throw InvalidOperationException("SaveFileIOComponent is not a component of a SaveComponent");
    return saves;
}

// The unscaled timer service, or null while the scene's time scale is gone (the scene is closing).
ScaleTimerComponent* LiveUnscaledTimers(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    if (!timeScale || timeScale->IsDisposed()) return nullptr;
    return UnscaledTimers(entity);
}

// Why a read or a decoding failed, as one clause: the innermost failure's message, without the type names,
// stack traces and line breaks of the exception's full text.
std::string Reason(const std::exception& e) {
    if (const auto* wrapped = dynamic_cast<const Exception*>(&e); wrapped && wrapped->InnerException()) {
        try {
            std::rethrow_exception(wrapped->InnerException());
        } catch (const std::exception& inner) {
            return Reason(inner);
        } catch (...) {
        }
    }
    const std::string what = e.what();
    return what.substr(0, what.find('\n'));
}

// One file of the slot read into a new Save that the game can start from, or why it could not be.
struct ReadAttempt {
    Ref<Save> save;
    bool missing = false;
    // The system refused the read or failed at it (no permission, an input/output error): the file may be
    // whole.
    bool accessFailed = false;
    std::string failure;
};

ReadAttempt ReadSaveFile(const std::string& path, int32_t slot, Scene* scene) {
    ReadAttempt attempt;
    try {
        std::vector<uint8_t> bytes = eng::Files().Read(path);
        // Quietly: a file that does not decode is reported once, by Load, as what it leads to.
        Ref<Save> save = BsonHelper::Deserialize<Save>(bytes);
        // A document of another slot would be written back under another name and never found again.
        if (save->saveIndex != slot) {
            attempt.failure = "it holds slot " + std::to_string(save->saveIndex) + ", not slot " + std::to_string(slot);
        } else if (std::string problem = SaveCheck::Problem(*save, scene); !problem.empty()) {
            attempt.failure = problem;
        } else {
            attempt.save = save;
        }
    } catch (const eng::FileStoreError& e) {
        attempt.missing = e.NotFound();
        attempt.accessFailed = e.AccessFailed();
        attempt.failure = e.what();
    } catch (const std::exception& e) {
        attempt.failure = Reason(e);
    }
    return attempt;
}

// A backup that is no regular file (a folder, say) can never be replaced by the one the next write keeps, so
// every write would fail on it and the game would never be saved again: once the main file has loaded, it is
// kept aside as a damaged main file is. A link whose far end cannot be reached (a drive that is not mounted)
// fails no write: the saves go on without a backup and say so once, and the link stays for the drive's
// return.
void KeepAsideABackupNoWriteCanReplace(const std::string& backupName) {
    if (!eng::Files().Present(backupName) || eng::Files().Exists(backupName)) return;
    if (!eng::Files().WhyUnreachable(backupName).empty()) return;
    try {
        const std::string aside = eng::Files().KeepAside(backupName, TimeHelper::ClientNowSeconds());
        Log::Warning("the backup " + backupName +
                     " is no regular file, so no save could replace it; kept it as " + aside);
    } catch (const std::exception& e) {
        Log::Warning("the backup " + backupName + " is no regular file, so no save can replace it, and " +
                     "keeping it aside failed (" + Reason(e) + ")");
    }
}

bool exitSaveFailed = false;

}  // namespace

// --- Save and SaveComponent ---------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(SaveDestroySystem, Save) {
    // The registered entities belong to the scene, not to the save.
    self->saveEntityHashset.Clear();
}

FORGE_DESTROY_SYSTEM(SaveComponentDestroySystem, SaveComponent) {
    for (auto& [index, save] : self->saveFiles) save->Dispose();
    self->saveFiles.Clear();
}

void SaveSystem::AddSaveEntity(Save* self, Entity* entity) {
    self->saveEntityHashset.Add(Ref<Entity>(entity));
}

void SaveSystem::BeforeSave(Save* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* player = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
        PlayerInfoComponentSystem::SaveLastLoginTime(player);
    }
}

Save* SaveComponentSystem::CreateSave(SaveComponent* self, int32_t index) {
    if (Ref<Save>* existing = self->saveFiles.Find(index)) return existing->get();
    Ref<Save> save = self->AddChild<Save>();
    save->saveIndex = index;
    self->saveFiles.Add(index, save);
    return save.get();
}

Save* SaveComponentSystem::Get(SaveComponent* self, int32_t index) {
    return self->saveFiles.At(index).get();
}

SaveComponent* SaveComponentSystem::Of(Scene* scene) {
    auto* saves = scene ? scene->GetComponent<SaveComponent>() : nullptr;
    if (!saves) throw InvalidOperationException("the scene has no SaveComponent");
    return saves;
}

SaveFileIOComponent* SaveComponentSystem::FileIO(Scene* scene) {
    auto* io = Of(scene)->GetComponent<SaveFileIOComponent>();
    if (!io) throw InvalidOperationException("the scene's SaveComponent has no SaveFileIOComponent");
    return io;
}

void SaveComponentSystem::AddSaveEntity(Scene* scene, Entity* entity) {
    SaveSystem::AddSaveEntity(CreateSave(Of(scene), kSlot), entity);
}

void SaveComponentSystem::SaveSlotOne(Scene* scene) {
    SaveFileIOComponentSytsem::SaveToDisk(FileIO(scene), kSlot);
}

// --- the file -----------------------------------------------------------------------------------------------

std::string SaveFileIOComponentSytsem::GetSaveFileName(int32_t index) {
    return "Save/SaveFile" + std::to_string(index) + ".data";
}

bool SaveFileIOComponentSytsem::ExistSaveFile(SaveFileIOComponent*, int32_t index) {
    const std::string name = GetSaveFileName(index);
    try {
        return eng::Files().Present(name) || eng::Files().Present(name + ".bak");
    } catch (const eng::FileStoreError& e) {
        // A folder the game may not search hides whatever it holds: a new game written there would replace a
        // save that was never seen. The player can mend the folder's permissions and start again.
        const std::string folder = name.substr(0, name.rfind('/'));
        throw IOException("the save folder " + folder + " cannot be looked into (" + e.what() +
                          "), so a save in it cannot be seen; the game does not start a new one over it, and "
                          "leaves the folder as it is");
    }
}

void SaveFileIOComponentSytsem::RemoveLeftovers(int32_t index) {
    const std::string name = GetSaveFileName(index);
    eng::Files().RemoveLeftovers(name);
    eng::Files().RemoveLeftovers(name + ".bak");
}

void SaveFileIOComponentSytsem::StartUpFinished(SaveFileIOComponent* self) {
    self->startUpFinished = true;
}

bool SaveFileIOComponentSytsem::ExitSaveFailed() {
    return exitSaveFailed;
}

// The document of one write and the stamp it was made with.
struct SaveFileIOComponentSytsem::Encoded {
    std::vector<uint8_t> bytes;
    std::optional<int64_t> stamp;  // the player's lastLoginTime; none when the scene has no player
    bool made = false;
};

namespace {

std::optional<int64_t> StampOf(const ::forge::Save* save) {
    Scene* scene = SceneHelper::DomainScene(save);
    auto* player = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
    return player ? std::optional<int64_t>(player->lastLoginTime) : std::nullopt;
}

}  // namespace

void SaveFileIOComponentSytsem::SaveToDisk(SaveFileIOComponent* self, int32_t index) {
    WriteSlot(self, index, nullptr);
}

void SaveFileIOComponentSytsem::WriteSlot(SaveFileIOComponent* self, int32_t index, Encoded* last) {
    try {
        ::forge::Save* save = SaveComponentSystem::Get(SavesOf(self), index);
        for (const Ref<Entity>& entity : save->saveEntityHashset) {
            if (entity->IsDisposed()) {
                throw InvalidOperationException("the saved " + std::string(entity->GetType().shortName) +
                                                " is disposed; the file is left as it was");
            }
        }
        SaveSystem::BeforeSave(save);
        const std::string name = GetSaveFileName(save->saveIndex);
        const std::optional<int64_t> stamp = StampOf(save);
        std::vector<uint8_t> bytes;
        if (last && last->made && last->stamp == stamp) {
            bytes = std::move(last->bytes);
        } else {
            bytes = BsonHelper2::Serialize(*save);
        }
        if (last) last->made = false;
        const eng::FileWriteResult written =
            eng::Files().Write(name, bytes, eng::FileWriteOptions{.keepBackup = true});
        if (last) *last = Encoded{std::move(bytes), stamp, true};
        ++self->writesDone;
        // The game is saved; only its second copy is missing. Said once, not at every minute's save.
        if (!written.backupNotKept.empty() && !self->backupNotKeptSaid) {
            Log::Warning("the backup " + name + ".bak could not be kept (" + written.backupNotKept +
                         "); the game is saved without it, and the backup is left as it was");
        }
        self->backupNotKeptSaid = !written.backupNotKept.empty();
        self->saveFailureSaid = false;
    } catch (const std::exception& e) {
        if (!self->saveFailureSaid) {
            Log::Error(std::string(IsInputOutputError(e) ? "SaveToDisk IO " : "SaveToDisk ") +
                       ExceptionText(e));
        }
        self->saveFailureSaid = true;
        throw;
    }
}

void SaveFileIOComponentSytsem::SaveImmediate(SaveFileIOComponent* self) {
    SaveImmediate(self, nullptr);
}

void SaveFileIOComponentSytsem::SaveImmediate(SaveFileIOComponent* self, Encoded* last) {
    StopTimer(self);
    try {
        WriteSlot(self, kSlot, last);
    } catch (...) {
        StartTimer(self);
        throw;
    }
    StartTimer(self);
}

void SaveFileIOComponentSytsem::SaveImmediateTwice(SaveFileIOComponent* self) {
    // Between the two writes only the file store and the minute timer act, and neither touches a saved
    // field: the second write holds the same document unless the clock has passed into another second,
    // which changes the stamp and makes it encoded afresh.
    Encoded first;
    SaveImmediate(self, &first);
    SaveImmediate(self, &first);
}

void SaveFileIOComponentSytsem::StartTimer(SaveFileIOComponent* self) {
    SaveComponent* saves = SavesOf(self);
    if (saves->saveTimerId != 0) return;
    saves->saveTimerId = UnscaledTimers(self)->NewRepeatedTimer(saves->saveInterval, TimerInvokeType::SaveFile,
                                                                Ref<Object>(self));
}

void SaveFileIOComponentSytsem::StopTimer(SaveFileIOComponent* self) {
    SaveComponent* saves = SavesOf(self);
    if (ScaleTimerComponent* timers = LiveUnscaledTimers(self)) {
        timers->Remove(saves->saveTimerId);
    }
    saves->saveTimerId = 0;
}

void SaveFileIOComponentSytsem::Load(SaveFileIOComponent* self) {
    SaveComponent* saves = SavesOf(self);
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene) throw InvalidOperationException("SaveFileIOComponent is not in a scene");

    const std::string name = GetSaveFileName(kSlot);
    const std::string backupName = name + ".bak";
    ReadAttempt main = ReadSaveFile(name, kSlot, scene);
    Ref<::forge::Save> save = main.save;
    // Nor is a link whose file is not there missing: that file may lie on a drive that is not mounted now.
    if (main.accessFailed || (main.missing && eng::Files().Present(name))) {
        // Not damage: the backup would be older progress, played and then saved over the newer. The player
        // can mend what keeps the file from the game (its permissions, a drive to mount) and start again.
        throw IOException("the save file " + name + " cannot be read (" + main.failure +
                          "), though it may be whole; the game does not start from its backup, and both are "
                          "left as they are");
    }
    if (save) {
        KeepAsideABackupNoWriteCanReplace(backupName);
    } else {
        ReadAttempt backup = ReadSaveFile(backupName, kSlot, scene);
        if (!backup.save) {
            // Thrown, not logged: the start-up's failure is logged once, with this text as its first line.
            throw IOException("the save file " + name + " cannot be read (" + main.failure + "), and its backup " +
                              backupName + " cannot be read either (" + backup.failure +
                              "); both are left as they are");
        }
        save = backup.save;
        // The game plays on from the backup: a warning, not an error.
        if (main.missing) {
            Log::Warning("the save file " + name + " is missing; loaded its backup " + backupName);
        } else {
            try {
                const std::string aside = eng::Files().KeepAside(name, TimeHelper::ClientNowSeconds());
                Log::Warning("the save file " + name + " cannot be read (" + main.failure +
                             "); loaded its backup and kept the damaged file as " + aside);
            } catch (const std::exception& e) {
                // The next write then keeps it as the backup, beside a main file of the loaded backup's content.
                Log::Warning("the save file " + name + " cannot be read (" + main.failure +
                             "); loaded its backup, but keeping the damaged file aside failed (" + Reason(e) + ")");
            }
        }
    }

    saves->AddChild(save.get());
    saves->saveFiles.Set(save->saveIndex, save);
    // Copied first: attaching runs the entities' Deserialize systems, which must not see the set change.
    std::vector<Ref<Entity>> entities(save->saveEntityHashset.begin(), save->saveEntityHashset.end());
    for (const Ref<Entity>& entity : entities) scene->AddComponent(entity.get());
}

// --- timer and handlers -------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(SaveFileIOComponentDestroySystem, SaveFileIOComponent) {
    SaveComponent* saves = self->GetParent<SaveComponent>();
    if (!saves) return;
    SaveFileIOComponentSytsem::StopTimer(self);
    // A start-up that did not finish (it failed, or the game quit during it) leaves the files as they were.
    if (!self->startUpFinished || !saves->saveFiles.ContainsKey(kSlot)) return;
    exitSaveFailed = false;
    try {
        SaveFileIOComponentSytsem::SaveToDisk(self, kSlot);
    } catch (const std::exception&) {
        // Logged by SaveToDisk; the file keeps the last good write.
        exitSaveFailed = true;
    }
}

FORGE_TIMER(SaveFileTimer, TimerInvokeType::SaveFile, SaveFileIOComponent) {
    if (!self || self->IsDisposed()) return;
    try {
        SaveFileIOComponentSytsem::SaveToDisk(self, kSlot);
    } catch (const std::exception&) {
        // Logged by SaveToDisk; the repeated timer tries again at the next minute.
    }
}

namespace {

// Writes slot 1 at once when the scene keeps a save; a failure is logged by SaveToDisk and retried by the
// minute save.
void SaveNowIfSaving(Scene* scene) {
    auto* saves = scene->GetComponent<SaveComponent>();
    auto* io = saves ? saves->GetComponent<SaveFileIOComponent>() : nullptr;
    if (!io) return;
    try {
        SaveFileIOComponentSytsem::SaveImmediate(io);
    } catch (const std::exception&) {
    }
}

// Leaving the app may be the last the game sees of the player: the world views report how far they came,
// once for each time the player leaves (a focus loss and a pause together are one leaving).
SaveFileIOComponent* LeavingFileIO(Scene* scene) {
    auto* saves = scene->GetComponent<SaveComponent>();
    return saves ? saves->GetComponent<SaveFileIOComponent>() : nullptr;
}

void ReportQuit(Scene* scene) {
    SaveFileIOComponent* io = LeavingFileIO(scene);
    if (io && io->quitReported) return;
    if (io) io->quitReported = true;
    auto* worlds = scene->GetComponent<WorldComponent>();
    if (auto* views = worlds ? worlds->GetComponent<WorldComponentViewComponent>() : nullptr)
        WorldComponentViewComponentSystem::OnTrackQuit(views);
}

// The player is back: the next leaving is reported again.
void PlayerCameBack(Scene* scene) {
    if (SaveFileIOComponent* io = LeavingFileIO(scene)) io->quitReported = false;
}

}  // namespace

// A pause or a focus loss writes the save at once; the offline-earnings offer handles the way back.
FORGE_EVENT(AppPauseEventSave, SceneType::Client, AppPauseEvent) {
    if (a.isPause) {
        SaveNowIfSaving(scene);
        ReportQuit(scene);
    } else {
        PlayerCameBack(scene);
    }
    co_return;
}

FORGE_EVENT(AppFocusEventSave, SceneType::Client, AppFocusEvent) {
    if (!a.isFocus) {
        SaveNowIfSaving(scene);
        ReportQuit(scene);
    } else {
        PlayerCameBack(scene);
    }
    co_return;
}

FORGE_EVENT(SaveGameEventFileSaveImmadiate, SceneType::Client, SaveGameEvent) {
    SaveFileIOComponentSytsem::SaveImmediate(SaveComponentSystem::FileIO(scene));
    co_return;
}

}  // namespace forge
