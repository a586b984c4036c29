// Playthrough chapter "GardenTower": DEMO steps 29-33, from the Workshop back through the Study and the Hall to the
// Garden, the shed and the fountain, the gate, the way into the Tower, the clock key, the tower door and the stones.
//
// Starts from (what the one run leaves after step 28):
// - location "location_6_1" (the Workshop) working, its script in state "done" (the lock room won), no sub-location
//   open, no minigame, no dialogue; a new process has just started with "-load"; the game panel exists (the Workshop
//   does not show it: it may be idle until the Garden shows it);
// - inventory, one each: "lantern" (the lamp base and glass combined, step 18), "(3)slimeman" and "crank" (the
//   cabinet, step 25), "clock_key" and "(4)woman_doll" (the lock room, step 26); nothing held. The "(2)boy" went into
//   room 1 and the "study_key" into the study's door in the Hall; the cellar's list is done, so the panel shows the
//   inventory;
// - variables: "location_6_1.machine_done"="true", "location_3_01.door_open"="true" (the Study opens on its "main"
//   state with both exits), "location_3_01.code"="3", "location_3_2.code_valid"="true",
//   "closeup_1_1_desk.code_valid"="true", "global.room1"="good", "global.morphing_found"="1",
//   "global.show_help"="true", "global.location"="location_1_1", "location_1_1.cellar_open"="true";
// - the Hall has been played past its opening (intro, help question, arrival, first tip): its script is in "main";
//   the Garden and the Tower have never been entered.
//
// Leaves (ready for step 34):
// - location "location_4_1" (the Tower) working, no sub-location open; the details ("minigame_l12_door") and the
//   stones ("minigame_l4_skulls") both won ("win") and closed, no minigame current; the Tower's script has called its
//   "ending" state, whose "comics" command brings the comic next (then the "reunion" dialogue and finish_game);
// - inventory: "lantern", "(3)slimeman", "(4)woman_doll", "(6)police_doll" (from the shed); "clock_key" and "crank"
//   used up; nothing held;
// - variables added: "location_2_3.gate_open"="true", "location_2_2_1.doll_taken"="true",
//   "location_4_1.clock_open"="true", "location_4_2.code_valid"="true" (the clock face opened, set and closed again);
//   the Garden's gate hidden, the shed's doll taken.
// Calls its caller back in the Tower with the clock set and the crank still held (32), and just after the stones (33),
// points a reload may follow: the script then waits on the door, then on the ending's comic. Every move aims at what
// the frame just drawn shows and every wait is on drawn frames; the clock's hands are set from where they are drawn
// pointing. Between its steps the player is at rest (AtRest).
#pragma once

#include "AtRest.h"
#include "MinigameMoves.h"
#include "PlayHarness.h"
#include "Walk.h"

#include "sources/framework/cCharacter.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLightObject.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cClockScene.h"
#include "sources/panels/cInventorySlot.h"

#include "particles/cParticleSystem.h"
#include "scene/objects/cGameEmitter.h"
#include "scene/objects/cGameWater2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace e2e {

