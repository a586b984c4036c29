// The clown minigame: the board from its grid rows and anchor, steps, clown turns, catching and the win.
#include "sources/minigames/cClownMinigame.h"

#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/minigames/MinigameUtils.h"

#include <cstdlib>
#include <string>

cClownMinigame::cClownMinigame(const std::string& name, cGameObject* parent) : cMinigame(name, parent) {
    cResourceHandle grid;
    // The board's rows come from the XML resource named like the minigame. Without it, cells stay
    // empty and startCell ends at -1.
    AssignXmlByName(grid, name.c_str());
    if (grid)
        ReadClownGrid(grid.GetAs<cXmlResource>()->GetDocument().GetRoot(), cells);
    grid.Release();
    if (cGameObject* anchor = node.FindChild("anchor")) {
        // The anchor's "x" and "y" properties give the column and row that the anchor object
        // stands on.
        const int x = std::atoi(anchor->properties.GetProperty("x").c_str());
        const int y = std::atoi(anchor->properties.GetProperty("y").c_str());
        // The scene is refreshed and the anchor's world bounds are updated first, so the
        // translation and box read below are current.
        cSceneManager::Instance()->RefreshObject(this);
        anchor->transform.UpdateWorldBounds();
        const cVector3 a = anchor->transform.worldMatrix.GetTranslation();
        const cBoundingBox& box = anchor->transform.worldBox;
        const float w = box.max.x - box.min.x;
        const float h = box.max.y - box.min.y;
        for (cClownCell& cell : cells) {
            // Cells are laid out in anchor-sized squares, with rows going down the screen. With
            // the anchor at (100, 200), a 50 by 50 box and x = y = 0, the cell at column 2, row 1
            // is centred at (200, 150) and spans 175 to 225 by 125 to 175.
            const float cx = a.x + float(cell.column - x) * w;
            const float cy = a.y - float(cell.row - y) * h;
            cell.box.AddPoint({cx - w / 2, cy - h / 2, 0.0f});
            cell.box.AddPoint({cx + w / 2, cy + h / 2, 0.0f});
        }
    }
    startCell = FindClownCell(cells, 's');
    finishCell = FindClownCell(cells, 'f');
    select = node.FindChild("select");
    // Without a start cell or a "select" object the minigame is flagged unplayable, but the
    // constructor still finishes and calls Reset.
    if (startCell < 0 || !select) {
        KLOG(kLogWarning, "Minigame '%s' has no start cell or no \"select\" object", name.c_str());
        unplayable = true;
    }
    personTarget_.object = nullptr;
    personTrack.matrixMode = 1;
    Reset();
    endAnimations = {"end"};
}

cMatrix cClownMinigame::CellMatrix(int cell) const {
    cMatrix m;
    const cBoundingBox& box = cells[cell].box;
    // Only the box's centre is used; the matrix carries no rotation or scale.
    m.InitTranslation({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0.0f});
    return m;
}

void cClownMinigame::TurnClown(cClown& clown, bool animated) {
    // The facing turns even when the clown has no object, so guarding works on the logic alone.
    clown.facing = (clown.facing + 1) % 4;
    if (!clown.object)
        return;
    clown.object->properties.SetProperty("state", std::to_string(clown.facing));
    // Clip numbers run from 1, so facing 2 plays "state_3".
    const std::string clip = "state_" + std::to_string(clown.facing + 1);
    if (animated) {
        PlayOnBoth(clown.object, clip);
    } else {
        // Without animation the clip jumps to its end and is stopped, which sets the pose at once.
        ShowClipEnd(clown.object, clip);
        clown.object->animation.Stop(clip);
        clown.object->modelAnimation.Stop(clip);
    }
}

bool cClownMinigame::IsGuarded(int cell, const cClown& clown) const {
    return clown.cell >= 0 && IsCellGuardedBy(cells[cell], cells[clown.cell], clown.facing);
}

bool cClownMinigame::IsGuardedByAny(int cell) const {
    for (const cClown& clown : clowns)
        if (IsGuarded(cell, clown))
            return true;
    return false;
}

int cClownMinigame::CellAt(float x, float y) const {
    for (size_t i = 0; i < cells.size(); ++i) {
        const cBoundingBox& b = cells[i].box;
        // The bounds are strict, so a point exactly on a shared edge lies in no cell.
        if (b.min.x < x && x < b.max.x && b.min.y < y && y < b.max.y)
            return int(i);
    }
    return -1;
}

