#pragma once
// The scripted player of `forge --autoplay`: it plays as a new player would, through the same taps a
// person makes (the headless driver's clicks), never through the model. Every few frames it looks at the
// screen and taps the first thing a greedy player would: confirm a new table, collect the sales, then buy
// what is affordable (a world reset, a new line or table, a level, the medal reset of a table at its top
// level), judging affordability as a person does, by the button's green or grey face, and reading prices
// as a person does: a level is bought only while it costs little next to the cheapest table or line still
// locked, so the money can gather for those. When a while passes with nothing to tap, it drags the view up
// or down, as a person looks along the floors for the next thing to buy. Once a next world is open it goes on
// to it, and now and then back to the world before, to collect what that world earned meanwhile.
//
// Research it buys as soon as the main screen's research button shows its red dot (something is
// affordable): it opens the window, buys the green offers one after another, cheapest first, and closes the
// window by its backdrop once nothing green is left. A rating question it answers yes. Boost offers it takes
// and the offline earnings it collects (AutoPlayBoosts.cpp).
//
// Now and then it pays the settings a visit, as a person does early in a game: it opens them, switches the
// music, the sound and the vibration off and on again, opens the language list and taps the language in use,
// and closes them. From the second visit on it tries another language in the list (the next one at each
// visit), opens the list again and goes back to the language it had. Nothing it does there changes the play.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Node.h"

namespace forge::eng {
class Button;
class HeadlessDriver;
}  // namespace forge::eng

namespace forge::app {

class AutoPlayer {
public:
    // One kind of tap: a button of that name, under a node named `within` when given, whose image shows
    // `face` when given (the affordable face; a grey button is left alone). After a tap the move rests
    // for `restFrames`, as a person lets the sales gather for a while before collecting them again.
    struct Move {
        std::string name;
        std::string within;
        std::string face;
        int restFrames = 0;
        // Several buttons match (one per table): each tap of this move goes to the next of them in turn,
        // as a person looks at one table after another, instead of always the first.
        bool takeTurns = false;
        // Bought only when its price is at most this share of the cheapest lock sign on screen (0: always).
        double thriftShare = 0.0;
        // Looking or collecting rather than buying: such taps do not count against the wish to look around.
        bool browse = false;
    };

    explicit AutoPlayer(eng::HeadlessDriver& driver, int periodFrames = 10);
    // The name slots point into this player's own lists, so a copy would point into another's.
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // The moves in the order a greedy new player weighs them.
    static std::vector<Move> GreedyMoves();

    // Run after every frame: acts once every period, and pans after a few looks that found nothing. A tap
    // or a pan runs frames of its own, so nothing is done when fewer than that many of `framesLeft` remain:
    // a run of N seconds stays N seconds.
    void AfterFrame(int64_t framesLeft = INT64_MAX);
    // The most frames one turn can run (a pan: the drag, then the view easing out).
    static constexpr int64_t kLongestTurnFrames = 40;
    // One look at the screen: taps the first button of the first move that can be tapped; returns the
    // tapped node's path, or an empty text when nothing could be tapped.
    std::string Act();
    int64_t Taps() const { return taps_; }
    // Settings visits made to the end.
    int64_t SettingsVisits() const { return settingsVisits_; }
    // Taps on the settings' switches (music, sound, vibration), each switched off and on again in a visit.
    int64_t SettingsSwitches() const { return settingsSwitches_; }
    // Taps on another language than the one in use (switched back later in the same visit).
    int64_t LanguageSwitches() const { return languageSwitches_; }
    // The first settings visit is due after this many frames of play, the next ones this far apart.
    static constexpr int64_t kFirstVisitFrames = 1500;
    static constexpr int64_t kVisitEveryFrames = 30000;

    // The amount written on a button, in the game's short form ("108", "91.9K", "1.5aa"): the first of its
    // texts that reads as one.
    static std::optional<double> PriceOf(const eng::Node& button);
    static std::optional<double> ReadAmount(std::string_view text);

