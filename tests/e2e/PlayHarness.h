// The playthrough harness: the game played as a player plays it, by clicks and drags on what is drawn, keys typed
// one by one, and waits on frames and on what is drawn or logged that fail with the step's name; with queries of
// what the game stores, for the checks after a step. Every move aims at the frame just drawn: a point where the
// target was drawn, where the game's own pick (asked, never used to change the game) gives it as the topmost thing
// that takes the press. Object paths start at the nearest live object of their first name, so a script needs no
// full paths; a name only says which drawn thing to aim at.
#pragma once

#include "GameFixture.h"

#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/DebugOutput.h"
#include "platform/window/KeyCodes.h"
#include "resource_man/cResource.h"
#include "scene/controls/cGameButton.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/cGameForm.h"
#include "scene/models/cTextModel.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameText.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// A chapter's named points of play, where the caller may look at the screen, or save, quit and go on in a new run
// with "-load" at the points the chapter says allow it (it holds no object across those).
using AtPoint = std::function<void(const std::string& point)>;

class PlayHarness : public GameTest {
public:
    // A point of the window (y down, in pixels).
    struct Point {
        float x = 0.0f, y = 0.0f;
    };

    // The object at a path "first/child/...": the first part names the nearest (shallowest, then first in order)
    // live object of that name in the scene, each next part a child of the one before (else its first descendant
    // of that name). Null when missing.
    static cGameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        std::deque<cGameObject*> queue{&cSceneManager::Instance()->root};
        while (!queue.empty()) {
            cGameObject* object = queue.front();
            queue.pop_front();
            if (object->name == first && object->IsActive()) {
                if (cGameObject* found = Below(object, rest))
                    return found;
            }
            // Only live objects are searched: an inactive one hides its subtree.
            if (object->IsActive())
                for (cGameObject* child : object->node.children)
                    queue.push_back(child);
        }
        return nullptr;
    }

    // The rest of a path below an object: each part a child of that name, else the first descendant of it.
    static cGameObject* Below(cGameObject* object, const std::string& rest) {
        size_t begin = 0;
        while (object && begin < rest.size()) {
            size_t end = rest.find('/', begin);
            if (end == std::string::npos)
                end = rest.size();
            const std::string part = rest.substr(begin, end - begin);
            cGameObject* child = object->node.FindChild(part);
            object = child ? child : object->node.FindDescendant(part);
            begin = end + 1;
        }
        return object;
    }

    // Where a world point shows in the window, through the camera the object is drawn with (its nearest
    // camera above it, else the default one) and the device's viewport.
    static Point ToWindow(cGameObject* object, const cVector3& world) {
        const cGameCamera* owner = nullptr;
        for (cGameObject* at = object; at && !owner; at = at->GetParent())
            owner = dynamic_cast<const cGameCamera*>(at);
        if (!owner)
            owner = cSceneManager::Instance()->GetDefaultCamera();
        const cCameraState& state = owner->camera.state;
        float eye[4], clip[4];
        const float in[4] = {world.x, world.y, world.z, 1.0f};
        for (int j = 0; j < 4; ++j)
            eye[j] = in[0] * state.view.m[0][j] + in[1] * state.view.m[1][j] + in[2] * state.view.m[2][j] +
                     in[3] * state.view.m[3][j];
        for (int j = 0; j < 4; ++j)
            clip[j] = eye[0] * state.projection.m[0][j] + eye[1] * state.projection.m[1][j] +
                      eye[2] * state.projection.m[2][j] + eye[3] * state.projection.m[3][j];
        const float w = std::fabs(clip[3]) > 1e-6f ? clip[3] : 1.0f;
        const D3DVIEWPORT9& viewport = g_deviceViewport;
        return {float(viewport.X) + (1.0f + clip[0] / w) * float(viewport.Width) / 2.0f,
                float(viewport.Y) + (1.0f - clip[1] / w) * float(viewport.Height) / 2.0f};
    }

    // The centre of the object's world box in the window; false (with a failure naming the path) when the object
    // is missing.
    bool Locate(const std::string& path, Point& point, float* radius = nullptr) {
        cGameObject* object = Find(path);
        if (!object) {
            ADD_FAILURE() << "no object at \"" << path << "\"";
            return false;
        }
        LocateObject(object, point, radius);
        return true;
    }
    static void LocateObject(cGameObject* object, Point& point, float* radius = nullptr) {
        // A text's box comes from its layout, which a drawn frame would have made.
        if (auto* text = dynamic_cast<cTextModel*>(object->model))
            text->Layout();
        cSceneManager::Instance()->RefreshObject(object);
        // An object without a mesh is picked by its collision shape; one with neither by its place.
        cObjectTransform& transform = object->transform;
        cBoundingBox local = transform.localBox;
        if (!(local.min.x <= local.max.x && local.min.y <= local.max.y))
            local = transform.collision.GetBounds();
        const bool sized = local.min.x <= local.max.x && local.min.y <= local.max.y;
        cBoundingBox box = local;
        if (sized)
            box.Transform(transform.worldMatrix);
        cVector3 centre = transform.worldMatrix.GetTranslation();
        if (sized)
            centre = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
        point = ToWindow(object, centre);
        if (radius) {
            const Point corner = ToWindow(object, box.max);
            *radius = std::max(4.0f, 0.4f * std::min(std::fabs(corner.x - point.x), std::fabs(corner.y - point.y)));
        }
    }

    // What was drawn in the last drawn frame.

    // One frame stepped and drawn: the picture the next move aims at.
    bool DrawnFrame() {
        drawNext_ = true;
        return Frame();
    }
    // The object (or something below it) was drawn in the last drawn frame, and it is shown: active down from the
    // root, not faded out.
    bool IsDrawn(const std::string& path) {
        cGameObject* object = Find(path);
        return object && !DrawnRects(object).empty();
    }
    bool IsDrawnObject(cGameObject* object) { return object && !DrawnRects(object).empty(); }
    // Drawn frames until a slot of the strip shows the item where the strip is drawn.
    bool WaitSlotDrawn(const std::string& step, const std::string& item, int maxFrames) {
        DrawCurrent();
        for (int frames = 0;; frames += kWaitStride) {
            if (DrawnSlot(item))
                return true;
            if (frames >= maxFrames)
                break;
            if (!StepToDrawn())
                return false;
        }
        ADD_FAILURE() << "step \"" << step << "\": no drawn slot shows \"" << item << "\" after " << maxFrames
                      << " frames";
        return false;
    }
    // Where the object and what is below it were drawn in the last drawn frame: the window box of each drawn item
    // of the subtree (the object's own first), cut to the screen; none when it was not drawn or is not shown now.
    struct Rect {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(const Point& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    };
    std::vector<Rect> DrawnRects(cGameObject* object) {
        std::vector<Rect> rects;
        if (!object || !Shown(object))
            return rects;
        std::vector<cGameObject*> subtree;
        Collect(object, subtree);
        std::set<const cGameObject*> mine(subtree.begin(), subtree.end());
        for (const cGameObject* item : drawnItems_) {
            if (!mine.count(item))
                continue;
            auto* drawn = const_cast<cGameObject*>(item);
            Rect rect;
            if (WindowBox(drawn, rect))
                rects.push_back(rect);
        }
        return rects;
    }
    // The drawing order of the object's subtree in the last drawn frame: the index of its last drawn item; -1 when
    // none was drawn.
    int DrawIndex(cGameObject* object) {
        std::vector<cGameObject*> subtree;
        Collect(object, subtree);
        std::set<const cGameObject*> mine(subtree.begin(), subtree.end());
        int index = -1;
        for (size_t i = 0; i < drawnItems_.size(); ++i)
            if (mine.count(drawnItems_[i]))
                index = int(i);
        return index;
    }

    // Moves: each aims at the frame just drawn.

    // The mouse to a point where the object is drawn and the game's own pick gives it; one frame.
    bool HoverObject(const std::string& path) {
        cGameObject* object = FindOrFail(path);
        Point point;
        if (!object || !Aim(object, path, point))
            return false;
        input.MoveTo(point.x, point.y);
        return Frame();
    }
    // The mouse to a point where the object is drawn and the game's own pick gives it, then a press and a release
    // one frame apart.
    bool ClickObject(const std::string& path, int button = 0) {
        cGameObject* object = FindOrFail(path);
        return object && ClickAt(object, path, button);
    }
    // The same for an object the test holds (one whose name is not unique in the scene).
    bool ClickOn(cGameObject* object, int button = 0) {
        if (!object) {
            ADD_FAILURE() << "a click on no object";
            return false;
        }
        return ClickAt(object, Describe(object), button);
    }
    // The panel brought back as a player brings it: the pointer to the screen's bottom edge, mid-screen, and frames
    // until a page of the panel (the strip, or a hidden-object scene's list) is drawn on the screen and at rest
    // (drawn at the same place in two drawn frames).
    bool ShowPanel() {
        const D3DVIEWPORT9& viewport = g_deviceViewport;
        input.MoveTo(float(viewport.X) + float(viewport.Width) / 2.0f, float(viewport.Y + viewport.Height) - 1.0f);
        if (!gamePanel) {
            ADD_FAILURE() << "the panel: there is no game panel";
            return false;
        }
        bool drawn = false;
        float lastTop = -1e9f;
        for (int frames = 0; frames <= kPanelFrames; frames += kWaitStride) {
            // The game may leave the location meanwhile (a chapter's end going to the menu), and the panel with it.
            if (!StepToDrawn() || !gamePanel)
                return false;
            float top = -1e9f;
            drawn = false;
            for (cGameObject* page : gamePanel->pages) {
                if (!page || page == gamePanel->mouseOverZone)
                    continue;
                const std::vector<Rect> rects = DrawnRects(page);
                if (!rects.empty()) {
                    drawn = true;
                    top = rects.front().top;
                    break;
                }
            }
            if (drawn && top == lastTop)
                return true;
            lastTop = top;
        }
        ADD_FAILURE() << "the panel: with the pointer at the bottom edge "
                      << (drawn ? "its page never came to rest" : "no page of it (the strip or a list) is drawn")
                      << " in " << kPanelFrames << " frames";
        return false;
    }
    // Drawn frames until the object is drawn, fully shown and still: its drawn boxes and its alpha the same in the
    // drawn frames of about half a second (a zoom, a slide or a fade has ended, and a player has looked at it).
    bool WaitSettled(const std::string& step, const std::string& path, int maxFrames) {
        std::vector<float> last;
        int stillFor = 0;
        for (int frames = 0; frames <= maxFrames; frames += kWaitStride) {
            if (!StepToDrawn())
                return false;
            cGameObject* object = Find(path);
            std::vector<float> now;
            if (object)
                for (const Rect& rect : DrawnRects(object))
                    now.insert(now.end(), {rect.left, rect.top, rect.right, rect.bottom});
            if (!now.empty()) {
                // What it is drawn through moves it too: a render target's quad zooming in, a fading parent.
                for (cGameObject* above = object->GetParent(); above; above = above->GetParent()) {
                    const cMatrix& world = above->transform.worldMatrix;
                    now.insert(now.end(), {world.m[0][0], world.m[1][1], world.m[3][0], world.m[3][1],
                                           above->transform.worldColour.a});
                }
                now.push_back(object->transform.worldColour.a);
            }
            stillFor = !now.empty() && now == last && now.back() >= 0.999f ? stillFor + kWaitStride : 0;
            if (stillFor >= kStillFrames)
                return true;
            last = std::move(now);
        }
        ADD_FAILURE() << "step \"" << step << "\": \"" << path << "\" " << (last.empty() ? "not drawn" : "still moving")
                      << " after " << maxFrames << " frames";
        return false;
    }
    // The item taken from the strip where its slot is drawn (the strip scrolled by its drawn arrows when no drawn
    // slot shows it): the item then rides on the cursor.
    bool HoldItem(const std::string& item) {
        if (!ShowPanel())
            return false;
        cInventoryPanel* strip = gamePanel->inventoryPanel.get();
        bool toRight = true;
        for (int scrolls = 0; scrolls < 16; ++scrolls) {
            if (cInventorySlot* slot = DrawnSlot(item)) {
                if (!ClickOn(slot))
                    return false;
                EXPECT_EQ(strip->selectedItem, item);
                return strip->selectedItem == item;
            }
            cGameObject* arrow = toRight ? strip->rightArrow : strip->leftArrow;
            if (!arrow || !arrow->IsEnabled() || DrawnRects(arrow).empty()) {
                if (!toRight)
                    break;
                toRight = false;
                continue;
            }
            // The arrow scrolls while the pointer is on it; back at the bottom edge the strip settles.
            Point point;
            if (!FindPoint(arrow, toRight ? "the strip's right arrow" : "the strip's left arrow", point))
                return false;
            input.MoveTo(point.x, point.y);
            if (!Run(0.1f) || !ShowPanel())
                return false;
        }
        std::string shown;
        for (cInventorySlot* slot : strip->slotObjects)
            if (slot && slot->count > 0 && !OnScreen(DrawnRects(slot)).empty())
                shown += " \"" + slot->item + "\"";
        ADD_FAILURE() << "no drawn slot of the strip shows \"" << item << "\" (drawn:" << shown << ")";
        return false;
    }

    // The dialogue on screen clicked through as a player does: each line's window clicked where it is drawn (a
    // moment after the line came, as a click at once is not taken), then drawn frames until the line goes (its
    // window gone, another one drawn, or its text changed); done when no window of the dialogue is drawn.
    bool ClickThroughDialogue(const std::string& step, int maxLines = 12) {
        for (int line = 0; line <= maxLines; ++line) {
            DrawCurrent();
            cGameObject* window = DrawnDialogueWindow(nullptr);
            if (!window)
                return true;
            if (line == maxLines)
                break;
            if (!Run(0.3f) || !ClickLine(step, window))
                return false;
        }
        ADD_FAILURE() << "step \"" << step << "\": still talking after " << maxLines << " lines";
        return false;
    }
    // A line of the dialogue clicked where its window is drawn, then drawn frames until the line goes: its window
    // gone, another one drawn, or its text changed. The last line's window may rest a moment before it moves out;
    // waiting for it to go keeps that moment from being taken for a line still to read.
    bool ClickLine(const std::string& step, cGameObject* window) {
        const std::string text = TextBelow(window);
        if (!ClickOn(window))
            return false;
        for (int frames = 0; frames < 5 * 60; frames += kWaitStride) {
            if (!StepToDrawn())
                return false;
            if (!IsDrawnObject(window) || DrawnDialogueWindow(window) || TextBelow(window) != text)
                return true;
        }
        ADD_FAILURE() << "step \"" << step << "\": the line of \"" << window->name << "\" stays after a click on it";
        return false;
    }

    // A tip of the game answered as a player answers it: drawn frames until its window is drawn and still (read; a
    // tip lets a click in its first moment go by), a click on the window where it is drawn, and drawn frames until it
    // is gone.
    bool AnswerTip(const std::string& step, int maxFrames = 5 * 60) {
        return WaitSettled(step + ": the tip", "help_window", maxFrames) && ClickObject("help_window") &&
               WaitGone(step + ": the tip goes", "help_window", 2 * 60);
    }
    // Outside the first location the strip slides away once the pointer leaves it, and the first time a tip says
    // where it went: the pointer off the strip, and that tip answered when it comes.
    bool AnswerStripTip() {
        const D3DVIEWPORT9& viewport = g_deviceViewport;
        input.MoveTo(float(viewport.X) + float(viewport.Width) / 2.0f,
                     float(viewport.Y) + float(viewport.Height) / 3.0f);
        return AnswerTip("the strip's tip", int(cGamePanel::kAutoHideDelay * 60) + 3 * 60);
    }

    // Waits: on frames and on what is drawn or logged.

    // Drawn frames until the object is drawn and shown; a failure naming the step when it is not in time.
    bool WaitDrawn(const std::string& step, const std::string& path, int maxFrames) {
        return WaitDrawing(step, path, maxFrames, true);
    }
    // Drawn frames until the object is no longer drawn.
    bool WaitGone(const std::string& step, const std::string& path, int maxFrames) {
        return WaitDrawing(step, path, maxFrames, false);
    }
    // The same for an object the test holds (one without a name of its own to find it by); it must outlive the wait.
    bool WaitDrawn(const std::string& step, cGameObject* object, int maxFrames) {
        return WaitDrawing(
            step, "\"" + Describe(object) + "\"", [&] { return object; }, maxFrames, true);
    }
    bool WaitGone(const std::string& step, cGameObject* object, int maxFrames) {
        return WaitDrawing(
            step, "\"" + Describe(object) + "\"", [&] { return object; }, maxFrames, false);
    }
    // The game started straight into the location from the command line, until it shows with its panel and takes the
    // mouse (a location takes none in its first second).
    void EnterLocation(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
        Run(1.2f);
    }
    // Frames until a log line written since the last wait on the log (or since MarkLog) holds the text.
    bool WaitLogged(const std::string& step, const std::string& text, int maxFrames) {
        for (int i = 0;; ++i) {
            for (size_t line = logMark_; line < logLines_.size(); ++line)
                if (logLines_[line].find(text) != std::string::npos) {
                    logMark_ = line + 1;
                    return true;
                }
            if (i >= maxFrames)
                break;
            if (!Frame()) {
                ADD_FAILURE() << "step \"" << step << "\": the game ended after " << i << " frames";
                return false;
            }
        }
        ADD_FAILURE() << "step \"" << step << "\": \"" << text << "\" not logged in " << maxFrames << " frames";
        return false;
    }
    // The log from here on is what the next WaitLogged reads.
    void MarkLog() { logMark_ = logLines_.size(); }
    const std::vector<std::string>& LogLines() const { return logLines_; }

    void SetUp() override {
        GameTest::SetUp();
        // The log goes on to stderr as before; the lines are kept for the waits.
        plat::SetDebugOutputHook([this](const char* text) {
            logLines_.emplace_back(text ? text : "");
            std::fputs(text ? text : "", stderr);
        });
    }
    void TearDown() override {
        GameTest::TearDown();
        plat::SetDebugOutputHook(nullptr);
        // What the run cost: drawing is the slow part of a frame.
        std::fprintf(stderr, "play harness: %lld frames stepped, %lld drawn in %.1f s\n",
                     static_cast<long long>(frameCount_), static_cast<long long>(draws_), drawSeconds_);
    }

    // A frame is drawn for a wait every so many frames: drawing in software is slow, and a few frames more or less
    // do not change what a wait sees.
    static constexpr int kWaitStride = 6;
    static constexpr int kPanelFrames = 4 * 60;
    static constexpr int kStillFrames = 30;

    // A drag that turns a knob about the point it turns on (its origin): pressed on the object (at its box centre,
    // or to the right of the origin when the box is centred there, as a dial's is), swept about the origin by the
    // angle (positive clockwise on the screen) at most 0.1 rad a frame, released there. A clock hand, drawn out
    // from its pivot, is pressed along its length, at the reach's share of the way to its box centre (2 at its tip).
    bool DragToAngle(const std::string& path, float radians, float reach = 1.0f) {
        cGameObject* object = Find(path);
        if (!object) {
            ADD_FAILURE() << "no object at \"" << path << "\"";
            return false;
        }
        Point boxCentre;
        float radius = 0.0f;
        LocateObject(object, boxCentre, &radius);
        const Point pivot = ToWindow(object, object->transform.worldMatrix.GetTranslation());
        float start = 0.0f;
        const float offset = std::hypot(boxCentre.x - pivot.x, boxCentre.y - pivot.y);
        if (offset > 4.0f) {
            start = std::atan2(boxCentre.y - pivot.y, boxCentre.x - pivot.x);
            radius = offset * reach;
        }
        auto at = [&](float angle) {
            input.MoveTo(pivot.x + radius * std::cos(angle), pivot.y + radius * std::sin(angle));
        };
        // The press point: where the object is drawn and the game's own pick gives it.
        DrawCurrent();
        at(start);
        const Point press{pivot.x + radius * std::cos(start), pivot.y + radius * std::sin(start)};
        std::string why;
        if (!Judge(object, press, DrawIndex(object), why)) {
            ADD_FAILURE() << "a drag on \"" << path << "\" at (" << press.x << ", " << press.y << "): " << why;
            return false;
        }
        Frame();
        input.Button(0, true);
        Frame();
        const int steps = std::max(1, int(std::ceil(std::fabs(radians) / 0.1f)));
        for (int i = 1; i <= steps; ++i) {
            at(start + radians * float(i) / float(steps));
            Frame();
        }
        input.Button(0, false);
        return Frame();
    }
    // A key pressed for a frame and let go.
    bool PressKey(uint8_t code, const std::u16string& text = {}) {
        input.KeyDown(code, text);
        const bool down = Frame();
        input.KeyUp(code);
        return down && Frame();
    }
    // Letters, digits and spaces typed key by key, capitals with the shift key held.
    bool TypeText(const std::string& text) {
        static const char* const kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const uint8_t kRowStart[] = {0x02, 0x10, 0x1E, 0x2C};
        for (char c : text) {
            uint8_t code = 0;
            const char lower = char(std::tolower(static_cast<unsigned char>(c)));
            for (int row = 0; row < 4 && !code; ++row)
                for (const char* key = kRows[row]; *key && !code; ++key)
                    if (*key == lower)
                        code = uint8_t(kRowStart[row] + (key - kRows[row]));
            if (c == ' ')
                code = plat::kKeySpace;
            if (!code) {
                ADD_FAILURE() << "no key types '" << c << "'";
                return false;
            }
            const bool shift = std::isupper(static_cast<unsigned char>(c));
            if (shift)
                input.KeyDown(plat::kKeyLeftShift);
            if (!PressKey(code, std::u16string(1, char16_t(c))))
                return false;
            if (shift)
                input.KeyUp(plat::kKeyLeftShift);
        }
        return true;
    }
    // Frames until the condition holds; a failure naming the step when it does not within the frames.
    template <class Condition> bool RunUntil(const std::string& step, Condition condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            if (!Frame()) {
                ADD_FAILURE() << "step \"" << step << "\": the game ended after " << i << " frames";
                return false;
            }
        }
        if (condition())
            return true;
        ADD_FAILURE() << "step \"" << step << "\": not reached in " << maxFrames << " frames";
        return false;
    }
    using GameTest::RunUntil;

    // One frame, with the names of the sounds it started added to the sound log.
    bool Frame() {
        const bool going = GameTest::Frame();
        if (cSoundPlayer::Exists()) {
            std::set<const cSoundChannel*> now;
            for (const cSoundChannel* channel : cSoundPlayer::Instance()->GetSounds()) {
                now.insert(channel);
                if (!playing_.count(channel))
                    soundLog_.push_back(channel->GetResource() ? channel->GetResource()->GetName() : "?");
            }
            playing_ = std::move(now);
        }
        return going;
    }

    // A scenario variable of the current player ("scope.name"); empty without a player.
    static std::string Var(const std::string& name) {
        return currentGameProfile ? currentGameProfile->GetVariable(name) : std::string();
    }
    static bool HasItem(const std::string& item, int32_t count = 1) { return HasInventoryItem(item, count); }
    // The state of the form at the path; -1 when there is no such form.
    static int32_t FormState(const std::string& path) {
        auto* form = dynamic_cast<cGameForm*>(Find(path));
        return form ? form->GetState() : -1;
    }
    static std::string CurrentLocation() { return currentLocationForm ? currentLocationForm->name : std::string(); }
    static std::string Cursor() {
        return cMouseCursor::Exists() ? cMouseCursor::Instance()->GetRequestedName() : std::string();
    }
    static std::string Tooltip() {
        return gamePanel && gamePanel->cursorManager ? WideToUtf8String(gamePanel->cursorManager->tooltip)
                                                     : std::string();
    }
    // The text a text object at the path shows; empty when it is none.
    static std::string ShownText(const std::string& path) {
        auto* text = dynamic_cast<cGameText*>(Find(path));
        return text ? WideToUtf8String(text->textModel.text) : std::string();
    }
    // The names of the sounds started so far, in order.
    const std::vector<std::string>& SoundLog() const { return soundLog_; }

