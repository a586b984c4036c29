// The scroller's clamping, view matrix, rectangles and key-frame paths. Boxes without a width (the empty scene
// before its bounds are set, a degenerate view) leave the values that would be divided by them alone.
#include "sources/framework/cSceneScroller.h"

#include <algorithm>
#include <cmath>

namespace {

float Width(const cBoundingBox& box) {
    return box.max.x - box.min.x;
}
float Height(const cBoundingBox& box) {
    return box.max.y - box.min.y;
}
float Depth(const cBoundingBox& box) {
    return box.max.z - box.min.z;
}

// Between a and b taken in either order.
float ClampEither(float v, float a, float b) {
    return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a);
}

// A divisor that yields a finite, meaningful quotient.
bool Usable(float divisor) {
    return std::isfinite(divisor) && divisor > 0.0f;
}

// A scene extent the view can be kept in: finite, not turned inside out.
bool IsExtent(const cBoundingBox& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y) && box.min.x <= box.max.x && box.min.y <= box.max.y;
}

} // namespace

cSceneScroller::cSceneScroller() = default;
cSceneScroller::~cSceneScroller() = default;

void cSceneScroller::ClampPosition(cVector3& p, float z) const {
    const float k = scale * z * 2.0f;
    if (!Usable(k) || !IsExtent(sceneBounds))
        return;
    const float hw = Width(viewRect) / k;
    const float hh = Height(viewRect) / k;
    p.x = ClampEither(p.x, sceneBounds.min.x + hw, sceneBounds.max.x - hw);
    p.y = ClampEither(p.y, sceneBounds.min.y + hh, sceneBounds.max.y - hh);
}

void cSceneScroller::BuildViewMatrix(const cVector3& p, cMatrix& out, float z) const {
    const float k = scale * z;
    // min + (max - min) / 2, summed in halves so that no extent overflows.
    const cVector3 centre{viewRect.min.x * 0.5f + viewRect.max.x * 0.5f, viewRect.min.y * 0.5f + viewRect.max.y * 0.5f,
                          viewRect.min.z * 0.5f + viewRect.max.z * 0.5f};
    out.InitScaleTranslation({centre.x - k * p.x, centre.y - k * p.y, centre.z - p.z}, {k, k, 1.0f});
}

void cSceneScroller::SetViewRect(cBoundingBox& box) {
    box.min.x = std::floor(box.min.x);
    box.min.y = std::floor(box.min.y);
    box.max.x = std::floor(box.max.x);
    box.max.y = std::floor(box.max.y);
    const float oldW = Width(viewRect);
    const float oldH = Height(viewRect);
    const float oldD = Depth(viewRect);
    viewRect = box;
    const float w = Width(viewRect);
    const float sceneW = Width(sceneBounds);
    if (Usable(sceneW) && std::isfinite(w))
        scale = w / sceneW;
    if (Usable(w)) {
        zoomHigh = Width(referenceRect) * 1.5833333730697632f / w;
        zoom = ClampEither(zoom * oldW / w, zoomLow, zoomHigh);
    }
    const float k = scale * zoom;
    if (Usable(k)) {
        position.x += (w - oldW) * 0.5f / k;
        position.y += (Height(viewRect) - oldH) * 0.5f / k;
        position.z += (Depth(viewRect) - oldD) * 0.5f / k;
    }
    ClampPosition(position, zoom);
}

void cSceneScroller::SetSceneBounds(const cBoundingBox& box) {
    sceneBounds = box;
    sceneBounds.Transform(cMatrix());
    sceneBounds.min.z = 0.0f;
    sceneBounds.max.z = 0.0f;
    cBoundingBox view = viewRect;
    SetViewRect(view);
    zoom = 1.0f;
    if (Usable(scale) && IsExtent(sceneBounds)) {
        position.x = sceneBounds.min.x + Width(viewRect) / (2.0f * scale);
        position.y = sceneBounds.min.y + Height(viewRect) / (2.0f * scale);
        position.z = sceneBounds.min.z + Depth(viewRect) / (2.0f * scale);
    }
}

void cSceneScroller::JumpTo(const cVector3& target, float newZoom) {
    keys.clear();
    position = {target.x, target.y, 0.0f};
    zoom = newZoom;
    ClampPosition(position, zoom);
}

void cSceneScroller::StartPath(const cVector3& target, const FadeCurve& pathKeys) {
    keys = pathKeys;
    duration = keys.empty() ? 0.0f : keys.back().time;
    startZoom = zoom;
    targetZoom = keys.empty() ? zoom : keys.back().value;
    startPosition = position;
    targetPosition = {target.x, target.y, 0.0f};
    moving = true;
    elapsed = 0.0f;
    ClampPosition(targetPosition, targetZoom);
}

void cSceneScroller::Update(float dt) {
    if (moving) {
        const float dz = targetZoom - startZoom;
        const cVector3 dp{targetPosition.x - startPosition.x, targetPosition.y - startPosition.y,
                          targetPosition.z - startPosition.z};
        // Linear progress in time; a path without length is at its end.
        const float timeShare = duration > 0.0f ? elapsed / duration : 1.0f;
        float share = timeShare;
        if (!keys.empty()) {
            zoom = EvaluateFadeCurve(keys, elapsed);
            // The move follows the zoom's progress, unless the zoom ends where it started.
            if (dz != 0.0f)
                share = (zoom - startZoom) / dz;
        } else {
            zoom = startZoom + dz * timeShare;
        }
        position = {startPosition.x + dp.x * share, startPosition.y + dp.y * share, startPosition.z + dp.z * share};
        if (duration <= elapsed) {
            startZoom = zoom = targetZoom;
            position = startPosition = targetPosition;
            moving = false;
        }
        elapsed += dt;
    }
    position.z = 0.0f;
    BuildViewMatrix(position, viewMatrix, zoom);
    inverseViewMatrix = viewMatrix;
    inverseViewMatrix.Invert();
}
