// SPDX-License-Identifier: MIT
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/Painter.h"
#include "platform/render/detail/Passes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::detail {
namespace {

// Darkens the screen and prints a world's state as monospaced text: a fixed head with scene, clock
// and frame figures, then a scrolling list of shown objects' components. DrawDebugOverlay has each
// component write its fields into JSON through Inspect, shortens the numbers with Round and wraps
// the line with Chop. IsUiComponent decides which lines go to the UI section at the end. The list
// is gathered before the scroll is clamped, as the limit depends on its length.
bool IsUiComponent(const Component& c) {
    return dynamic_cast<const Graphic*>(&c) || dynamic_cast<const UiRect*>(&c) ||
           dynamic_cast<const Button*>(&c);
}

// Cuts a line into pieces of at most `columns` characters (at byte boundaries of UTF-8 sequences).
void Chop(const std::string& line, size_t columns, const std::string& indent, std::vector<std::string>& out) {
    size_t start = 0;
    bool first = true;
    while (start < line.size()) {
        // Later pieces give up the indent's width but keep at least one column: 20 columns and an
        // indent of 4 leave 16.
        size_t room = first ? columns : columns - std::min(columns - 1, indent.size());
        size_t end = std::min(line.size(), start + room);
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one
        // starts. Stopping at start + 1 keeps each piece at one byte or more, so the loop ends.
        while (end < line.size() && end > start + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        out.push_back((first ? std::string() : indent) + line.substr(start, end - start));
        start = end;
        first = false;
    }
    // The loop adds nothing for an empty line, which still takes up a row.
    if (line.empty()) out.emplace_back();
}

// Numbers to three decimals, so a field reads 0.9 rather than 0.8999999761581421.
void Round(nlohmann::json& j) {
    if (j.is_number_float()) {
        // Whole numbers, strings and booleans are left as they are.
        j = std::round(j.get<double>() * 1000) / 1000;
    } else if (j.is_structured()) {
        for (auto& v : j)
            Round(v);
    }
}

} // namespace

int DrawDebugOverlay(Painter& p, World& world, const DebugInfo& info, const CanvasMetrics& m) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.FillRect({0, 0, w, h}, {0, 0, 0, 0.85f});
    const int px = std::max(10, static_cast<int>(13 * m.scale));
    const Vector2 cell = p.MeasureText("M", px, FontFace::Mono);
    // Used when the font reports no height; a zero line height would stack the rows and break the
    // division below.
    const float lineHeight = cell.y > 0 ? cell.y : static_cast<float>(px) * 1.2f;
    // The 16 is a margin of 8 on both sides. A width of 360 with cells of 8 gives 43 columns.
    const size_t columns = std::max<size_t>(20, static_cast<size_t>((w - 16) / std::max(1.0f, cell.x)));

    char buf[256];
    std::vector<std::string> head;
    const Clock& clock = world.clock();
    const Scene& scene = world.activeScene();
    // snprintf stops at the buffer's size, so a long scene name is cut rather than overrunning it.
    std::snprintf(buf, sizeof buf, "scene \"%s\" (index %d)   frame %llu", scene.name.c_str(),
                  scene.buildIndex, static_cast<unsigned long long>(clock.frameCount()));
    head.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "time %.2f s   unscaled %.2f s   timeScale %.2f   dt %.1f ms",
                  clock.time(), clock.unscaledTime(), clock.timeScale(), clock.deltaTime() * 1000.0);
    head.emplace_back(buf);
    const double frameMs = info.stats ? info.stats->frameSeconds * 1000 : 0;
    const double fps = info.stats ? info.stats->framesPerSecond : 0;
    std::snprintf(buf, sizeof buf, "frame %.1f ms   %.1f fps   %zu stage triangles", frameMs, fps,
                  info.stageTriangles);
    head.emplace_back(buf);
    head.emplace_back("F1 hides this; PageUp / PageDown scroll");

    // Game components first (their fields are what one debugs), then the UI in short.
    std::vector<std::string> body, ui;
    for (const auto& o : world.objects()) {
        if (o->IsDestroying() || !o->IsShown()) continue;
        for (const auto& c : o->components()) {
            if (c->IsDestroying()) continue;
            // Starts as an empty object, so a component that writes no fields is listed by name
            // alone.
            nlohmann::json fields = nlohmann::json::object();
            c->Inspect(fields);
            Round(fields);
            std::string line = o->name + " / " + std::string(c->ClassName());
            if (!fields.empty()) line += " " + fields.dump();
            Chop(line, columns, "    ", IsUiComponent(*c) ? ui : body);
        }
    }
    body.emplace_back("-- UI --");
    body.insert(body.end(), ui.begin(), ui.end());

    float y = 8;
    const Color headColour{1, 0.9f, 0.4f, 1}, bodyColour{0.85f, 0.95f, 0.85f, 1};
    for (const std::string& l : head) {
        p.DrawText(l, px, {8, y, w - 16, lineHeight}, TextAnchor::UpperLeft, headColour, false,
                   FontFace::Mono);
        y += lineHeight;
    }
    y += lineHeight / 2;
    // Whole rows that fit under the head, at least one: h = 640, y = 100 and a line height of 16
    // give 33.
    const int rows = std::max(1, static_cast<int>((h - y - 8) / lineHeight));
    // Stops the scroll when the last line reaches the bottom: 50 lines in 33 rows allow 17, and a
    // list that fits allows 0.
    const int maxScroll = std::max(0, static_cast<int>(body.size()) - rows);
    const int scroll = std::clamp(info.scroll, 0, maxScroll);
    for (int i = scroll; i < static_cast<int>(body.size()) && i < scroll + rows; ++i) {
        p.DrawText(body[static_cast<size_t>(i)], px, {8, y, w - 16, lineHeight}, TextAnchor::UpperLeft,
                   bodyColour, false, FontFace::Mono);
        y += lineHeight;
    }
    // The clamped value rather than the requested one, so a caller that stores it does not run
    // past the end.
    return scroll;
}

} // namespace eng::detail
