// The question the Hall asks at the start of a game, whether the player wants tips and the hint button: waited
// for, then answered with a click on its "yes" or "no".
#pragma once

#include "PlayHarness.h"

#include "sources/framework/cSublocationList.h"

namespace e2e {

inline void AnswerTheHelpQuestion(PlayHarness& h, bool yes = true) {
    cGameForm* needHelp = nullptr;
    ASSERT_TRUE(h.RunUntil(
        "the need-help question",
        [&] {
            needHelp = cSublocationList::Find("difficultyMenu");
            return needHelp && needHelp->GetState() == cGameForm::kWorking;
        },
        5 * 60));
    ASSERT_TRUE(h.ClickOn(needHelp->node.FindByPath(yes ? "window_profile_small/yes" : "window_profile_small/no")));
}

} // namespace e2e
