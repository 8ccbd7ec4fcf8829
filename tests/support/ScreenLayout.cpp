// SPDX-License-Identifier: MIT
#include "support/ScreenLayout.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace testsupport {

using nlohmann::json;

namespace {

bool Overlap(const json& a, const json& b) {
    const float ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
    // Touching edges do not count: buttons may sit side by side.
    return ax + 0.5f < bx + bw && bx + 0.5f < ax + aw && ay + 0.5f < by + bh && by + 0.5f < ay + ah;
}

// Whether `inner` lies within `outer` (half a pixel of rounding aside).
bool Inside(const json& inner, const json& outer) {
    const float ix = inner[0], iy = inner[1], iw = inner[2], ih = inner[3];
    const float ox = outer[0], oy = outer[1], ow = outer[2], oh = outer[3];
    return ix + 0.5f >= ox && iy + 0.5f >= oy && ix + iw <= ox + ow + 0.5f && iy + ih <= oy + oh + 0.5f;
}

bool CoversScreen(const json& rect, const json& screen, float scale) {
    const float w = screen[0].get<float>() / scale, h = screen[1].get<float>() / scale;
    return rect[2].get<float>() >= w - 1 && rect[3].get<float>() >= h - 1;
}

} // namespace

// The layout rules, from the UI tree of one screen: no text is larger than its element (texts shrink
// to fit, never spill); any two drawn elements are apart or one lies within the other (a label on its
// button, a card on its backdrop), never half over each other, whatever order they are drawn in (a
// caption drawn before the row of buttons below it still covers them); and no button is covered by an
// element drawn over it (its own label and icon aside) or by a banner. Elements under a full-screen layer
// (an open panel's dim backdrop) are behind a modal and not reachable; the panel's own are checked.
void CheckLayout(const json& ui, const std::string& where, bool hasButtons) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(ui["ok"].get<bool>()) << ui;
    const json& elements = ui["elements"];
    const float scale = std::min(ui["screen"][0].get<float>() / 540, ui["screen"][1].get<float>() / 960);
    std::map<uint32_t, uint32_t> parentOf;
    for (const json& e : elements)
        parentOf[e["id"].get<uint32_t>()] = e["parent"].get<uint32_t>();
    auto descends = [&](uint32_t id, uint32_t ancestor) {
        for (int guard = 0; id != 0 && guard < 64; ++guard) {
            if (id == ancestor) return true;
            auto it = parentOf.find(id);
            id = it == parentOf.end() ? 0 : it->second;
        }
        return false;
    };
    // Elements that draw nothing (no graphic, an empty text, fully transparent) and take no press.
    auto drawsNothing = [](const json& e) {
        return e["kind"] == "" || e["alpha"].get<float>() <= 0 ||
               (e["kind"] == "Text" && e["text"].get<std::string>().empty());
    };
    auto behindModal = [&](size_t i) {
        for (size_t j = i + 1; j < elements.size(); ++j)
            if (CoversScreen(elements[j]["rect"], ui["screen"], scale) &&
                !descends(elements[i]["id"], elements[j]["id"]))
                return true;
        return false;
    };
    std::vector<size_t> drawn;
    for (size_t i = 0; i < elements.size(); ++i)
        if (!drawsNothing(elements[i]) && !behindModal(i)) drawn.push_back(i);
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            const json& e = elements[drawn[a]];
            const json& f = elements[drawn[b]];
            if (!Overlap(e["rect"], f["rect"]) || Inside(e["rect"], f["rect"]) ||
                Inside(f["rect"], e["rect"]))
                continue;
            ADD_FAILURE() << e["name"] << " " << e["rect"] << " and " << f["name"] << " " << f["rect"]
                          << " overlap";
        }
    // A full-screen layer's panels (a pop-up's card) are opaque where they lie over what is drawn behind
    // the layer: the screen under a pop-up never shows through it.
    for (size_t layer = 0; layer < elements.size(); ++layer) {
        if (!CoversScreen(elements[layer]["rect"], ui["screen"], scale)) continue;
        const uint32_t layerId = elements[layer]["id"];
        for (size_t p = layer + 1; p < elements.size(); ++p) {
            const json& panel = elements[p];
            if (panel["kind"] != "Panel" || !descends(panel["id"], layerId) || drawsNothing(panel) ||
                CoversScreen(panel["rect"], ui["screen"], scale))
                continue;
            for (size_t k = 0; k < layer; ++k) {
                if (drawsNothing(elements[k]) || !Overlap(elements[k]["rect"], panel["rect"])) continue;
                EXPECT_GE(panel["alpha"].get<float>(), 0.999f)
                    << panel["name"] << " lets " << elements[k]["name"] << " show through";
                break;
            }
        }
    }
    int buttons = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const json& e = elements[i];
        if (e["kind"] == "Text" && !e["text"].get<std::string>().empty()) {
            EXPECT_LE(e["textSize"][0].get<float>(), e["rect"][2].get<float>() + 1) << "text spills: " << e;
            EXPECT_LE(e["textSize"][1].get<float>(), e["rect"][3].get<float>() + 1) << "text spills: " << e;
        }
        if (e["kind"] != "Button" || !e["interactable"].get<bool>() || behindModal(i)) continue;
        ++buttons;
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const json& over = elements[j];
            if (descends(over["id"], e["id"]) || (drawsNothing(over) && !over["catchesPresses"].get<bool>()))
                continue;
            EXPECT_FALSE(Overlap(e["rect"], over["rect"])) << e["name"] << " is covered by " << over;
        }
        for (const json& banner : ui["banners"])
            EXPECT_FALSE(Overlap(e["rect"], banner["rect"]))
                << e["name"] << " is under the banner " << banner;
    }
    if (hasButtons) {
        EXPECT_GT(buttons, 0) << "the screen shows a button to press";
    }
}

} // namespace testsupport
