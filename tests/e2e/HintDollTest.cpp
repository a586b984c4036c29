// The hint doll beside the hint button, watched as a player sees it in the garden: with a full charge it keeps
// showing that a hint is ready; once a hint is used it breathes and now and then idles while the button refills,
// and shows the ready hint again when the charge is full.
#include "PlayHarness.h"

#include "sources/framework/cScreenFade.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class HintDollTest : public PlayHarness {
protected:
    // What the doll shows: its state child and the clip of its skin, whenever the clip runs.
    struct Look {
        std::string state;
        std::string clip;
        bool operator==(const Look&) const = default;
    };
    Look Doll() const {
        cGameObject* doll = hints->doll;
        return {hints->GetDollAnimation(),
                doll->modelAnimation.IsAnyPlaying() ? doll->modelAnimation.GetCurrentName() : std::string()};
    }
    // The doll's looks over the time, each with the second it was first seen.
    std::vector<std::pair<float, Look>> Watch(float seconds) {
        std::vector<std::pair<float, Look>> seen;
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (!Frame())
                break;
            const Look now = Doll();
            if (!now.clip.empty() && (seen.empty() || !(seen.back().second == now)))
                seen.push_back({t, now});
        }
        return seen;
    }
    static int Count(const std::vector<std::pair<float, Look>>& seen, const Look& look) {
        return int(std::count_if(seen.begin(), seen.end(), [&](const auto& entry) { return entry.second == look; }));
    }

    cHintPanel* hints = nullptr;
};

TEST_F(HintDollTest, TheDollShowsAReadyHintThenBreathesAndIdlesWhileTheButtonRefills) {
    ASSERT_TRUE(StartUp("-location location_2_3"));
    ASSERT_TRUE(RunUntil(
        "the garden",
        [] { return CurrentLocation() == "location_2_3" && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    ASSERT_TRUE(RunUntil(
        "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 120));
    hints = gamePanel->hintPanel.get();
    ASSERT_NE(hints->doll, nullptr);
    ASSERT_TRUE(hints->doll->IsActive());
    ASSERT_GE(hints->Charge(), 1.0f);

    // A full charge: the doll bends to the button and back, again and again.
    auto seen = Watch(5.0f);
    EXPECT_GE(Count(seen, {"hint_anim", "hint"}), 2);
    EXPECT_GE(Count(seen, {"hint_anim", "hint_use"}), 2);

    // A hint used (the garden's next step is an item to use): the button refills for 60 s; the doll breathes, and
    // idles once in every 20 s.
    ASSERT_TRUE(ClickOn(hints->hintButton));
    ASSERT_LT(hints->Charge(), 1.0f);
    seen = Watch(25.0f);
    ASSERT_FALSE(seen.empty()) << "the doll never moves while the button refills";
    EXPECT_GE(Count(seen, {"breathe_animation", "breathe"}), 1);
    const int idles = Count(seen, {"idle_anim", "idle1"}) + Count(seen, {"idle_anim", "idle2"});
    EXPECT_EQ(idles, 1);

    // Charged again: the ready hint once more.
    ASSERT_TRUE(RunUntil(
        "the refill", [&] { return hints->Charge() >= 1.0f; }, 45 * 60));
    seen = Watch(3.0f);
    EXPECT_GE(Count(seen, {"hint_anim", "hint"}), 1);
}

} // namespace
