#include "app/play/HeadlessSession.h"

#include <cstdlib>
#include <exception>

#include "game/model/WorldComponent.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/services/Services.h"
#include "publisher/ads/AdManager.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/RandomGenerator.h"

namespace forge::app {

std::unique_ptr<HeadlessSession> HeadlessSession::Open(const Options& o, std::string& problem) {
    eng::HeadlessConfig config;
    config.catalogs = GameCatalogs(o);
    config.stepSeconds = static_cast<float>(o.stepMs.value_or(20.0) / 1000.0);
    config.echoLog = true;
    if (o.seed) config.seed = *o.seed;
    // The device clock starts at the real time and zone of the launch and moves with the frames, so timers,
    // ids and daily resets see game time pass at the step's pace; --clock-offset moves the start.
    config.clockStartUtcMs = eng::SystemDeviceClock().UtcNowMs() + o.clockOffsetSeconds * 1000;
    const char* tz = std::getenv("TZ");
    config.clockZone = tz && *tz ? tz : ":/etc/localtime";

    std::unique_ptr<HeadlessSession> session(new HeadlessSession());
    session->autoplay_ = o.autoplay;
    try {
        session->driver_ = std::make_unique<eng::HeadlessDriver>(config);
    } catch (const std::exception& e) {
        problem = e.what();
        return nullptr;
    }
    problem = LoadBootScene(session->driver_->Assets());
    if (!problem.empty()) return nullptr;
    if (o.seed) RandomGenerator::Seed(*o.seed);
    RunCounters::Reset();
    // The run's own ad network, on the device clock that moves with the frames, and the kit's ad manager
    // afresh for it (the game's start-up starts it).
    eng::SetAds(nullptr);
    kit::ResetKitAds();
    // The run's own store, its account in the data folder: a transaction left open by a killed run comes
    // again at the next start. The scripted player's purchases are confirmed by the store at once.
    eng::SimulatedStoreConfig store;
    store.files = eng::InstalledFileStore();
    try {
        eng::SetPurchases(std::make_shared<eng::SimulatedStore>(store));
    } catch (const std::exception& e) {
        // It holds what was paid for and not yet granted: left as it is, and the game does not start.
        problem = std::string("the store's account cannot be read: ") + e.what();
        return nullptr;
    }
    // The run's consent service keeps the answer in the data folder; a form that consent.json's geography
    // calls for is declined by the scripted player, which leaves personalised ads off.
    eng::SimulatedConsentConfig consent;
    consent.files = eng::InstalledFileStore();
    consent.scriptedChoice = false;
    eng::SetConsent(std::make_shared<eng::SimulatedConsentService>(consent));
    return session;
}

HeadlessSession::~HeadlessSession() {
    player_.reset();
    if (driver_) driver_->Loop().Quit();
    // The run's store keeps its account in the run's folder, which may go with the run; its ad network, an ad
    // perhaps still showing, goes with it too, so that nothing after it in this process starts mid-ad.
    eng::SetPurchases(nullptr);
    eng::SetAds(nullptr);
    eng::SetConsent(nullptr);
}

bool HeadlessSession::StartUp(int64_t limitFrames, std::string& problem) {
    entry_.Attach(driver_->GetEngine());
    watch_ = std::make_unique<StartUpWatch>();
    try {
        entry_.Start();
    } catch (const std::exception& e) {
        problem = std::string("start-up failed: ") + e.what();
        return false;
    }
    driver_->Loop().Focus(true);
    // A quit signal waits for the end of the start-up: the quit then saves a whole game. A start-up that
    // hangs is still stopped by another signal, a second or more after the first.
    for (int64_t run = 0; run < limitFrames && !watch_->Ended(); ++run) driver_->Step();
    // The log has said why already.
    if (watch_->Failed()) return false;
    if (autoplay_) player_ = std::make_unique<AutoPlayer>(*driver_);
    return true;
}

void HeadlessSession::Step(int64_t lastFrame) {
    driver_->Step();
    if (player_) player_->AfterFrame(lastFrame - driver_->FramesRun());
    WatchShownWorld();
}

void HeadlessSession::WatchShownWorld() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
    auto* worlds = game ? game->GetComponent<WorldComponent>() : nullptr;
    World* shown = worlds ? worlds->currentWorld.get() : nullptr;
    if (!shown) return;
    if (shownWorld_ != 0 && shown->configId != shownWorld_) ++worldSwitches_;
    shownWorld_ = shown->configId;
}

