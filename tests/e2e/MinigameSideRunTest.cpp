// The side run "-minigame minigame_l2_gate": the gate opens with no location and no panel, is won by clicks on its
// disks and closes by itself. The clicks are found by a search over what the test sees: each disk's click is
// tried once to learn which disks it turns, then the counts of clicks that bring every disk home.
#include "PlayHarness.h"

#include "sources/minigames/cGateMinigame.h"

#include <array>
#include <cmath>

namespace {

using namespace e2e;

class MinigameSideRunTest : public PlayHarness {
protected:
    // Each disk's angle in quarter turns, 0..3.
    std::array<int, 4> Quarters() const {
        std::array<int, 4> quarters{};
        for (size_t i = 0; i < 4; ++i) {
            const int q = int(std::lround(gate->disks[i].currentAngle / 1.5707964f));
            quarters[i] = ((q % 4) + 4) % 4;
        }
        return quarters;
    }
    bool Settled() const {
        for (const cDragRotator& disk : gate->disks)
            if (disk.IsBusy())
                return false;
        return true;
    }
    bool ClickDisk(int i) {
        return ClickObject("minigame_l2_gate/disk" + std::to_string(i + 1)) &&
               RunUntil(
                   "disk " + std::to_string(i + 1) + " turns", [&] { return Settled(); }, 120);
    }

    cGateMinigame* gate = nullptr;
};

TEST_F(MinigameSideRunTest, TheGateOpensIsWonAndCloses) {
    ASSERT_TRUE(StartUp("-minigame minigame_l2_gate"));
    gate = dynamic_cast<cGateMinigame*>(cMinigame::GetCurrent());
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->disks.size(), 4u);
    ASSERT_TRUE(RunUntil(
        "the gate starts",
        [&] {
            return gate->started && !gate->animation.IsPlaying("startgame") &&
                   !gate->modelAnimation.IsPlaying("startgame");
        },
        5 * 60));

    // What one click of each disk does.
    std::array<std::array<int, 4>, 4> effect{};
    for (int i = 0; i < 4; ++i) {
        const std::array<int, 4> before = Quarters();
        ASSERT_TRUE(ClickDisk(i));
        const std::array<int, 4> after = Quarters();
        for (int j = 0; j < 4; ++j)
            effect[i][j] = (after[j] - before[j] + 4) % 4;
    }
    ASSERT_FALSE(gate->won) << "solved while learning: the search has nothing to do";

    // The counts of clicks (0..3 each) that bring every disk to 0.
    const std::array<int, 4> start = Quarters();
    std::array<int, 4> clicks{};
    bool found = false;
    for (int code = 0; code < 256 && !found; ++code) {
        std::array<int, 4> c{code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3};
        bool home = true;
        for (int j = 0; j < 4 && home; ++j) {
            int q = start[j];
            for (int i = 0; i < 4; ++i)
                q += c[i] * effect[i][j];
            home = q % 4 == 0;
        }
        if (home) {
            clicks = c;
            found = true;
        }
    }
    ASSERT_TRUE(found) << "no clicks bring the disks home";
    for (int i = 0; i < 4; ++i)
        for (int n = 0; n < clicks[i]; ++n)
            ASSERT_TRUE(ClickDisk(i));
    // The frame after the last turn sees every disk home.
    Frame();
    EXPECT_TRUE(gate->won);
    EXPECT_EQ(gate->result, "win");
    ASSERT_TRUE(RunUntil(
        "the gate closes", [&] { return !gate->IsActive(); }, 10 * 60));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    EXPECT_EQ(gate->result, "win");
}

} // namespace
