// Moves that win the demo's minigames, played as a player plays them: clicks and drags at the objects' points in
// the window, found by small searches over what the test sees (which disks a click turns, where a stone may slide).
#pragma once

#include "PlayHarness.h"
#include "SkullsSlides.h"

#include "sources/minigames/cDetailsMinigame.h"
#include "sources/minigames/cGateMinigame.h"
#include "sources/minigames/cSkullsMinigame.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace e2e {

class MinigameMoves : public PlayHarness {
public:
    // Where the object's box centre shows in the window.
    static Point PointOf(cGameObject* object) {
        cSceneManager::Instance()->RefreshObject(object);
        object->transform.UpdateWorldBounds();
        const cBoundingBox& box = object->transform.worldBox;
        return ToWindow(object,
                        {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2});
    }
    bool ClickAt(cGameObject* object) {
        const Point point = PointOf(object);
        input.MoveTo(point.x, point.y);
        Frame();
        input.Button(0, true);
        Frame();
        input.Button(0, false);
        return Frame();
    }

    // The minigame of that name once it is current and works; null when it does not come.
    template <class T> T* Opened(const std::string& name) {
        if (!RunUntil(
                name + " opens",
                [&] {
                    cMinigame* current = cMinigame::GetCurrent();
                    return current && current->name == name && current->GetState() == cGameForm::kWorking;
                },
                5 * 60))
            return nullptr;
        return dynamic_cast<T*>(cMinigame::GetCurrent());
    }
    // Frames until the window has closed.
    bool Closes(cMinigame* minigame) {
        return RunUntil(
            minigame->name + " closes",
            [&] { return minigame->GetState() == cGameForm::kIdle || minigame->GetState() == cGameForm::kClosed; },
            10 * 60);
    }

    // The gate: each disk's click is tried once to learn which disks it turns, then the counts of clicks that
    // bring every disk home are searched (4^4) and clicked.
    bool WinGate(cGateMinigame* gate) {
        const std::string path = gate->name + "/disk";
        auto quarters = [&] {
            std::array<int, 4> q{};
            for (size_t i = 0; i < 4; ++i)
                q[i] = ((int(std::lround(gate->disks[i].currentAngle / 1.5707964f)) % 4) + 4) % 4;
            return q;
        };
        auto click = [&](int i) {
            return ClickObject(path + std::to_string(i + 1)) && RunUntil(
                                                                    "disk " + std::to_string(i + 1) + " turns",
                                                                    [&] {
                                                                        for (const cDragRotator& disk : gate->disks)
                                                                            if (disk.IsBusy())
                                                                                return false;
                                                                        return true;
                                                                    },
                                                                    120);
        };
        if (gate->disks.size() != 4 || !RunUntil(
                                           "the gate starts",
                                           [&] {
                                               return gate->started && !gate->animation.IsPlaying("startgame") &&
                                                      !gate->modelAnimation.IsPlaying("startgame");
                                           },
                                           5 * 60))
            return false;
        std::array<std::array<int, 4>, 4> effect{};
        for (int i = 0; i < 4; ++i) {
            const std::array<int, 4> before = quarters();
            if (!click(i))
                return false;
            const std::array<int, 4> after = quarters();
            for (int j = 0; j < 4; ++j)
                effect[i][j] = (after[j] - before[j] + 4) % 4;
        }
        if (gate->won) {
            ADD_FAILURE() << "solved while learning: the search has nothing to do";
            return false;
        }
        const std::array<int, 4> start = quarters();
        for (int code = 0; code < 256; ++code) {
            const std::array<int, 4> c{code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3};
            bool home = true;
            for (int j = 0; j < 4 && home; ++j) {
                int q = start[j];
                for (int i = 0; i < 4; ++i)
                    q += c[i] * effect[i][j];
                home = q % 4 == 0;
            }
            if (!home)
                continue;
            for (int i = 0; i < 4; ++i)
                for (int n = 0; n < c[i]; ++n)
                    if (!click(i))
                        return false;
            // The frame after the last turn sees every disk home.
            Frame();
            return true;
        }
        ADD_FAILURE() << "no clicks bring the disks home";
        return false;
    }

    // The door: each detail pressed a little above its centre and dragged round it (clockwise on the screen from
    // straight up, through the upper half only) to the angle its lamp lights at; each lamp's clip runs out before
    // the next drag. Returns the order the lamps lit in (detail indices).
    std::vector<int> WinDoor(cDetailsMinigame* door, const std::array<float, 4>& targets) {
        std::vector<int> lit;
        if (!RunUntil(
                "the door starts", [&] { return door->started && !door->animation.IsPlaying("startgame"); }, 5 * 60))
            return lit;
        constexpr float kPi = 3.1415927f;
        for (int k = 0; k < 4 && k < int(door->details.size()); ++k) {
            float from = door->details[k].currentAngle, to = targets[k];
            if (from > kPi)
                from -= 2 * kPi;
            if (to > kPi)
                to -= 2 * kPi;
            const Point centre = PointOf(door->details[k].object);
            auto at = [&](float a) { input.MoveTo(centre.x + 40.0f * std::sin(a), centre.y - 40.0f * std::cos(a)); };
            at(from);
            Frame();
            input.Button(0, true);
            Frame();
            for (int i = 1; i <= 12; ++i) {
                at(from + (to - from) * float(i) / 12.0f);
                Frame();
            }
            input.Button(0, false);
            Frame();
            const std::string clip = std::to_string(4 - k) + "light";
            if (door->animation.IsPlaying(clip))
                lit.push_back(k);
            RunUntil(
                clip + " runs out", [&] { return door->won || !door->animation.IsPlaying(clip); }, 3 * 60);
        }
        Frame();
        return lit;
    }

    // The stones: the slides a search finds, clicked.
    bool WinSkulls(cSkullsMinigame* skulls) {
        const std::optional<std::vector<int>> clicks = testsupport::SkullsSlides(*skulls);
        if (!clicks) {
            ADD_FAILURE() << "no slides put the stones home";
            return false;
        }
        for (int place : *clicks)
            if (!ClickAt(skulls->places[place].skull) ||
                !RunUntil(
                    "a stone slides", [&] { return skulls->moves.empty(); }, 120))
                return false;
        Frame();
        return true;
    }
};

} // namespace e2e
