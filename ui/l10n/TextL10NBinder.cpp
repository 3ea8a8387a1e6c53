#include "ui/l10n/TextL10NBinder.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "ui/l10n/L10NEvent.h"

namespace forge {
namespace {

void ReadBinder(TextL10NBinder& b, eng::FieldReader& f) {
    f.Read("key", b.key);
    f.ReadBehaviour("text", b.text);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(TextL10NBinder, "TextL10NBinder", &ReadBinder);

TextL10NBinder::TextL10NBinder(const TextL10NBinder& other)
    : eng::Behaviour(other), key(other.key), _obj(other._obj), text(other.text) {}

void TextL10NBinder::Awake() {
    if (!text) text = Get<eng::Text>();
    RefreshText();
    // Subscribed from its first activation until it is destroyed, hidden or pooled meanwhile.
    if (L10NEvent* broadcaster = L10NEvent::Instance) {
        eng::Ref<TextL10NBinder> self = this;
        broadcaster_ = broadcaster;
        subscription_ = broadcaster->OnLanguageChanged.AddListener([self] {
            if (TextL10NBinder* binder = self.Get()) binder->RefreshText();
        });
    }
}

void TextL10NBinder::OnDestroy() {
    if (broadcaster_ && subscription_ != 0) broadcaster_->OnLanguageChanged.RemoveListener(subscription_);
    broadcaster_.reset();
    subscription_ = 0;
}

void TextL10NBinder::RefreshText() {
    if (key.empty()) return;
    if (eng::Text* t = text.Get()) TextFieldHelper::SetTextL10N(t, key, _obj);
}

void TextFieldHelper::SetTextL10N(eng::Text* self, std::string_view key, std::span<const FormatArg> obj) {
    if (key.empty() || !self) return;
    if (auto* binder = self->Get<TextL10NBinder>()) {
        // The key and the arguments may be the binder's own (a refresh passes them): the key is assigned
        // in place, and the binder's arguments are left as they are when they are the ones passed.
        binder->key.assign(key);
        if (obj.data() != binder->_obj.data() || obj.size() != binder->_obj.size()) binder->SetObj(obj);
        const std::span<const FormatArg> args = obj.empty() ? std::span<const FormatArg>() : binder->_obj;
        self->SetText(L10NHelper::GetValueParam(binder->key, args));
        return;
    }
    self->SetText(L10NHelper::GetValueParam(key, obj));
}

std::string TextFieldHelper::GetMoneyFormat(const std::string& v) { return CsFormat(moneyFormat, v); }

std::string TextFieldHelper::GetGemFormat(const std::string& v) { return CsFormat(gemFormat, v); }

}  // namespace forge
