// SPDX-License-Identifier: MIT
#include "platform/window/detail/SpriteArt.h"

#include "platform/window/detail/Painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace eng::detail {
namespace {

// Multiplies channel by channel, alpha included, so a white tint leaves the art's colour as it is
// and a half-transparent tint fades each layer by the same factor.
Color Tinted(Color art, Color tint) {
    return {art.r * tint.r, art.g * tint.g, art.b * tint.b, art.a * tint.a};
}

// Cuts at each non-letter, which is dropped, and where a capital follows a small letter:
// "btnSoundOff2" gives "btn", "sound", "off". A run of capitals stays joined to what follows, so
// "UIPlay" is the single word "uiplay" and does not match "play".
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    char prev = 0;
    for (char ch : s) {
        // The ctype functions are undefined for negative values, which a plain char can hold for
        // bytes above 127.
        const auto c = static_cast<unsigned char>(ch);
        const bool letter = std::isalpha(c) != 0;
        if (!letter || (std::isupper(c) && std::islower(static_cast<unsigned char>(prev)))) {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            cur.clear();
        }
        if (letter) cur.push_back(static_cast<char>(std::tolower(c)));
        prev = ch;
    }
    // The last word has no separator after it to push it out.
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Whole words only, with one trailing "s" allowed: "coins" matches "coin", but "background" does
// not match "round". Words are already lower case, so `word` must be too.
bool Has(const std::vector<std::string>& words, std::string_view word) {
    for (const auto& w : words)
        if (w == word || (w.size() == word.size() + 1 && w.back() == 's' && w.starts_with(word))) return true;
    return false;
}

// A square centred in r: the art keeps its shape in any rectangle.
Rect Square(const Rect& r, float fraction = 1) {
    // A 200 x 100 rectangle with fraction 0.5 gives a 50 x 50 square set in by 75 and 25.
    const float side = std::min(r.width, r.height) * fraction;
    return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// Maps a design point to pixels: u runs from 0 at the left to 1 at the right, v from 0 at the top
// to 1 at the bottom. The pictures below are laid out in these fractions, so they scale with s.
Vector2 At(const Rect& s, float u, float v) {
    return {s.x + u * s.width, s.y + v * s.height};
}
// The same mapping for a rectangle: u, v is its top left corner, and w, h are fractions of the
// size of s.
Rect Sub(const Rect& s, float u, float v, float w, float h) {
    return {s.x + u * s.width, s.y + v * s.height, w * s.width, h * s.height};
}

// The points are joined in the order given, so they must run around the outline. The outlines
// passed here are convex; Star splits its shape up because it is not.
void Polygon(Painter& p, const Rect& s, std::initializer_list<Vector2> uv, Color c) {
    std::vector<Vector2> pts;
    for (const Vector2& q : uv)
        pts.push_back(At(s, q.x, q.y));
    p.FillPolygon(pts, c);
}

// Draws a thick line as a four-cornered polygon. The ends are cut square at a and b, without caps,
// so a joint between two bars relies on their overlap.
void Bar(Painter& p, Vector2 a, Vector2 b, float thickness, Color c) {
    const Vector2 d = b - a;
    const float len = d.Length();
    // Without this, a bar of no length would divide by zero below.
    if (len <= 0) return;
    // The direction turned by a quarter and scaled to half the thickness: from (0, 0) to (10, 0)
    // with thickness 4 it is (0, 2), so the corners lie at y 2 and -2.
    const Vector2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
    const Vector2 pts[4] = {a + n, b + n, b - n, a - n};
    p.FillPolygon(pts, c);
}

void Star(Painter& p, const Rect& s, Color c) {
    const Vector2 centre = s.center();
    const float outer = s.width / 2, inner = outer * 0.45f;
    Vector2 tips[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is straight up as y grows downwards, and steps by 36. Even
        // indices are the outer points and odd ones the notches between them.
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * kDeg2Rad;
        const float rad = i % 2 ? inner : outer;
        tips[i] = {centre.x + rad * std::cos(a), centre.y + rad * std::sin(a)};
    }
    // Not convex: the inner pentagon, then one triangle per point.
    Vector2 pent[5];
    for (int i = 0; i < 5; ++i)
        pent[i] = tips[2 * i + 1];
    p.FillPolygon(pent, c);
    for (int i = 0; i < 5; ++i) {
        // A point with the notch on either side of it. Adding 9 modulo 10 steps back by one
        // without going negative: i = 0 gives 9, 0, 1 and i = 1 gives 1, 2, 3.
        const Vector2 tri[3] = {tips[(2 * i + 9) % 10], tips[2 * i], tips[2 * i + 1]};
        p.FillPolygon(tri, c);
    }
}

void Speaker(Painter& p, const Rect& s, Color c, bool silenced) {
    p.FillRect(Sub(s, 0.15f, 0.38f, 0.15f, 0.24f), c);
    Polygon(p, s, {{0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}}, c);
    const float t = s.width * 0.07f;
    // The cross takes the place of the sound waves, so the two are never drawn together.
    if (silenced) {
        Bar(p, At(s, 0.62f, 0.36f), At(s, 0.88f, 0.64f), t, c);
        Bar(p, At(s, 0.62f, 0.64f), At(s, 0.88f, 0.36f), t, c);
        return;
    }
    // Each wave is two bars that meet at mid-height, bulging away from the speaker; the second
    // pair is taller and further out.
    Bar(p, At(s, 0.62f, 0.38f), At(s, 0.66f, 0.5f), t, c);
    Bar(p, At(s, 0.66f, 0.5f), At(s, 0.62f, 0.62f), t, c);
    Bar(p, At(s, 0.74f, 0.28f), At(s, 0.82f, 0.5f), t, c);
    Bar(p, At(s, 0.82f, 0.5f), At(s, 0.74f, 0.72f), t, c);
}

// An arrow pointing up, turned by quarter turns (0 up, 1 right, 2 down, 3 left).
void Arrow(Painter& p, const Rect& s, int quarter, Color c) {
    // Turns a design point about the middle (0.5, 0.5) before it is scaled to pixels. With y
    // downwards each step is clockwise: the tip's offset (0, -0.38) becomes (0.38, 0), pointing
    // right.
    auto turn = [&](Vector2 uv) {
        const Vector2 d{uv.x - 0.5f, uv.y - 0.5f};
        Vector2 r = d;
        for (int i = 0; i < quarter; ++i)
            r = {-r.y, r.x};
        return At(s, 0.5f + r.x, 0.5f + r.y);
    };
    const Vector2 head[3] = {turn({0.5f, 0.12f}), turn({0.85f, 0.5f}), turn({0.15f, 0.5f})};
    p.FillPolygon(head, c);
    // Starts at 0.48, slightly inside the head whose base is at 0.5, so no gap opens between them.
    const Vector2 shaft[4] = {turn({0.38f, 0.48f}), turn({0.62f, 0.48f}), turn({0.62f, 0.88f}),
                              turn({0.38f, 0.88f})};
    p.FillPolygon(shaft, c);
}

} // namespace

bool RoundPlate(std::string_view spriteName) {
    const std::vector<std::string> n = Words(spriteName);
    return Has(n, "round") || Has(n, "circle");
}

Rect SquareIn(const Rect& r) {
    return Square(r);
}

// The first match wins, so the order of the tests decides names that hold several known words. A
// new test has to be placed with the ones after it in mind.
SpriteArt ArtFor(std::string_view spriteName) {
    const std::vector<std::string> n = Words(spriteName);
    // Tested before the arrows, so "swipe_arrow_left" is a swipe and not an arrow.
    if (Has(n, "swipe")) return Has(n, "left") ? SpriteArt::SwipeLeft : SpriteArt::Swipe;
    if (Has(n, "trophy") || Has(n, "badge") || Has(n, "achievement")) return SpriteArt::Trophy;
    if (Has(n, "leader") || Has(n, "leaderboard") || Has(n, "podium")) return SpriteArt::Podium;
    if (Has(n, "exit") || Has(n, "quit")) return SpriteArt::Exit;
    if (Has(n, "coin")) return SpriteArt::Coin;
    if (Has(n, "sound") || Has(n, "music") || Has(n, "mute"))
        return Has(n, "off") || Has(n, "mute") ? SpriteArt::SoundOff : SpriteArt::Sound;
    if (Has(n, "lock")) return SpriteArt::Lock;
    if (Has(n, "star") || Has(n, "rate")) return SpriteArt::Star;
    // Comes before "play", so "playVideo" gets the video picture.
    if (Has(n, "video")) return SpriteArt::Video;
    if (Has(n, "play")) return SpriteArt::Play;
    if (Has(n, "home")) return SpriteArt::Home;
    // "replay" is a word of its own and does not match "play" above, so it gets this far.
    if (Has(n, "retry") || Has(n, "restart") || Has(n, "replay")) return SpriteArt::Retry;
    if (Has(n, "close") || Has(n, "cross")) return SpriteArt::Close;
    if (Has(n, "share")) return SpriteArt::Share;
    if (Has(n, "pause")) return SpriteArt::Pause;
    if (Has(n, "more")) return SpriteArt::More;
    if (Has(n, "arrow") || Has(n, "hint")) {
        if (Has(n, "left")) return SpriteArt::ArrowLeft;
        if (Has(n, "right")) return SpriteArt::ArrowRight;
        if (Has(n, "down")) return SpriteArt::ArrowDown;
        return SpriteArt::ArrowUp;
    }
    if (Has(n, "back")) return SpriteArt::Back;
    return SpriteArt::None;
}

// The same name gives the same colour on every run. Different names can still share a hue, as
// there are only 360 of them. Each of red, green and blue ends up between 0.45 and 0.85.
Color SpriteHintColour(std::string_view name) {
    // An FNV-1a hash; the arithmetic is unsigned, so overflow wraps in a defined way.
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Hue as a position in six sectors, from 0 up to but not including 6. A remainder of 90 gives
    // 1.5: sector 1 with x = 0.5, so c is (0.5, 1, 0) and the result (0.65, 0.85, 0.45).
    const float hue = static_cast<float>(h % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    Color c;
    switch (static_cast<int>(hue)) {
    case 0:
        c = {1, x, 0, 1};
        break;
    case 1:
        c = {x, 1, 0, 1};
        break;
    case 2:
        c = {0, 1, x, 1};
        break;
    case 3:
        c = {0, x, 1, 1};
        break;
    case 4:
        c = {x, 0, 1, 1};
        break;
    // Sector 5, the only one left because hue stays below 6.
    default:
        c = {1, 0, x, 1};
        break;
    }
    // Soft: halfway to white, a little darker than white text.
    return {0.45f + 0.4f * c.r, 0.45f + 0.4f * c.g, 0.45f + 0.4f * c.b, 1};
}

// `spriteName` matters only when there is no art. A new SpriteArt value without a case here
// silently gets the blue of the default.
Color PlateColour(SpriteArt art, std::string_view spriteName) {
    switch (art) {
    case SpriteArt::Play:
        return {0.2f, 0.7f, 0.32f, 1};
    case SpriteArt::Video:
        return {0.86f, 0.2f, 0.2f, 1};
    case SpriteArt::Close:
        return {0.55f, 0.56f, 0.62f, 1};
    case SpriteArt::Coin:
        return {0.8f, 0.45f, 0.1f, 1};
    case SpriteArt::Star:
        return {0.56f, 0.36f, 0.86f, 1};
    case SpriteArt::Share:
        return {0.12f, 0.64f, 0.66f, 1};
    case SpriteArt::Lock:
        return {0.4f, 0.4f, 0.45f, 1};
    case SpriteArt::Trophy:
        return {0.93f, 0.6f, 0.12f, 1};
    case SpriteArt::Podium:
        return {0.2f, 0.62f, 0.45f, 1};
    case SpriteArt::Exit:
        return {0.85f, 0.3f, 0.3f, 1};
    case SpriteArt::Swipe:
    case SpriteArt::SwipeLeft:
    case SpriteArt::Pause:
    case SpriteArt::ArrowUp:
    case SpriteArt::ArrowDown:
    case SpriteArt::ArrowLeft:
    case SpriteArt::ArrowRight:
        // Mostly transparent, so these plates only darken what lies behind them a little.
        return {0, 0, 0, 0.22f};
    case SpriteArt::None:
        return SpriteHintColour(spriteName);
    default:
        return {0.2f, 0.5f, 0.86f, 1};
    }
}

void DrawSpriteArt(Painter& p, SpriteArt art, const Rect& r, Color tint, bool onPlate) {
    // The smaller share on a plate leaves a margin around the icon: on a 200 x 100 plate the art
    // is a 70 pixel square in the middle.
    const Rect s = Square(r, onPlate ? 0.7f : 0.9f);
    const Color white = Tinted({1, 1, 1, 1}, tint);
    // Every SpriteArt value is listed and there is no default, which lets a compiler warn when a
    // new one is not drawn.
    switch (art) {
    case SpriteArt::None:
        return;
    case SpriteArt::Coin:
        // Back to front: the rim, the lighter disc at 80% of its size, then the mark. The coin
        // keeps its own colours on a plate too.
        p.FillEllipse(s, Tinted({0.78f, 0.55f, 0.05f, 1}, tint));
        p.FillEllipse(Square(s, 0.8f), Tinted({1.0f, 0.82f, 0.2f, 1}, tint));
        p.FillRect(Sub(s, 0.45f, 0.3f, 0.1f, 0.4f), Tinted({0.85f, 0.62f, 0.08f, 1}, tint));
        return;
    case SpriteArt::Sound:
    case SpriteArt::SoundOff:
        Speaker(p, s, white, art == SpriteArt::SoundOff);
        return;
    case SpriteArt::Lock: {
        const Color body = onPlate ? white : Tinted({0.95f, 0.75f, 0.2f, 1}, tint);
        // A top bar and two legs form the shackle. The legs reach down to 0.47, just into the body
        // that starts at 0.45.
        p.FillRect(Sub(s, 0.28f, 0.22f, 0.44f, 0.08f), body);
        p.FillRect(Sub(s, 0.28f, 0.22f, 0.08f, 0.25f), body);
        p.FillRect(Sub(s, 0.64f, 0.22f, 0.08f, 0.25f), body);
        p.FillRoundedRect(Sub(s, 0.2f, 0.45f, 0.6f, 0.45f), s.width * 0.06f, body);
        return;
    }
    case SpriteArt::Star:
        Star(p, s, onPlate ? white : Tinted({1.0f, 0.85f, 0.1f, 1}, tint));
        return;
    case SpriteArt::Video:
        // Off a plate the picture brings its own backdrop, in the same red as PlateColour gives;
        // on one, only the triangle below is needed.
        if (!onPlate) p.FillRoundedRect(s, s.width * 0.15f, Tinted({0.86f, 0.2f, 0.2f, 1}, tint));
        [[fallthrough]];
    case SpriteArt::Play:
        Polygon(p, s, {{0.35f, 0.25f}, {0.78f, 0.5f}, {0.35f, 0.75f}}, white);
        return;
    case SpriteArt::Home:
        Polygon(p, s, {{0.5f, 0.15f}, {0.88f, 0.5f}, {0.12f, 0.5f}}, white);
        p.FillRect(Sub(s, 0.22f, 0.5f, 0.56f, 0.35f), white);
        return;
    case SpriteArt::Retry: {
        const Vector2 c = s.center();
        const float rad = s.width * 0.32f, t = s.width * 0.1f;
        // Ten chords of 28 degrees make an arc from 40 to 320, clockwise from the right. The 80
        // degrees left open are on the right, and the arrowhead below covers the upper end of the
        // arc.
        for (int i = 0; i < 10; ++i) {
            const float a0 = (40.0f + 28.0f * static_cast<float>(i)) * kDeg2Rad;
            const float a1 = (40.0f + 28.0f * static_cast<float>(i + 1)) * kDeg2Rad;
            Bar(p, {c.x + rad * std::cos(a0), c.y + rad * std::sin(a0)},
                {c.x + rad * std::cos(a1), c.y + rad * std::sin(a1)}, t, white);
        }
        Polygon(p, s, {{0.62f, 0.08f}, {0.9f, 0.3f}, {0.6f, 0.4f}}, white);
        return;
    }
    case SpriteArt::Close: {
        const float t = s.width * 0.14f;
        Bar(p, At(s, 0.22f, 0.22f), At(s, 0.78f, 0.78f), t, white);
        Bar(p, At(s, 0.22f, 0.78f), At(s, 0.78f, 0.22f), t, white);
        return;
    }
    case SpriteArt::Share: {
        const float d = s.width * 0.24f, t = s.width * 0.07f;
        Bar(p, At(s, 0.3f, 0.5f), At(s, 0.72f, 0.25f), t, white);
        Bar(p, At(s, 0.3f, 0.5f), At(s, 0.72f, 0.75f), t, white);
        // The discs come after the lines so that they cover the lines' square ends.
        for (Vector2 q : {Vector2{0.3f, 0.5f}, Vector2{0.72f, 0.25f}, Vector2{0.72f, 0.75f}}) {
            const Vector2 c = At(s, q.x, q.y);
            p.FillEllipse({c.x - d / 2, c.y - d / 2, d, d}, white);
        }
        return;
    }
    case SpriteArt::Back:
        Polygon(p, s, {{0.2f, 0.5f}, {0.55f, 0.2f}, {0.55f, 0.8f}}, white);
        p.FillRect(Sub(s, 0.5f, 0.42f, 0.32f, 0.16f), white);
        return;
    case SpriteArt::Pause:
        p.FillRect(Sub(s, 0.28f, 0.2f, 0.15f, 0.6f), white);
        p.FillRect(Sub(s, 0.57f, 0.2f, 0.15f, 0.6f), white);
        return;
    case SpriteArt::More:
        for (float u : {0.22f, 0.5f, 0.78f}) {
            const Vector2 c = At(s, u, 0.5f);
            const float d = s.width * 0.18f;
            p.FillEllipse({c.x - d / 2, c.y - d / 2, d, d}, white);
        }
        return;
    case SpriteArt::Trophy: {
        const Color gold = onPlate ? white : Tinted({1.0f, 0.8f, 0.15f, 1}, tint);
        Polygon(
            p, s,
            {{0.25f, 0.15f}, {0.75f, 0.15f}, {0.7f, 0.42f}, {0.56f, 0.56f}, {0.44f, 0.56f}, {0.3f, 0.42f}},
            gold);
        const float t = s.width * 0.07f;
        // Each handle is two bars that meet at its outermost point; the right pair mirrors the
        // left about u = 0.5.
        Bar(p, At(s, 0.25f, 0.2f), At(s, 0.13f, 0.3f), t, gold);
        Bar(p, At(s, 0.13f, 0.3f), At(s, 0.3f, 0.42f), t, gold);
        Bar(p, At(s, 0.75f, 0.2f), At(s, 0.87f, 0.3f), t, gold);
        Bar(p, At(s, 0.87f, 0.3f), At(s, 0.7f, 0.42f), t, gold);
        // The stem runs from 0.55 to 0.71 and so overlaps both the cup, which ends at 0.56, and
        // the foot, which starts at 0.7.
        p.FillRect(Sub(s, 0.45f, 0.55f, 0.1f, 0.16f), gold);
        p.FillRoundedRect(Sub(s, 0.3f, 0.7f, 0.4f, 0.12f), s.width * 0.03f, gold);
        return;
    }
    case SpriteArt::Podium:
        // The three steps differ in height but all end at v = 0.84, the common floor.
        p.FillRect(Sub(s, 0.12f, 0.48f, 0.24f, 0.36f), white);
        p.FillRect(Sub(s, 0.38f, 0.24f, 0.24f, 0.6f), white);
        p.FillRect(Sub(s, 0.64f, 0.6f, 0.24f, 0.24f), white);
        return;
    case SpriteArt::Exit: {
        const Vector2 c = s.center();
        const float rad = s.width * 0.3f, t = s.width * 0.1f;
        // Twelve chords of 25 degrees run from -60 to 240, leaving 60 degrees open around the top
        // for the upright stroke below.
        for (int i = 0; i < 12; ++i) {
            const float a0 = (-60.0f + 25.0f * static_cast<float>(i)) * kDeg2Rad;
            const float a1 = (-60.0f + 25.0f * static_cast<float>(i + 1)) * kDeg2Rad;
            Bar(p, {c.x + rad * std::cos(a0), c.y + rad * std::sin(a0)},
                {c.x + rad * std::cos(a1), c.y + rad * std::sin(a1)}, t, white);
        }
        Bar(p, At(s, 0.5f, 0.12f), At(s, 0.5f, 0.48f), t, white);
        return;
    }
    case SpriteArt::Swipe:
    case SpriteArt::SwipeLeft: {
        // A stroke from the lower corner to the upper opposite one: fading dots, then the fingertip.
        const bool left = art == SpriteArt::SwipeLeft;
        const Vector2 from = At(s, left ? 0.75f : 0.25f, 0.9f), to = At(s, left ? 0.3f : 0.7f, 0.14f);
        for (int i = 0; i < 6; ++i) {
            // Runs from 0 to 5/6 and never reaches 1, so the last dot stops short of the
            // fingertip. Dots grow from 5% to 7.5% of the width, and their alpha rises from 0.25
            // to about 0.67.
            const float k = static_cast<float>(i) / 6;
            const Vector2 q{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
            const float d = s.width * (0.05f + 0.03f * k);
            p.FillEllipse({q.x - d / 2, q.y - d / 2, d, d}, Tinted({1, 1, 1, 0.25f + 0.5f * k}, tint));
        }
        const float tip = s.width * 0.2f;
        // A faint halo first, then a solid disc of half its width on the same centre.
        p.FillEllipse({to.x - tip / 2, to.y - tip / 2, tip, tip}, Tinted({1, 1, 1, 0.35f}, tint));
        p.FillEllipse({to.x - tip / 4, to.y - tip / 4, tip / 2, tip / 2}, white);
        // The point sits on the fingertip and the other two corners trail back along the stroke,
        // so their x offset changes sign with the direction.
        const Vector2 head[3] = {to,
                                 {to.x + (left ? 1 : -1) * s.width * 0.22f, to.y + s.width * 0.02f},
                                 {to.x + (left ? 1 : -1) * s.width * 0.04f, to.y + s.width * 0.2f}};
        p.FillPolygon(head, white);
        return;
    }
    case SpriteArt::ArrowUp:
        Arrow(p, s, 0, white);
        return;
    case SpriteArt::ArrowRight:
        Arrow(p, s, 1, white);
        return;
    case SpriteArt::ArrowDown:
        Arrow(p, s, 2, white);
        return;
    case SpriteArt::ArrowLeft:
        Arrow(p, s, 3, white);
        return;
    }
}

} // namespace eng::detail
