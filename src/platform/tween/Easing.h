// Easing curves for tweens: pure functions of progress t in [0, 1] with f(0) = 0 and f(1) = 1.
#pragma once

namespace platform {

using Easing = float (*)(float);

namespace ease {
float linear(float t);
float outExpo(float t);  // the tweens' default: a fast start that settles softly
float inExpo(float t);
float inOutExpo(float t);
float outQuad(float t);
float inQuad(float t);
float inOutQuad(float t);
float outCubic(float t);
float inOutSine(float t);
float outBack(float t);  // overshoots a little before settling
}  // namespace ease

}  // namespace platform
