#pragma once
// The JSON summary of a run that `forge --report FILE` writes at exit: how long it ran and how far the
// player got.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace forge {
class Scene;
}

namespace forge::app {

struct RunReport {
    int64_t frames = 0;
    double gameSeconds = 0;
    double money = 0;
    double diamonds = 0;
    int32_t worldsUnlocked = 0;
    // World resets done, summed over the worlds (a reset takes a world's lines and tables back to its first).
    int32_t worldResets = 0;
    int32_t linesUnlocked = 0;
    int32_t tablesUnlocked = 0;
    int64_t levelSum = 0;
    int64_t itemsForged = 0;
    int64_t itemsSold = 0;
    int64_t savesWritten = 0;
    int64_t errorsLogged = 0;
    int64_t autoplayTaps = 0;
    // Times the shown world changed (the world buttons of the main screen).
    int64_t worldSwitches = 0;
    int64_t autoplaySettingsVisits = 0;
    // The scripted player's taps on the settings' switches.
    int64_t autoplaySettingsSwitches = 0;
    // Its taps on another language in the settings' language list (each switched back in the same visit).
    int64_t autoplayLanguageSwitches = 0;
    // Research items bought during the run, and unlocked in every world at its end (the save's too).
    int64_t researchBought = 0;
    int64_t researchUnlocked = 0;
    // Visits to the village (shows of its window) and collections of the weapon shop's till.
    int64_t villageVisits = 0;
    int64_t weaponShopCollections = 0;
    // The repair shop's and the tavern's payouts (a repair finished, a tavern customer gone) and collections.
    int64_t repairShopPayouts = 0;
    int64_t tavernPayouts = 0;
    int64_t repairShopCollections = 0;
    int64_t tavernCollections = 0;
    // The scripted player's taps on the weapon shop's and the repair shop's ad offers.
    int64_t villageBuildingAdTaps = 0;
    // Building upgrades bought, per building, as the village holds them at the end (the save's too).
    int64_t weaponShopResearchBought = 0;
    int64_t tavernResearchBought = 0;
    int64_t repairShopResearchBought = 0;
    // Battle mode: the scripted player's visits (taps on the main screen's battle button), its holds of the
    // set-out button, the reward windows of won stages it claimed, the weapons it equipped, the props it
    // used and its taps on a double gate's buttons (free or for an ad); and the stages complete and the
    // stages whose double gate stands open at the end (the save's too).
    int64_t battleVisits = 0;
    int64_t battleSetOuts = 0;
    int64_t battleStageRewardsClaimed = 0;
    int64_t battleWeaponsEquipped = 0;
    int64_t battlePropsUsed = 0;
    int64_t battleGateTaps = 0;
    int64_t battleStagesWon = 0;
    int64_t battleGatesOpen = 0;
    // Ads: the scripted player's taps on ad buttons, rewarded ads watched to their reward, interstitials shown
    // to their close (the simulated network's own counts), and game-time restarts by the ad watchdog.
    int64_t adsAsked = 0;
    int64_t rewardedAdsWatched = 0;
    int64_t interstitialsShown = 0;
    // Interstitials the pacing asked for that the network skipped (its grace time, its interval, none loaded).
    int64_t interstitialsSkipped = 0;
    int64_t adWatchdogRestarts = 0;
    // The scripted player's diamonds in place of an ad: lines' countdowns skipped, medal resets paid.
    int64_t lineDiamondSkips = 0;
    int64_t medalDiamondResets = 0;
    // The platform's rating dialog asked for (the rating question answered yes).
    int64_t rateDialogsAsked = 0;
    // The tutorial: the steps passed (all of them once it is over) and whether it is over; the quests whose
    // reward was claimed (the save's too); the scripted player's taps on the tutorial's arrow and on the claim.
    int64_t tutorialSteps = 0;
    bool tutorialFinished = false;
    int64_t questsClaimed = 0;
    int64_t autoplayTutorialTaps = 0;
    int64_t autoplayQuestClaims = 0;
    // The store: taps on the store button, purchases asked of the platform store, transactions granted (each
    // once, recorded and saved) and the units they granted, deliveries finished without a second grant, and
    // the free diamonds claimed for an ad. Every purchase the headless store confirms is granted.
    int64_t storeTaps = 0;
    int64_t purchasesAsked = 0;
    int64_t purchasesGranted = 0;
    int64_t purchaseUnitsGranted = 0;
    int64_t purchaseRepeatsFinished = 0;
    int64_t freeDiamondClaims = 0;
    void ReadStore();
    // The store's other doors: the scripted player's taps on the main screen's free-diamond button, the free
    // prop box, a prop product, the drags that brought the props into view, a locked pass row and the pass
    // window's purchase button; what the game counted of them (box openings, free diamonds claimed from the
    // main screen, shows of the pass window) and the battle props the save holds at the end.
    int64_t storeGemTaps = 0;
    int64_t storePropBoxTaps = 0;
    int64_t storePropProductTaps = 0;
    int64_t storePropListDrags = 0;
    int64_t storePassRowTaps = 0;
    int64_t storePassPurchaseTaps = 0;
    int64_t propBoxOpenings = 0;
    int64_t mainScreenDiamondClaims = 0;
    int64_t passWindowShows = 0;
    int64_t battlePropsOwned = 0;
    // The goods paid in diamonds: the scripted player's taps on a time warp and a profit boost and its drags
    // to their rows, and those the store sold.
    int64_t storeTimeWarpTaps = 0;
    int64_t storeProfitBoostTaps = 0;
    int64_t storeGoodsListDrags = 0;
    int64_t storeTimeWarpsBought = 0;
    int64_t storeProfitBoostsBought = 0;
    void ReadStoreExtras(Scene* scene);
    // The boosts and the offline earnings, by the scripted player's taps: main-screen boost claims, offer
    // windows taken and declined (counted as they close), the offline window collected by its ad and plainly (the windows shown are
    // in windowsOpened).
    int64_t boostClaims = 0;
    int64_t boostOffersTaken = 0;
    int64_t boostOffersDeclined = 0;
    int64_t offlineAdClaims = 0;
    int64_t offlineCollects = 0;
    // Rare-item offers the scripted player took (the free switch) and declined.
    int64_t rareItemSwitches = 0;
    int64_t rareItemDeclines = 0;
    // Taps on a rare item's badge as it rode its cart (each opens the offer).
    int64_t rareItemBadgeTaps = 0;
    // The daily forge: the scripted player's strikes on the forge bed, rewards it claimed (items and pass
    // levels) and hammer levels it bought.
    int64_t dailyForgeStrikes = 0;
    int64_t dailyForgeClaims = 0;
    int64_t hammerLevelsBought = 0;
    // The automatic forge's offers the scripted player opened and the runs it took there.
    int64_t autoForgeOffersOpened = 0;
    int64_t autoForgeRunsTaken = 0;
    // The daily login and the wheels: login days claimed (by anyone), lucky and redouble spins the scripted
    // player saw start.
    int64_t loginDaysClaimed = 0;
    int64_t luckySpins = 0;
    int64_t redoubleSpins = 0;
    // Casks and clocks in the world that the scripted player tapped and claimed.
    int64_t casksClaimed = 0;
    int64_t clocksClaimed = 0;
    // Taps on the main screen's shortcuts to a cask or clock out of sight.
    int64_t pickupShortcutTaps = 0;
    // The chosen-table offers the scripted player took, declined, and opened from the main screen.
    int64_t chosenOffersTaken = 0;
    int64_t chosenOffersDeclined = 0;
    int64_t chosenOffersOpened = 0;
    // How often each window was shown, by its name ("UISetting").
    std::map<std::string, int64_t> windowsOpened;

