// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

class SceneObject;

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. World values are derived on
// demand from the parent chain (translation, rotation, per-axis scale; no shear).
class Transform {
public:
    // `stamps` is the counter of the world the object lives in: every change takes its next value.
    Transform(SceneObject& owner, uint64_t& stamps) : owner_(owner), stamps_(stamps), stamp_(++stamps) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    // With worldPositionStays the world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    // The world's counter value at this object's latest change of its local values or its parent. A
    // world pose is unchanged since the counter read `since` unless this or a parent changed after it:
    // the physics step reads only the poses that did.
    uint64_t stamp() const { return stamp_; }
    bool ChangedSince(uint64_t since) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->stamp_ > since) return true;
        return false;
    }
    uint64_t stampNow() const { return stamps_; }

private:
    friend class World;
    // Destruction of this object and everything related to it: no links left to follow.
    void ForgetFamily() {
        parent_ = nullptr;
        children_.clear();
        Touch();
    }

    void Touch() { stamp_ = ++stamps_; }

    SceneObject& owner_;
    uint64_t& stamps_;
    uint64_t stamp_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

} // namespace eng
