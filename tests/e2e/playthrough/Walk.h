// Steps the later chapters share, each played on what the screen shows: a way out taken and the transition's
// picture waited out, a dialogue clicked through line by line as its text changes, the angle an object is drawn at,
// an object waited for until it stands still in the drawn frames.
#pragma once

#include "PlayHarness.h"

#include <cmath>
#include <string>
#include <vector>

namespace e2e {
namespace walk {

// The picture a change of screen plays over the old one (the Tower has its own).
constexpr const char* kFade = "rt_screen_fade";

// Something of the object's subtree is in the last drawn frame (a picture without a box of its own, as a snapshot
// is, counts).
inline bool DrawsAnything(PlayHarness& h, const std::string& path) {
    const cGameObject* object = PlayHarness::Find(path);
    if (!object)
        return false;
    for (const cGameObject* item : h.drawnItems_)
        for (const cGameObject* at = item; at; at = at->GetParent())
            if (at == object)
                return true;
    return false;
}

// Drawn frames until the object draws something (begun) or nothing (!begun); a failure naming the step.
inline bool WaitDrawing(PlayHarness& h, const std::string& step, const std::string& path, bool begun, int maxFrames) {
    for (int frame = 0; frame <= maxFrames; frame += 3) {
        if (!h.DrawnFrame())
            return false;
        if (DrawsAnything(h, path) == begun)
            return true;
        h.Run(2 * kStep);
    }
    ADD_FAILURE() << "step \"" << step << "\": \"" << path << "\" " << (begun ? "never drawn" : "still drawn");
    return false;
}

// A click on a way out, then drawn frames until the change's picture has come and gone.
inline bool Travel(PlayHarness& h, const std::string& step, const std::string& exit, const char* effect = kFade) {
    return h.ClickObject(exit) && WaitDrawing(h, step + ": the change of screen begins", effect, true, 2 * 60) &&
           WaitDrawing(h, step + ": the change of screen ends", effect, false, 30 * 60);
}

// The panel brought, then drawn frames until a slot of the strip showing the item is drawn (its flight in has
// landed).
inline bool WaitInStrip(PlayHarness& h, const std::string& step, const std::string& item, int maxFrames) {
    return h.ShowPanel() && h.WaitSlotDrawn(step, item, maxFrames);
}

// Outside the Hall (where the panel stays in), the doll house and the hidden-object scenes (whose list stays), the
// strip slides away once the pointer leaves it, and the first time a tip says where it went: answered there as a
// player answers it.
inline bool AnswerStripTipIn(PlayHarness& h, const std::string& location) {
    if (location == "location_1_1" || location == "figurehouse" || location.find("ispy") != std::string::npos)
        return true;
    return h.AnswerStripTip();
}

// The text the drawn lines of the dialogue show.
inline std::string DrawnDialogueText(PlayHarness& h) {
    std::string shown;
    cGameObject* dialogue = PlayHarness::Find("dialog_manager");
    if (!dialogue)
        return shown;
    std::vector<cGameObject*> open{dialogue};
    while (!open.empty()) {
        cGameObject* object = open.back();
        open.pop_back();
        if (object->name == "text" && !h.DrawnRects(object).empty())
            if (auto* text = dynamic_cast<cGameText*>(object))
                shown += WideToUtf8String(text->textModel.text) + "\n";
        for (cGameObject* child : object->node.children)
            if (child->properties.active)
                open.push_back(child);
    }
    return shown;
}

// The angle the object is drawn turned by on the screen, clockwise from its rest, in [0, 2 pi).
inline float DrawnAngle(cGameObject* object) {
    const cMatrix& m = object->transform.worldMatrix;
    float angle = -std::atan2(m.m[0][1], m.m[0][0]);
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

// Quarter turns the object is drawn turned by (0-3).
inline int DrawnQuarters(cGameObject* object) {
    return int(std::lround(DrawnAngle(object) / 1.5707964f)) % 4;
}

// The opacities of what the object's subtree drew in the last drawn frame, summed: a fade changes it.
inline float DrawnOpacity(PlayHarness& h, const cGameObject* object) {
    float sum = 0.0f;
    for (const cGameObject* item : h.drawnItems_)
        for (const cGameObject* at = item; at; at = at->GetParent())
            if (at == object) {
                sum += item->transform.worldColour.a;
                break;
            }
    return sum;
}

// Within the few pixels a pulsing marker or a breathing figure sways by.
inline bool Near(float a, float b) {
    return std::fabs(a - b) <= 3.0f;
}

// What drawn frames a tenth of a second apart show of an object: drawn at the same place, turn and opacity three
// times running (give or take a sway), no longer drawn, or still moving when the frames ran out.
enum class Seen { kStill, kGone, kMoving };
inline Seen WaitStillOrGone(PlayHarness& h, const std::string& path, int maxFrames) {
    std::vector<PlayHarness::Rect> last;
    float lastAngle = -1.0f, lastAlpha = -1.0f;
    int stillFor = 0;
    for (int frame = 0; frame <= maxFrames; frame += 6) {
        h.Run(0.1f);
        if (!h.DrawnFrame())
            return Seen::kMoving;
        cGameObject* object = PlayHarness::Find(path);
        const std::vector<PlayHarness::Rect> now = object ? h.DrawnRects(object) : std::vector<PlayHarness::Rect>();
        if (now.empty())
            return Seen::kGone;
        const float angle = DrawnAngle(object), alpha = DrawnOpacity(h, object);
        bool same =
            now.size() == last.size() && std::fabs(angle - lastAngle) < 1e-3f && std::fabs(alpha - lastAlpha) < 1e-3f;
        for (size_t i = 0; same && i < now.size(); ++i)
            same = Near(now[i].left, last[i].left) && Near(now[i].top, last[i].top) &&
                   Near(now[i].right, last[i].right) && Near(now[i].bottom, last[i].bottom);
        stillFor = same ? stillFor + 1 : 0;
        if (stillFor >= 2)
            return Seen::kStill;
        last = now;
        lastAngle = angle;
        lastAlpha = alpha;
    }
    return Seen::kMoving;
}

// Drawn frames until the object stands still; a failure naming the step when it is gone or keeps moving.
inline bool WaitStill(PlayHarness& h, const std::string& step, const std::string& path, int maxFrames) {
    const Seen seen = WaitStillOrGone(h, path, maxFrames);
    if (seen != Seen::kStill)
        ADD_FAILURE() << "step \"" << step << "\": \"" << path << "\" "
                      << (seen == Seen::kGone ? "is not drawn" : "does not come to rest");
    return seen == Seen::kStill;
}

// A close-up or a minigame opened: drawn frames until it is drawn and still, then the moment it takes before it
// answers clicks (a close-up is drawn whole at once, yet takes input only once its half-second fade in has run out
// unseen).
inline bool WaitCloseUp(PlayHarness& h, const std::string& step, const std::string& path) {
    if (!h.WaitDrawn(step, path, 5 * 60) || !WaitStill(h, step, path, 5 * 60))
        return false;
    return h.Run(0.5f);
}

// The dialogue on the screen clicked on line by line, each line once its windows stand still and it has been up a
// moment, and the next looked for once the line clicked has gone, until the windows have moved out.
inline bool ClickThroughDialogue(PlayHarness& h, const std::string& step) {
    for (int line = 0; line < 20; ++line) {
        switch (WaitStillOrGone(h, "dialog_manager", 5 * 60)) {
        case Seen::kGone:
            return true;
        case Seen::kMoving:
            ADD_FAILURE() << "step \"" << step << "\": the dialogue's windows do not come to rest";
            return false;
        case Seen::kStill:
            break;
        }
        if (!h.Run(0.3f))
            return false;
        h.DrawCurrentFrame();
        cGameObject* window = h.DialogueWindowDrawn();
        if (!window) {
            ADD_FAILURE() << "step \"" << step << "\": the line at rest went by itself before it was clicked";
            return false;
        }
        if (!h.ClickLine(step, window))
            return false;
    }
    ADD_FAILURE() << "step \"" << step << "\": the dialogue does not end";
    return false;
}

} // namespace walk
} // namespace e2e
