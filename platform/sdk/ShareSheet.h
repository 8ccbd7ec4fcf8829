// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Service.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class SceneObject;
class Text;
class World;

// One share sheet as the app opened it.
struct SharedSheet {
    std::string subject;
    std::string text;
};

// A stand-in of the system share sheet: Open shows a dialog over everything with the subject and the text
// and a row of target apps; any tap on it closes it, and WhatsApp and Gmail then open their web share pages
// with the text through the app's opener. Like the real sheet it reports nothing back to the app.
// Every sheet opened is kept, for scripts that check what would have been shared. Main thread only.
class ShareSheet : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::None, 0};
    explicit ShareSheet(World& world) : world_(world) {}

    void Open(std::string subject, std::string text);
    void Close();

    // Every sheet opened in this world, oldest first.
    const std::vector<SharedSheet>& Opened() const { return opened_; }
    // The sheets opened since the last call (the first call: since start).
    std::vector<SharedSheet> TakeNew();

private:
    void Build();

    World& world_;
    std::vector<SharedSheet> opened_;
    size_t taken_ = 0;
    Ref<SceneObject> dialog_;
    Ref<Text> subjectText_;
    Ref<Text> bodyText_;
};

} // namespace eng
