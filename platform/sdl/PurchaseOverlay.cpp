/*
 * Shows the simulated store's open question as a modal sheet and hands the player's answer back.
 * The store holds the question, and Draw, Showing and OnPointer each ask it afresh, so the overlay
 * keeps no copy that could go stale. Draw and OnPointer both tell settle_ whether a sheet is up,
 * and a press counts only once it has settled. Both take the buttons' places from ButtonOf, so
 * what is drawn is what can be hit.
 */
#include "platform/sdl/PurchaseOverlay.h"

#include <optional>

#include "platform/sdl/Painter.h"
#include "platform/services/Services.h"

namespace forge::sdl {
namespace {

// Null when the purchases in use are not the simulated store; the callers then behave as if
// nothing were asked.
eng::SimulatedStore* SheetStore() { return dynamic_cast<eng::SimulatedStore*>(&eng::Purchases()); }

}  // namespace

// Rectangles start at their bottom left. On a frame 1920 high, Buy spans y 576 to 706, Defer 416
// to 526 and Cancel 276 to 386, inside a sheet from 176 to 1344.
Rect PurchaseOverlay::ButtonOf(Choice choice) const {
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    const float width = w - 160.0f;
    switch (choice) {
        case Choice::Buy: return {80.0f, h * 0.30f, width, 130.0f};
        case Choice::Defer: return {80.0f, h * 0.30f - 160.0f, width, 110.0f};
        case Choice::Cancel: return {80.0f, h * 0.30f - 300.0f, width, 110.0f};
    }
    return {};
}

Rect PurchaseOverlay::SheetRect() const {
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    return {40.0f, h * 0.30f - 400.0f, w - 80.0f, h * 0.40f + 400.0f};
}

void PurchaseOverlay::Draw() {
    eng::SimulatedStore* store = SheetStore();
    const auto asking = store ? store->Asking() : std::nullopt;
    // Reported on frames without a question too, so that settle_ learns when a sheet has gone.
    settle_.Settled(asking.has_value());
    if (!asking) return;
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    // A clip left over from the scene would cut the sheet off.
    painter_.SetClip(std::nullopt);
    painter_.FillRect({0, 0, w, h}, {0, 0, 0, 0.55f});
    const Rect sheet = SheetRect();
    painter_.FillRect(sheet, kSheet);
    // A purchase put off at an earlier start comes back for its answer, as an approval would.
    SheetText(painter_, store->AskingAgain() ? "Asked for earlier: buy it now?" : "Confirm purchase",
              {0, h * 0.62f, w, 100}, 60);
    const ProductText product = textOf_ ? textOf_(*asking) : ProductText{};
    SheetText(painter_, product.title.empty() ? *asking : product.title, {0, h * 0.55f, w, 70}, 48);
    if (!product.price.empty()) SheetText(painter_, product.price, {0, h * 0.49f, w, 80}, 52);
    SheetText(painter_, kNoMoneyText, {0, h * 0.42f, w, 70}, 36, {0.75f, 0.1f, 0.1f, 1.0f});
    const struct {
        Choice choice;
        const char* label;
        Color color;
    } buttons[] = {{Choice::Buy, "Buy", kBuy}, {Choice::Defer, "Ask later", kOther}, {Choice::Cancel, "Cancel", kOther}};
    for (const auto& b : buttons) {
        const Rect r = ButtonOf(b.choice);
        painter_.FillRect(r, b.color);
        SheetText(painter_, b.label, r, 44, b.choice == Choice::Buy ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1.0f});
    }
    // The store's own name of the product, for whoever reads the sheet closely, under the buttons: midway
    // between the last button and the sheet's foot, with room on both sides for its descenders.
    if (!product.title.empty()) {
        // With the foot at 176 and Cancel at 276 the middle is 226, so the 36 high box starts at
        // 208.
        const float below = ButtonOf(Choice::Cancel).y;
        SheetText(painter_, *asking, {0, (sheet.y + below) / 2.0f - 18.0f, w, 36}, 24,
                  {0.5f, 0.5f, 0.55f, 1.0f});
    }
}

bool PurchaseOverlay::Showing() const {
    eng::SimulatedStore* store = SheetStore();
    return store && store->Asking();
}

bool PurchaseOverlay::OnPointer(const PointerEvent& event) {
    eng::SimulatedStore* store = SheetStore();
    if (!store || !store->Asking()) {
        settle_.Settled(false);
        return false;
    }
    // Settled is asked first so that it hears of each event, not just presses. Events that answer
    // nothing are still taken, which keeps them from the game below.
    if (!settle_.Settled(true) || event.phase != PointerEvent::Phase::Down) return true;
    std::optional<eng::SimulatedStore::Answer> answer;
    if (SheetHit(ButtonOf(Choice::Buy), event.position))
        answer = eng::SimulatedStore::Answer::Buy;
    else if (SheetHit(ButtonOf(Choice::Defer), event.position))
        answer = eng::SimulatedStore::Answer::Defer;
    else if (SheetHit(ButtonOf(Choice::Cancel), event.position))
        answer = eng::SimulatedStore::Answer::Cancel;
    // A press beside the buttons leaves the purchase waiting.
    if (answer) {
        // The next purchase's sheet is a new one, even when it opens before another frame is drawn.
        settle_.Settled(false);
        store->AnswerSheet(*answer);
    }
    return true;
}

}  // namespace forge::sdl
