// SPDX-License-Identifier: MIT
#include "platform/core/ObjectPath.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <charconv>

namespace eng {

namespace {

// An object marked for destruction still works until the frame ends, so the sibling and
// whole-world scans leave it out with this test.
bool Live(const SceneObject& o) {
    return !o.IsDestroying();
}

// The object's siblings, itself included, in order: its parent's children, or the top-level objects.
std::vector<SceneObject*> Siblings(const World& world, SceneObject* parent) {
    std::vector<SceneObject*> out;
    if (parent) {
        for (const Transform* child : parent->transform().children())
            if (Live(child->sceneObject())) out.push_back(&child->sceneObject());
    } else {
        // The world's list holds objects of every depth, so those with a parent are skipped.
        for (const auto& o : world.objects())
            if (Live(*o) && !o->parent()) out.push_back(o.get());
    }
    return out;
}

// Counts the live siblings of the same name; the count on reaching o is its place. For siblings
// Btn, Icon, Btn the segments are "Btn[1]", "Icon" and "Btn[2]": the first is numbered too, since
// a bare "Btn" would match both.
std::string Segment(const World& world, const SceneObject& o) {
    int same = 0, place = 0;
    for (SceneObject* s : Siblings(world, o.parent()))
        if (s->name == o.name) {
            ++same;
            if (s == &o) place = same;
        }
    return same > 1 ? o.name + "[" + std::to_string(place) + "]" : o.name;
}

// "Name[2]" as the name and the place among same-named siblings; 0 when the segment gives none.
std::pair<std::string_view, int> SplitPlace(std::string_view segment) {
    // The shortest text with a place has four characters, as in "A[1]".
    if (segment.size() < 4 || segment.back() != ']') return {segment, 0};
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0) return {segment, 0};
    int place = 0;
    const char* first = segment.data() + open + 1;
    const char* last = segment.data() + segment.size() - 1;
    auto [end, ec] = std::from_chars(first, last, place);
    // The number must fill the brackets and be at least 1: "A[]", "A[2x]", "A[0]" or a number too
    // large for an int leaves the segment whole.
    if (ec != std::errc() || end != last || place < 1) return {segment, 0};
    return {segment.substr(0, open), place};
}

std::vector<std::string> PathsOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> paths;
    for (SceneObject* o : objects)
        paths.push_back(PathOf(*o));
    return paths;
}

} // namespace

std::string PathOf(const SceneObject& object) {
    const World& world = object.world();
    std::string path = Segment(world, object);
    for (SceneObject* p = object.parent(); p; p = p->parent())
        path = Segment(world, *p) + "/" + path;
    return path;
}

ObjectLookup FindByPath(const World& world, std::string_view text) {
    const bool rooted = text.starts_with('/');
    if (rooted) text.remove_prefix(1);
    SceneObject* at = nullptr;
    bool top = true;
    // The <= lets an empty last segment through, so "A/" asks for a child of A with an empty name.
    // After the last segment start is size + 1, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view segment = text.substr(start, end - start);
        const auto siblings = Siblings(world, top ? nullptr : at);
        // A name that itself ends in "[n]" is taken as it stands before it is read as a place.
        std::vector<SceneObject*> named;
        for (SceneObject* s : siblings)
            if (s->name == segment) named.push_back(s);
        if (named.empty()) {
            auto [name, place] = SplitPlace(segment);
            std::vector<SceneObject*> same;
            for (SceneObject* s : siblings)
                if (s->name == name) same.push_back(s);
            // Places count from 1. With two objects named Btn, "Btn[3]" leaves named empty and the
            // lookup fails.
            if (place > 0 && place <= static_cast<int>(same.size())) named = {same[place - 1]};
        }
        if (named.size() != 1) {
            // A single name not at the top: any object of that name.
            if (top && end == text.size() && !rooted && named.empty()) {
                std::vector<SceneObject*> anywhere;
                // The whole segment is compared, so a place such as "Btn[2]" is not worked out in
                // this search.
                for (const auto& o : world.objects())
                    if (Live(*o) && o->name == segment) anywhere.push_back(o.get());
                if (anywhere.size() == 1) return {anywhere[0], {}};
                return {nullptr, PathsOf(anywhere)};
            }
            return {nullptr, PathsOf(named)};
        }
        at = named[0];
        top = false;
        start = end + 1;
    }
    // The loop runs at least once and goes on only past a segment that reached exactly one object,
    // so at is not null here.
    return {at, {}};
}

} // namespace eng