    // The main screen's world buttons, as a person uses them: on to the next world as soon as it is open
    // (after a short stay in a world the player just came to), and back to the world before once a minute
    // has passed in this one. Taps one and returns its path, or returns an empty text.
    std::string TurnToOtherWorld();
    // The frames a player stays in a world just switched to before going on, and the frames after which
    // they look back at the world before.
    static constexpr int64_t kStayInWorldFrames = 500;
    static constexpr int64_t kLookBackFrames = 3000;
    // One tap of a settings visit: a button or switch of that name under a node named `within`; with `mark`,
    // the row that `pick` says: the one whose child of that name shows (the language in use), another one
    // (a row whose mark does not show, in turn from visit to visit; the marked row is kept), or the row kept.
    struct VisitStep {
        enum class Pick { Marked, Other, Kept };
        std::string name;
        std::string within;
        std::string mark;
        Pick pick = Pick::Marked;
    };
    // A visit's taps; with `tryLanguage` another language is picked in the list and then the one in use
    // again, else the one in use only.
    static std::vector<VisitStep> SettingsVisit(bool tryLanguage);

    // One research step: opens the window while the button's red dot shows, buys a green offer in it, or
    // closes it; false when there is nothing to do with research now.
    bool ResearchTurn();
    int64_t ResearchBought() const { return researchBought_; }

    // One village step: goes to the village when its button shows its blue dot (something can be bought
    // there) or a while has passed since the last visit; there buys the weapon shop when its price is
    // green, collects its till, and after a short look goes back to the forge. False when there is nothing
    // to do with the village now.
    bool VillageTurn();
    int64_t VillageVisits() const { return villageVisits_; }
    int64_t WeaponShopCollects() const { return weaponShopCollects_; }
    // The frames between two visits when nothing calls, and the looks a visit lasts.
    static constexpr int64_t kVillageEveryFrames = 6000;
    static constexpr int kVillageLooks = 6;
    // In the village: removes the tavern's fences when their price is green and collects the repair shop's
    // and the tavern's tills; false when there is nothing to tap there.
    bool VillageBuildingsTurn();
    int64_t RepairShopCollects() const { return repairShopCollects_; }
    int64_t TavernCollects() const { return tavernCollects_; }
    // Taps on the weapon shop's and the repair shop's ad offers (the building bought for an ad).
    int64_t BuildingAdAsks() const { return buildingAdAsks_; }
    // In the village: opens a building's upgrade window when its upgrade button shows, buys every live row
    // there and closes it; false when there is nothing to do with the buildings' upgrades.
    bool BuildingResearchTurn();
    int64_t BuildingResearchBought() const { return buildingResearchBought_; }
    // Rewarded ads, as a player who takes every offer: while an ad is on screen the player watches it and
    // taps nothing; otherwise a shown ad button (a line's countdown, the medal reset) is tapped, unless the
    // diamond turn pays instead. False when there is nothing to do with ads now.
    bool AdTurn();
    // Taps on ad buttons made to the end.
    int64_t AdsAsked() const { return adsAsked_; }
    // Diamonds in place of an ad, only with diamonds to spare beyond the reserve (kStoreDiamondReserve): a
    // line's countdown skipped (its ad button is the other way), and the medal reset paid for with ads bought
    // off (the window closed when the diamonds are not to spare, and the reset left alone for a while).
    // False when neither shows or the diamonds are not to spare.
    bool DiamondTurn();
    int64_t LineDiamondSkips() const { return lineDiamondSkips_; }
    int64_t MedalDiamondResets() const { return medalDiamondResets_; }
    // The diamonds on the currency bar under `window`, as a person reads them.
    static std::optional<double> DiamondsOnBar(const eng::Node* window);
    // The price on `button` leaves the reserve of the diamonds on the bar under `bar`.
    static bool DiamondsToSpare(const eng::Node& button, const eng::Node* bar);