void cClownMinigame::Reset() {
    cGameObject* person = node.FindChild("person");
    if (person) {
        personTarget_.object = person;
        personTrack.target = &personTarget_;
        if (startCell >= 0) {
            person->transform.SetLocalMatrix(CellMatrix(startCell));
            currentCell = startCell;
        }
        PlayOnBoth(person, "reset");
    }
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    const cSceneNode* prototype = scene ? scene.GetAs<cSceneResource>()->FindNode(name + "/clown") : nullptr;
    for (cClown& clown : clowns)
        if (clown.object)
            clown.object->DeleteLater();
    clowns.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        const char kind = cells[i].kind;
        if (kind < '1' || kind > '4')
            continue;
        // Each clown's object is built from the scene's "<name>/clown" node, under the holder
        // named after its column and row, such as "clown_parent/clown_2_1".
        const std::string path =
            "clown_parent/clown_" + std::to_string(cells[i].column) + "_" + std::to_string(cells[i].row);
        cGameObject* holder = node.FindByPath(path);
        cClown clown;
        clown.cell = int(i);
        if (prototype && holder) {
            clown.object = cSceneManager::Instance()->CreateFromNode(prototype, holder);
            if (clown.object)
                clown.object->transform.SetLocalMatrix(cMatrix());
        }
        // The digit sets the start facing: '1' gives no turns, and '4' gives three turns, to
        // facing 3.
        for (int turn = 0; turn < kind - '1'; ++turn)
            TurnClown(clown, false);
        clowns.push_back(clown);
    }
    scene.Release();
    PlayOnBoth(this, "possible_course");
    // The "possible_course" clip loops until StartStep switches its looping off.
    animation.SetLoop("possible_course", true);
    modelAnimation.PlayLooped("possible_course", true);
    phase = kIdle;
}

void cClownMinigame::StartStep(int cell) {
    if (IsPlayingOnEither(this, "possible_course"))
        StopLoopingOnBoth(this, "possible_course");
    // The figure's reset clip poses it on the start cell while it plays: a step taken before it has ended is drawn
    // where the step goes only once the clip stands at its end.
    if (cGameObject* person = personTarget_.object; person && IsPlayingOnEither(person, "reset")) {
        ShowClipEnd(person, "reset");
        person->animation.Stop("reset");
        person->modelAnimation.Stop("reset");
    }
    personTrack.Clear();
    // The figure jumps to the new cell at 0.001, and the track holds it there until 0.2. Update(0)
    // applies the first key at once.
    personTrack.keys.push_back(cKeyframeTrack::MakeKey(CellMatrix(currentCell), 0.0f));
    personTrack.keys.push_back(cKeyframeTrack::MakeKey(CellMatrix(cell), 0.001f));
    personTrack.keys.push_back(cKeyframeTrack::MakeKey(CellMatrix(cell), 0.2f));
    personTrack.Play();
    personTrack.Update(0.0f);
    // currentCell changes as the step starts, so the finish and guard checks in Update see the new
    // cell.
    currentCell = cell;
    phase = kMoving;
    PlaySoundOnce("l3_01_peremesh");
}

bool cClownMinigame::OnInput() {
    if (AcceptsInput()) {
        // The marker is hidden on each input pass and shown again only over a cell the figure may
        // step to.
        select->properties.active = false;
        if (phase == kIdle && currentCell >= 0) {
            const float* cursor = cSceneManager::Instance()->cursorPosition;
            const int q = CellAt(cursor[0], cursor[1]);
            // IsGuardedByAny tests guarding here, so false is passed to IsStepAllowed.
            if (q >= 0 && !IsGuardedByAny(q) && IsStepAllowed(cells[currentCell], cells[q], false)) {
                select->properties.active = true;
                select->transform.SetLocalMatrix(CellMatrix(q));
                if (MouseWentDown(0))
                    StartStep(q);
            }
        }
    }
    // The event fires, and false is returned, whether or not input was accepted.
    FireEvent("on_input");
    return false;
}

int cClownMinigame::Update(float dt) {
    if (result != "win") {
        // finished is set when a step ends on the finish cell. The win comes on the following
        // update, after the clowns' turn has started.
        if (finished) {
            Win();
        } else {
            personTrack.Update(dt);
            cGameObject* person = personTarget_.object;
            switch (phase) {
            case kMoving:
                if (!personTrack.playing) {
                    if (currentCell == finishCell)
                        finished = true;
                    // Every step is answered by one turn of every clown.
                    for (cClown& clown : clowns)
                        TurnClown(clown, true);
                    PlaySoundOnce("l3_01_cloun");
                    phase = kTurning;
                }
                break;
            case kTurning: {
                bool turning = false;
                for (const cClown& clown : clowns)
                    turning = turning || (clown.object && (clown.object->animation.IsAnyPlaying() ||
                                                           clown.object->modelAnimation.IsAnyPlaying()));
                if (turning)
                    break;
                // Only then is the figure's cell tested against the new facings.
                if (IsGuardedByAny(currentCell)) {
                    phase = kCaught;
                    PlayOnBoth(person, "kill");
                    PlaySoundOnce("l3_01_srubanie");
                } else {
                    phase = kIdle;
                }
                break;
            }
            case kCaught:
                // Once the kill clip ends, or at once when there is no figure, the board is reset.
                if (!person || (!person->animation.IsAnyPlaying() && !person->modelAnimation.IsAnyPlaying()))
                    Reset();
                break;
            default:
                break;
            }
        }
    }
    return cMinigame::Update(dt);
}
