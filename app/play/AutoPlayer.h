#pragma once
// The scripted player of `forge --autoplay`: it plays as a new player would, through the same taps a
// person makes (the headless driver's clicks), never through the model. Every few frames it looks at the
// screen and taps the first thing a greedy player would: confirm a new table, collect the sales, then buy
// what is affordable (a world reset, a new line or table, a level), judging affordability as a person does,
// by the button's green or grey face, and reading prices as a person does: a level is bought only while it
// costs little next to the cheapest table or line still locked, so the money can gather for those. When a
// while passes with nothing to tap, it drags the view up or
// down, as a person looks along the floors for the next thing to buy. Once a next world is open it goes on
// to it, and now and then back to the world before, to collect what that world earned meanwhile.
//
// Research it buys as soon as the main screen's research button shows its red dot (something is
// affordable): it opens the window, buys the green offers one after another, cheapest first, and closes the
// window by its backdrop once nothing green is left. A rating question it declines. Boost offers it takes
// and the offline earnings it collects (AutoPlayBoosts.cpp).
//
// Now and then it pays the settings a visit, as a person does early in a game: it opens them, switches the
// vibration off and on again, opens the language list and taps the language in use, and closes them. Nothing
// it does there changes the play.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Node.h"

namespace forge::eng {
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
    // only the one whose child of that name shows (the language in use).
    struct VisitStep {
        std::string name;
        std::string within;
        std::string mark;
    };
    static std::vector<VisitStep> SettingsVisit();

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
    // Rewarded ads, as a player who takes every offer: while an ad is on screen the player watches it and
    // taps nothing; otherwise a shown ad button (a line's countdown, the medal reset) is tapped. False when
    // there is nothing to do with ads now.
    bool AdTurn();
    // Taps on ad buttons made to the end.
    int64_t AdsAsked() const { return adsAsked_; }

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

    // The casks and clocks in the world (AutoPlayPickups.cpp): taps the first one shown and counts what the
    // tap claimed. False when none shows.
    bool PickupTurn();
    int64_t CasksClaimed() const { return casksClaimed_; }
    int64_t ClocksClaimed() const { return clocksClaimed_; }

private:
    // The first active, tappable button of that name under a shown node named `within` whose image shows
    // `face` (when given).
    eng::Node* FindShownButton(const Move& move) const;
    bool Matches(const eng::Node& node, const Move& move) const;
    // The turn goes to the settings visit while one is due or under way; false leaves it to the moves.
    bool VisitTurn();
    eng::Node* FindVisitStep(const VisitStep& step) const;
    // One vertical drag across the middle of the screen; turns round when the view no longer moves.
    void Pan();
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
    bool lastTapBrowsed_ = false;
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
    int64_t researchBought_ = 0;
    // Looks into the open research window that found nothing green (its rows may still be loading).
    int researchWaits_ = 0;
    int64_t nextVillageFrame_ = 0;
    int villageLooks_ = 0;
    int64_t villageVisits_ = 0;
    int64_t weaponShopCollects_ = 0;
    int64_t adsAsked_ = 0;
    // The frame from which an ad button may be tapped again (a toast said none was ready).
    int64_t adRestUntil_ = 0;
    // The boosts' turn: a tap on a button matching `move`; its counts; the frame until which an ad it asked
    // for is awaited.
    // A window it has tapped in is counted once it has closed, by the last tap made in it.
    bool TapBoostButton(const Move& move);
    void CountClosedBoostWindow();
    // The main screen shows that boost's countdown (by the countdown's name).
    bool BoostRunsOnScreen(const std::string& countDown) const;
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
    // The pickups' turn: what the last tap hit and whether its object still shows.
    enum class PickupTap { None, Cask, Clock };
    PickupTap pickupTapped_ = PickupTap::None;
    std::function<bool()> pickupTappedLive_;
    int64_t casksClaimed_ = 0;
    int64_t clocksClaimed_ = 0;
    int64_t rareSwitches_ = 0;
    int64_t rareDeclines_ = 0;
};

}  // namespace forge::app
