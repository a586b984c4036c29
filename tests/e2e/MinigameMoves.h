// Moves that win the demo's minigames, played as a player plays them: clicks and drags where the objects are drawn,
// found by small searches over what the screen shows (which disks or tiles a click turns, as their drawn turns
// show; where the door's details are drawn pointing), the waits on drawn frames until the board is still. The clown
// board and the stones are still searched with the boards' own rules. They play through any harness, so a
// playthrough chapter and a minigame test share them.
#pragma once

#include "ClownSteps.h"
#include "PlayHarness.h"
#include "SkullsSlides.h"
#include "playthrough/Walk.h"

#include "sources/minigames/cClownMinigame.h"
#include "sources/minigames/cDetailsMinigame.h"
#include "sources/minigames/cGateMinigame.h"
#include "sources/minigames/cLockRoomMinigame.h"
#include "sources/minigames/cSkullsMinigame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace e2e {

// The minigame of that name once it is drawn and has come to rest (its opening clip played), and the moment a
// window takes before it answers clicks; null when it does not come.
template <class T> T* OpenedMinigame(PlayHarness& h, const std::string& name) {
    if (!walk::WaitCloseUp(h, name + " opens", name))
        return nullptr;
    return dynamic_cast<T*>(PlayHarness::Find(name));
}

// Drawn frames until the window has gone from the screen.
inline bool MinigameCloses(PlayHarness& h, cMinigame* minigame) {
    return h.WaitGone(minigame->name + " closes", minigame->name, 10 * 60);
}

// The clowns' board: the steps a search over (cell, clowns' turn) finds from the start, each a click at the cell's
// point in the window, the next one once the clowns have turned.
inline bool WinClown(PlayHarness& h, cClownMinigame* clown) {
    if (!walk::WaitStill(h, "the clowns take steps", clown->name, 10 * 60))
        return false;
    if (clown->currentCell != clown->startCell) {
        ADD_FAILURE() << "the figure is not on the start";
        return false;
    }
    const std::vector<int> steps = testsupport::ClownSteps(*clown);
    if (steps.empty()) {
        ADD_FAILURE() << "no steps lead past the clowns to the finish";
        return false;
    }
    for (int cell : steps) {
        const cBoundingBox& box = clown->cells[size_t(cell)].box;
        const cVector3 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                              clown->transform.worldMatrix.m[3][2]};
        const PlayHarness::Point point = PlayHarness::ToWindow(clown, centre);
        h.input.MoveTo(point.x, point.y);
        h.Frame();
        h.input.Button(0, true);
        h.Frame();
        h.input.Button(0, false);
        h.Frame();
        if (clown->currentCell != cell) {
            ADD_FAILURE() << "the step to cell " << cell << " was refused";
            return false;
        }
        if (!walk::WaitStill(h, "the clowns turn", clown->name, 3 * 60))
            return false;
    }
    return clown->result == "win";
}

// The lock room's tiles: each tile clicked once to learn which tiles a click turns, then the numbers of clicks that
// bring every tile upright searched (4 turns per tile) and clicked.
inline bool TurnTilesUpright(PlayHarness& h, cTilePuzzle& puzzle) {
    const size_t n = puzzle.tiles.size();
    if (n == 0 || n > 6) {
        ADD_FAILURE() << n << " tiles";
        return false;
    }
    // The quarter turns each tile is drawn turned by.
    auto turns = [&] {
        std::vector<int> t;
        for (const cTilePuzzle::cTile& tile : puzzle.tiles)
            t.push_back(walk::DrawnQuarters(tile.tile));
        return t;
    };
    auto allUpright = [&] {
        const std::vector<int> t = turns();
        return std::all_of(t.begin(), t.end(), [](int q) { return q == 0; });
    };
    std::vector<std::vector<int>> effect(n, std::vector<int>(n, 0));
    for (size_t i = 0; i < n && !allUpright(); ++i) {
        const std::vector<int> before = turns();
        if (!h.ClickOn(puzzle.tiles[i].tile))
            return false;
        const std::vector<int> after = turns();
        for (size_t j = 0; j < n; ++j)
            effect[i][j] = (after[j] - before[j] + 4) % 4;
    }
    if (allUpright())
        return true;
    const std::vector<int> start = turns();
    int combinations = 1;
    for (size_t i = 0; i < n; ++i)
        combinations *= 4;
    for (int code = 0; code < combinations; ++code) {
        std::vector<int> clicks(n);
        for (size_t i = 0; i < n; ++i)
            clicks[i] = (code >> (2 * i)) & 3;
        bool upright = true;
        for (size_t j = 0; j < n && upright; ++j) {
            int q = start[j];
            for (size_t i = 0; i < n; ++i)
                q += clicks[i] * effect[i][j];
            upright = q % 4 == 0;
        }
        if (!upright)
            continue;
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < clicks[i]; ++k)
                if (!h.ClickOn(puzzle.tiles[i].tile))
                    return false;
        return allUpright();
    }
    ADD_FAILURE() << "no clicks bring the tiles upright";
    return false;
}