    // The tutorial: the panel's next-step arrow is tapped after a few looks at the panel. A finished quest is
    // claimed from the main screen's quest panel. False when there is nothing to do with them now.
    bool TutorialTurn();
    bool QuestTurn();
    int64_t TutorialTaps() const { return tutorialTaps_; }
    int64_t QuestClaims() const { return questClaims_; }
    static constexpr int kTutorialReadLooks = 3;
    // The store, as a player who looks in now and then: once the main screen shows its store button, it opens
    // the store every so often and buys by taps on its rows (the free diamonds for an ad while more than two
    // are left today, the props, then the first diamond pack, which the headless store confirms; after the
    // pack, with diamonds to spare, a profit boost while none runs and the first time warp), takes each
    // reward window, confirms the wait window and closes the store. False when there is nothing to do with
    // the store now.
    bool StoreTurn();
    bool StoreTap(eng::Node* button);
    int64_t StoreTaps() const { return storeTaps_; }
    static constexpr int64_t kStoreEveryFrames = 1500;
    static constexpr int64_t kStoreBusyLooks = 200;
    // The store's ad offers (its free diamonds, its prop box, the main screen's free-diamond button) are left
    // alone this long after an ad has closed: the network loads the next one meanwhile. An offer tapped whose
    // ad does not come (the toast says none is ready, or nothing shows for this many looks) is given up, and
    // the store's ad offers are left for the rest of that visit.
    static constexpr int64_t kAdReloadFrames = 150;
    static constexpr int64_t kStoreAdBusyLooks = 30;
    // The diamonds a boost or a time warp leaves in hand: the dearest the player pays elsewhere (the repair
    // shop's unlock), so the village, the research and the offers still find them.
    static constexpr double kStoreDiamondReserve = 100;
    // The drags a visit makes to bring those rows into reach.
    static constexpr int kStoreGoodsDrags = 4;
    // The boosts and the offline earnings (AutoPlayBoosts.cpp): collects the offline window, takes an offer
    // window by its ad (its diamonds with ads bought off) and declines it when that brought nothing, and taps
    // the main screen's boost buttons while no boost runs (now and then), and answers a rare item's offer.
    // False when there is nothing to do.
    bool BoostTurn();
    int64_t BoostClaims() const { return boostClaims_; }
    int64_t BoostOffersTaken() const { return boostOffersTaken_; }
    int64_t BoostOffersDeclined() const { return boostOffersDeclined_; }
    int64_t OfflineAdClaims() const { return offlineAdClaims_; }
    int64_t OfflineCollects() const { return offlineCollects_; }
    int64_t RareSwitches() const { return rareSwitches_; }
    int64_t RareDeclines() const { return rareDeclines_; }
    // A rare item riding its cart shows its badge: a tap on it opens the item's offer, which the boost turn
    // answers. After a declined offer (a paid switch) the badges are left alone for a while, as a person who
    // has used a table's free switch stops asking. False when no badge can be tapped.
    bool RareItemTurn();
    int64_t RareBadgeTaps() const { return rareBadgeTaps_; }
    static constexpr int64_t kRareRestFrames = 15000;
    // The chosen-table boosts (AutoPlayChosenBoosts.cpp): takes their offer windows by the ad (diamonds with
    // ads bought off), declines one when that brought nothing, and opens an offer by the main screen's
    // button when it shows. False when there is nothing to do.
    bool ChosenBoostTurn();
    int64_t ChosenOffersTaken() const { return chosenOffersTaken_; }
    int64_t ChosenOffersDeclined() const { return chosenOffersDeclined_; }
    int64_t ChosenOffersOpened() const { return chosenOffersOpened_; }
    // The daily forge, as a player who drops in now and then: opens it from the main screen when its button
    // shows and a while has passed since the last visit; there claims every row that shows its reward, buys
    // a hammer level whenever the hammer button shows its dot, and strikes the forge bed while an item is
    // open, for a number of looks; then closes it. Once a visit it opens the automatic forge's offer while no
    // run goes, and takes a run there. False when there is nothing to do with it now.
    bool DailyForgeTurn();
    int64_t DailyForgeStrikes() const { return dailyForgeStrikes_; }
    int64_t DailyForgeClaims() const { return dailyForgeClaims_; }
    int64_t HammerLevelsBought() const { return hammerLevelsBought_; }
    // The automatic forge: its offer opened from the daily forge once a visit while no run goes, and the
    // runs taken there (for an ad, or free with ads bought off).
    int64_t AutoForgeOffersOpened() const { return autoForgeOffersOpened_; }
    int64_t AutoForgeRunsTaken() const { return autoForgeRunsTaken_; }
    // The frames between two visits, and the looks a visit lasts.
    static constexpr int64_t kDailyForgeEveryFrames = 4000;
    static constexpr int kDailyForgeLooks = 150;
    // The daily login and the wheels: claims the day's login reward and closes its pop-up; spins the lucky
    // wheel while its counter shows spins left (an ad when a spin asks for one) and the redouble wheel once
    // each time it is offered; opens the seven-day window by its red dot and the wheel by its button. False
    // when there is nothing to do with them now.
    bool LoginWheelTurn();
    // Days claimed, lucky and redouble spins seen to start.
    int64_t LoginClaims() const { return loginClaims_; }
    int64_t LuckySpins() const { return luckySpins_; }
    int64_t RedoubleSpins() const { return redoubleSpins_; }
    // Looks that wait for a tapped spin to start (an ad shows at once, and is watched meanwhile), taps on the
    // spin button in one showing, and the frames the wheel button is left alone after the player closed its
    // window (a spin that did not start: no ad to be had for a while); a new day's login red dot ends it.
    static constexpr int kWheelPatience = 5;
    static constexpr int kWheelTapsPerShowing = 6;
    // Looks after a spin's disc stopped before the next tap (the blinking and the payout).
    static constexpr int kWheelSettleLooks = 20;
    // Looks while a wheel window scales open.
    static constexpr int kWheelOpenLooks = 4;
    static constexpr int64_t kWheelRestFrames = 30000;
    // A visit to the login or the wheel starts on coming into a world (within the first frames there), or
    // when no world turn is due within kWheelVisitFrames, or once it has been put off for long.
    static constexpr int64_t kWheelVisitFrames = 1000;
    static constexpr int64_t kJustArrivedFrames = 60;
    static constexpr int64_t kWheelPutOffFrames = 12000;

