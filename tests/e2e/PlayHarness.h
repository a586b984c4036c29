// The playthrough harness: the game played as a player plays it, by clicks and drags on its objects, keys typed
// one by one, and waits that fail with the step's name; with queries of what the player can see or the game
// stores. Object paths start at the nearest live object of their first name, so a script needs no full paths.
// No frame is drawn for a click: the pick ray comes from the camera's matrices, which the update keeps.
#pragma once

#include "GameFixture.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/window/KeyCodes.h"
#include "resource_man/cResource.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/cGameForm.h"
#include "scene/models/cTextModel.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameText.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"

#include <cmath>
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

    bool HoverObject(const std::string& path) {
        Point point;
        if (!Locate(path, point))
            return false;
        input.MoveTo(point.x, point.y);
        return Frame();
    }
    // The mouse to the object, then a press and a release one frame apart.
    bool ClickObject(const std::string& path, int button = 0) {
        if (!HoverObject(path))
            return false;
        input.Button(button, true);
        const bool down = Frame();
        input.Button(button, false);
        return down && Frame();
    }
    // The item taken from its slot as a player takes it: the mouse into the panel's zone (which brings a panel that
    // slid out back in), the slide and the strip at rest, then a click on the slot: the item rides on the cursor.
    bool HoldItem(const std::string& item) {
        cInventoryPanel* strip = gamePanel ? gamePanel->inventoryPanel.get() : nullptr;
        if (!strip || !HoverObject("inv_panel/mouse_over") ||
            !RunUntil(
                "the panel shows " + item,
                [&] {
                    return gamePanel->GetState() == cGameForm::kWorking && gamePanel->IsPanelVisible() &&
                           !gamePanel->animation.IsPlaying("show_panel") && !strip->IsAnimating() &&
                           !strip->scrolling && strip->FindSlot(item);
                },
                5 * 60))
            return false;
        if (!ClickObject("slots_parent/" + strip->FindSlot(item)->name))
            return false;
        EXPECT_EQ(strip->selectedItem, item);
        return strip->selectedItem == item;
    }
    // A click on an object the test holds (one whose name is not unique in the scene).
    bool ClickOn(cGameObject* object, int button = 0) {
        Point point;
        LocateObject(object, point);
        input.MoveTo(point.x, point.y);
        if (!Frame())
            return false;
        input.Button(button, true);
        const bool down = Frame();
        input.Button(button, false);
        return down && Frame();
    }
    // A drag that turns a knob about the point it turns on (its origin): pressed on the object (at its box centre,
    // or to the right of the origin when the box is centred there, as a dial's is), swept about the origin by the
    // angle (positive clockwise on the screen) at most 0.1 rad a frame, released there. A clock hand, drawn out
    // from its pivot, is pressed along its length.
    bool DragToAngle(const std::string& path, float radians) {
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
            radius = offset;
        }
        auto at = [&](float angle) {
            input.MoveTo(pivot.x + radius * std::cos(angle), pivot.y + radius * std::sin(angle));
        };
        at(start);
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
    std::set<const cSoundChannel*> playing_;
    std::vector<std::string> soundLog_;
};

} // namespace e2e
