// The scripted player's visits to the daily forge (see AutoPlayer::DailyForgeTurn).

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

namespace {

bool ForgeNodeShown(const eng::Node* node) { return node && node->ActiveInHierarchy(); }

// A row shows its reward and no check mark: a tap claims it. A pass row also shows no lock of the pass.
bool ForgeRowClaimable(const eng::Node& row) {
    // The reward first: a row that hides it needs no other look.
    return ForgeNodeShown(row.Find("EG_Unlock")) && !ForgeNodeShown(row.Find("EG_Lock")) &&
           !ForgeNodeShown(row.Find("EG_AlreadyGained")) && !ForgeNodeShown(row.Find("EG_BPLock"));
}

// A node named so is above the row.
bool RowUnder(const eng::Node& row, std::string_view group) {
    const eng::Node* up = row.Parent();
    while (up && up->Name() != group) up = up->Parent();
    return up != nullptr;
}

}  // namespace

bool AutoPlayer::DailyForgeTurn() {
    const auto tap = [this](eng::Node& node) {
        if (!driver_.TryClick(node)) return false;  // covered by another window, or scrolled out of view
        ++taps_;
        return true;
    };
    // A run of the automatic forge taken in its offer window counts once the window closed by itself.
    eng::Node* shut = FindShownButton({"E_CloseBtn", "UI_AutoForge", ""});
    if (autoForgeRunAsked_ && !shut) {
        autoForgeRunAsked_ = false;
        ++autoForgeRunsTaken_;
    }
    // Its offer window: a run for an ad (free with ads bought off); closed when the ad brought nothing. The
    // looks waited are those after the ad (this turn has none while one shows), as the run comes a moment
    // after it.
    if (shut) {
        if (!autoForgeRunAsked_) {
            eng::Node* ad = FindShownButton({"E_Ad", "UI_AutoForge", ""});
            eng::Node* take = ad ? ad : FindShownButton({"E_Get", "UI_AutoForge", ""});
            if (take && tap(*take)) {
                if (ad) ++adsAsked_;
                autoForgeRunAsked_ = true;
                autoForgeWaits_ = 0;
                return true;
            }
        }
        constexpr int kAutoForgePatienceLooks = 30;
        if (autoForgeRunAsked_ && ++autoForgeWaits_ < kAutoForgePatienceLooks) return true;
        autoForgeRunAsked_ = false;
        return tap(*shut);
    }
    // The hammer window: a level while the price is green, then back to the forge.
    if (eng::Node* close = FindShownButton({"E_CloseBtn", "UI_HummerUpgrade", ""})) {
        if (eng::Node* buy = FindShownButton({"E_ForgeCoinBtn", "UI_HummerUpgrade", ""}); buy && tap(*buy)) {
            ++hammerLevelsBought_;
            return true;
        }
        return tap(*close);
    }
    eng::Node* close = FindShownButton({"E_CloseBtn", "UI_DailyForge", ""});
    if (!close) {
        eng::Node* open = FindShownButton({"E_DailyForgeBtn", "UI_Main", ""});
        if (!open || driver_.FramesRun() < nextDailyForgeFrame_ || !tap(*open)) return false;
        dailyForgeLooks_ = 0;
        autoForgeOfferSeen_ = false;
        return true;
    }
    // Rewards first, the items' rows before the pass's.
    for (const char* group : {"EG_ForgeReward", "EG_BPReward"}) {
        const Sought row{"E_Bg", group, ""};
        const std::vector<eng::Button*> rows = ButtonsNamed(row.name);  // a tap may change the lists
        for (eng::Button* button : rows) {
            eng::Node& n = button->GetNode();
            // The rows of the other group are passed over before their marks are looked at.
            if (!button->IsAlive() || !n.ActiveInHierarchy() || !RowUnder(n, group) || !ForgeRowClaimable(n) ||
                !Matches(n, row))
                continue;
            if (!tap(n)) continue;
            ++dailyForgeClaims_;
            return true;
        }
    }
    if (eng::Node* hammer = FindShownButton({"E_Button", "ES_HummerUpggradeBtn", ""});
        hammer && ForgeNodeShown(hammer->Find("E_RedDot")) && tap(*hammer))
        return true;
    // The automatic forge's button, once a visit while no run goes (its countdown hidden) and it is not
    // bought.
    if (eng::Node* automatic = FindShownButton({"E_Button", "ES_AutoForgeBtn", ""});
        automatic && !autoForgeOfferSeen_) {
        const eng::Node* widget = automatic->Parent();
        if (widget && !ForgeNodeShown(widget->Find("EG_TimeInfo")) &&
            !ForgeNodeShown(widget->Find("EG_Perchase")) && tap(*automatic)) {
            autoForgeOfferSeen_ = true;
            ++autoForgeOffersOpened_;
            return true;
        }
    }
    const eng::Node* window = close->Parent();
    while (window && window->Name() != "UI_DailyForge") window = window->Parent();
    const bool itemOpen = window && ForgeNodeShown(window->FindDeep("EG_ForgeItemPosition"));
    if (itemOpen && ++dailyForgeLooks_ < kDailyForgeLooks) {
        if (eng::Node* bed = FindShownButton({"E_ForegeBed", "UI_DailyForge", ""}); bed && tap(*bed)) {
            ++dailyForgeStrikes_;
            return true;
        }
    }
    if (!tap(*close)) return false;
    nextDailyForgeFrame_ = driver_.FramesRun() + kDailyForgeEveryFrames;
    return true;
}

}  // namespace forge::app
