// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

// The ease curves of the tween module. All but Spring and Punch are the Penner curves.
// - Spring: overshoots the end by about 5% around the middle, settles back and lands exactly on it.
// - Punch: a shake that starts and ends at `start`; `end - start` is its amplitude. It rises towards
//   +amplitude first, swings three times with a decaying size and is back at `start` at t = 1.
enum class EaseType {
    Linear,
    Spring,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    Punch,
};

// Every curve, in declaration order (for tests and tools that walk them all).
inline constexpr EaseType kAllEaseTypes[] = {
    EaseType::Linear,          EaseType::Spring,         EaseType::EaseInQuad,     EaseType::EaseOutQuad,
    EaseType::EaseInOutQuad,   EaseType::EaseInCubic,    EaseType::EaseOutCubic,   EaseType::EaseInOutCubic,
    EaseType::EaseInQuart,     EaseType::EaseOutQuart,   EaseType::EaseInOutQuart, EaseType::EaseInQuint,
    EaseType::EaseOutQuint,    EaseType::EaseInOutQuint, EaseType::EaseInExpo,     EaseType::EaseOutExpo,
    EaseType::EaseInOutExpo,   EaseType::EaseInSine,     EaseType::EaseOutSine,    EaseType::EaseInOutSine,
    EaseType::EaseInCirc,      EaseType::EaseOutCirc,    EaseType::EaseInOutCirc,  EaseType::EaseInBack,
    EaseType::EaseOutBack,     EaseType::EaseInOutBack,  EaseType::EaseInBounce,   EaseType::EaseOutBounce,
    EaseType::EaseInOutBounce, EaseType::EaseInElastic,  EaseType::EaseOutElastic, EaseType::EaseInOutElastic,
    EaseType::Punch,
};

// The value of the curve between start and end at progress t (clamped to [0, 1]). t = 0 gives start
// exactly and t = 1 gives end exactly (start for Punch), so a finished tween lands on its target
// without rounding residue. Overshooting curves (Spring, Back, Elastic) leave [start, end] in between.
float Ease(EaseType type, float start, float end, float t);

// The curve's name as written in code ("EaseOutExpo"), for logs and inspection.
const char* EaseName(EaseType type);

} // namespace eng