    // The casks and clocks in the world (AutoPlayPickups.cpp): taps the first one shown on the screen, else
    // the main screen's shortcut to one floating out of sight. A tap that opened no window (the pickup is
    // under a window, or not to be had) leaves the pickups alone for a while, as a person gives up on a
    // button that does nothing. False when none shows.
    bool PickupTurn();
    int64_t PickupShortcutTaps() const { return pickupShortcutTaps_; }
    // The window a pickup opened: takes its free claim, else its ad (or the ad-free claim), and declines when
    // the ad brought nothing; a window closed after a claim counts a cask or a clock claimed (a declined
    // cask still pays, a declined clock does not). False when no pickup window shows.
    bool PickupWindowTurn();
    static constexpr int64_t kPickupRestFrames = 1500;
    int64_t CasksClaimed() const { return casksClaimed_; }
    int64_t ClocksClaimed() const { return clocksClaimed_; }

    // Battle mode (AutoPlayBattle.cpp), a side activity: goes to battle by the main screen's button when its
    // finger or red dot calls or kBattleEveryFrames after the last visit, plays the stage through taps (start
    // on the map, the bag and the weapons' equip, the set-out button held while soldiers wait, a prop now and
    // then, the reward window of a won stage) and goes back to the main screen after kBattleStayFrames, soon
    // after a reward is claimed, or once it has had nothing to do for kBattleIdleLooks.
    // False when there is nothing to do with battle now.
    bool BattleTurn();
    struct BattleCounts {
        int64_t visits = 0;
        int64_t setOuts = 0;
        int64_t stageRewardsClaimed = 0;
        int64_t weaponsEquipped = 0;
        int64_t propsUsed = 0;
        int64_t gateTaps = 0;
    };
    const BattleCounts& BattleStats() const { return battleStats_; }
    // Ten minutes: a player away in battle buys nothing meanwhile, and visits every five minutes cost the
    // forge about a quarter of its levels in a half-hour game.
    static constexpr int64_t kBattleEveryFrames = 30000;
    static constexpr int64_t kBattleStayFrames = 2500;
    static constexpr int64_t kBattleAfterRewardFrames = 300;
    // Looks that wait for the stage's banner or the battle scene before the visit is given up.
    static constexpr int kBattleWaitLooks = 100;
    static constexpr int kBattlePropEveryLooks = 40;
    static constexpr int kBattleRowsPerBag = 3;
    static constexpr int kSetOutHoldFrames = 35;
    // The pans at most that look for the next lock sign after a visit.
    static constexpr int kBattlePanBackLooks = 20;
    // The frames a visit may run past its stay: the stage's loads, the way back and the pans.
    static constexpr int64_t kBattleBackFrames = 1000;
    // Looks in the battlefield with nothing to do (no soldier waits, nothing to equip or claim) after which
    // the player goes back to the forge before its stay is over: the soldiers sent out have had a while to
    // fight, and a stage won meanwhile waits with its reward.
    static constexpr int kBattleIdleLooks = 25;

private:
    // A button looked for as a Move names it, the texts only viewed: a look asks for many of them, and a
    // Sought holds nothing of its own (it lives no longer than the call it is made for).
    struct Sought {
        std::string_view name;
        std::string_view within;
        std::string_view face;
        Sought(std::string_view n, std::string_view w, std::string_view f) : name(n), within(w), face(f) {}
        // A move is sought as it stands.
        Sought(const Move& move) : name(move.name), within(move.within), face(move.face) {}
    };
    bool TapWheelOrLogin(const Sought& move);
    // A world turn (on to the next world, or a look back) comes within `frames`.
    bool WorldTurnDueWithin(int64_t frames);
    // The root of the shown window of that name, or null.
    eng::Node* ShownWindowRoot(const char* window) const;
    // One look at a shown wheel window: waits while its disc turns, taps spin or close; false when the window
    // does not show.
    bool WheelSpinTurn(const char* window, const char* discName, bool lucky);
    int64_t loginClaims_ = 0;
    int64_t luckySpins_ = 0;
    int64_t redoubleSpins_ = 0;
    // The wheel window looked at last, its disc's angle then, a tap on spin waits for the disc, the disc
    // has turned in this showing.
    std::string wheelWindow_;
    float wheelDiscAngle_ = 0.0f;
    bool wheelSpinAsked_ = false;
    bool wheelSpun_ = false;
    int wheelWaits_ = 0;
    int wheelTapsInShowing_ = 0;
    int64_t wheelRestUntil_ = 0;
    // The frame from which a wanted visit has been put off, 0 when none is.
    int64_t wheelWantedSince_ = 0;

