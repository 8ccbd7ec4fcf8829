// SPDX-License-Identifier: MIT
// Internal to the physics module: conversions between the engine's math types and Bullet's.
#pragma once
#include "platform/core/Math.h"

#include <btBulletDynamicsCommon.h>

namespace eng::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

} // namespace eng::detail
