/*
 * Runs the start-up as one coroutine: class maps, process scene, tables, assets, then the three
 * entry events in turn. Progress and the failure live in two file-level variables that State and
 * Failure read. The scene and the event system are fetched afresh for the steps that use them, and
 * the first exception ends the chain.
 */
#include "runtime/core/Entry.h"

#include "runtime/core/EntryEvents.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Game.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/serialize/BsonHelper.h"

namespace forge {
namespace {

EntryState state = EntryState::NotStarted;
std::exception_ptr failure;

// The BSON class maps are built from the class table that the class load has just handed to EventSystem.
void InitBsonClassMaps() { BsonHelper::Init(); }

// The process scene, looked up again after every wait: a quit during the start-up takes it away.
Scene* ProcessScene() {
    Root* root = Root::Instance();
    if (!root || !root->Scene() || root->Scene()->IsDisposed()) {
        throw InvalidOperationException("start-up stopped: the process scene is gone");
    }
    return root->Scene();
}

// An empty std::function tests false, so a service that was not filled in fails with its name in
// the message instead of a bare std::bad_function_call.
template <typename F>
const F& Required(const F& service, const char* what) {
    if (!service) throw InvalidOperationException(std::string("start-up has no ") + what);
    return service;
}

EventSystem& Events() {
    EventSystem* events = EventSystem::Instance();
    if (!events) throw InvalidOperationException("start-up stopped: the event system is gone");
    return *events;
}

}  // namespace

EntryServices& Entry::Services() {
    // Built on first use, so static initialisers in other source files can fill it in whatever
    // order they run.
    static EntryServices services;
    return services;
}

EntryState Entry::State() {
    return state;
}

std::exception_ptr Entry::Failure() {
    return failure;
}

void Entry::Start() {
    StartAsync().StartDetached();
}

CoTask<> Entry::StartAsync() {
    state = EntryState::Running;
    failure = nullptr;
    try {
        InitBsonClassMaps();
        Game::AddSingleton<Root>();
        const EntryServices& services = Services();

        CoTask<> config = Required(services.loadConfig, "configuration table loader")();
        co_await config;

        CoTask<> assets = Required(services.initAssets, "asset service")(ProcessScene());
        co_await assets;
        Required(services.addAssetContainer, "asset container")(ProcessScene());

        CoTask<> first = Events().PublishAsync(ProcessScene(), EntryEvent1{});
        co_await first;
        CoTask<> second = Events().PublishAsync(ProcessScene(), EntryEvent2{});
        co_await second;
        CoTask<> third = Events().PublishAsync(ProcessScene(), EntryEvent3{});
        co_await third;
    } catch (...) {
        // Kept for Failure and then rethrown, so whoever awaits StartAsync still receives the
        // exception.
        failure = std::current_exception();
        state = EntryState::Failed;
        throw;
    }
    state = EntryState::Finished;
}

}  // namespace forge