namespace gardentower {

// The top-level location of that name works and no change of location is under way.
inline bool Settled(const std::string& location) {
    return PlayHarness::CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
           !cScreenFade::Instance()->running && pendingLocation.empty();
}

// The sub-location open over the current location, when it works.
inline cLocationForm* OpenSublocation() {
    cLocationForm* open = currentLocationForm ? currentLocationForm->sublocations->openSublocation : nullptr;
    return open && open->GetState() == cGameForm::kWorking ? open : nullptr;
}

inline bool SublocationOpen(const std::string& name) {
    cLocationForm* open = OpenSublocation();
    return open && open->name == name;
}

// The game panel out of the way of a click low on the screen, where the zone that brings it back lies: the mouse
// leaves it and it slides out.
inline bool PanelOut(PlayHarness& h) {
    h.input.MoveTo(512.0f, 300.0f);
    return h.WaitGone("the panel slides out", "inv_panel", 4 * 60);
}

// A click on an exit (the panel slid out first when the exit lies low), then drawn frames until the change of
// screen has played; the location reached is checked after.
inline bool TakeExit(PlayHarness& h, const std::string& exit, const std::string& next) {
    PlayHarness::Point at;
    if (!h.Locate(exit, at) || (at.y > 768.0f - 150.0f && !PanelOut(h)))
        return false;
    if (walk::Travel(h, "to " + next, exit) && Settled(next))
        return true;
    ADD_FAILURE() << "after the click on " << exit << ": in \"" << PlayHarness::CurrentLocation() << "\", pending \""
                  << pendingLocation << "\"";
    return false;
}

// A right click: the held item goes back to the panel.
inline void DropHeldItem(PlayHarness& h) {
    h.input.Button(1, true);
    h.Frame();
    h.input.Button(1, false);
    h.Frame();
}

// Where the hands are drawn pointing at the time the clock is set to (clockwise on the screen from their drawn
// rest): the hour hand, then the minute hand.
constexpr float kClockHands[] = {1.9637f, 4.7129f};

inline bool Near(const PlayHarness::Point& a, float x, float y, float within) {
    return std::fabs(a.x - x) <= within && std::fabs(a.y - y) <= within;
}

} // namespace gardentower