private:
    // The object at the path; a failure naming it when there is none.
    static cGameObject* FindOrFail(const std::string& path) {
        cGameObject* object = Find(path);
        if (!object)
            ADD_FAILURE() << "no object at \"" << path << "\"";
        return object;
    }
    // The object's place in the tree, for failures: its last few names.
    static std::string Describe(const cGameObject* object) {
        if (!object)
            return "nothing";
        std::string text;
        int depth = 0;
        for (const cGameObject* at = object; at && at->GetParent() && depth < 4; at = at->GetParent(), ++depth)
            text = at->name + (text.empty() ? "" : "/" + text);
        return text;
    }
    static const cGameForm* NearestForm(const cGameObject* object) {
        for (const cGameObject* at = object; at; at = at->GetParent())
            if (auto* form = dynamic_cast<const cGameForm*>(at))
                return form;
        return nullptr;
    }
    static bool IsBelow(const cGameObject* object, const cGameObject* ancestor) {
        for (const cGameObject* at = object; at; at = at->GetParent())
            if (at == ancestor)
                return true;
        return false;
    }
    // Shown: active up to the root, and not faded out.
    static bool Shown(const cGameObject* object) {
        if (object->transform.worldColour.a <= 0.0001f)
            return false;
        for (const cGameObject* at = object; at; at = at->GetParent())
            if (!at->properties.active)
                return false;
        return true;
    }
    static void Collect(cGameObject* object, std::vector<cGameObject*>& out) {
        out.push_back(object);
        for (cGameObject* child : object->node.children)
            if (child->properties.active)
                Collect(child, out);
    }
    // The object's box (its mesh's, else its collision shape's) in the window, cut to the screen; false when it has
    // none or it is off the screen.
    static bool WindowBox(cGameObject* object, Rect& rect) {
        cObjectTransform& transform = object->transform;
        cBoundingBox local = transform.localBox;
        if (!(local.min.x <= local.max.x && local.min.y <= local.max.y))
            local = transform.collision.GetBounds();
        if (!(local.min.x <= local.max.x && local.min.y <= local.max.y))
            return false;
        rect = {1e9f, 1e9f, -1e9f, -1e9f};
        for (int corner = 0; corner < 8; ++corner) {
            cVector3 point{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                           corner & 4 ? local.max.z : local.min.z};
            cVector3 world;
            TransformPoint(world, point, transform.worldMatrix);
            const Point at = ToWindow(object, world);
            rect.left = std::min(rect.left, at.x);
            rect.right = std::max(rect.right, at.x);
            rect.top = std::min(rect.top, at.y);
            rect.bottom = std::max(rect.bottom, at.y);
        }
        const D3DVIEWPORT9& viewport = g_deviceViewport;
        rect.left = std::max(rect.left, float(viewport.X));
        rect.top = std::max(rect.top, float(viewport.Y));
        rect.right = std::min(rect.right, float(viewport.X + viewport.Width) - 1.0f);
        rect.bottom = std::min(rect.bottom, float(viewport.Y + viewport.Height) - 1.0f);
        return rect.left <= rect.right && rect.top <= rect.bottom;
    }
    static std::vector<Rect> OnScreen(std::vector<Rect> rects) { return rects; }

    // What the game's input walk would do with a press at a point, asked without changing the game: the walk's
    // order and its modal rule, each camera's pick ray through the point, the buttons' and the strip slots' own hit
    // tests, and a location's pick where the location takes clicks. The scene's pick ray is given back afterwards.
    struct Probe {
        cGameObject* target = nullptr;
        Point at;
        // The walk reached the target with input (not under a modal form, its forms working).
        bool reached = false;
        bool hasShape = false;
        bool selfHit = false;
        // A dialogue that takes a click anywhere is open.
        bool dialogue = false;
        // What takes the press there, in the walk's order.
        std::vector<cGameObject*> takers;
    };
    static bool LocationTakesClicks(cLocationForm* location) {
        if (location->GetState() != cGameForm::kWorking || !location->logic ||
            (location->sublocations && location->sublocations->openSublocation))
            return false;
        if (dialogManager && dialogManager->IsBusy() && dialogManager->dialogLength != 1)
            return false;
        const cGameForm* movie = location->movieForm;
        const bool movieRuns =
            movie && movie->GetState() >= cGameForm::kAppear && movie->GetState() <= cGameForm::kDisappear;
        return !movieRuns && !IsGamePanelWindowOpen() && !IsDiaryOpen() && pendingLocation.empty() &&
               !(currentLocationForm && currentLocationForm->popups &&
                 currentLocationForm->popups->IsMinigameRunning());
    }
    // What a press on the location takes: the location's pick, or an item of an open hidden-object list nearer
    // than it (one the press finds unless a tip is shown, which the press only lets go).
    static cGameObject* LocationPick(cLocationForm* location) {
        cGameObject* picked = location->logic->PickUnderMouse();
        cIspyPanel* ispy = gamePanel ? gamePanel->ispyPanel.get() : nullptr;
        if (!ispy || (helpManager && helpManager->tipShown))
            return picked;
        cIspyItem best;
        bool found = false;
        for (cIspyControl* list : ispy->lists)
            found = list->FindClickedItem(best) || found;
        if (found && best.object &&
            (!picked || picked->transform.worldMatrix.m[3][2] > best.object->transform.worldMatrix.m[3][2]))
            return best.object;
        return picked;
    }
    static void WalkInput(cGameObject* object, bool restricted, Probe& probe) {
        cSceneManager* scene = cSceneManager::Instance();
        if (auto* camera = dynamic_cast<cGameCamera*>(object); camera && camera->pickRay) {
            const cMatrix identity;
            cRay ray;
            if (camera->camera.GetPickRay(cVector3{probe.at.x, probe.at.y, 0.0f}, &identity, ray)) {
                scene->pickRay = ray;
                scene->cursorPosition[0] = ray.origin.x;
                scene->cursorPosition[1] = ray.origin.y;
            }
        }
        const bool takes = !restricted || scene->GetModalTop() == object;
        bool childrenRestricted = !takes;
        if (takes) {
            if (object == probe.target) {
                probe.reached = true;
                probe.hasShape = object->transform.collision.HasShape();
                probe.selfHit = probe.hasShape && object->HitTestPickRay();
            }
            if (auto* button = dynamic_cast<cGameButton*>(object)) {
                if (button->HitTest())
                    probe.takers.push_back(object);
            } else if (auto* slot = dynamic_cast<cInventorySlot*>(object)) {
                if (slot->count > 0 && slot->clipFrame && slot->clipFrame->HitTestPickRay() && slot->HitTestPickRay())
                    probe.takers.push_back(object);
            } else if (object == gamePanel && gamePanel->GetState() == cGameForm::kWorking) {
                // The panel's own house and diary buttons, which its input tests by their shapes (the house's press
                // only where it may be pressed, and not from the house itself).
                const auto seen = [](cGameObject* own) {
                    return own && own->IsActive() && own->transform.worldColour.a > 0.0001f && own->HitTestPickRay();
                };
                cGameObject* house = gamePanel->houseButton;
                if (seen(house) && IsClickEnabled(house) && CurrentLocation() != "figurehouse")
                    probe.takers.push_back(house);
                for (cGameObject* diary : {gamePanel->diaryButton, gamePanel->diaryButton2})
                    if (seen(diary))
                        probe.takers.push_back(diary);
            } else if (auto* location = dynamic_cast<cLocationForm*>(object)) {
                if (LocationTakesClicks(location))
                    if (cGameObject* picked = LocationPick(location); picked && !IsMouseOverGamePanel())
                        probe.takers.push_back(picked);
            }
            if (object == dialogManager && dialogManager->IsBusy())
                probe.dialogue = true;
            if (auto* form = dynamic_cast<cGameForm*>(object))
                childrenRestricted = form->GetState() != cGameForm::kWorking;
            // The journal or a window of the panel open over a location: its own buttons (a close-up's close) take
            // no press either.
            if (dynamic_cast<cLocationForm*>(object) && (IsDiaryOpen() || IsGamePanelWindowOpen()))
                childrenRestricted = true;
        }
        for (size_t i = 0; i < object->node.children.size(); ++i) {
            cGameObject* child = object->node.children[i];
            if (child->properties.active && child->properties.enabled)
                WalkInput(child, childrenRestricted, probe);
            else if (child == probe.target && child->properties.active && !childrenRestricted) {
                // A disabled control takes no input of its own; its form may still answer a press on its shape.
                probe.reached = true;
                probe.hasShape = child->transform.collision.HasShape();
                probe.selfHit = probe.hasShape && child->HitTestPickRay();
            }
        }
    }
    static Probe RunProbe(cGameObject* target, const Point& at) {
        Probe probe;
        probe.target = target;
        probe.at = at;
        cSceneManager* scene = cSceneManager::Instance();
        const cRay ray = scene->pickRay;
        const float cursor[2] = {scene->cursorPosition[0], scene->cursorPosition[1]};
        WalkInput(&scene->root, !scene->modalStack.empty(), probe);
        scene->pickRay = ray;
        scene->cursorPosition[0] = cursor[0];
        scene->cursorPosition[1] = cursor[1];
        return probe;
    }
    // Whether a press at the point goes to the object: the game's pick gives it (or the control it belongs to) first,
    // nothing else that takes the press is drawn over it, and where it has a shape of its own the point is on it.
    // Else why not, naming what is on top.
    bool Judge(cGameObject* target, const Point& at, int targetDrawIndex, std::string& why) {
        const Probe probe = RunProbe(target, at);
        if (!probe.reached) {
            cGameObject* modal = cSceneManager::Instance()->GetModalTop();
            why = modal && !IsBelow(target, modal) ? "it is under the modal \"" + Describe(modal) + "\""
                                                   : "it takes no input (a form above it is not working)";
            return false;
        }
        if (probe.takers.empty()) {
            // Nothing with a hit test of its own is there: the object's own input takes the press where it has a
            // shape, anywhere it is drawn where it has none; a thing of a location only through the location's pick.
            const bool ofLocation = dynamic_cast<const cLocationForm*>(NearestForm(target)) != nullptr;
            if (!ofLocation && (probe.hasShape ? probe.selfHit : true))
                return true;
            why = ofLocation       ? "the location's pick gives nothing there"
                  : probe.hasShape ? "the point is off its shape and nothing there takes a click"
                                   : "nothing there takes a click";
            return false;
        }
        cGameObject* first = probe.takers.front();
        auto related = [&](const cGameObject* other) { return IsBelow(other, target) || IsBelow(target, other); };
        if (!related(first)) {
            why = "the game's pick gives \"" + Describe(first) + "\"";
            return false;
        }
        for (cGameObject* other : probe.takers)
            if (!related(other) && DrawIndex(other) > targetDrawIndex) {
                why = "\"" + Describe(other) + "\" is drawn over it and takes the press";
                return false;
            }
        if (first != target && probe.hasShape && !probe.selfHit) {
            why = "the pick gives \"" + Describe(first) + "\" but the point is off the object's own shape";
            return false;
        }
        return true;
    }
    // Points of a box to try: its centre first, then a grid over it.
    static std::vector<Point> PointsOf(const Rect& rect) {
        std::vector<Point> points{{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}};
        for (float fy : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f})
                points.push_back({rect.left + fx * (rect.right - rect.left), rect.top + fy * (rect.bottom - rect.top)});
        return points;
    }
    // A point where the object was drawn in the last drawn frame and a press goes to it; a failure naming what is
    // there instead. A zone drawn by nothing of its own (a way out over the picture) is found where its shape is,
    // as a player finds it by the pointer.
    bool FindPoint(cGameObject* object, const std::string& what, Point& point) {
        const std::vector<Rect> rects = PressableRects(object);
        if (rects.empty()) {
            std::vector<cGameObject*> subtree;
            Collect(object, subtree);
            std::set<const cGameObject*> mine(subtree.begin(), subtree.end());
            int items = 0;
            for (const cGameObject* item : drawnItems_)
                items += mine.count(item) ? 1 : 0;
            Rect box;
            const bool boxed = WindowBox(object, box);
            ADD_FAILURE() << "\"" << what << "\" is not drawn in the frame: "
                          << (!Shown(object) ? "hidden or faded out"
                              : items == 0   ? "nothing of it was drawn"
                                             : std::to_string(items) + " of its objects drawn off the screen")
                          << "; its box " << (boxed ? "is" : "is not") << " on the screen";
            return false;
        }
        std::string firstWhy;
        Point firstPoint;
        if (JudgedPoint(object, rects, point, firstWhy, firstPoint))
            return true;
        ADD_FAILURE() << "\"" << what << "\" is drawn but no press reaches it; at (" << firstPoint.x << ", "
                      << firstPoint.y << ") " << firstWhy;
        return false;
    }
    // Where a press on the object may land: where it was drawn in the last drawn frame, or, for a zone drawn by
    // nothing of its own (a way out over the picture), where its shape is.
    std::vector<Rect> PressableRects(cGameObject* object) {
        std::vector<Rect> rects = DrawnRects(object);
        Rect zone;
        if (rects.empty() && Shown(object) && !HasModel(object) && object->transform.collision.HasShape() &&
            WindowBox(object, zone))
            rects.push_back(zone);
        return rects;
    }
    // The first point of the boxes where a press goes to the object; else false, with why the first point tried
    // fails.
    bool JudgedPoint(cGameObject* object, const std::vector<Rect>& rects, Point& point, std::string& firstWhy,
                     Point& firstPoint) {
        const int index = DrawIndex(object);
        for (const Rect& rect : rects)
            for (const Point& at : PointsOf(rect)) {
                std::string why;
                if (Judge(object, at, index, why)) {
                    point = at;
                    return true;
                }
                if (firstWhy.empty()) {
                    firstWhy = why;
                    firstPoint = at;
                }
            }
        return false;
    }
    static bool HasModel(cGameObject* object) {
        if (object->model || object->drawWithoutModel)
            return true;
        for (cGameObject* child : object->node.children)
            if (child->properties.active && HasModel(child))
                return true;
        return false;
    }
    // A window of the dialogue drawn in the last drawn frame, other than the one given.
    cGameObject* DrawnDialogueWindow(const cGameObject* other) {
        if (!dialogManager)
            return nullptr;
        for (cGameObject* window : dialogManager->node.children)
            if (window != other && window->properties.active && IsDrawnObject(window))
                return window;
        return nullptr;
    }
    static std::string TextBelow(cGameObject* object) {
        if (auto* text = dynamic_cast<cGameText*>(object))
            return WideToUtf8String(text->textModel.text);
        for (cGameObject* child : object->node.children)
            if (child->properties.active)
                if (std::string found = TextBelow(child); !found.empty())
                    return found;
        return std::string();
    }
    // The frame just stepped drawn (when it was not), then a point found in it. Drawing steps nothing, so a move
    // takes no more frames than a player's would.
    bool Aim(cGameObject* object, const std::string& what, Point& point) {
        DrawCurrent();
        return FindPoint(object, what, point);
    }
    void DrawCurrent() {
        if (drawnFrame_ != frameCount_) {
            Draw();
            drawn_ = true;
        }
    }
    bool ClickAt(cGameObject* object, const std::string& what, int button) {
        Point point;
        return Aim(object, what, point) && PressAt(point, button);
    }
    // The mouse to the point, then a press and a release one frame apart.
    bool PressAt(const Point& point, int button) {
        input.MoveTo(point.x, point.y);
        if (!Frame())
            return false;
        input.Button(button, true);
        const bool down = Frame();
        input.Button(button, false);
        return down && Frame();
    }
    // A slot of the strip that shows the item, drawn inside the strip's window.
    cInventorySlot* DrawnSlot(const std::string& item) {
        cInventoryPanel* strip = gamePanel ? gamePanel->inventoryPanel.get() : nullptr;
        if (!strip)
            return nullptr;
        Rect window;
        const bool clipped = strip->clipFrame && WindowBox(strip->clipFrame, window);
        for (cInventorySlot* slot : strip->slotObjects) {
            if (!slot || slot->item != item || slot->count <= 0)
                continue;
            for (const Rect& rect : DrawnRects(slot))
                if (!clipped || window.Contains({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}))
                    return slot;
        }
        return nullptr;
    }
    // Frames up to the next drawn one.
    bool StepToDrawn() {
        for (int i = 1; i < kWaitStride; ++i)
            if (!Frame())
                return false;
        return DrawnFrame();
    }
    bool WaitDrawing(const std::string& step, const std::string& path, int maxFrames, bool drawn) {
        return WaitDrawing(
            step, "\"" + path + "\"", [&] { return Find(path); }, maxFrames, drawn);
    }
    template <class Object>
    bool WaitDrawing(const std::string& step, const std::string& what, Object object, int maxFrames, bool drawn) {
        DrawCurrent();
        for (int frames = 0;;) {
            if (IsDrawnObject(object()) == drawn)
                return true;
            if (frames >= maxFrames)
                break;
            const int run = std::min(kWaitStride, maxFrames - frames);
            for (int i = 1; i <= run; ++i)
                if (!(i == run ? DrawnFrame() : Frame())) {
                    ADD_FAILURE() << "step \"" << step << "\": the game ended after " << frames + i << " frames";
                    return false;
                }
            frames += run;
        }
        ADD_FAILURE() << "step \"" << step << "\": " << what << " " << (drawn ? "not drawn" : "still drawn")
                      << " after " << maxFrames << " frames";
        return false;
    }

    std::set<const cSoundChannel*> playing_;
    std::vector<std::string> soundLog_;
    std::vector<std::string> logLines_;
    size_t logMark_ = 0;

    // For a player who goes where a sign points: what is under a point of the screen, and a press there.
