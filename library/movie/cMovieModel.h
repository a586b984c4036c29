// The model of a "movie_player": starts the "video" movie when one of its "movie_" parameters is played, draws
// the current frame on its mesh and the current subtitle over it.
#pragma once

#include "graphics/text/cTextMesh.h"
#include "movie/cMovieView.h"
#include "scene/models/cObjectModel.h"

#include <map>
#include <string>

class cMovieModel : public cObjectModel {
public:
    cMovieModel() = default;
    ~cMovieModel() override;

    float GetLength() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
    // A "movie_" parameter's name loads and starts the movie named by "video"; other names do nothing.
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void SetAnimationLoop(const std::string&, bool) override {}
    void SetTime(float) override {}
    void SetPosition(float) override {}
    void StopAnimation() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& name) override;
    bool IsCurrent(const std::string& name) override { return name == currentName; }
    // Registers "video", "shader", "filter", "model", "subtitle", "font_id" and "y" on the owner.
    void AttachToOwner(cGameObject* newOwner) override;
    std::string GetCurrentName() override { return currentName; }
    bool IsLooped() override { return false; }
    cDeviceMeshInstance* GetMeshInstance() override { return &view; }
    cDeviceMeshInstance* GetDeviceMeshInstance() override { return &view; }
    void Draw() override;
    void Update(float dt) override;
    void UpdateBounds() override;
    void SetModelName(const std::string& name) override;
    // Names beginning with "movie_" are kept (their names are the animations); others are ignored.
    void SetParameter(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}
    void ApplyPendingLoad() override {}

    // The movie shader on every part when shaders are in use and one is configured, else the named effect.
    void SetShader(const std::string& name);
    // "true" or "linear": linear filtering on the first part; "anisotropic": the device's best; else nothing.
    void SetFilter(const std::string& text);
    // Reads the subtitle list from the XML resource of that name (empty when there is none).
    void LoadSubtitles(const std::string& resourceName);
    void SetFontId(int id);

    float subtitleY = 10.0f;
    cTextMesh subtitleText;
    // Index of the subtitle laid out in subtitleText, or -1.
    int shownSubtitle = -1;
    std::string currentName;
    cMovieView view;
    std::string video;
    std::map<std::string, float> movieParameters;

private:
    // The owner's local box cut to whole units.
    int OwnerWidth() const;
    int OwnerHeight() const;
};
