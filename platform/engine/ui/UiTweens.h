#pragma once
// Tweens of interface controls. Each tween is killed without completing once its control is destroyed;
// kill or pause them by target with Tweens().Kill(TweenTargetOf(image)) and the like.

#include "platform/engine/tween/ObjectTweens.h"

namespace forge::eng {

class Image;
class Text;
class CanvasGroup;

TweenTarget TweenTargetOf(const Image& image);  // fill amount and colour
TweenTarget TweenTargetOf(const Text& text);    // colour
TweenTarget TweenTargetOf(const CanvasGroup& group);  // alpha

Tween TweenFillAmount(Image& image, float end, float duration);
Tween TweenColor(Image& image, Color end, float duration);
// The colour's alpha only.
Tween TweenAlpha(Image& image, float end, float duration);
Tween TweenColor(Text& text, Color end, float duration);
Tween TweenAlpha(Text& text, float end, float duration);
Tween TweenAlpha(CanvasGroup& group, float end, float duration);

}  // namespace forge::eng
