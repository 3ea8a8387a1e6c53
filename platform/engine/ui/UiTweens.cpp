/*
 * Builds tweens for images, texts and canvas groups by handing TweenObjectValue a getter, a setter
 * and an end value. Each tween carries a target made of the control's kind and id, which is how it
 * can be found again later.
 */
#include "platform/engine/ui/UiTweens.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"

namespace forge::eng {

// Fill, colour and alpha tweens of one image share this target, so killing by it reaches them
// together.
TweenTarget TweenTargetOf(const Image& image) { return {tween_target::kImage, TweenTargetId(image.Id())}; }
TweenTarget TweenTargetOf(const Text& text) { return {tween_target::kText, TweenTargetId(text.Id())}; }
TweenTarget TweenTargetOf(const CanvasGroup& group) {
    return {tween_target::kCanvasGroup, TweenTargetId(group.Id())};
}

// Goes through the image's accessors, where the colour tweens write the field directly.
Tween TweenFillAmount(Image& image, float end, float duration) {
    return TweenObjectValue(
        image, TweenTargetOf(image), [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); }, end, duration);
}

Tween TweenColor(Image& image, Color end, float duration) {
    return TweenObjectValue(
        image, TweenTargetOf(image), [](Image& i) { return i.color; }, [](Image& i, Color v) { i.color = v; }, end,
        duration);
}

// Leaves red, green and blue as they are. TweenColor writes alpha too, so running both on one
// image makes them compete for it.
Tween TweenAlpha(Image& image, float end, float duration) {
    return TweenObjectValue(
        image, TweenTargetOf(image), [](Image& i) { return i.color.a; }, [](Image& i, float v) { i.color.a = v; },
        end, duration);
}

Tween TweenColor(Text& text, Color end, float duration) {
    return TweenObjectValue(
        text, TweenTargetOf(text), [](Text& t) { return t.color; }, [](Text& t, Color v) { t.color = v; }, end,
        duration);
}

Tween TweenAlpha(Text& text, float end, float duration) {
    return TweenObjectValue(
        text, TweenTargetOf(text), [](Text& t) { return t.color.a; }, [](Text& t, float v) { t.color.a = v; }, end,
        duration);
}

Tween TweenAlpha(CanvasGroup& group, float end, float duration) {
    return TweenObjectValue(
        group, TweenTargetOf(group), [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = v; }, end, duration);
}

}  // namespace forge::eng
