// The desktop run, in the desktop module (see DesktopRun.h).

#include "app/DesktopRun.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "app/ProcessLimits.h"
#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "game/model/VillageSystem.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/sdl/DesktopDriver.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/MyInit.h"
#include "runtime/events/EventSystem.h"
#include "store/model/IAPWrapper.h"
#include "store/windows/StoreProductLabel.h"

namespace forge::app {
namespace {

// Builds the scene or template at `address` in place of the game; an empty string when it is shown.
std::string ShowScene(eng::AssetSystem& assets, const std::string& address) {
    const eng::CatalogEntry* entry = assets.GetCatalog().Find(address);
    if (!entry) return "--scene: no catalogue lists \"" + address + "\"";
    try {
        if (entry->kind == eng::AssetKind::Scene) {
            const eng::AssetHandle handle = assets.LoadScene(address);
            handle.WaitForCompletion();
            if (handle.Status() != eng::AssetStatus::Succeeded) return "--scene: " + handle.Error();
        } else if (entry->kind == eng::AssetKind::Template) {
            assets.InstantiateNow(address);
        } else {
            return "--scene: \"" + address + "\" is a " + eng::AssetKindName(entry->kind) +
                   ", not a scene or a template";
        }
    } catch (const std::exception& e) {
        return std::string("--scene: ") + e.what();
    }
    return {};
}

}  // namespace

// The village's button, pressed once for the player (a tool for screenshots of the village).
void GoToTheVillage() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
    VillageComponent* village = VillageComponentSystem::Of(game);
    if (village && VillageComponentSystem::IsUnlock(village)) EventSystem::Instance()->Publish(game, OpenVillageEvent{});
}

// The store's button, pressed once for the player (a tool for screenshots of the store).
void OpenTheStore() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    if (Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr)
        EventSystem::Instance()->Publish(game, OpenInGameStoreEvent{});
}

int RunInWindow(const Options& o) {
    if (auto message = sdl::NoDisplayMessage()) return Fail(*message);
    auto console = std::make_shared<ConsoleLogSink>();
    LogSinkScope consoleScope(console);
    // The moved clock is installed before anything reads the time, and stays for the whole run.
    if (o.clockOffsetSeconds != 0)
        eng::SetDeviceClock(std::make_shared<eng::OffsetDeviceClock>(o.clockOffsetSeconds * 1000));
    sdl::DesktopConfig config;
    if (o.scene.empty()) {
        config.catalogs = GameCatalogs(o);
    } else {
        config.catalogs.assign(o.catalogs.begin(), o.catalogs.end());
    }
    if (o.stepMs) config.fixedStepSeconds = static_cast<float>(*o.stepMs / 1000.0);
    std::string error;
    std::unique_ptr<sdl::DesktopDriver> driver = sdl::DesktopDriver::Open(config, error);
    if (!driver) return Fail(error);
    // The store asks the player on its sheet (buy, ask later, cancel), which says that nothing is charged; its
    // account is kept in the data folder.
    eng::SimulatedStoreConfig store;
    store.askPlayer = true;
    store.files = eng::InstalledFileStore();
    try {
        eng::SetPurchases(std::make_shared<eng::SimulatedStore>(store));
    } catch (const std::exception& e) {
        // It holds what was paid for and not yet granted: left as it is, and the game does not start.
        return Fail(std::string("the store's account cannot be read: ") + e.what());
    }
    // The consent service keeps the player's answer in the data folder; its form, when the geography calls
    // for one, is the driver's consent sheet.
    eng::SimulatedConsentConfig consent;
    consent.files = eng::InstalledFileStore();
    eng::SetConsent(std::make_shared<eng::SimulatedConsentService>(consent));
    // The sheet names a product as the store window does; one no row sells, by its id and catalogue price.
    driver->GetPurchaseOverlay().SetProductText([](const std::string& id) {
        auto* scenes = ClientSceneManagerComponent::Instance;
        Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
        if (const std::optional<StoreProductLabel> label = StoreProductLabelHelper::Of(game, id))
            return sdl::PurchaseOverlay::ProductText{label->title, label->price};
        const IAPData* product = IAPWrapper::GetIAPData(id);
        return sdl::PurchaseOverlay::ProductText{std::string(), product ? product->desc : std::string()};
    });

    // After the driver: the entry object goes first, while the engine still runs.
    MyInit entry;
    StartUpWatch startUp;
    if (o.scene.empty()) {
        if (std::string problem = LoadBootScene(driver->GetEngine().Assets()); !problem.empty())
            return Fail(problem);
        entry.Attach(driver->GetEngine());
        console->HoldBack();
        try {
            entry.Start();
        } catch (const std::exception& e) {
            console->EndHoldBack(false);
            return Fail(std::string("start-up failed: ") + e.what());
        }
        // The log has said why.
        if (startUp.Failed()) {
            console->EndHoldBack(true);
            return 2;
        }
    } else if (std::string problem = ShowScene(driver->GetEngine().Assets(), o.scene); !problem.empty()) {
        return Fail(problem);
    }

    // A quit signal closes the game as the window's close button does, through the quit and its save.
    bool toVillage = o.village && o.scene.empty();
    bool toStore = o.store && o.scene.empty();
    driver->Run(o.seconds, [&] {
        // Memory that ran out quits at once (a start-up not ended writes nothing).
        if (OutOfMemory::Short()) return true;
        // A quit signal waits for the end of the start-up, so that the quit saves a whole game; but a
        // minimised window runs no frames, and its start-up would never end: it quits at once, as its close
        // does. A scene shown in place of the game has no start-up to wait for. A start-up that has logged an
        // error has failed, whether or not its chain ends (one waiting for an asset that failed to load
        // never does): the window closes, as a headless run stops.
        if (o.scene.empty() && !startUp.Ended())
            return startUp.ErrorLogged() || (QuitSignals::Received() != 0 && driver->GetWindow().Paused());
        console->EndHoldBack(startUp.Failed());
        if (o.scene.empty() && startUp.Failed()) return true;
        if (toVillage && !startUp.Failed()) {
            toVillage = false;
            GoToTheVillage();
        }
        if (toStore && !startUp.Failed()) {
            toStore = false;
            OpenTheStore();
        }
        return QuitSignals::Received() != 0;
    });
    const bool startFailed =
        o.scene.empty() && (startUp.Failed() || (!startUp.Ended() && startUp.ErrorLogged()));
    console->EndHoldBack(startFailed);
    if (OutOfMemory::Short()) return SayOutOfMemory();
    if (startFailed) return 2;
    // The quit at the end of the run has written the game; a failed write has logged its one line.
    if (SaveFileIOComponentSytsem::ExitSaveFailed()) return kExitSaveFailed;
    std::printf("forge: %lld frames, %.2f game seconds\n", static_cast<long long>(driver->FramesRun()),
                eng::Time().time);
    if (!o.screenshotFile.empty() && !driver->GetWindow().SaveScreenshot(o.screenshotFile, error))
        return Fail("cannot write the screenshot " + o.screenshotFile + ": " + error);
    return 0;
}

}  // namespace forge::app

extern "C" int forge_run_desktop(const forge::app::Options& options) {
    return forge::app::RunInWindow(options);
}
