// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;
class World;

// An object's address: the names from its top parent down, joined by "/"
// ("AdManager/RatePage/RatePagePopUp/RateBtn"). Where siblings (top-level objects count as siblings)
// share a name, each is told apart by its place among them in creation order, "Name[2]" for the second, so
// a path reaches one object. Paths follow the hierarchy as it stands now: re-parenting, renaming or
// destroying an object can change the paths around it.
std::string PathOf(const SceneObject& object);

// What a path or a bare name reaches among the live objects (those being destroyed left out).
struct ObjectLookup {
    SceneObject* object = nullptr;    // the one object reached, or null
    std::vector<std::string> matches; // when the text names several objects: their paths
};
// A text is a path first (a leading "/" is allowed); a single name that no top-level object carries is then
// looked for anywhere below, and reaches an object only where exactly one carries it.
ObjectLookup FindByPath(const World& world, std::string_view text);

} // namespace eng
