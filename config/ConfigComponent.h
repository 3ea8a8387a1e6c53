#pragma once
// The table loader: a process singleton that reads the sixty table files once at start-up, through the
// asset label "table", and keeps the registry for the rest of the run. The game reads every table as
// ConfigComponent::Instance()->tables->TbWorld (and so on); nothing writes a table after the load.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "config/LanguageType.h"
#include "config/Tables.h"
#include "runtime/core/Singleton.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

namespace eng {
class Asset;
}

class ConfigComponent final : public Singleton<ConfigComponent> {
public:
    // True from the start of a load; false again only when it has succeeded.
    bool isLoading = false;
    bool hasLoaded = false;
    // The registry; absent until a load has succeeded.
    std::unique_ptr<Tables> tables;
    // The language texts are shown in; 0 (read as English) until start-up applies the saved one.
    LanguageType CurrentLanguageType = LanguageType(0);

    // The failure of the load, kept so that a later Load fails with it again.
    std::exception_ptr loadFailure;
    // Loads that asked while the first one was under way; they end with it.
    std::vector<CoTask<>> waitingLoads;
};

class ConfigComponentSystem {
public:
    static constexpr const char* kTableLabel = "table";

    // Loads every table once. A Load after a success completes at once; one after a failure fails again
    // with the first failure; one while a load is under way ends when that load ends, as it ends.
    static CoTask<> Load(ConfigComponent* self);
    // The registry, or null before a load has succeeded.
    static Tables* GetTables(ConfigComponent* self) { return self->tables.get(); }
    static void SwitchLanguage(ConfigComponent* self, LanguageType language) { self->CurrentLanguageType = language; }

    // Translators over the localisation table: the row's Chinese (English) text, or originText when the
    // key has no row.
    static std::string TextL10NCn(ConfigComponent* self, const std::string& key, const std::string& originText);
    static std::string TextL10NEn(ConfigComponent* self, const std::string& key, const std::string& originText);
    // Run the translate step of every table; no record has a translated field, so nothing changes.
    static void SwitchLanguageToCn(ConfigComponent* self);
    static void SwitchLanguageToEn(ConfigComponent* self);

    // Builds the registry from the text assets of the label load: each asset serves the file key equal to
    // its name, compared exactly; two assets of one name fail. Non-text assets are not table files.
    static std::unique_ptr<Tables> BuildTables(const std::vector<std::shared_ptr<eng::Asset>>& assets);
};

}  // namespace forge
