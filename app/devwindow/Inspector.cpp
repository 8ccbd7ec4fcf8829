// SPDX-License-Identifier: MIT
#include "app/devwindow/Inspector.h"

#include "platform/input/InputService.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/StageView.h"
#include "platform/ui/UIService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <imgui_stdlib.h>

namespace app {

using nlohmann::json;

namespace {

// Draws the scene tree and the selected object's details, and outlines the selection over the
// game. Build draws the tree first, then the details, so a click in the tree is shown in the
// details within the same frame. The two halves share only selected_, which is checked for null
// and for an object being destroyed before each use. Fields are read afresh from the live objects
// each frame and written back only when a widget reports an edit, so no copy of the scene is kept
// here.
const ImU32 kOutline = IM_COL32(255, 210, 0, 255);

// Edits a copy and touches v only when the drag changed something. Callers use the result to skip
// the setter on idle frames, so merely viewing an object never writes its transform.
bool EditVector(const char* label, eng::Vector3& v) {
    float xyz[3] = {v.x, v.y, v.z};
    if (!ImGui::DragFloat3(label, xyz, 0.01f)) return false;
    v = {xyz[0], xyz[1], xyz[2]};
    return true;
}

// Window pixels from the painter's (drawable) pixels.
ImVec2 ToWindow(float x, float y) {
    // A scale of zero or less is replaced by 1 to avoid a division by zero. At a scale of 2,
    // drawable pixel 400 becomes window pixel 200.
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    return {x / (scale.x > 0 ? scale.x : 1), y / (scale.y > 0 ? scale.y : 1)};
}

} // namespace

bool Inspector::Matches(const eng::SceneObject& o) const {
    if (filter.empty() || ContainsNoCase(o.name, filter)) return true;
    for (const auto& c : o.components())
        if (!c->IsDestroying() && ContainsNoCase(c->ClassName(), filter)) return true;
    return false;
}

// Keeps the ancestors of a match in the tree, since a match deep down could not be reached if its
// parents were filtered out.
bool Inspector::SubtreeMatches(const eng::SceneObject& o) const {
    if (Matches(o)) return true;
    for (const eng::Transform* child : o.transform().children())
        if (!child->sceneObject().IsDestroying() && SubtreeMatches(child->sceneObject())) return true;
    return false;
}

void Inspector::TreeNode(eng::SceneObject& o) {
    if (o.IsDestroying() || !SubtreeMatches(o)) return;
    const bool leaf = o.transform().children().empty();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing on the tree stack, which is why the early return below may skip
    // TreePop for it.
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected_.Get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    // While a filter is set each remaining node is forced open, so matches show without unfolding
    // their parents by hand.
    if (!filter.empty()) ImGui::SetNextItemOpen(true);
    if (!o.IsShown()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const std::string label = o.name + (o.surviveSceneLoads ? "  (kept)" : "");
    // The object's address is the widget's identity, so objects with equal names fold separately.
    // The name goes through "%s" because it may hold percent signs.
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&o), flags, "%s", label.c_str());
    if (!o.IsShown()) ImGui::PopStyleColor();
    widgets_.Note("object:" + o.name);
    // A click on the arrow only folds or unfolds; a click elsewhere on the row selects.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
    if (!open || leaf) return;
    for (eng::Transform* child : o.transform().children())
        TreeNode(child->sceneObject());
    ImGui::TreePop();
}

void Inspector::Build(eng::World& world) {
    // A negative width leaves that many pixels free on the right, here for the Clear button.
    ImGui::SetNextItemWidth(-70);
    ImGui::InputTextWithHint("##filter", "find an object or component", &filter);
    widgets_.Note("inspector:filter");
    ImGui::SameLine();
    if (ImGui::Button("Clear")) filter.clear();

    // The tree takes 40% of the remaining height but at least 120 pixels: 500 left gives 200,
    // while 200 left gives 120 instead of 80.
    const float treeHeight = std::max(120.0f, ImGui::GetContentRegionAvail().y * 0.4f);
    if (ImGui::BeginChild("tree", {0, treeHeight}, true)) {
        // Only objects without a parent start here; TreeNode reaches the others through their
        // parents' transforms.
        for (const auto& o : world.objects())
            if (!o->parent()) TreeNode(*o);
    }
    // EndChild must be called whatever BeginChild returned, so it stays outside the condition.
    ImGui::EndChild();

    if (ImGui::BeginChild("details", {0, 0}, false)) {
        if (eng::SceneObject* o = selected_.Get(); o && !o->IsDestroying())
            Details(world, *o);
        else
            ImGui::TextDisabled("Select an object in the tree.");
    }
    ImGui::EndChild();
}

void Inspector::Details(eng::World& world, eng::SceneObject& o) {
    // The checkbox edits the object's own flag, while the "hidden" text follows IsShown, the same
    // test that greys the row in the tree.
    bool active = o.shownFlag();
    if (ImGui::Checkbox("##active", &active)) o.SetShown(active);
    widgets_.Note("inspector:active");
    ImGui::SameLine();
    ImGui::TextUnformatted(o.name.c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("tag %s%s", o.tag.c_str(), o.IsShown() ? "" : ", hidden");

    ImGui::PushItemWidth(-90);
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        eng::Transform& t = o.transform();
        eng::Vector3 position = t.position(), euler = t.eulerAngles(), scale = t.localScale();
        if (EditVector("position", position)) t.SetPosition(position);
        if (EditVector("euler", euler)) t.SetEulerAngles(euler);
        if (EditVector("scale", scale)) t.SetLocalScale(scale);
    }
    // Counts only the components drawn. ComponentFields uses it as the widget ID, which keeps two
    // components of one class apart.
    size_t index = 0;
    for (const auto& c : o.components())
        if (!c->IsDestroying()) ComponentFields(world, *c, index++);
    ImGui::PopItemWidth();
}