    // The wallet and the production model of the client scene (nothing when it is missing).
    void ReadGame(Scene* clientScene);
    void ReadVillage();
    void ReadBattle(Scene* scene);
    void ReadBuildingResearch(Scene* clientScene);
    // The ad counts of the installed network and of the scene's ad view.
    void ReadAds(Scene* clientScene);
    // The tutorial's and the quest chain's state.
    void ReadLive(Scene* clientScene);
    std::string ToJson() const;
    // Writes the JSON, replacing a file atomically (standard output or another open descriptor named as
    // /dev/stdout or /dev/fd/N, a pipe or a device is written to straight); returns why it failed as one
    // clause naming the file, or an empty text.
    std::string Write(const std::filesystem::path& file) const;
};

// Counts of what happened in the game since the start of the process: items forged (finished on a table)
// and sold (credited to a world), and windows shown.
struct RunCounters {
    static int64_t& ItemsForged();
    static int64_t& ItemsSold();
    static int64_t& ResearchBought();
    static int64_t& WeaponShopCollections();
    static int64_t& RepairShopPayouts();
    static int64_t& TavernPayouts();
    static int64_t& RepairShopCollections();
    static int64_t& TavernCollections();
    static int64_t& LoginDaysClaimed();
    static std::map<std::string, int64_t>& WindowsOpened();
    static void Reset();
};

}  // namespace forge::app
