#pragma once
// The game's start-up: prepares the process scene with its global services, loads the configuration
// tables, starts the asset service, then publishes EntryEvent1, EntryEvent2 and EntryEvent3 on the process
// scene, awaiting each. Their handlers make the client scene "Game" and hand over to the game's own start-up
// (AppStartInitFinish). The start-up runs across frames: while it waits, the frame loop goes on.
//
// The table load and the asset service belong to libraries above the runtime, which fill EntryServices from
// their static initialisers when they are linked; a start-up without one of them fails at its step.

#include <exception>
#include <functional>

#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

struct EntryServices {
    // Adds the ConfigComponent singleton and returns its load of every table.
    std::function<CoTask<>()> loadConfig;
    // Adds AddressableGlobalComponent to the process scene and returns its initialisation.
    std::function<CoTask<>(Scene* processScene)> initAssets;
    // Adds the process scene's AddressableContainerComponent.
    std::function<void(Scene* processScene)> addAssetContainer;
};

enum class EntryState {
    NotStarted,
    Running,
    Finished,  // every step ran; a start-up handler that failed has logged its error
    Failed,    // a step threw; nothing after it ran
};

class Entry {
public:
    // Starts StartAsync without waiting for it: its failure goes to CoTask's ExceptionHandler (the log).
    // Returns at the start-up's first pending wait. Needs the entry object's singletons and a loaded class
    // table.
    static void Start();
    static CoTask<> StartAsync();

    static EntryServices& Services();

    // How the last start-up stands, and what made it fail.
    static EntryState State();
    static std::exception_ptr Failure();
};

}  // namespace forge
