// The side run "-minigame minigame_l2_gate": the gate opens with no location and no panel, is won by clicks on its
// disks and closes by itself. The clicks are found by a search over what the test sees: each disk's click is
// tried once to learn which disks it turns, then the counts of clicks that bring every disk home.
#include "MinigameMoves.h"

namespace {

using namespace e2e;

class MinigameSideRunTest : public PlayHarness {
protected:
    MinigameMoves moves{*this};
};

TEST_F(MinigameSideRunTest, TheGateOpensIsWonAndCloses) {
    ASSERT_TRUE(StartUp("-minigame minigame_l2_gate"));
    auto* gate = dynamic_cast<cGateMinigame*>(cMinigame::GetCurrent());
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(moves.WinGate(gate));
    EXPECT_TRUE(gate->won);
    EXPECT_EQ(gate->result, "win");
    ASSERT_TRUE(RunUntil(
        "the gate closes", [&] { return !gate->IsActive(); }, 10 * 60));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    EXPECT_EQ(gate->result, "win");
}

} // namespace
