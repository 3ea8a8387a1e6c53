/*
 * Loads the config tables from the text assets under one label and switches their texts between
 * two languages. Load waits for the asset operation, and BuildTables indexes the files by name and
 * lets Tables fetch each through a loader. Callers that arrive meanwhile wait in waitingLoads and
 * share the outcome. A failure is kept in loadFailure and thrown again on later calls, without
 * another attempt.
 */
#include "config/ConfigComponent.h"

#include <unordered_map>

#include "platform/engine/assets/AssetSystem.h"

namespace forge {
namespace {

// Completes once the asset operation has ended, however it ended.
CoTask<> WaitFor(const eng::AssetHandle& handle) {
    CoTask<> done = CoTask<>::Create();
    handle.OnCompleted([done](const eng::AssetHandle&) mutable {
        // Keeps a repeated callback from completing the task twice.
        if (!done.IsCompleted()) done.SetResult();
    });
    co_await done;
}

void EndWaitingLoads(ConfigComponent* self) {
    // The list is moved out first, because a resumed waiter may run at once and call Load while
    // this loop is still going.
    std::vector<CoTask<>> waiting = std::move(self->waitingLoads);
    self->waitingLoads.clear();
    for (CoTask<>& t : waiting) {
        if (self->loadFailure) {
            t.SetException(self->loadFailure);
        } else {
            t.SetResult();
        }
    }
}

// A failure inside one table file names the file as the catalogue lists it, so that a person can find it.
void NameTableFile(Exception& e, eng::AssetSystem* assets) {
    const auto table = e.Data().find("table");
    // The handle to the asset system is null when getting it was what failed; the exception then
    // stays as it was.
    if (!assets || table == e.Data().end()) return;
    const eng::CatalogEntry* entry = assets->GetCatalog().Find(table->second);
    if (!entry || entry->file.empty()) return;
    detail::LocateTableFailure(e, "table file " + entry->file.string());
}

}  // namespace

std::unique_ptr<Tables> ConfigComponentSystem::BuildTables(const std::vector<std::shared_ptr<eng::Asset>>& assets) {
    std::unordered_map<std::string, std::shared_ptr<const eng::TextAsset>> byName;
    for (const auto& asset : assets) {
        auto text = std::dynamic_pointer_cast<const eng::TextAsset>(asset);
        if (!text) continue;
        // Two files of one name throw here, so neither can silently replace the other.
        if (!byName.emplace(text->Name(), text).second) {
            throw ArgumentException("An item with the same key has already been added. Key: " + text->Name());
        }
    }
    // Holds byName by reference, so it may be called only until this function returns.
    TableLoader loader = [&byName](const std::string& fileKey) -> std::unique_ptr<TableReader> {
        auto it = byName.find(fileKey);
        if (it == byName.end()) return nullptr;
        const std::string& bytes = it->second->Bytes();
        // The span does not own the bytes, so the reader is given the asset as well to keep them
        // alive.
        return std::make_unique<TableReader>(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), it->second);
    };
    return std::make_unique<Tables>(loader);
}

CoTask<> ConfigComponentSystem::Load(ConfigComponent* self) {
    if (self->hasLoaded) co_return;
    if (self->loadFailure) std::rethrow_exception(self->loadFailure);
    if (self->isLoading) {
        CoTask<> wait = CoTask<>::Create();
        self->waitingLoads.push_back(wait);
        co_await wait;
        co_return;
    }
    // Set before the first wait, so a second call during the load joins the waiters and does not
    // load again.
    self->isLoading = true;

    eng::AssetSystem* assets = nullptr;
    eng::AssetHandle handle;
    try {
        assets = &eng::AssetSystem::Current();
        handle = assets->LoadLabel(kTableLabel);
        co_await WaitFor(handle);
        // WaitFor also returns after a failed load, so the status has to be checked here.
        if (handle.Status() != eng::AssetStatus::Succeeded) {
            throw IOException("The table files could not be loaded: " +
                              (handle.Error().empty() ? std::string("the load was released") : handle.Error()));
        }
        self->tables = BuildTables(handle.Results());
    } catch (Exception& e) {
        // The file name is added before the exception is captured, so the waiters and later
        // callers see it too.
        NameTableFile(e, assets);
        self->loadFailure = std::current_exception();
    } catch (...) {
        self->loadFailure = std::current_exception();
    }
    // The text assets are not used again; a failed load gives them back too, so nothing is left loaded.
    if (assets && handle) assets->Release(handle);
    if (self->loadFailure) {
        // The waiters get the failure first, since the rethrow leaves this function.
        EndWaitingLoads(self);
        std::rethrow_exception(self->loadFailure);
    }
    // Both flags change before the waiters wake, so one that calls Load again returns at once.
    self->isLoading = false;
    self->hasLoaded = true;
    EndWaitingLoads(self);
}

std::string ConfigComponentSystem::TextL10NCn(ConfigComponent* self, const std::string& key,
                                              const std::string& originText) {
    // Before the tables are loaded, or for a key without a row, the original text is the answer.
    const DocL10N* row = self->tables ? self->tables->TbL10N.GetOrDefault(key) : nullptr;
    return row ? row->CN : originText;
}

std::string ConfigComponentSystem::TextL10NEn(ConfigComponent* self, const std::string& key,
                                              const std::string& originText) {
    const DocL10N* row = self->tables ? self->tables->TbL10N.GetOrDefault(key) : nullptr;
    return row ? row->EN : originText;
}

void ConfigComponentSystem::SwitchLanguageToCn(ConfigComponent* self) {
    // A switch before the load is not remembered, so it has to be made again once the tables are
    // there.
    if (!self->tables) return;
    self->tables->TranslateText([self](const std::string& key, const std::string& origin) {
        return TextL10NCn(self, key, origin);
    });
}

void ConfigComponentSystem::SwitchLanguageToEn(ConfigComponent* self) {
    if (!self->tables) return;
    // Each text is looked up by its key with the original as fallback, so a missing row does not
    // leave the other language's text in place.
    self->tables->TranslateText([self](const std::string& key, const std::string& origin) {
        return TextL10NEn(self, key, origin);
    });
}

}  // namespace forge
