#pragma once
// Localised texts. TextFieldHelper sets a text element from a key (and remembers the key in the element's
// binder); TextL10NBinder, placed on a text element of a layout with its key, renders the key when its
// object first becomes active and again at every language change until it is destroyed.

#include <span>
#include <string>
#include <string_view>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/view/ContentUses.h"

namespace forge {

class TextL10NBinder final : public eng::Behaviour {
public:
    TextL10NBinder() = default;
    // A copy (a cloned layout) binds its own text and subscribes on its own when it wakes.
    TextL10NBinder(const TextL10NBinder& other);

    std::string key;
    // The arguments of the last localised set that had any.
    L10NArgs _obj;
    // The element it renders into; its own object's text when none is set.
    eng::Ref<eng::Text> text;

    // Renders the key in the current language (nothing without a key or a text).
    void RefreshText();
    // Replace the key, or the arguments (only when `obj` holds any); neither renders.
    void SetKey(std::string newKey) { key = std::move(newKey); }
    void SetObj(std::span<const FormatArg> obj) {
        if (!obj.empty()) _obj = L10NArgs(obj.begin(), obj.end());
    }

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const eng::CloneMap& map) override { text = map.Remap(text); }

private:
    Ref<L10NEvent> broadcaster_;
    int subscription_ = 0;
};

// The icons of the text renderer's sprite set that the currency formats name.
FORGE_USED_ADDRESS(kCoinTextSprite, "T_按钮_金币");
FORGE_USED_ADDRESS(kDiamondTextSprite, "T_货币钻石");

class TextFieldHelper {
public:
    static constexpr std::string_view moneyFormat = "<sprite name=T_按钮_金币> {0}";
    static constexpr std::string_view gemFormat = "<sprite name=T_货币钻石> {0}";

    // Sets the text to the localised `key` (formatted with `obj` when it holds any) and records key and
    // arguments in the text's binder, if it has one. An empty key, or no text, changes nothing.
    static void SetTextL10N(eng::Text* self, std::string_view key, std::span<const FormatArg> obj = {});
    // The coin (diamond) sprite tag, a blank, then `v` as it is.
    static std::string GetMoneyFormat(const std::string& v);
    static std::string GetGemFormat(const std::string& v);
};

}  // namespace forge