    // The first active, tappable button of that name under a shown node named `within` whose image shows
    // `face` (when given).
    eng::Node* FindShownButton(const Sought& move) const;
    bool Matches(const eng::Node& node, const Sought& move) const;
    // The live buttons whose node has that name. A look asks for many names, so the buttons are sorted by
    // name when first asked after buttons came or went.
    const std::vector<eng::Button*>& ButtonsNamed(std::string_view name) const;
    // Found by a view of the name: no text is built for a look-up.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NamedButtons = std::unordered_map<std::string, std::vector<eng::Button*>, NameHash, std::equal_to<>>;
    mutable uint64_t buttonsNamedVersion_ = ~uint64_t{0};
    // Every name asked has an entry (empty while no button bears it), kept for the player's life: the lists
    // are emptied and filled again in place, so an entry found stays the entry of its name.
    mutable NamedButtons buttonsNamed_;
    // The entries found last, by where the asked name's text lies: a look asks for the same texts look
    // after look. A slot is taken only when its entry bears the name asked, so a text that moved is a miss.
    struct NamedSlot {
        const char* text = nullptr;
        const NamedButtons::value_type* entry = nullptr;
    };
    mutable std::array<NamedSlot, 256> namedSlots_{};
    // The turn goes to the settings visit while one is due or under way; false leaves it to the moves.
    bool VisitTurn();
    eng::Node* FindVisitStep(const VisitStep& step);
    // A short vertical drag of the list that holds `row` toward it; false, and nothing done, when `row` is in
    // no list.
    bool DragListToward(eng::Node& row);
    // One vertical drag across the middle of the screen; turns round when the view no longer moves.
    void Pan();
    // The cheapest priced lock sign of a table or line still to buy; sets whether one is in a finger's reach.
    std::optional<double> LookAtLockSigns();
    // The main screen's button of that name when a finger can reach it (found once, then kept), or null.
    eng::Node* WorldButton(eng::Ref<eng::Node>& kept, const char* name);