// The code machine's wheels set to the digits, each by its arrows the shorter way round, read from the digit it
// shows; false when a wheel does not show the digit.
inline bool SetCodeWheels(PlayHarness& h, cCodeMachine& machine, const std::array<int, 3>& digits) {
    for (size_t i = 0; i < 3; ++i) {
        cCodeWheel& wheel = machine.wheels[i];
        auto shown = [&] {
            auto* text = dynamic_cast<cGameText*>(wheel.text);
            return text ? std::atoi(WideToUtf8String(text->textModel.text).c_str()) : -1;
        };
        for (int guard = 0; guard < 10 && shown() != digits[i]; ++guard) {
            const int ahead = (digits[i] - shown() + 10) % 10;
            if (!h.ClickOn(ahead <= 5 ? wheel.up : wheel.down))
                return false;
        }
        if (shown() != digits[i]) {
            ADD_FAILURE() << "wheel " << i + 1 << " shows " << shown() << ", not " << digits[i];
            return false;
        }
    }
    return true;
}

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
    bool ClickAt(cGameObject* object) { return h.ClickOn(object); }

    template <class T> T* Opened(const std::string& name) { return OpenedMinigame<T>(h, name); }
    bool Closes(cMinigame* minigame) { return MinigameCloses(h, minigame); }

    // Drawn frames until the gate's start clip has run (the gate drawn still) and it answers clicks.
    bool GateStarts(cGateMinigame* gate) { return walk::WaitCloseUp(h, "the gate starts", gate->name); }

    // The gate: each disk's click is tried once to learn which disks it turns, then the counts of clicks that
    // bring every disk home are searched (4^4) and clicked.
    bool WinGate(cGateMinigame* gate) {
        const std::string path = gate->name + "/disk";
        // The quarter turns each disk is drawn turned by.
        auto quarters = [&] {
            std::array<int, 4> q{};
            for (size_t i = 0; i < 4; ++i)
                q[i] = walk::DrawnQuarters(PlayHarness::Find(path + std::to_string(i + 1)));
            return q;
        };
        // A disk clicked, then drawn frames until the gate is still again.
        auto click = [&](int i) {
            return h.ClickObject(path + std::to_string(i + 1)) &&
                   walk::WaitStill(h, "disk " + std::to_string(i + 1) + " turns", gate->name, 120);
        };
        if (gate->disks.size() != 4 || !GateStarts(gate))
            return false;
        std::array<std::array<int, 4>, 4> effect{};
        for (int i = 0; i < 4; ++i) {
            // A click that turned nothing (the gate not yet answering) is given again, as a player would.
            for (int tries = 0; tries < 10 && effect[i] == std::array<int, 4>{}; ++tries) {
                const std::array<int, 4> before = quarters();
                if (!click(i))
                    return false;
                const std::array<int, 4> after = quarters();
                for (int j = 0; j < 4; ++j)
                    effect[i][j] = (after[j] - before[j] + 4) % 4;
            }
        }
        if (quarters() == std::array<int, 4>{}) {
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
            int left = c[0] + c[1] + c[2] + c[3];
            for (int i = 0; i < 4; ++i)
                for (int n = 0; n < c[i]; ++n)
                    if (--left > 0 ? !click(i) : !h.ClickObject(path + std::to_string(i + 1)))
                        return false;
            // The last turn: drawn frames until every disk is drawn home, upright (the gate's end then plays).
            auto upright = [&] {
                for (int i = 0; i < 4; ++i) {
                    const float angle = walk::DrawnAngle(PlayHarness::Find(path + std::to_string(i + 1)));
                    if (angle > 0.01f && angle < 6.2731855f)
                        return false;
                }
                return true;
            };
            for (int frame = 0; frame < 120; ++frame) {
                if (!h.DrawnFrame())
                    return false;
                if (upright())
                    return h.Frame();
            }
            ADD_FAILURE() << "the disks are not drawn home";
            return false;
        }
        ADD_FAILURE() << "no clicks bring the disks home";
        return false;
    }

    // The angles the door's lamps light at, detail by detail (what a player finds by turning them).
    static constexpr std::array<float, 4> kDoorLampAngles{0.607f, 6.105f, 5.33f, 4.926f};

    // The door: each detail dragged round its pivot, the short way from where it is drawn pointing to the angle its
    // lamp lights at; each lamp's clip runs out (the door drawn still) before the next drag. Returns the order the
    // lamps lit in (detail indices).
    std::vector<int> WinDoor(cDetailsMinigame* door, const std::array<float, 4>& targets = kDoorLampAngles) {
        std::vector<int> lit;
        if (!walk::WaitStill(h, "the door starts", door->name, 5 * 60))
            return lit;
        constexpr float kTurn = 6.2831855f;
        for (int k = 0; k < 4 && k < int(door->details.size()); ++k) {
            cGameObject* detail = door->details[k].object;
            float delta = targets[k] - walk::DrawnAngle(detail);
            delta -= kTurn * std::round(delta / kTurn);
            if (!h.DragToAngle(door->name + "/" + detail->name, delta))
                return lit;
            const std::string clip = std::to_string(4 - k) + "light";
            if (door->animation.IsPlaying(clip))
                lit.push_back(k);
            if (!walk::WaitStill(h, clip + " runs out", door->name, 3 * 60))
                return lit;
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
