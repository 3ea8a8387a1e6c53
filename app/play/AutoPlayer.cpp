#include "app/play/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>

#include "config/ConfigComponent.h"
#include "game/model/NumberUnitConversion.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EnabledLookup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/services/Services.h"

namespace forge::app {

AutoPlayer::AutoPlayer(eng::HeadlessDriver& driver, int periodFrames)
    : driver_(driver),
      moves_(GreedyMoves()),
      restUntil_(moves_.size(), 0),
      turn_(moves_.size(), 0),
      periodFrames_(periodFrames < 1 ? 1 : periodFrames),
      visit_(SettingsVisit(false)),
      nextVisitFrame_(driver.FramesRun() + kFirstVisitFrames) {}

std::vector<AutoPlayer::Move> AutoPlayer::GreedyMoves() {
    return {
        // A bought table forges nothing until its window is confirmed.
        {"E_YesButton", "UI_ForgeTableUnlock", ""},
        // The rating question is answered yes: the platform's own rating dialog is asked for.
        {"E_YesButton", "UI_Rate", ""},
        // Collected every few seconds, not on every look: buying waits behind it otherwise.
        {"E_SaleButton", "UI_Main", "", 250, false, 0.0, true},
        // The world reset panel, when the reset pays.
        {"E_UnlockBtn", "", "T_按钮_绿"},
        // Lock signs of the next line or table.
        {"解锁按钮", "", "T_按钮_绿2"},
        {"E_NewProductionLineUnlockButton", "UI_Main", ""},
        // The upgrade panel's level button, then opening a table's panel to find one.
        {"升级按钮", "", "T_按钮_绿", 0, false, 0.2},
        // At the top level the panel offers the medal reset instead (its window pays by an ad or diamonds).
        {"重置按钮", "", "T_按钮_蓝"},
        {"打开升级界面按钮", "", "", 0, true, 0.0, true},
    };
}

std::vector<AutoPlayer::VisitStep> AutoPlayer::SettingsVisit(bool tryLanguage) {
    std::vector<VisitStep> visit = {
        {"E_SettingButton", "UI_Main", ""},
        // Off and on again: the player keeps the music, the sound and the vibration as they were.
        {"E_MusicSettingToggle", "UI_Setting", ""},
        {"E_MusicSettingToggle", "UI_Setting", ""},
        {"E_SoundSettingToggle", "UI_Setting", ""},
        {"E_SoundSettingToggle", "UI_Setting", ""},
        {"E_VibrationSettingToggle", "UI_Setting", ""},
        {"E_VibrationSettingToggle", "UI_Setting", ""},
        {"E_LanguageBtn", "UI_Setting", ""},
    };
    if (tryLanguage) {
        // Another language for a moment, then back to the one in use: the list closes after each pick.
        visit.push_back({"E_Btn", "UI_SwitchLanguage", "E_Select", VisitStep::Pick::Other});
        visit.push_back({"E_LanguageBtn", "UI_Setting", ""});
        visit.push_back({"E_Btn", "UI_SwitchLanguage", "E_Select", VisitStep::Pick::Kept});
    } else {
        visit.push_back({"E_Btn", "UI_SwitchLanguage", "E_Select"});
    }
    visit.push_back({"E_CloseBtn", "UI_Setting", ""});
    return visit;
}

void AutoPlayer::AfterFrame(int64_t framesLeft) {
    if (++frame_ % periodFrames_ != 0 || framesLeft < kLongestTurnFrames) return;
    // A boost window the player tapped in counts once it has closed, whichever turn comes next.
    CountClosedBoostWindow();
    if (AdTurn()) return;
    if (TutorialTurn() || QuestTurn()) return;
    if (StoreTurn()) return;
    if (PickupWindowTurn()) return;
    if (BoostTurn()) return;
    if (ChosenBoostTurn()) return;
    if (VisitTurn()) return;
    if (BattleTurn()) {
        idleLooks_ = 0;
        return;
    }
    if (VillageTurn()) {
        idleLooks_ = 0;
        return;
    }
    if (DailyForgeTurn()) return;
    if (ResearchTurn()) {
        idleLooks_ = 0;
        return;
    }
    if (RareItemTurn()) return;
    if (PickupTurn()) return;
    if (!TurnToOtherWorld().empty()) {
        idleLooks_ = 0;
        return;
    }
    if (LoginWheelTurn()) return;
    constexpr int kIdleLooksBeforePan = 12;
    const bool tapped = !Act().empty();
    forgeWaits_ = !tapped || lastTapBrowsed_;
    if (tapped && !lastTapBrowsed_) {
        idleLooks_ = 0;
        // Levels bought look after look with no priced lock sign in reach (out of view, or under the upgrade
        // panel the levels are bought in): a player with money to spare still looks along the floors now and
        // then for the next table.
        if (signInReach_) {
            buyingLooksOutOfSight_ = 0;
        } else if (++buyingLooksOutOfSight_ % kIdleLooksBeforePan == 0) {
            Pan();
        }
        return;
    }
    // Nothing bought for a while: look along the floors for what is to buy next.
    if (++idleLooks_ % kIdleLooksBeforePan == 0) Pan();
}

bool AutoPlayer::VisitTurn() {
    if (visit_.empty() || (visitStep_ == 0 && driver_.FramesRun() < nextVisitFrame_)) return false;
    bool tapped = false;
    if (eng::Node* node = FindVisitStep(visit_[visitStep_])) {
        tapped = driver_.TryClick(*node);  // else covered or off the screen for now
        // A row of a list that lies out of its view (the last languages of the language list): the list is
        // dragged toward it, and the row is tapped once in reach.
        if (!tapped) DragListToward(*node);
    }
    if (tapped) {
        ++taps_;
        if (visit_[visitStep_].name.ends_with("SettingToggle")) ++settingsSwitches_;
        if (visit_[visitStep_].pick == VisitStep::Pick::Other) ++languageSwitches_;
        ++visitStep_;
        visitWaits_ = 0;
    } else if (visitStep_ == 0) {
        // The settings button is covered (a table's window waits for its confirm): buy meanwhile.
        return false;
    } else if (constexpr int kPatienceTurns = 20; ++visitWaits_ > kPatienceTurns) {
        // A window that never shows its control: the step is given up, the visit goes on.
        ++visitStep_;
        visitWaits_ = 0;
    }
    if (visitStep_ == visit_.size()) {
        visitStep_ = 0;
        ++settingsVisits_;
        nextVisitFrame_ = driver_.FramesRun() + kVisitEveryFrames;
        // The first visit only looks at the list; the later ones try another language too.
        visit_ = SettingsVisit(true);
    }
    return true;
}

eng::Node* AutoPlayer::FindVisitStep(const VisitStep& step) {
    // The controls of that name, in tree order, each with whether its mark shows.
    std::vector<std::pair<eng::Node*, bool>> found;
    // A plain recursive call rather than a std::function: the walk meets every shown node of the scene.
    struct Walk {
        const VisitStep& step;
        std::vector<std::pair<eng::Node*, bool>>& found;
        void operator()(eng::Node& n, bool within) const {
            if (!n.ActiveInHierarchy()) return;
            within = within || n.Name() == step.within;
            if (within && n.Name() == step.name) {
                auto* control = n.Get<eng::Selectable>();
                const eng::Node* mark = step.mark.empty() ? nullptr : n.Find(step.mark);
                if (control && control->IsInteractable())
                    found.emplace_back(&n, mark && mark->ActiveInHierarchy());
            }
            for (eng::Node* c : n.Children()) (*this)(*c, within);
        }
    };
    const Walk walk{step, found};
    for (eng::Node* root : driver_.GetWorld().Roots()) walk(*root, false);
    if (step.mark.empty()) return found.empty() ? nullptr : found.front().first;
    if (step.pick == VisitStep::Pick::Kept) {
        eng::Node* kept = languageKept_.Get();
        for (const auto& [node, marked] : found)
            if (node == kept) return node;
        return nullptr;
    }
    eng::Node* marked = nullptr;
    std::vector<eng::Node*> others;
    for (const auto& [node, shows] : found) {
        if (shows && !marked) marked = node;
        // Only rows a finger reaches: the list shows some of its rows at a time.
        if (!shows && driver_.ClickPoint(*node)) others.push_back(node);
    }
    if (step.pick == VisitStep::Pick::Marked) return marked;
    if (!marked || others.empty()) return nullptr;
    languageKept_ = marked;
    return others[static_cast<size_t>(languageSwitches_) % others.size()];
}

bool AutoPlayer::DragListToward(eng::Node& row) {
    eng::Node* view = row.Parent();
    while (view && view->Name() != "Viewport") view = view->Parent();
    if (!view) return false;
    // A short drag (a long one flings the list past the row): up when the row lies below the view, down
    // when above.
    const float below = eng::WorldRectPoint(*view, {0.5f, 0.5f}).y - eng::WorldRectPoint(row, {0.5f, 0.5f}).y;
    const auto w = static_cast<float>(eng::Screen().width);
    const auto h = static_cast<float>(eng::Screen().height);
    const float reach = (below > 0 ? 0.1f : -0.1f) * h;
    driver_.Drag({w * 0.5f, h * 0.5f - reach / 2}, {w * 0.5f, h * 0.5f + reach / 2}, 12);
    driver_.Step(25);  // the list eases out
    return true;
}

void AutoPlayer::Pan() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    const float before = camera->GetNode().Position().y;
    const auto w = static_cast<float>(eng::Screen().width);
    const auto h = static_cast<float>(eng::Screen().height);
    const eng::Vec2 from{w * 0.5f, h * 0.45f};
    driver_.Drag(from, {from.x, from.y + panDirection_ * h * 0.25f}, 10);
    driver_.Step(25);  // the view eases to where the finger left it
    if (std::abs(camera->GetNode().Position().y - before) < 0.01f) panDirection_ = -panDirection_;
}

