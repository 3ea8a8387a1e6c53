// The shared parts of the offer windows.

#include "boosts/OfferWindowParts.h"

#include "game/model/TimeFormat.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/UiTweens.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "ui/l10n/L10NHelper.h"

namespace forge {

std::string OfferWindowLengthInWords(int32_t seconds) {
    const std::optional<TimeFormat::UnitCount> part = TimeFormat::LargestUnit(seconds);
    if (!part) return {};
    // Seconds is the starting choice, so its case below only breaks, and key is set for whatever
    // unit comes back. A part of 2 Minutes picks kLengthMinutesKey and passes 2 as the single
    // format argument.
    const char* key = kLengthSecondsKey;
    switch (part->unit) {
        case TimeFormat::Unit::Days:
            key = kLengthDaysKey;
            break;
        case TimeFormat::Unit::Hours:
            key = kLengthHoursKey;
            break;
        case TimeFormat::Unit::Minutes:
            key = kLengthMinutesKey;
            break;
        case TimeFormat::Unit::Seconds:
            break;
    }
    const L10NArgs args{FormatArg(part->count)};
    return L10NHelper::GetValueParam(key, args);
}

void OfferWindowSetActive(eng::Behaviour* b, bool on) {
    if (b) b->GetNode().SetActive(on);
}

void OfferWindowSetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// A null entity, or a scene without an AdComponent, answers false, so the ads then count as not
// bought off.
bool OfferWindowAdsRemoved(const Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

void OfferWindowCountDecline(const Entity* window) {
    Scene* scene = window ? SceneHelper::DomainScene(window) : nullptr;
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    // The counter is a component of the AdComponent, not of the scene. If any link from the window
    // to it is missing, the decline goes uncounted.
    if (auto* counter = ads ? ads->GetComponent<AdInterstitialCounterComponent>() : nullptr)
        AdInterstitialCounterComponentSystem::AddCount(counter);
}

void OfferWindowStartAnimations(eng::Image* big, eng::Image* bg) {
    // The scale is relative: a picture at 1.0 grows to 1.2 in x and y over 1.5 s, and Yoyo brings
    // it back the same way.
    if (big) eng::TweenScale(big->GetNode(), eng::Vec3{0.2f, 0.2f, 0.0f}, 1.5f).SetRelative().SetLoops(-1, eng::LoopType::Yoyo);
    // Incremental starts each loop where the last one ended, so the 180 degree steps join into one
    // steady turn of 4 s without a jump back.
    if (bg)
        eng::TweenLocalRotation(bg->GetNode(), {0.0f, 0.0f, 180.0f}, 2.0f, eng::RotateMode::FastBeyond360)
            .SetRelative()
            .SetLoops(-1, eng::LoopType::Incremental);
}

void OfferWindowStopAnimations(eng::Image* big, eng::Image* bg) {
    for (eng::Image* image : {big, bg}) {
        if (!image) continue;
        // The rewind has to come before the kill, because a killed tween can no longer restore its
        // start value. As the tweens are relative, a leftover scale would become the base of the
        // next showing.
        eng::RewindTweens(image->GetNode());
        eng::KillTweens(image->GetNode());
    }
}

ScaleTimerComponent* OfferWindowClock(const Entity* window, bool scaled) {
    return scaled ? ScaledTimers(window) : UnscaledTimers(window);
}

void OfferWindowClearText(eng::Text* text) {
    if (!text) return;
    eng::Color c = text->color;
    c.a = 0.0f;
    text->color = c;
}

void OfferWindowFadeInText(eng::Text* text) {
    if (text) eng::TweenAlpha(*text, 1.0f, 0.5f);
}

}  // namespace forge
