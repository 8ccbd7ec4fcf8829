// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

// Surface properties of a collider. Where two colliders touch, the contact uses the product of their
// frictions and the product of their restitutions (so a surface of friction 1 keeps the other's value).
// A body made of several colliders uses the material of its first one.
struct PhysicMaterial {
    float friction = 0.6f;    // Coulomb coefficient, 0 = ice
    float restitution = 0.0f; // 0 = no bounce, 1 = elastic
    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

} // namespace eng
