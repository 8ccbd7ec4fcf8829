// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <string>

namespace eng {

// A clickable element; its rectangle is the UiRect of its object. A click is a press and a
// release of the primary pointer on the same button while it is shown and interactable (UIService
// says exactly when); the drive interface clicks by the object's name (UIService::ClickByName).
class Button : public Component {
    JJ_COMPONENT(Button)
public:
    bool interactable = true;
    Event onClick;

    // Screen handlers take the button's name: the object's name, read at the moment of the click.
    void AddListenerWithName(std::function<void(const std::string&)> handler);
    // Calls `method` of `target` by name with the button's name as its one text argument, the way
    // screen buttons reach their handler (MenuActions, CompleteActions ...).
    void AddListenerWithName(Component& target, std::string method);

    // Interactable and enabled on an active object (shown-ness also needs non-zero scales: UIService).
    bool IsInteractable() const { return interactable && IsEnabledAndShown(); }

    void OnCreated() override;
    // Inspected as:
    JJ_READ("interactable", self.interactable);
    JJ_READ("listeners", self.onClick.listenerCount());
};

} // namespace eng