RunReport HeadlessSession::Report() const {
    RunReport report;
    report.frames = driver_->FramesRun();
    report.gameSeconds = eng::Time().time;
    for (const auto& entry : driver_->Log().entries)
        if (entry.level == eng::LogLevel::Error) ++report.errorsLogged;
    auto* scenes = ClientSceneManagerComponent::Instance;
    report.ReadGame(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    report.ReadAds(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    report.adsAsked = player_ ? player_->AdsAsked() : 0;
    report.lineDiamondSkips = player_ ? player_->LineDiamondSkips() : 0;
    report.medalDiamondResets = player_ ? player_->MedalDiamondResets() : 0;
    report.autoplayTaps = player_ ? player_->Taps() : 0;
    report.worldSwitches = worldSwitches_;
    report.autoplaySettingsVisits = player_ ? player_->SettingsVisits() : 0;
    report.autoplaySettingsSwitches = player_ ? player_->SettingsSwitches() : 0;
    report.autoplayLanguageSwitches = player_ ? player_->LanguageSwitches() : 0;
    report.villageBuildingAdTaps = player_ ? player_->BuildingAdAsks() : 0;
    report.ReadBattle(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    if (player_) {
        const AutoPlayer::BattleCounts& battle = player_->BattleStats();
        report.battleVisits = battle.visits;
        report.battleSetOuts = battle.setOuts;
        report.battleStageRewardsClaimed = battle.stageRewardsClaimed;
        report.battleWeaponsEquipped = battle.weaponsEquipped;
        report.battlePropsUsed = battle.propsUsed;
        report.battleGateTaps = battle.gateTaps;
    }
    report.ReadLive(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    report.autoplayTutorialTaps = player_ ? player_->TutorialTaps() : 0;
    report.autoplayQuestClaims = player_ ? player_->QuestClaims() : 0;
    report.ReadStore();
    report.storeTaps = player_ ? player_->StoreTaps() : 0;
    report.ReadStoreExtras(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    if (player_) {
        const AutoPlayer::StoreExtraCounts& extras = player_->StoreExtras();
        report.storeGemTaps = extras.mainScreenGemTaps;
        report.storePropBoxTaps = extras.propBoxTaps;
        report.storePropProductTaps = extras.propProductTaps;
        report.storePropListDrags = extras.propListDrags;
        report.storePassRowTaps = extras.passRowTaps;
        report.storePassPurchaseTaps = extras.passPurchaseTaps;
        report.storeTimeWarpTaps = extras.timeWarpTaps;
        report.storeProfitBoostTaps = extras.profitBoostTaps;
        report.storeGoodsListDrags = extras.goodsListDrags;
    }
    if (player_) {
        report.boostClaims = player_->BoostClaims();
        report.boostOffersTaken = player_->BoostOffersTaken();
        report.boostOffersDeclined = player_->BoostOffersDeclined();
        report.offlineAdClaims = player_->OfflineAdClaims();
        report.offlineCollects = player_->OfflineCollects();
        report.rareItemSwitches = player_->RareSwitches();
        report.rareItemDeclines = player_->RareDeclines();
        report.rareItemBadgeTaps = player_->RareBadgeTaps();
        report.casksClaimed = player_->CasksClaimed();
        report.clocksClaimed = player_->ClocksClaimed();
        report.pickupShortcutTaps = player_->PickupShortcutTaps();
        report.chosenOffersTaken = player_->ChosenOffersTaken();
        report.chosenOffersDeclined = player_->ChosenOffersDeclined();
        report.chosenOffersOpened = player_->ChosenOffersOpened();
    }
    report.dailyForgeStrikes = player_ ? player_->DailyForgeStrikes() : 0;
    report.dailyForgeClaims = player_ ? player_->DailyForgeClaims() : 0;
    report.hammerLevelsBought = player_ ? player_->HammerLevelsBought() : 0;
    report.autoForgeOffersOpened = player_ ? player_->AutoForgeOffersOpened() : 0;
    report.autoForgeRunsTaken = player_ ? player_->AutoForgeRunsTaken() : 0;
    report.luckySpins = player_ ? player_->LuckySpins() : 0;
    report.redoubleSpins = player_ ? player_->RedoubleSpins() : 0;
    return report;
}

}  // namespace forge::app
