// The "slider" object type.
#include "scene/controls/cGameSlider.h"

#include "framework/MathUtils.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMatrix.h"

#include <cmath>

cGameSlider::cGameSlider(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onChange(GetEventSlot("on_change")) {
    model = &meshModel;
    meshModel.AttachToOwner(this);
    cPropertyMap& map = properties.map;
    map.AddBool("vertical", &vertical);
    // min and max have no getter. Each setter re-clamps cur through SetValue, which also fires
    // on_change even when cur is unchanged.
    map.BindIntCallbacks("min", this, nullptr, &cGameSlider::SetMin);
    map.BindIntCallbacks("max", this, nullptr, &cGameSlider::SetMax);
    map.BindIntCallbacks("cur", this, &cGameSlider::GetValue, &cGameSlider::SetValue);
}

cGameSlider::~cGameSlider() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameSlider::GetTypeName() {
    return "slider";
}

void cGameSlider::SetMin(int value) {
    // For example, with cur 10, setting min to 20 moves cur and the thumb to 20.
    min = value;
    SetValue(cur);
}

void cGameSlider::SetMax(int value) {
    max = value;
    SetValue(cur);
}

float cGameSlider::Fraction() const {
    // An empty range would divide by zero: the value then stands at the start.
    if (max == min)
        return 0.0f;
    return static_cast<float>(cur - min) / static_cast<float>(max - min);
}

void cGameSlider::OnLoaded() {
    ApplyPendingModel();
    tracker = node.FindChildByProperty("object", "tracker");
    button = node.FindChildByProperty("object", "button");
    if (tracker) {
        trackerBox = tracker->transform.localBox;
    } else {
        KLOG(kLogInfo, "cGameSlider: Tracker object not found, check the model\n");
        trackerBox = transform.localBox;
    }
    cBoundingBox thumb = trackerBox;
    if (button)
        thumb = button->transform.localBox;
    else
        KLOG(kLogInfo, "cGameSlider: Button object not found, check the model\n");
    // Example: a tracker box with x from 0 to 200 and a thumb box from -10 to 10 gives start.x =
    // 10. The travel is range.x = 200 - 20 * 0.5 = 190.
    start = trackerBox.min + thumb.max;
    const cVector3 track = trackerBox.max - trackerBox.min;
    const cVector3 size = thumb.max - thumb.min;
    range = {track.x - size.x * 0.5f, track.y - size.y * 0.5f, track.z};
    animation.Play("fill");
    animation.Stop("fill");
    modelAnimation.Play("fill");
    modelAnimation.Stop("fill");
}

void cGameSlider::SetValue(int value) {
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
    cur = value;
    const float d = Fraction();
    // Example: range.x 190, min 0, max 100 and cur 50 give d = 0.5 and an x offset of 95. A
    // vertical slider moves down, toward negative y.
    const cVector3 offset = vertical ? cVector3{-0.0f, -(range.y * d), -0.0f} : cVector3{range.x * d, 0.0f, 0.0f};
    if (button) {
        cMatrix move, moved;
        // Only the change since the last placement is applied to the button's own matrix.
        // lastOffset must always equal the offset already applied.
        move.InitTranslation(offset - lastOffset);
        button->transform.localMatrix.Multiply(moved, move);
        button->transform.SetLocalMatrix(moved);
        lastOffset = offset;
    }
    // inSet blocks re-entry: an on_change handler that calls SetValue does not fire on_change
    // again.
    if (!inSet) {
        inSet = true;
        FireSlot(onChange);
        inSet = false;
    }
    // The fraction is read again because a handler may have set another value. The animation then
    // follows the latest cur.
    const float f = Fraction();
    animation.Seek("fill", f);
    modelAnimation.SetPosition("fill", f);
}

bool cGameSlider::OnInput() {
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    // grabbed changes only while the button is up or the pointer is not grabbing. A drag that
    // leaves the thumb therefore keeps grabbed and the modal state until release.
    if (!mouse.IsDown(0) || !grabbed) {
        const bool hit = button && button->transform.localBox.IntersectsSegment(button->GetLocalPickRay());
        if (hit != grabbed) {
            grabbed = hit;
            SetModal(grabbed);
        }
        return false;
    }
    const cVector3 p = GetLocalPickRay().origin - start;
    int v = min;
    if (!vertical) {
        if (range.x != 0.0f)
            v = min + static_cast<int>(std::trunc(ClampToBounds(p.x, 0.0f, range.x) * float(max - min) / range.x));
    } else if (range.y != 0.0f) {
        // The constant 100 stands whatever min and max are; SetValue clamps what it gives.
        v = min + 100 -
            static_cast<int>(std::trunc((1.0f - ClampToBounds(p.y, 0.0f, range.y) / range.y) * float(max - min)));
    }
    // Calling SetValue only on a change avoids firing on_change on every pointer move.
    if (v != cur)
        SetValue(v);
    return false;
}