void Inspector::ComponentFields(eng::World& world, eng::Component& c, size_t index) {
    const eng::ClassDesc& desc = c.Description();
    const std::string cls(c.ClassName());
    ImGui::PushID(static_cast<int>(index));
    // Overlap is allowed because the enabled checkbox is drawn on top of the header and must still
    // receive clicks.
    const bool open = ImGui::CollapsingHeader(cls.c_str(), ImGuiTreeNodeFlags_AllowItemOverlap);
    widgets_.Note("component:" + cls);
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 10);
    bool enabled = c.enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c.SetEnabled(enabled);
    if (open) {
        // The description lists a base class's fields first, as inspect answers them.
        std::vector<const eng::ClassDesc*> chain;
        // Walks from the most derived class to its base, inserting each at the front: for C
        // deriving from B deriving from A the chain ends as A, B, C.
        for (const eng::ClassDesc* d = &desc; d; d = d->base)
            chain.insert(chain.begin(), d);
        // This is the address of the eng::Component part of the object, passed untyped to the read
        // and write functions of the fields.
        void* self = static_cast<void*>(&c);
        // Class-wide fields first: a class's few shared flags stay in view above its many own fields.
        bool anyClassField = false;
        for (const eng::ClassDesc* d : chain)
            for (const eng::ClassFieldInfo& f : d->classFields) {
                anyClassField = true;
                json value;
                f.read(world, value);
                const std::string name(f.name);
                // A field without a write function is passed as not editable, and the write below
                // relies on EditJson reporting no change for it. The result of the write is
                // dropped; the next frame reads the value again.
                if (EditJson(("class-wide " + name).c_str(), value, f.write != nullptr))
                    (void)f.write(world, value);
                widgets_.Note("classfield:" + cls + "." + name);
            }
        if (anyClassField) ImGui::Separator();
        for (const eng::ClassDesc* d : chain)
            for (const eng::FieldInfo& f : d->fields) {
                json value;
                f.read(self, value);
                const std::string name(f.name);
                if (EditJson(name.c_str(), value, f.write != nullptr)) (void)f.write(self, value);
                widgets_.Note("field:" + cls + "." + name);
            }
    }
    ImGui::PopID();
}

// Picks one of three marks: a rectangle for an object in the UI draw list, a box for one with a
// ShapeRenderer, otherwise a circle at its position.
void Inspector::DrawOutline(eng::World& world, ImDrawList& drawList) const {
    eng::SceneObject* o = selected_.Get();
    if (!o || o->IsDestroying() || !o->IsShown()) return;
    const auto& input = world.Get<eng::InputService>();
    const int w = input.screenWidth(), h = input.screenHeight();
    if (auto* ui = world.Find<eng::UIService>()) {
        for (const eng::UIDrawItem& item : ui->DrawList())
            if (item.object == o) {
                // The first draw item of the object decides the rectangle, and the return below
                // keeps the stage outlines from being drawn as well.
                const eng::Rect r = ui->metrics().RectToPixels(item.rect);
                drawList.AddRect(ToWindow(r.x, r.y), ToWindow(r.x + r.width, r.y + r.height), kOutline, 0, 0,
                                 2);
                return;
            }
    }
    const eng::CameraView view = eng::StageView::ViewFor(world, w, h);
    // Viewport coordinates run from 0 to 1 with y upwards, so y is flipped. In an 800 by 600
    // drawable, (0.25, 0.75) lands on pixel (200, 150) before ToWindow. Returns false for a point
    // not in front of the eye, whose projected place means nothing.
    auto project = [&](eng::Vector3 p, ImVec2& out) {
        const eng::Vector3 v = view.WorldToViewportPoint(p);
        out = ToWindow(v.x * static_cast<float>(w), (1 - v.y) * static_cast<float>(h));
        return v.z > 0;
    };
    const eng::Transform& t = o->transform();
    if (const auto* shape = o->FindComponent<eng::ShapeRenderer>()) {
        // The box the solid fills, its twelve edges.
        std::array<ImVec2, 8> corner;
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks a side on one axis: i = 5 has bits 1 and 4 set, giving (0.5,
            // -0.5, 0.5).
            const eng::Vector3 sign{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
            if (!project(t.TransformPoint(shape->offset + eng::Vector3::Scale(shape->size, sign)),
                         corner[static_cast<size_t>(i)]))
                return; // partly behind the eye
        }
        // Two corners share an edge when their numbers differ in one bit. Drawing only from the
        // corner with that bit clear gives each edge once: corner 1 connects to 3 and 5, and its
        // edge to 0 is drawn from 0.
        for (int a = 0; a < 8; ++a)
            for (int bit : {1, 2, 4})
                if (!(a & bit))
                    drawList.AddLine(corner[static_cast<size_t>(a)], corner[static_cast<size_t>(a | bit)],
                                     kOutline, 2);
        return;
    }
    ImVec2 at;
    if (project(t.position(), at)) drawList.AddCircle(at, 12, kOutline, 0, 2);
}

} // namespace app
