// Moves that win the demo's minigames, played as a player plays them: clicks and drags at the objects' points in
// the window, found by small searches over what the test sees (which disks a click turns, where a stone may slide).
// They play through any harness, so a playthrough chapter and a minigame test share them.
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

class MinigameMoves {
public:
    using Point = PlayHarness::Point;

    explicit MinigameMoves(PlayHarness& harness) : h(harness) {}

    // Where the object's box centre shows in the window.
    static Point PointOf(cGameObject* object) {
        cSceneManager::Instance()->RefreshObject(object);
        object->transform.UpdateWorldBounds();
        const cBoundingBox& box = object->transform.worldBox;
        return PlayHarness::ToWindow(
            object, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2});
    }
    bool ClickAt(cGameObject* object) {
        const Point point = PointOf(object);
        h.input.MoveTo(point.x, point.y);
        h.Frame();
        h.input.Button(0, true);
        h.Frame();
        h.input.Button(0, false);
        return h.Frame();
    }

    // The minigame of that name once it is current and works; null when it does not come.
    template <class T> T* Opened(const std::string& name) {
        if (!h.RunUntil(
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
        return h.RunUntil(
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
            return h.ClickObject(path + std::to_string(i + 1)) && h.RunUntil(
                                                                      "disk " + std::to_string(i + 1) + " turns",
                                                                      [&] {
                                                                          for (const cDragRotator& disk : gate->disks)
                                                                              if (disk.IsBusy())
                                                                                  return false;
                                                                          return true;
                                                                      },
                                                                      120);
        };
        if (gate->disks.size() != 4 || !h.RunUntil(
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
            h.Frame();
            return true;
        }
        ADD_FAILURE() << "no clicks bring the disks home";
        return false;
    }

    // The angles the door's lamps light at, detail by detail (what a player finds by turning them).
    static constexpr std::array<float, 4> kDoorLampAngles{0.607f, 6.105f, 5.33f, 4.926f};

    // The door: each detail pressed a little above its centre and dragged round it (clockwise on the screen from
    // straight up, through the upper half only) to the angle its lamp lights at; each lamp's clip runs out before
    // the next drag. Returns the order the lamps lit in (detail indices).
    std::vector<int> WinDoor(cDetailsMinigame* door, const std::array<float, 4>& targets = kDoorLampAngles) {
        std::vector<int> lit;
        if (!h.RunUntil(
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
            auto at = [&](float a) { h.input.MoveTo(centre.x + 40.0f * std::sin(a), centre.y - 40.0f * std::cos(a)); };
            at(from);
            h.Frame();
            h.input.Button(0, true);
            h.Frame();
            for (int i = 1; i <= 12; ++i) {
                at(from + (to - from) * float(i) / 12.0f);
                h.Frame();
            }
            h.input.Button(0, false);
            h.Frame();
            const std::string clip = std::to_string(4 - k) + "light";
            if (door->animation.IsPlaying(clip))
                lit.push_back(k);
            h.RunUntil(
                clip + " runs out", [&] { return door->won || !door->animation.IsPlaying(clip); }, 3 * 60);
        }
        h.Frame();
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
                !h.RunUntil(
                    "a stone slides", [&] { return skulls->moves.empty(); }, 120))
                return false;
        h.Frame();
        return true;
    }

private:
    PlayHarness& h;
};

} // namespace e2e
