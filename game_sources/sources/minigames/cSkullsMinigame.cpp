// The skulls minigame: the graph from the places' properties, slides and the win.
#include "sources/minigames/cSkullsMinigame.h"

#include "framework/cLog.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/SkullsLayout.h"

#include <cmath>

// Places and skulls are found by their properties, and ReadSkullsLayout turns their ids and
// sibling lists into the graph. The title, end clips and end sound are set before the early
// return, so an unplayable puzzle has them too.
cSkullsMinigame::cSkullsMinigame(const std::string& name, cGameObject* parent) : cMinigame(name, parent) {
    std::vector<cGameObject*> placeObjects, skullObjects;
    node.FindChildrenByProperty(placeObjects, "placement", "true");
    node.FindChildrenByProperty(skullObjects, "skull", "true");
    std::vector<std::string> placeIds, siblings, skullIds;
    for (cGameObject* place : placeObjects) {
        placeIds.push_back(place->properties.GetProperty("id"));
        siblings.push_back(place->properties.GetProperty("siblings"));
    }
    for (cGameObject* skull : skullObjects)
        skullIds.push_back(skull->properties.GetProperty("id"));
    const cSkullsLayout layout = ReadSkullsLayout(placeIds, siblings, skullIds);
    if (!layout.problem.empty())
        KLOG(kLogWarning, "Minigame '%s': %s", name.c_str(), layout.problem.c_str());
    unplayable = !layout.playable;
    titleTextId = "minigames\\skulls";
    endAnimations = {"open", "scull"};
    endSound.AssignSound("mg_smeh");
    if (unplayable)
        return;
    // The places vector is indexed by layout id, and placeAt maps each id to the object index in
    // placeObjects.
    places.resize(cSkullsLayout::kPlaceCount);
    for (int id = 0; id < cSkullsLayout::kPlaceCount; ++id) {
        places[id].place = placeObjects[layout.placeAt[id]];
        places[id].neighbours = layout.neighbours[id];
    }
    // The loop starts at 1, so place 0 starts empty and is the first free slot. The arrangement
    // holds 1-based skull numbers, hence the -1.
    for (int id = 1; id < cSkullsLayout::kPlaceCount; ++id) {
        cPlace& place = places[id];
        place.skull = skullObjects[layout.skullAt[kSkullsStartArrangement[id] - 1]];
        place.skull->transform.SetLocalMatrix(place.place->transform.localMatrix);
        // A skull that starts on its own place gets its light at the final pose: the clip is
        // played, moved to its end and stopped.
        if (IsSkullHome(place)) {
            cObjectAnimation& clips = place.skull->animation;
            clips.Play("show_light");
            clips.Seek("show_light", clips.GetClipLength("show_light"));
            clips.Stop("show_light");
        }
    }
}

// A place is home only when both objects exist and their "id" properties are equal, so an empty
// place is never home.
bool cSkullsMinigame::IsSkullHome(const cPlace& place) const {
    return place.place && place.skull &&
           place.skull->properties.GetProperty("id") == place.place->properties.GetProperty("id");
}

bool cSkullsMinigame::OnInput() {
    // A new slide starts only when no move is in progress, so at most one skull moves at a time.
    if (AcceptsInput() && !won && moves.empty() && MouseWentDown(0)) {
        int from = -1;
        for (size_t i = 0; i < places.size() && from < 0; ++i)
            if (IsHitByPickRay(places[i].skull))
                from = int(i);
        if (from >= 0) {
            int to = -1;
            // The first empty neighbour in listed order is chosen. If every neighbour is full,
            // only the metal sound plays.
            for (int n : places[from].neighbours) {
                if (!places[n].skull) {
                    to = n;
                    break;
                }
            }
            if (to < 0) {
                PlaySoundOnce("metal_take");
            } else {
                cMove& move = moves.emplace_back();
                move.from = from;
                move.to = to;
                move.skull = places[from].skull;
                // A skull leaving its own place turns its light off.
                if (IsSkullHome(places[from]))
                    move.skull->animation.Play("hide_light");
                const cMatrix& a = places[from].place->transform.localMatrix;
                const cMatrix& b = places[to].place->transform.localMatrix;
                const cVector3 d = b.GetTranslation() - a.GetTranslation();
                const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                move.target.object = move.skull;
                move.track.target = &move.target;
                move.track.matrixMode = 1;
                move.track.keys.push_back(cKeyframeTrack::MakeKey(a, 0.0f));
                // The slide's length scales with distance at 0.001 s per unit: a 500-unit gap
                // takes 0.5 s.
                move.track.keys.push_back(cKeyframeTrack::MakeKey(b, distance * 0.0010000000474974513f));
                move.track.Play();
                move.track.Update(0.0f);
                // The source place is emptied at once, but the destination receives the skull only
                // when the slide ends, in Update.
                places[from].skull = nullptr;
                PlaySoundOnce("can_open");
            }
        }
    }
    // The event fires on every input, even one that moves nothing, and the input is never
    // consumed.
    FireEvent("on_input");
    return false;
}

int cSkullsMinigame::Update(float dt) {
    // Once the puzzle is won, moves and the win check stop.
    if (result != "win" && !won && !unplayable) {
        // Each finished track hands its skull to the destination place, lights it if it is home,
        // and drops the move. erase returns the next element.
        for (auto it = moves.begin(); it != moves.end();) {
            if (it->track.playing)
                it->track.Update(dt);
            if (it->track.playing) {
                ++it;
                continue;
            }
            cPlace& to = places[it->to];
            to.skull = it->skull;
            if (IsSkullHome(to))
                to.skull->animation.Play("show_light");
            it = moves.erase(it);
        }
        // Place 0 is left out of the check. While a skull slides, its source place is empty and
        // the destination has no skull yet, so the puzzle cannot count as won in the middle of a
        // move.
        bool home = true;
        for (size_t i = 1; i < places.size(); ++i)
            home = home && IsSkullHome(places[i]);
        if (home) {
            won = true;
            Win();
        }
    }
    return cMinigame::Update(dt);
}