inline void PlayGardenTower(PlayHarness& h, const AtPoint& at = nullptr) {
    using namespace gardentower;
    MinigameMoves moves(h);
    ASSERT_TRUE(Settled("location_6_1") && gamePanel);

    // 29. Back through the Study and the Hall to the Garden.
    ASSERT_TRUE(TakeExit(h, "exit_study", "location_3_01"));
    AtRest("29: the Study");
    ASSERT_TRUE(TakeExit(h, "exit_hall", "location_1_1"));
    AtRest("29: the Hall");
    ASSERT_TRUE(TakeExit(h, "exit_garden", "location_2_3"));
    AtRest("29: the Garden");
    // The close-ups' first steps run while the Garden builds them (the shed's hides the panel): the panel still
    // works here.
    EXPECT_EQ(gamePanel->GetState(), cGameForm::kWorking);
    EXPECT_TRUE(gamePanel->IsActive());

    // The lantern on the shed opens its dark close-up.
    ASSERT_TRUE(h.HoldItem("lantern"));
    ASSERT_TRUE(h.ClickObject("shed"));
    ASSERT_TRUE(walk::WaitCloseUp(h, "the shed opens", "location_2_2_1"));
    EXPECT_TRUE(SublocationOpen("location_2_2_1"));
    EXPECT_TRUE(PlayHarness::HasItem("lantern"));

    // The lantern's light is in the shed, widened by the shed's own first step, and follows the mouse frame by frame.
    cGameObject* light = OpenSublocation()->node.FindDescendant("lantern_light");
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->IsActive());
    EXPECT_EQ(light->properties.GetProperty("radius"), "120");
    for (const auto& [x, y] : {std::pair{300.0f, 420.0f}, std::pair{720.0f, 260.0f}}) {
        h.input.MoveTo(x, y);
        h.Frame();
        const PlayHarness::Point at = PlayHarness::ToWindow(light, light->transform.worldMatrix.GetTranslation());
        EXPECT_TRUE(Near(at, x, y, 2.0f))
            << "the light at " << at.x << "," << at.y << " for the mouse at " << x << "," << y;
    }

    // Each lamp lights under the mouse: its "light" becomes the current light and plays; the other lets go.
    for (const char* lamp : {"lamp_1", "lamp_2"}) {
        cGameObject* lampLight = PlayHarness::Find(std::string(lamp) + "/light");
        ASSERT_NE(lampLight, nullptr) << lamp;
        ASSERT_TRUE(h.HoverObject(lamp));
        h.Frame();
        EXPECT_EQ(currentLight, lampLight) << lamp;
        EXPECT_TRUE(lampLight->modelAnimation.IsPlaying("light")) << lamp;
    }
    h.input.MoveTo(512.0f, 300.0f);
    h.Frame();
    EXPECT_EQ(currentLight, nullptr);

    // The lantern stays in the hand (the shed does not take it): a right click puts it back. The police doll taken
    // from the shelf (the script puts it in the hand); a right click puts it back too, then the shed's way out.
    DropHeldItem(h);
    ASSERT_EQ(gamePanel->inventoryPanel->selectedItem, "");
    ASSERT_TRUE(h.ClickObject("police_doll"));
    ASSERT_TRUE(h.WaitGone("the doll is taken", "police_doll", 3 * 60));
    h.Run(1.0f);
    EXPECT_TRUE(PlayHarness::HasItem("(6)police_doll"));
    DropHeldItem(h);
    EXPECT_TRUE(gamePanel->inventoryPanel->selectedItem.empty());
    ASSERT_TRUE(PanelOut(h));
    ASSERT_TRUE(h.ClickObject("location_2_2_1/door"));
    ASSERT_TRUE(h.WaitGone("the shed closes", "location_2_2_1", 5 * 60));
    EXPECT_TRUE(!currentLocationForm->sublocations->openSublocation && Settled("location_2_3"));
    AtRest("29: the shed closed");

    // The fountain: a bird idles on the perch; the water steps through its bump frames.
    ASSERT_TRUE(h.ClickObject("fountain"));
    ASSERT_TRUE(walk::WaitCloseUp(h, "the fountain opens", "location_2_2_2"));
    EXPECT_TRUE(SublocationOpen("location_2_2_2"));
    cCharacter* bird = nullptr;
    for (int frame = 0; frame < 60 && !bird; frame += 6) {
        ASSERT_TRUE(h.DrawnFrame());
        for (const char* name : {"bird_a", "bird_b"})
            if (h.IsDrawn(name))
                bird = dynamic_cast<cCharacter*>(PlayHarness::Find(name));
        h.Run(0.1f);
    }
    ASSERT_NE(bird, nullptr) << "no bird drawn on the perch";
    ASSERT_NE(PlayHarness::Find("location_2_2_2/birds"), nullptr);
    EXPECT_TRUE(bird->modelAnimation.IsPlaying("idle")) << bird->name;
    // The bird is drawn on the perch, where its group (the hint's target) stands.
    const cVector3 perch = PlayHarness::Find("location_2_2_2/birds")->transform.worldMatrix.GetTranslation();
    const cVector3 seen = bird->transform.worldMatrix.GetTranslation();
    EXPECT_NEAR(seen.x, perch.x, 1.0f) << bird->name;
    EXPECT_NEAR(seen.y, perch.y, 1.0f) << bird->name;
    // The water steps through its sixteen bump frames (one every 1/8 s) and the bird's wings beat on: a quarter
    // second later both have moved on.
    auto* water = dynamic_cast<cGameWater2d*>(OpenSublocation()->node.FindDescendant("water"));
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->IsActive());
    EXPECT_EQ(water->frames, 16);
    EXPECT_EQ(water->framesPerLine, 4);
    const auto frameOf = [water] { return int(water->time / water->speed * float(water->frames)) % water->frames; };
    const int firstFrame = frameOf();
    const cMatrix firstCell = water->FrameMatrix();
    const float wings = bird->modelAnimation.GetTime("idle");
    h.Run(0.25f);
    EXPECT_NE(frameOf(), firstFrame);
    EXPECT_NE(std::make_pair(water->FrameMatrix().m[2][0], water->FrameMatrix().m[2][1]),
              std::make_pair(firstCell.m[2][0], firstCell.m[2][1]));
    EXPECT_TRUE(bird->IsActive() && bird->modelAnimation.IsPlaying("idle"));
    EXPECT_NE(bird->modelAnimation.GetTime("idle"), wings);
    // The hint's star over the birds stands on their perch (the group's origin), not at the screen's corner.
    cGameObject* birds = PlayHarness::Find("location_2_2_2/birds");
    ASSERT_NE(birds, nullptr);
    cActiveAreaStars& stars = OpenSublocation()->activeAreas;
    ASSERT_TRUE(stars.stars.count("birds") && stars.stars["birds"].star);
    cGameObject* star = stars.stars["birds"].star;
    const PlayHarness::Point starAt = PlayHarness::ToWindow(star, star->transform.worldMatrix.GetTranslation());
    EXPECT_TRUE(Near(starAt, 620.0f, 768.0f - 520.0f, 2.0f)) << starAt.x << "," << starAt.y;
    // The sparkle plays over the spray: every glint is born in its spawn box (40 either side of the emitter, 20 above
    // and below).
    auto* sparkle = dynamic_cast<cGameEmitter*>(OpenSublocation()->node.FindDescendant("sparkle"));
    ASSERT_NE(sparkle, nullptr);
    cParticleSystem* glints = sparkle->emitterModel.instance.get();
    ASSERT_NE(glints, nullptr);
    EXPECT_TRUE(glints->playing);
    ASSERT_TRUE(walk::WaitDrawing(h, "glints over the spray", "location_2_2_2/sparkle", true, 90));
    EXPECT_GT(glints->particleCount, 0);
    const cVector3 spray = sparkle->transform.worldMatrix.GetTranslation();
    for (const auto& emitter : glints->emitters)
        for (const cParticle& glint : emitter->particles)
            EXPECT_TRUE(std::fabs(glint.spawnPosition.x - spray.x) <= 40.0f &&
                        std::fabs(glint.spawnPosition.y - spray.y) <= 20.0f)
                << glint.spawnPosition.x << "," << glint.spawnPosition.y;
    ASSERT_TRUE(PanelOut(h));
    ASSERT_TRUE(h.ClickObject("location_2_2_2/close"));
    ASSERT_TRUE(h.WaitGone("the fountain closes", "location_2_2_2", 5 * 60));
    EXPECT_TRUE(!currentLocationForm->sublocations->openSublocation && Settled("location_2_3"));
    AtRest("29: the fountain closed");

    // 30. The gate: its disks clicked (the clicks found by a search over the turns the test sees); a quarter turn
    // takes about 0.48 s; the end clip, the latch's sound, and the script opens the gate.
    ASSERT_TRUE(h.ClickObject("gate"));
    cGateMinigame* gate = moves.Opened<cGateMinigame>("minigame_l2_gate");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(moves.GateStarts(gate));
    // The quarter turn timed on the drawn frames: until the disk is drawn at rest.
    ASSERT_TRUE(h.ClickObject("minigame_l2_gate/disk3"));
    cGameObject* disk3 = PlayHarness::Find("minigame_l2_gate/disk3");
    int frames = 0;
    for (float last = -1.0f; frames < 120; ++frames) {
        ASSERT_TRUE(h.DrawnFrame());
        const float now = walk::DrawnAngle(disk3);
        if (std::fabs(now - last) < 1e-4f)
            break;
        last = now;
    }
    EXPECT_NEAR(float(frames) * kStep, 0.48f, 0.1f);
    ASSERT_TRUE(moves.WinGate(gate));
    EXPECT_EQ(gate->result, "win");
    EXPECT_TRUE(gate->animation.IsPlaying("endgame") || gate->modelAnimation.IsPlaying("endgame"));
    ASSERT_TRUE(moves.Closes(gate));
    EXPECT_NE(std::find(h.SoundLog().begin(), h.SoundLog().end(), "l2_2_2_klac"), h.SoundLog().end());
    ASSERT_TRUE(h.WaitGone("the gate opens", "gate", 3 * 60));
    EXPECT_EQ(PlayHarness::Var("location_2_3.gate_open"), "true");
    AtRest("30: the gate open");

    // 31. Through the open gate to the Tower, under the Tower's own snapshot effect.
    ASSERT_TRUE(h.ClickObject("exit_tower"));
    ASSERT_TRUE(walk::WaitDrawing(h, "the change to the Tower begins", "rt_trans_tower", true, 60));
    cScreenFade* fade = cScreenFade::Instance();
    EXPECT_EQ(fade->nextLocation, "location_4_1");
    EXPECT_EQ(fade->transitionScene, "rt_trans_tower");
    EXPECT_TRUE(fade->effect && fade->effect != fade->defaultEffect) << "the default snapshot plays";
    ASSERT_TRUE(walk::WaitDrawing(h, "the change to the Tower ends", "rt_trans_tower", false, 30 * 60));
    EXPECT_TRUE(Settled("location_4_1"));

    // 32. The clock key opens the clock face (the Tower takes no mouse in its first second); its hands dragged to
    // the time mark the clock solved.
    h.Run(1.1f);
    // The key turned in the face opens the clock face over the whole screen at once.
    ASSERT_TRUE(h.HoldItem("clock_key"));
    ASSERT_TRUE(h.ClickObject("clock_face"));
    ASSERT_TRUE(walk::WaitCloseUp(h, "the clock face opens", "location_4_2"));
    EXPECT_EQ(PlayHarness::Var("location_4_1.clock_open"), "true");
    EXPECT_FALSE(PlayHarness::HasItem("clock_key"));
    EXPECT_TRUE(SublocationOpen("location_4_2"));
    auto* clock = dynamic_cast<cClockScene*>(PlayHarness::Find("location_4_2/clock"));
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->rotators.size(), 2u);
    EXPECT_NE(PlayHarness::Var("location_4_2.code_valid"), "true");
    // Each hand dragged round from where it stands to its mark of the time; the clock tests the time while the
    // mouse rests on it.
    const char* hands[] = {"location_4_2/clock/chas/chas", "location_4_2/clock/minuta/minuta"};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(h.DrawnFrame());
        float delta = kClockHands[i] - walk::DrawnAngle(PlayHarness::Find(hands[i]));
        delta -= 6.2831855f * std::round(delta / 6.2831855f);
        ASSERT_TRUE(h.DragToAngle(hands[i], delta)) << hands[i];
    }
    ASSERT_TRUE(h.HoverObject("location_4_2/clock"));
    // Set right, the clock stops, Mira says so and the face closes by itself.
    ASSERT_TRUE(h.WaitDrawn("32: Mira on the clock", "dialog_manager", 3 * 60));
    ASSERT_TRUE(walk::ClickThroughDialogue(h, "32: the clock set"));
    EXPECT_EQ(PlayHarness::Var("location_4_2.code_valid"), "true");
    ASSERT_TRUE(h.WaitGone("the clock face closes", "location_4_2", 5 * 60));
    EXPECT_TRUE(!currentLocationForm->sublocations->openSublocation && Settled("location_4_1"));
    AtRest("32: the clock set");
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("32: the Tower with the clock set"));
    }

    // 33. The crank on the tower door opens the details; each detail turned lights its lamp, one after another; the
    // stones follow at once, full screen (the script opens them on the door's win: the niche is not clicked for
    // them), and are won by slides a search finds.
    ASSERT_TRUE(h.HoldItem("crank"));
    ASSERT_TRUE(h.ClickObject("door"));
    cDetailsMinigame* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
    ASSERT_NE(door, nullptr);
    // The crank is given up only by the door's win: a door left unwon is opened by it again.
    EXPECT_TRUE(PlayHarness::HasItem("crank"));
    EXPECT_EQ(moves.WinDoor(door), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(door->result, "win");
    ASSERT_TRUE(moves.Closes(door));
    EXPECT_FALSE(PlayHarness::HasItem("crank"));
    cSkullsMinigame* skulls = moves.Opened<cSkullsMinigame>("minigame_l4_skulls");
    ASSERT_NE(skulls, nullptr);
    ASSERT_TRUE(moves.WinSkulls(skulls));
    EXPECT_EQ(skulls->result, "win");
    ASSERT_TRUE(moves.Closes(skulls));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    EXPECT_TRUE(Settled("location_4_1"));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("33: the Tower after the stones"));
    }
}

} // namespace e2e
