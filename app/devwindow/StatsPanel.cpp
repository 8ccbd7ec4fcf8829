// SPDX-License-Identifier: MIT
#include "app/devwindow/StatsPanel.h"

#include "app/WorldControls.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace app {

using nlohmann::json;

namespace {

// Keeps the timings of recent frames in a ring buffer and draws them as a stacked plot, followed
// by counts from the world and a table of the ad formats. Record adds one sample per call and
// overwrites the oldest once the buffer is full. Build draws the plot first, then gathers the rest
// from the world anew on each call, so only the timings are stored here.
const ImU32 kGame = IM_COL32(110, 190, 255, 255);
const ImU32 kPhysics = IM_COL32(255, 170, 70, 255);
const ImU32 kRendering = IM_COL32(140, 230, 120, 255);

// Anything but a number, null included, is shown as a dash; 12.34 becomes "12.3 s".
std::string Seconds(const json& v) {
    if (!v.is_number()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", v.get<double>());
    return text;
}

} // namespace

void StatsPanel::Record(const eng::FrameStats& stats, const eng::FrameTimes& times) {
    // Times arrive in seconds and are stored in milliseconds.
    samples_[next_] = {static_cast<float>(times.game * 1000), static_cast<float>(times.physics * 1000),
                       static_cast<float>(times.rendering * 1000)};
    // next_ is the slot to write next, which is also the oldest sample once the buffer is full.
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
    framesPerSecond_ = stats.framesPerSecond;
}

void StatsPanel::Plot() {
    float top = 4; // milliseconds at the top of the plot, at least
    Sample last{}, mean{};
    for (size_t i = 0; i < count_; ++i) {
        // Visits samples from oldest to newest. Adding kSamples before subtracting keeps the index
        // from going below zero. If kSamples were 5, a full buffer with next_ at 2 would start at
        // slot 2 and end at slot 1.
        const Sample& s = samples_[(next_ + kSamples - count_ + i) % kSamples];
        top = std::max(top, s.game + s.physics + s.rendering);
        // Each sample adds its share of the mean. With no samples the loop does not run, so there
        // is no division by zero and the means stay 0.
        mean.game += s.game / static_cast<float>(count_);
        mean.physics += s.physics / static_cast<float>(count_);
        mean.rendering += s.rendering / static_cast<float>(count_);
        last = s;
    }
    ImGui::Text("%.0f fps; mean ms:", framesPerSecond_);
    for (auto [name, colour, value] :
         {std::tuple{"game", kGame, mean.game}, std::tuple{"physics", kPhysics, mean.physics},
          std::tuple{"rendering", kRendering, mean.rendering}}) {
        char text[48];
        std::snprintf(text, sizeof text, "%s %.2f", name, static_cast<double>(value));
        SameLineIfItFits(TextWidth(text));
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(colour), "%s", text);
    }

    // Stacked: game at the bottom, physics on it, rendering on top; newest on the right.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size{ImGui::GetContentRegionAvail().x, 110};
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(origin, {origin.x + size.x, origin.y + size.y}, IM_COL32(20, 20, 28, 255));
    // There is one gap fewer than there are samples, which puts the newest sample exactly on the
    // right edge.
    const float dx = size.x / static_cast<float>(kSamples - 1);
    // Screen y grows downwards, so 0 ms is the bottom edge and top the upper one. With top at 20,
    // 5 ms lies a quarter of the way up, 27.5 of the 110 pixels. Larger values are held at the
    // upper edge.
    auto y = [&](float ms) { return origin.y + size.y - size.y * std::min(1.0f, ms / top); };
    for (size_t i = 0; i < count_; ++i) {
        const Sample& s = samples_[(next_ + kSamples - count_ + i) % kSamples];
        // A buffer that is not yet full leaves its empty space on the left.
        const float x = origin.x + static_cast<float>(kSamples - count_ + i) * dx;
        const float g = s.game, p = g + s.physics, r = p + s.rendering;
        // The extra half pixel of width makes neighbouring columns overlap, so no gaps show
        // between them.
        draw.AddLine({x, y(0)}, {x, y(g)}, kGame, dx + 0.5f);
        draw.AddLine({x, y(g)}, {x, y(p)}, kPhysics, dx + 0.5f);
        draw.AddLine({x, y(p)}, {x, y(r)}, kRendering, dx + 0.5f);
    }
    const float line16 = y(1000.0f / 60);
    // The line for 16.7 ms is drawn only when the scale reaches beyond it; otherwise y would pin
    // it to the upper edge and misstate the limit.
    if (top > 1000.0f / 60)
        draw.AddLine({origin.x, line16}, {origin.x + size.x, line16}, IM_COL32(255, 80, 80, 160));
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.1f ms", static_cast<double>(top));
    draw.AddText({origin.x + 4, origin.y + 2}, IM_COL32(200, 200, 200, 255), scale);
    // Drawing through the draw list does not move the cursor, so this reserves the plot's area;
    // without it the text below would be drawn over the plot.
    ImGui::Dummy(size);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("latest: game %.3f, physics %.3f, rendering %.2f ms (red line: 60 fps)",
                       static_cast<double>(last.game), static_cast<double>(last.physics),
                       static_cast<double>(last.rendering));
    ImGui::PopStyleColor();
}

