#pragma once
// A purchase, as the platform store's own sheet shows one on a phone: while the simulated store waits for
// the player's answer, a sheet over the game names the product and its price, says plainly that this build
// charges no money, and offers three buttons: Buy, Cancel, and Ask later (a purchase left pending, as one
// waiting for a parent's approval, which the sheet asks about again at the next start of the game). The sheet
// takes every touch while it shows.

#include <functional>
#include <string>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Sheet.h"
#include "platform/sdl/Window.h"

namespace forge::sdl {

class Painter;

class PurchaseOverlay {
public:
    explicit PurchaseOverlay(Painter& painter) : painter_(painter) {}

    // Over the drawn frame, when a purchase waits for an answer.
    void Draw();
    // True when the overlay took the pointer event (a purchase waits); a press on a button answers once the
    // sheet has been up for kSettleSeconds of frame time.
    bool OnPointer(const PointerEvent& event);
    // A purchase waits for an answer: the sheet takes every touch.
    bool Showing() const;

    enum class Choice { Buy, Cancel, Defer };
    // Where each button is, in logical pixels.
    Rect ButtonOf(Choice choice) const;
    // Where the sheet is, in logical pixels.
    Rect SheetRect() const;
    // What the sheet names a product by: its title and its price ("$1.99"), as the game's store shows them.
    struct ProductText {
        std::string title;
        std::string price;
    };
    // Set by whoever knows the products; an empty title shows the product's id in its place, and the id
    // itself is shown only small, at the foot of the sheet.
    void SetProductText(std::function<ProductText(const std::string& productId)> textOf) {
        textOf_ = std::move(textOf);
    }

    static constexpr Color kSheet{0.95f, 0.95f, 0.97f, 1.0f};
    static constexpr Color kBuy{0.16f, 0.52f, 0.96f, 1.0f};
    static constexpr Color kOther{0.80f, 0.80f, 0.84f, 1.0f};
    static constexpr const char* kNoMoneyText = "Test build: no money is charged.";
    // The second press of a double click on a buy button comes after the sheet has opened, onto whatever
    // button lies there: presses this soon after the sheet appears answer nothing.
    static constexpr double kSettleSeconds = 0.4;

private:
    Painter& painter_;
    SheetSettle settle_{kSettleSeconds};
    std::function<ProductText(const std::string&)> textOf_;
};

}  // namespace forge::sdl