bool AutoPlayer::Matches(const eng::Node& node, const Sought& move) const {
    if (node.Name() != move.name) return false;
    auto* button = node.Get<eng::Button>();
    if (!button) return false;
    if (!move.face.empty()) {
        auto* image = node.Get<eng::Image>();
        if (!image || !image->sprite || image->sprite->Name() != move.face) return false;
    }
    if (!move.within.empty()) {
        const eng::Node* up = node.Parent();
        while (up && up->Name() != move.within) up = up->Parent();
        if (!up) return false;
    }
    return button->IsInteractable();  // last: it asks every group above
}

std::optional<double> AutoPlayer::ReadAmount(std::string_view marked) {
    // Markup (an inline coin sprite, a colour) is not part of the amount.
    std::string plain;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '<') {
            const size_t close = marked.find('>', i);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        plain += marked[i];
    }
    std::string_view text = plain;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())))) return std::nullopt;
    size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    const std::string_view unit = text.substr(end);
    if (unit.empty()) return value;
    // The unit symbols are the game's own table: rank k stands for 1000^k.
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) return std::nullopt;
    const size_t ranks = config->tables->TbNumberUnit.DataList().size();
    for (size_t k = 1; k <= ranks; ++k) {
        if (NumberUnitConversion::GetUnit(static_cast<int32_t>(k)) == unit)
            return value * std::pow(1000.0, static_cast<double>(k));
    }
    return std::nullopt;
}