public:
    // What a press at the point would go to, as the game's own input walk finds it (asked without changing the
    // game): the first thing that takes the press there; null when nothing does.
    static cGameObject* PickAt(const Point& at) {
        const Probe probe = RunProbe(nullptr, at);
        return probe.takers.empty() ? nullptr : probe.takers.front();
    }
    // The mouse to the point, then a press and a release one frame apart, once the frame just drawn shows that the
    // press there goes to the object; a failure naming what is there instead.
    bool ClickObjectAt(cGameObject* object, const Point& at, int button = 0) {
        DrawCurrent();
        std::string why;
        if (!object || !Judge(object, at, DrawIndex(object), why)) {
            ADD_FAILURE() << "a press at (" << at.x << ", " << at.y << ") on \"" << Describe(object)
                          << "\": " << (object ? why : "nothing is there");
            return false;
        }
        return PressAt(at, button);
    }
    // Whether a press at the point, in the frame just drawn, goes to the object; else why not.
    bool PressGoesTo(cGameObject* object, const Point& at, std::string& why) {
        DrawCurrent();
        return object && Judge(object, at, DrawIndex(object), why);
    }
    static std::string DescribeObject(const cGameObject* object) { return Describe(object); }
    // For a walk that chooses its own moves (the explorer): the same aim as a click's, without a failure when it
    // misses, and what a press at a point would go to in the frame just drawn. Both only ask; neither changes the
    // game.
    bool PressPoint(cGameObject* object, Point& point) {
        DrawCurrent();
        std::string why;
        Point tried;
        return JudgedPoint(object, PressableRects(object), point, why, tried);
    }
    // The first thing that takes a press at the point in the game's input walk (a button, a slot of the strip, a
    // location's pick); null when none does.
    cGameObject* TakerAt(const Point& at) {
        DrawCurrent();
        return PickAt(at);
    }
    void DrawCurrentFrame() { DrawCurrent(); }
    cGameObject* DialogueWindowDrawn() { return DrawnDialogueWindow(nullptr); }
};

} // namespace e2e