void StatsPanel::Build(eng::World& world) {
    Plot();

    size_t objects = 0, shown = 0, components = 0;
    for (const auto& o : world.objects()) {
        // Objects being destroyed are left out of all three counts, with their components.
        if (o->IsDestroying()) continue;
        ++objects;
        shown += o->IsShown() ? 1 : 0;
        components += o->components().size();
    }
    // A world may have no physics service, in which case the bodies are shown as 0.
    const auto* physics = world.Find<eng::PhysicsWorld>();
    ImGui::TextWrapped("objects %zu (%zu shown), components %zu, bodies %zu", objects, shown, components,
                       physics ? physics->simulatedObjectCount() : size_t{0});
    ImGui::TextWrapped("scene \"%s\", time scale %.2f", world.activeScene().name.c_str(),
                       static_cast<double>(world.clock().timeScale()));
    ImGui::TextWrapped("time %.2f s, unscaled %.2f s", world.clock().time(), world.clock().unscaledTime());

    // Taken once, so the whole table describes one moment. It is const, so looking up a key with
    // [] requires that the key exists.
    const json state = AdsState(world);
    ImGui::Text("ad network: %s", state["initialized"].get<bool>() ? "initialised" : "not initialised");
    const json& onScreen = state["onScreen"];
    if (ImGui::BeginTable(
            "ads", 5, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        for (const char* column : {"format", "loaded", "showing", "expires in", "loading"})
            ImGui::TableSetupColumn(column);
        ImGui::TableHeadersRow();
        for (eng::AdFormat f : eng::kAllAdFormats) {
            const std::string name = eng::AdFormatName(f);
            // Without a slots object each row gets null, which leaves the defaults "no", "no" and
            // "-", and the note under the table gives the reason.
            const json slot = state["slots"].is_object() ? state["slots"][name] : json(nullptr);
            bool loaded = false, showing = false;
            std::string expires = "-";
            if (slot.is_object()) {
                // When a slot has canShow, that decides the column; loaded is only the fallback,
                // and counts as false when absent too.
                loaded = slot.contains("canShow") ? slot["canShow"].get<bool>() : slot.value("loaded", false);
                showing = slot.contains("shown") && slot["shown"].get<bool>();
                if (slot.contains("expiresIn")) expires = Seconds(slot["expiresIn"]);
            }
            // The advert on screen counts as showing even when its slot does not say so.
            if (onScreen.is_object() && onScreen["format"] == name) showing = true;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(loaded ? "yes" : "no");
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(showing ? "yes" : "no");
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(expires.c_str());
            ImGui::TableNextColumn();
            ImGui::Text("%d", state["loading"][name].get<int>());
        }
        // Unlike EndChild, EndTable may be called only when BeginTable returned true.
        ImGui::EndTable();
    }
    if (!state["slots"].is_object()) ImGui::TextDisabled("no ad network controller in this world yet");
}

} // namespace app