std::optional<double> AutoPlayer::PriceOf(const eng::Node& button) {
    if (const auto* text = button.Get<eng::Text>()) {
        if (auto amount = ReadAmount(text->text)) return amount;
    }
    for (const eng::Node* child : button.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (auto amount = PriceOf(*child)) return amount;
    }
    return std::nullopt;
}

namespace {

std::vector<int> TreePath(const eng::Node& n) {
    std::vector<int> path;
    for (const eng::Node* x = &n; x; x = x->Parent()) path.push_back(x->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// A node listed for a look: active, with this button as its first, on an enabled canvas (a button can only
// be tapped on a canvas).
bool ListedOnScreen(eng::Button& b) {
    eng::Node& n = b.GetNode();
    return b.IsAlive() && n.ActiveInHierarchy() && n.Get<eng::Button>() == &b && eng::EnabledInParents<eng::Canvas>(n);
}

}  // namespace

std::optional<double> AutoPlayer::LookAtLockSigns() {
    std::optional<double> cheapestSign;
    signInReach_ = false;
    for (eng::Button* b : ButtonsNamed("解锁按钮")) {
        if (!ListedOnScreen(*b) || b->GetNode().Name() != "解锁按钮") continue;
        const std::optional<double> price = PriceOf(b->GetNode());
        if (!price) continue;  // a grey sign, its price hidden until the table before it is bought
        if (!cheapestSign || *price < *cheapestSign) cheapestSign = price;
        if (!signInReach_) signInReach_ = driver_.ClickPoint(b->GetNode()).has_value();
    }
    return cheapestSign;
}

std::string AutoPlayer::Act() {
    // The buttons are taken from the live buttons of each move's name, not from a walk of the scene with its
    // racks of items and carts; the matches of a move are weighed in tree order.
    // The cheapest table or line still to buy, as its lock sign says.
    const std::optional<double> cheapestSign = LookAtLockSigns();

    std::vector<std::pair<std::vector<int>, eng::Node*>> found;
    for (size_t m = 0; m < moves_.size(); ++m) {
        const Move& move = moves_[m];
        if (driver_.FramesRun() < restUntil_[m]) continue;
        found.clear();
        for (eng::Button* b : ButtonsNamed(move.name))
            if (ListedOnScreen(*b) && Matches(b->GetNode(), move)) found.emplace_back(std::vector<int>{}, &b->GetNode());
        if (found.size() > 1) {
            for (auto& [path, node] : found) path = TreePath(*node);
            std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        if (move.takeTurns && !found.empty())
            std::rotate(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(turn_[m] % found.size()), found.end());
        for (const auto& [path, node] : found) {
            if (move.thriftShare > 0.0 && cheapestSign) {
                const std::optional<double> price = PriceOf(*node);
                if (price && *price > move.thriftShare * *cheapestSign) continue;
            }
            // Covered, off the screen or not where a finger can reach it: a person would not tap it either.
            const std::optional<eng::Vec2> centre = driver_.ClickPoint(*node);
            if (!centre) continue;
            const std::string tapped = eng::HeadlessDriver::PathOf(*node);
            // By the point: the tables of a line have buttons of the same path.
            driver_.Tap(*centre);
            ++taps_;
            restUntil_[m] = driver_.FramesRun() + move.restFrames;
            ++turn_[m];
            lastTapBrowsed_ = move.browse;
            return tapped;
        }
    }
    return {};
}

const std::vector<eng::Button*>& AutoPlayer::ButtonsNamed(std::string_view name) const {
    // Sorted again only when buttons came or went: a node keeps its name once built, and the buttons destroyed
    // but not yet freed that the lists may hold are passed over by their callers.
    if (buttonsNamedVersion_ != eng::Button::AwokenVersion()) {
        for (auto& [named, buttons] : buttonsNamed_) buttons.clear();
        for (eng::Button* b : eng::Button::Awoken())
            if (b->IsAlive()) {
                const std::string& named = b->GetNode().Name();
                auto it = buttonsNamed_.find(named);
                if (it == buttonsNamed_.end()) it = buttonsNamed_.emplace(named, std::vector<eng::Button*>{}).first;
                it->second.push_back(b);
            }
        buttonsNamedVersion_ = eng::Button::AwokenVersion();
    }
    const auto text = reinterpret_cast<uintptr_t>(name.data());
    NamedSlot& slot = namedSlots_[(text * 0x9E3779B97F4A7C15ull) >> 56];
    if (slot.text == name.data() && slot.entry->first == name) return slot.entry->second;
    auto it = buttonsNamed_.find(name);
    if (it == buttonsNamed_.end()) it = buttonsNamed_.emplace(std::string(name), std::vector<eng::Button*>{}).first;
    slot = {name.data(), &*it};
    return it->second;
}

eng::Node* AutoPlayer::FindShownButton(const Sought& move) const {
    // The first match in tree order, taken from the live buttons of that name rather than from a walk of the
    // whole scene with its racks of items and carts.
    eng::Node* found = nullptr;
    std::vector<int> foundPath;  // taken once a second match asks which comes first
    for (eng::Button* b : ButtonsNamed(move.name)) {
        eng::Node& n = b->GetNode();
        // The cheap checks first: most buttons of a name are in hidden windows or pooled rows.
        if (!b->IsAlive() || !n.ActiveInHierarchy() || n.Name() != move.name || n.Get<eng::Button>() != b ||
            !Matches(n, move))
            continue;
        if (!found) {
            found = &n;
            continue;
        }
        if (foundPath.empty()) foundPath = TreePath(*found);
        std::vector<int> path = TreePath(n);
        if (path < foundPath) {
            found = &n;
            foundPath = std::move(path);
        }
    }
    return found;
}

bool AutoPlayer::ResearchTurn() {
    // The window is open while its backdrop can be tapped.
    if (FindShownButton({"E_Mask", "UI_Research", ""})) {
        if (eng::Node* offer = FindShownButton({"E_UpgradeButton", "UI_Research", "T_研究_按钮"})) {
            if (driver_.TryClick(*offer)) {
                ++taps_;
                ++researchBought_;
                researchWaits_ = 0;
                return true;
            }
            // Scrolled out of view: the window is closed below.
        }
        // The rows fill in once their icons have loaded: a few looks before giving up.
        constexpr int kResearchPatience = 6;
        if (++researchWaits_ < kResearchPatience) return true;
        // A window shown over this one (a table just bought) keeps the backdrop from closing it: the other
        // moves come first then, this window is closed after.
        if (researchWaits_ > kResearchPatience + 2) {
            researchWaits_ = kResearchPatience - 1;
            return false;
        }
        // The backdrop beside the panel, near a corner of the screen.
        driver_.Tap({static_cast<float>(eng::Screen().width) * 0.05f, static_cast<float>(eng::Screen().height) * 0.04f});
        ++taps_;
        return true;
    }
    researchWaits_ = 0;
    eng::Node* button = FindShownButton({"E_ResearchButton", "UI_Main", ""});
    const eng::Node* dot = button ? button->Find("E_ResearchRedDotImage") : nullptr;
    if (!dot || !dot->ActiveInHierarchy()) return false;
    if (!driver_.TryClick(*button)) return false;  // Covered by another window: that comes first.
    ++taps_;
    return true;
}

bool AutoPlayer::VillageTurn() {
    const auto tap = [this](eng::Node& node) {
        if (!driver_.TryClick(node)) return false;  // Covered by another window: that comes first.
        ++taps_;
        return true;
    };
    if (eng::Node* back = FindShownButton({"E_ToMainButton", "UI_Village", ""})) {
        if (eng::Node* price = FindShownButton({"E_Btn", "ES_GemButton2", ""}); price && tap(*price)) return true;
        if (VillageBuildingsTurn()) return true;
        if (BuildingResearchTurn()) return true;
        if (eng::Node* till = FindShownButton({"E_Collect", "ES_WeaponShop", ""}); till && tap(*till)) {
            ++weaponShopCollects_;
            return true;
        }
        if (++villageLooks_ < kVillageLooks) return true;
        if (!tap(*back)) return false;
        villageLooks_ = 0;
        nextVillageFrame_ = driver_.FramesRun() + kVillageEveryFrames;
        return true;
    }
    eng::Node* button = FindShownButton({"E_VillageButton", "UI_Main", ""});
    if (!button) return false;
    const eng::Node* dot = button->Find("E_VillageBlueDotImage");
    const bool calls = dot && dot->ActiveInHierarchy();
    if (!calls && driver_.FramesRun() < nextVillageFrame_) return false;
    if (!tap(*button)) return false;
    ++villageVisits_;
    villageLooks_ = 0;
    return true;
}

eng::Node* AutoPlayer::WorldButton(eng::Ref<eng::Node>& kept, const char* name) {
    if (!kept) {
        for (eng::Node* root : driver_.GetWorld().Roots()) {
            eng::Node* main = root->FindDeep("UI_Main");
            if (eng::Node* found = main ? main->FindDeep(name) : nullptr) {
                kept = found;
                break;
            }
        }
    }
    eng::Node* node = kept.Get();
    if (!node || !node->ActiveInHierarchy() || !Matches(*node, {name, "UI_Main", ""})) return nullptr;
    return node;
}

std::string AutoPlayer::TurnToOtherWorld() {
    const int64_t stayed = driver_.FramesRun() - lastWorldTurn_;
    if (lastWorldTurn_ > 0 && stayed < kStayInWorldFrames) return {};
    eng::Node* button = WorldButton(nextWorldButton_, "E_NextWorldButton");
    if (!button && stayed >= kLookBackFrames) button = WorldButton(preWorldButton_, "E_PreWorldButton");
    if (!button) return {};
    std::string path = eng::HeadlessDriver::PathOf(*button);  // the tap may take the button away
    if (!driver_.TryClick(*button)) return {};  // A window covers the main screen: that comes first.
    ++taps_;
    lastWorldTurn_ = driver_.FramesRun();
    return path;
}

std::optional<double> AutoPlayer::DiamondsOnBar(const eng::Node* window) {
    const eng::Node* bar = window ? window->FindDeep("ES_Currency") : nullptr;
    const eng::Node* label = bar ? bar->FindDeep("E_DiamondText") : nullptr;
    const auto* text = label && label->ActiveInHierarchy() ? label->Get<eng::Text>() : nullptr;
    return text ? ReadAmount(text->text) : std::nullopt;
}

bool AutoPlayer::DiamondsToSpare(const eng::Node& button, const eng::Node* bar) {
    const std::optional<double> price = PriceOf(button);
    const std::optional<double> diamonds = DiamondsOnBar(bar);
    return price && diamonds && *diamonds >= *price + kStoreDiamondReserve;
}

bool AutoPlayer::DiamondTurn() {
    constexpr int64_t kAdRestFrames = 50;
    // The medal reset with ads bought off: paid with diamonds to spare, else the window is closed by its
    // backdrop and the reset left for a while.
    eng::Node* gem = FindShownButton({"E_GemButton", "UI_Reset", ""});
    if (gem || FindShownButton({"E_GemGrayButton", "UI_Reset", ""})) {
        const eng::Node* window = gem;
        while (window && window->Name() != "UI_Reset") window = window->Parent();
        if (gem && DiamondsToSpare(*gem, window) && driver_.TryClick(*gem)) {
            ++taps_;
            ++medalDiamondResets_;
            adRestUntil_ = driver_.FramesRun() + kAdRestFrames;
            return true;
        }
        driver_.Tap({static_cast<float>(eng::Screen().width) * 0.05f,
                     static_cast<float>(eng::Screen().height) * 0.04f});
        ++taps_;
        constexpr int64_t kMedalResetRestFrames = 3000;
        for (size_t m = 0; m < moves_.size(); ++m)
            if (moves_[m].name == "重置按钮") restUntil_[m] = driver_.FramesRun() + kMedalResetRestFrames;
        return true;
    }
    // A line's countdown skipped with diamonds to spare (the main screen's bar shows them), else by its ad.
    eng::Node* skip = FindShownButton({"E_GemBtn", "", "T_按钮_绿2"});
    if (!skip) return false;
    if (!mainScreen_) {
        for (eng::Node* root : driver_.GetWorld().Roots())
            if (eng::Node* main = root->FindDeep("UI_Main")) {
                mainScreen_ = main;
                break;
            }
    }
    if (!DiamondsToSpare(*skip, mainScreen_.Get()) || !driver_.TryClick(*skip)) return false;
    ++taps_;
    ++lineDiamondSkips_;
    adRestUntil_ = driver_.FramesRun() + kAdRestFrames;
    return true;
}

bool AutoPlayer::AdTurn() {
    if (auto* network = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads()); network && network->Showing()) {
        lastAdFrame_ = driver_.FramesRun();
        return true;  // watching
    }
    if (driver_.FramesRun() < adRestUntil_) return false;
    if (DiamondTurn()) return true;
    // The medal reset's free first reset, then its ad; a line's countdown skipped by an ad.
    static const Move kAdButtons[] = {
        {"E_FirstGetButton", "UI_Reset", ""},
        {"E_AdButton", "UI_Reset", ""},
        {"E_AdBtn", "", ""},
    };
    for (const Move& move : kAdButtons) {
        eng::Node* button = FindShownButton(move);
        if (!button) continue;
        if (!driver_.TryClick(*button)) continue;  // covered or off the screen
        ++taps_;
        if (move.name != "E_FirstGetButton") ++adsAsked_;
        constexpr int64_t kAdRestFrames = 50;
        adRestUntil_ = driver_.FramesRun() + kAdRestFrames;
        return true;
    }
    return false;
}

}  // namespace forge::app
