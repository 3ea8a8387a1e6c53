#include "app/play/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

AutoPlayer::AutoPlayer(eng::HeadlessDriver& driver, int periodFrames)
    : driver_(driver),
      moves_(GreedyMoves()),
      restUntil_(moves_.size(), 0),
      turn_(moves_.size(), 0),
      periodFrames_(periodFrames < 1 ? 1 : periodFrames) {}

std::vector<AutoPlayer::Move> AutoPlayer::GreedyMoves() {
    return {
        // A bought table forges nothing until its window is confirmed.
        {"E_YesButton", "UI_ForgeTableUnlock", ""},
        // Collected every few seconds, not on every look: buying waits behind it otherwise.
        {"E_SaleButton", "UI_Main", "", 250},
        // The world reset panel, when the reset pays.
        {"E_UnlockBtn", "", "T_按钮_绿"},
        // Lock signs of the next line or table.
        {"解锁按钮", "", "T_按钮_绿2"},
        {"E_NewProductionLineUnlockButton", "UI_Main", ""},
        // The upgrade panel's level button, then opening a table's panel to find one.
        {"升级按钮", "", "T_按钮_绿"},
        {"打开升级界面按钮", "", "", 0, true},
    };
}

void AutoPlayer::AfterFrame() {
    if (++frame_ % periodFrames_ != 0) return;
    if (!Act().empty()) {
        idleLooks_ = 0;
        return;
    }
    constexpr int kIdleLooksBeforePan = 6;
    if (++idleLooks_ % kIdleLooksBeforePan == 0) Pan();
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

bool AutoPlayer::Matches(const eng::Node& node, const Move& move) const {
    if (node.Name() != move.name || !node.ActiveInHierarchy()) return false;
    auto* button = node.Get<eng::Button>();
    if (!button || !button->IsInteractable()) return false;
    if (!move.within.empty()) {
        const eng::Node* up = node.Parent();
        while (up && up->Name() != move.within) up = up->Parent();
        if (!up) return false;
    }
    if (!move.face.empty()) {
        auto* image = node.Get<eng::Image>();
        if (!image || !image->sprite || image->sprite->Name() != move.face) return false;
    }
    return true;
}

std::string AutoPlayer::PathOf(const eng::Node& node) {
    std::string path = node.Name();
    for (const eng::Node* up = node.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

std::string AutoPlayer::Act() {
    for (size_t m = 0; m < moves_.size(); ++m) {
        const Move& move = moves_[m];
        if (driver_.FramesRun() < restUntil_[m]) continue;
        std::vector<eng::Node*> found;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            if (!n.ActiveInHierarchy()) return;
            if (Matches(n, move)) found.push_back(&n);
            for (eng::Node* c : n.Children()) walk(*c);
        };
        for (eng::Node* root : driver_.GetWorld().Roots()) walk(*root);
        if (move.takeTurns && !found.empty())
            std::rotate(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(turn_[m] % found.size()), found.end());
        for (eng::Node* node : found) {
            const std::string path = PathOf(*node);
            try {
                // By the node: the tables of a line have buttons of the same path.
                driver_.Click(*node);
            } catch (const eng::DriverError&) {
                // Covered, off the screen or not where a finger can reach it: a person would not tap it either.
                continue;
            }
            ++taps_;
            restUntil_[m] = driver_.FramesRun() + move.restFrames;
            ++turn_[m];
            return path;
        }
    }
    return {};
}

}  // namespace forge::app