    eng::HeadlessDriver& driver_;
    std::vector<Move> moves_;
    // Per move, the frame from which it may be tapped again.
    std::vector<int64_t> restUntil_;
    // Per move, how many taps it has made (where a move that takes turns goes next).
    std::vector<size_t> turn_;
    int periodFrames_;
    int64_t frame_ = 0;
    int64_t taps_ = 0;
    int idleLooks_ = 0;
    // Whether the last look saw a priced lock sign within reach, and the looks in a row that bought something
    // with none in reach.
    bool signInReach_ = false;
    int buyingLooksOutOfSight_ = 0;
    bool lastTapBrowsed_ = false;
    // Whether the last buying look found nothing to buy in sight (nothing to tap, or only a table's panel to
    // open): a battle visit starts only then, as a player turns to it while the forge saves up.
    bool forgeWaits_ = false;
    float panDirection_ = 1.0f;
    eng::Ref<eng::Node> nextWorldButton_;
    eng::Ref<eng::Node> preWorldButton_;
    // The frame of the last tap on a world button.
    int64_t lastWorldTurn_ = 0;
    std::vector<VisitStep> visit_;
    size_t visitStep_ = 0;
    int visitWaits_ = 0;
    int64_t nextVisitFrame_ = 0;
    int64_t settingsVisits_ = 0;
    int64_t settingsSwitches_ = 0;
    int64_t languageSwitches_ = 0;
    // The language row that was in use when another was tried.
    eng::Ref<eng::Node> languageKept_;
    int64_t researchBought_ = 0;
    // Looks into the open research window that found nothing green (its rows may still be loading).
    int researchWaits_ = 0;
    int64_t nextVillageFrame_ = 0;
    int villageLooks_ = 0;
    int64_t villageVisits_ = 0;
    int64_t weaponShopCollects_ = 0;
    int64_t adsAsked_ = 0;
    int64_t lineDiamondSkips_ = 0;
    int64_t medalDiamondResets_ = 0;
    // The main screen, whose currency bar shows the diamonds while the world is in view.
    eng::Ref<eng::Node> mainScreen_;
    int64_t repairShopCollects_ = 0;
    int64_t tavernCollects_ = 0;
    int64_t buildingAdAsks_ = 0;
    int64_t buildingResearchBought_ = 0;
    int64_t buildingResearchOpenedFrame_ = 0;
    int buildingResearchCloseTries_ = 0;
    // The frame from which an ad button may be tapped again (a toast said none was ready).
    int64_t adRestUntil_ = 0;
    int tutorialReadLooks_ = 0;
    int64_t tutorialTaps_ = 0;
    int64_t questClaims_ = 0;
    // The store: the frame of the next look, the taps made.
    int64_t nextStoreFrame_ = 0;
    int64_t storeTaps_ = 0;
    // The boosts' turn: a tap on a button matching `move`; its counts; the frame until which an ad it asked
    // for is awaited.
    // A window it has tapped in is counted once it has closed, by the last tap made in it.
    bool TapBoostButton(const Sought& move);
    void CountClosedBoostWindow();
    // The main screen shows that boost's countdown (by the countdown's name).
    bool BoostRunsOnScreen(std::string_view countDown) const;
    // The open offer window is to be taken (a boost could be taken when it showed), else declined.
    bool boostWindowTakes_ = false;
    enum class BoostTap { None, Ad, Plain, Decline };
    std::string boostWindow_;
    // The countdown a main-screen boost tap waits to see, or empty.
    std::string boostCountDownAwaited_;
    BoostTap boostLastTap_ = BoostTap::None;
    int64_t boostClaims_ = 0;
    int64_t boostOffersTaken_ = 0;
    int64_t boostOffersDeclined_ = 0;
    int64_t offlineAdClaims_ = 0;
    int64_t offlineCollects_ = 0;
    int64_t boostAdTriedUntil_ = 0;
    // The frame of the last boost claimed (main screen or offer window), once there was one.
    int64_t lastBoostClaimFrame_ = 0;
    bool boostClaimedOnce_ = false;
    // The chosen-table boosts' turn: the offer window tapped in, its last tap, the ad's patience, the counts.
    bool ChosenBoostWindowShows(std::string_view window) const;
    std::string chosenWindow_;
    BoostTap chosenLastTap_ = BoostTap::None;
    int64_t chosenAdTriedUntil_ = 0;
    int64_t chosenOffersTaken_ = 0;
    int64_t chosenOffersDeclined_ = 0;
    int64_t chosenOffersOpened_ = 0;
    // The pickups' turn: what the last tap in the world hit (until its window showed), the window being dealt
    // with, whether a claim (or a decline) was tapped there, and when its ad was asked for.
    enum class PickupTap { None, Cask, Clock };
    PickupTap pickupTapped_ = PickupTap::None;
    PickupTap pickupWindow_ = PickupTap::None;
    bool pickupClaimTapped_ = false;
    bool pickupAdTried_ = false;
    int64_t pickupAdTriedUntil_ = 0;
    int64_t pickupRestUntil_ = 0;
    int64_t casksClaimed_ = 0;
    int64_t pickupShortcutTaps_ = 0;
    int64_t clocksClaimed_ = 0;
    int64_t rareSwitches_ = 0;
    int64_t rareDeclines_ = 0;
    int64_t rareBadgeTaps_ = 0;
    int64_t rareRestUntil_ = 0;
    int64_t nextDailyForgeFrame_ = 0;
    int dailyForgeLooks_ = 0;
    int64_t dailyForgeStrikes_ = 0;
    int64_t dailyForgeClaims_ = 0;
    int64_t hammerLevelsBought_ = 0;
    bool autoForgeOfferSeen_ = false;
    bool autoForgeRunAsked_ = false;
    int autoForgeWaits_ = 0;
    int64_t autoForgeOffersOpened_ = 0;
    int64_t autoForgeRunsTaken_ = 0;
    // A row of the open store was tapped: what it left on screen is dealt with before the store closes.
    bool storeBusy_ = false;
    bool storeBought_ = false;
    int64_t storeBusyLooks_ = 0;
    // The row waited for asked for an ad; an ad that did not come leaves the ad offers of the visit alone.
    bool storeBusyAd_ = false;
    bool storeAdsSkipped_ = false;
    // The frame of the last look that saw an ad on screen, and the toast that none is ready, once found.
    int64_t lastAdFrame_ = -kAdReloadFrames;
    eng::Ref<eng::Node> adToast_;

