// SPDX-License-Identifier: MIT
// Services work at the frame stage and rank they declare, whatever order they were made in.
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace serviceorder {

// Checks that a World calls its services by stage first and then by rank within the stage. Each
// Probe writes "stage:rank" to the shared gCalls when called, and the same set is made in two
// different orders that must give the same list.
std::vector<std::string> gCalls;

// Rank and stage are template arguments because the slot is a static constant of the type; probes
// with different arguments are therefore separate services to Create, Get and Find.
template <int Rank, FrameStage Stage> class Probe : public Service {
public:
    static constexpr ServiceSlot kSlot{Stage, Rank};
    explicit Probe(World&) {}
    void OnStage(World&, FrameStage stage) override {
        gCalls.push_back(std::to_string(static_cast<int>(stage)) + ":" + std::to_string(Rank));
    }
};

TEST(ServiceOrder, EachServiceRunsAtItsDeclaredStageAndRankNotInTheOrderItWasMade) {
    for (bool reversed : {false, true}) {
        World w;
        gCalls.clear();
        if (reversed) {
            w.Get<Probe<30, FrameStage::Input>>(); // first use makes it
            w.Create<Probe<5, FrameStage::Physics>>();
            w.Create<Probe<10, FrameStage::Input>>();
        } else {
            w.Create<Probe<10, FrameStage::Input>>();
            w.Create<Probe<5, FrameStage::Physics>>();
            w.Create<Probe<30, FrameStage::Input>>();
        }
        // A service at stage None exists but gets no OnStage call, so it adds no line to the list.
        w.Create<Probe<1, FrameStage::None>>();
        w.Frame();
        const std::string input = std::to_string(static_cast<int>(FrameStage::Input));
        const std::string physics = std::to_string(static_cast<int>(FrameStage::Physics));
        EXPECT_EQ(gCalls, (std::vector<std::string>{input + ":10", input + ":30", physics + ":5"}))
            << reversed;
        using Silent = Probe<1, FrameStage::None>;
        using Missing = Probe<2, FrameStage::None>;
        // Find only looks: it gives null for a service that was not made, where Get would make it.
        EXPECT_NE(w.Find<Silent>(), nullptr);
        EXPECT_EQ(w.Find<Missing>(), nullptr);
    }
}

} // namespace serviceorder
