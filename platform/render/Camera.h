// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class World;

// A perspective view: where the eye is, how it is turned and how wide it sees. Engine convention (the
// one the game code assumes): the eye looks along its rotation's +z, +x is to its right and +y up, so a
// camera at (0, 1, -10) with no rotation looks at the plane z = 0 from the front.
struct CameraView {
    Vector3 position{0, 1, -10};
    Quaternion rotation;
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f; // distances along the view direction, world units
    float farClipPlane = 1000;
    float aspect = 9.0f / 16.0f; // width / height of the viewport

    Vector3 forward() const { return rotation * Vector3{0, 0, 1}; }
    Vector3 up() const { return rotation * Vector3{0, 1, 0}; }
    Vector3 right() const { return rotation * Vector3{1, 0, 0}; }
    // World point to the eye's frame: x right, y up, z distance along the view direction.
    Vector3 ToView(Vector3 world) const;
    // World point to the normalised viewport (x 0 left .. 1 right, y 0 bottom .. 1 top); z is the
    // distance in front of the eye (not positive: behind it, and x, y mean nothing).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The point at viewport (x, y) that lies z units in front of the eye.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
};

// A rotation that turns +z towards `direction` with +y as close to `up` as it can be.
Quaternion LookRotation(Vector3 direction, Vector3 up = {0, 1, 0});

// The eye of the 3D stage, on an object whose transform gives its position and rotation. The renderer
// draws through the main camera (see main()); with none, through a default CameraView. The aspect
// ratio follows the screen (InputService's size), as a phone's camera follows the display.
class Camera : public Component {
    JJ_COMPONENT(Camera)
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Fills the screen before anything is drawn (when no background image covers it).
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // Screen width / height of this camera's world.
    float aspect() const;
    // The view as of now: the transform's world position and rotation, and the fields above.
    CameraView View() const;
    // Turns the object to look at a world point.
    void LookAt(Vector3 target, Vector3 up = {0, 1, 0});
    Vector3 WorldToViewportPoint(Vector3 world) const { return View().WorldToViewportPoint(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return View().ViewportToWorldPoint(viewport); }

    // The camera the stage is drawn through: the first enabled camera on a shown object tagged
    // "MainCamera", else the first enabled one on any shown object; null when there is none.
    static Camera* main();
    static Camera* MainOf(const World& world);

    // Inspected as:
    JJ_READ("fieldOfView", self.fieldOfView);
    JJ_READ("nearClipPlane", self.nearClipPlane);
    JJ_READ("farClipPlane", self.farClipPlane);
    JJ_READ("backgroundColor", self.backgroundColor);
    JJ_READ("aspect", self.aspect());
};

} // namespace eng