    BattleCounts battleStats_;
    bool inBattle_ = false;
    bool bagOpened_ = false;
    bool gateAdAsked_ = false;  // in this visit
    int64_t nextBattleFrame_ = 0;
    int64_t battleLeaveFrame_ = 0;
    int battleLooks_ = 0;
    int battlePropLooks_ = 0;
    int battleIdleLooks_ = 0;
    int warehouseRowsTried_ = 0;
    int panBackLooks_ = 0;

public:
    // The store's other doors (AutoPlayStore.cpp): the main screen's free-diamond button, the store's free
    // prop box and one prop product (the list is dragged up to reach them), and the daily forge's pass,
    // bought once through its purchase window from a locked pass row. Their taps, for the run report.
    struct StoreExtraCounts {
        int64_t mainScreenGemTaps = 0;
        int64_t propBoxTaps = 0;
        int64_t propProductTaps = 0;
        int64_t propListDrags = 0;
        int64_t passRowTaps = 0;
        int64_t passPurchaseTaps = 0;
        // The goods paid in diamonds: taps on the first time warp and on the first profit boost, and the
        // drags that brought them into view.
        int64_t timeWarpTaps = 0;
        int64_t profitBoostTaps = 0;
        int64_t goodsListDrags = 0;
    };
    const StoreExtraCounts& StoreExtras() const { return storeExtras_; }

private:
    bool StoreExtraTurn();
    bool StorePropsTurn();
    bool StorePassTurn();
    // After the pack: a profit boost, then a time warp, each once a visit; false when neither is wanted.
    bool StoreDiamondGoodsTurn();
    // The diamonds the open store's currency bar shows.
    std::optional<double> StoreDiamonds() const;
    // A store ad offer tapped now would find no ad loaded yet: one closed a moment ago.
    bool AdReloading() const;
    // The toast that no ad is ready shows.
    bool AdNotReadyShows();
    // Waits for what a row tapped in the store leaves on screen; `ad` when it asked for an ad.
    void AwaitStoreTap(bool ad);
    StoreExtraCounts storeExtras_;
    int storeGoodsDrags_ = 0;
    bool storeBoostWanted_ = false;
    bool storeWarpWanted_ = false;
    int storePropDrags_ = 0;
    bool storePropBought_ = false;
    bool storePassTried_ = false;
    int64_t nextStoreGemFrame_ = 0;
};

}  // namespace forge::app
