// The question the Hall asks at the start of a game, whether the player wants tips and the hint button: waited
// for until it is drawn and still, then answered with a click where its "yes" or "no" is drawn.
#pragma once

#include "PlayHarness.h"

#include "sources/framework/cSublocationList.h"

namespace e2e {

inline void AnswerTheHelpQuestion(PlayHarness& h, bool yes = true) {
    ASSERT_TRUE(h.WaitSettled("the need-help question", "difficultyMenu/window_profile_small", 5 * 60));
    ASSERT_TRUE(
        h.ClickObject(yes ? "difficultyMenu/window_profile_small/yes" : "difficultyMenu/window_profile_small/no"));
}

} // namespace e2e
