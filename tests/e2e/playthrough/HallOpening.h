// The Hall's opening as a player meets it in a game started there: the intro skipped where its button is drawn, the
// need-help question answered, the arrival read line by line, and the trapdoor clicked as its tip asks, until the
// rug that leads down lies open.
#pragma once

#include "HelpQuestion.h"
#include "HouseStudyWorkshop.h"

#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"

namespace e2e {

// A new game started in the Hall, until the Hall and its panel are there (its intro about to play).
inline void StartTheHall(PlayHarness& h) {
    ASSERT_TRUE(h.StartUp("-location location_1_1"));
    ASSERT_TRUE(h.RunUntil(
        "the Hall", [] { return PlayHarness::CurrentLocation() == "location_1_1" && gamePanel; }, 60 * 60));
}

// The intro skipped where its button is drawn, and the need-help question answered.
inline void SkipTheIntroAndAnswer(PlayHarness& h, bool help = true) {
    cMovieForm* movie = currentLocationForm ? currentLocationForm->movieForm : nullptr;
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(h.RunUntil(
        "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 10 * 60));
    ASSERT_TRUE(h.ClickOn(movie->node.FindDescendant("skip")));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(h, help));
}

// Then the arrival, read line by line.
inline void ReadTheArrival(PlayHarness& h, bool help = true) {
    ASSERT_NO_FATAL_FAILURE(SkipTheIntroAndAnswer(h, help));
    ASSERT_TRUE(h.RunUntil(
        "the arrival", [] { return dialogManager && dialogManager->IsBusy(); }, 5 * 60));
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(h, "the arrival"));
}

inline void PlayTheHallsOpening(PlayHarness& h, bool help = true) {
    ASSERT_NO_FATAL_FAILURE(ReadTheArrival(h, help));
    if (!help)
        return;
    ASSERT_TRUE(h.RunUntil(
        "the trapdoor's tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
    h.Run(0.4f);
    ASSERT_TRUE(h.ClickObject("trapdoor"));
    ASSERT_TRUE(h.RunUntil(
        "the way down",
        [] {
            cGameObject* rug = PlayHarness::Find("rug_open");
            return rug && rug->IsEnabled() && !helpManager->tipShown;
        },
        3 * 60));
}

// A new game started in the Hall, played through its opening.
inline void StartInTheHall(PlayHarness& h) {
    ASSERT_NO_FATAL_FAILURE(StartTheHall(h));
    ASSERT_NO_FATAL_FAILURE(PlayTheHallsOpening(h));
}

} // namespace e2e
