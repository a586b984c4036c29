// The frames-per-second overlay.
#include "graphics/cFpsCounter.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/text/cGraphicsTextBase.h"

#include <algorithm>
#include <cstdio>

cFpsCounter::cFpsCounter(float width, float height, float zNear, float zFar, const cVector3& textPosition)
    : ownCamera_(std::make_unique<cCamera>()), textPosition_(textPosition) {
    // The owned camera is also the one used for drawing.
    camera_ = ownCamera_.get();
    camera_->SetOrtho(0.0f, 0.0f, width, height, zNear, zFar);
    cMatrix eye;
    eye.InitTranslation(cVector3{0.0f, 0.0f, -1000.0f});
    camera_->SetViewMatrix(eye);
    // The text box covers the whole target, from offset 0, 0.
    layout_[2] = static_cast<int32_t>(width);
    layout_[3] = static_cast<int32_t>(height);
}

cFpsCounter::~cFpsCounter() = default;

void cFpsCounter::Tick(float dt) {
    // drawTime_ is the time since the last drawn overlay; statisticsTime_ the time in the current
    // one-second period.
    drawTime_ += dt;
    statisticsTime_ += dt;
    if (statisticsTime_ < 1.0f)
        return;
    // Example: 60 frames over 1.02 s give about 58.8; the 0.02 s beyond one second carries into
    // the next period.
    framesPerSecond_ = static_cast<float>(frames_) / statisticsTime_;
    frames_ = 0;
    statisticsTime_ -= 1.0f;
    // The extreme times between drawn frames of the period; Draw shows their reciprocals, so the
    // longest time gives the lowest rate.
    shownMinimum_ = currentMinimum_;
    shownMaximum_ = currentMaximum_;
    currentMinimum_ = FLT_MAX;
    currentMaximum_ = FLT_MIN;
}

void cFpsCounter::DrawOverlay() {
    BeginDraw();
    Draw();
    RestoreStates();
}

void cFpsCounter::BeginDraw() {
    // Only overlay draws count as frames, so the rate reflects DrawOverlay calls.
    ++frames_;
    currentMaximum_ = std::max(currentMaximum_, drawTime_);
    currentMinimum_ = std::min(currentMinimum_, drawTime_);
    drawTime_ = 0.0f;

    camera_->Apply();
    cGraphicsTextBase* text = cGraphicsTextBase::Instance();
    text->SetFont(font_);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    cMatrix world;
    world.InitTranslation(textPosition_);
    graphics->SetWorldTransform(world);
    // Saved before the changes so RestoreStates can put them back; the three steps must run in
    // this order.
    savedDepthTest_ = graphics->IsDepthTestEnabled();
    savedLighting_ = graphics->IsLightingEnabled();
    savedBox_ = text->GetBox();
    graphics->EnableDepthTest(false);
    graphics->EnableLighting(false);
    text->SetBox(cTextBox{layout_[0], layout_[1], layout_[0] + layout_[2], layout_[1] + layout_[3]});
    text->SetFont(font_);
}

void cFpsCounter::Draw() {
    cGraphicsTextBase::Instance()->Printf(kTextAlignTop, cColor{1.0f, 1.0f, 1.0f, 1.0f},
                                          u"FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i", framesPerSecond_,
                                          1.0f / shownMaximum_, 1.0f / shownMinimum_, g_triangleCount, g_drawCallCount);
}

void cFpsCounter::RestoreStates() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // Puts back the depth test, lighting and text box saved in BeginDraw.
    graphics->EnableDepthTest(savedDepthTest_);
    graphics->EnableLighting(savedLighting_);
    cGraphicsTextBase::Instance()->SetBox(savedBox_);
}

std::string cFpsCounter::GetStatisticsText() const {
    char text[160];
    std::snprintf(text, sizeof(text), "FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i", framesPerSecond_,
                  1.0f / shownMaximum_, 1.0f / shownMinimum_, g_triangleCount, g_drawCallCount);
    return text;
}
