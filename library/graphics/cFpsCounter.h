// The frames-per-second overlay: counts drawn frames and their times and shows one line of statistics (rate,
// lowest and highest momentary rate, triangles and draw calls of the frame) through its own camera.
#pragma once

#include "framework/cVector3.h"
#include "graphics/cCamera.h"
#include "graphics/text/TextLayout.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>

class cFpsCounter {
public:
    // An orthographic camera over 0, 0, width, height looking from (0, 0, -1000); the text at textPosition.
    cFpsCounter(float width, float height, float zNear, float zFar, const cVector3& textPosition);
    ~cFpsCounter();
    cFpsCounter(const cFpsCounter&) = delete;
    cFpsCounter& operator=(const cFpsCounter&) = delete;

    // Every frame, shown or not: once a second the statistics are taken.
    void Tick(float dt);
    // Draws the line when the overlay is switched on.
    void DrawOverlay();

    // "FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i" with the current figures.
    std::string GetStatisticsText() const;

    float GetFramesPerSecond() const { return framesPerSecond_; }
    int32_t GetFrames() const { return frames_; }
    float GetStatisticsTime() const { return statisticsTime_; }
    float GetShownMinimum() const { return shownMinimum_; }
    float GetShownMaximum() const { return shownMaximum_; }
    cCamera* GetCamera() const { return camera_; }

private:
    void BeginDraw();
    void Draw();
    void RestoreStates();

    cCamera* camera_ = nullptr;
    std::unique_ptr<cCamera> ownCamera_;
    cVector3 textPosition_;
    int32_t frames_ = 0;
    float shownMinimum_ = 0.0f;
    float shownMaximum_ = 0.0f;
    float currentMinimum_ = FLT_MAX;
    float currentMaximum_ = FLT_MIN;
    float drawTime_ = 0.0f;
    float statisticsTime_ = 0.0f;
    float framesPerSecond_ = 0.0f;
    int32_t font_ = 0;
    int32_t layout_[4] = {};
    bool savedDepthTest_ = false;
    bool savedLighting_ = false;
    cTextBox savedBox_;
};
