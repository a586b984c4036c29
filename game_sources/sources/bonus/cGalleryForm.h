// The picture viewer of a gallery: the full-size picture of each thumbnail, paged with a 0.3 s cross-fade, its
// number, and in the wallpapers tab a button that makes the shown picture the desktop wallpaper. Pictures are built
// with their models deferred; each loads when first shown.
#pragma once

#include "framework/cKeyframeTarget.h"
#include "framework/cKeyframeTrack.h"
#include "sources/framework/cGameWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class cResource;

// What a picture's fade drives: only its own colour.
class cPictureFadeTarget : public cKeyframeTarget {
public:
    void SetKeyframeMatrix(const cMatrix&, bool) override {}
    void SetKeyframeLocalColor(const cColor& color) override;
    cColor GetKeyframeWorldColor() const override;

    // Not owned.
    cGameObject* object = nullptr;
};

class cGalleryForm : public cGameWindow {
public:
    static constexpr float kFadeTime = 0.3f;

    cGalleryForm(const std::string& name, cGameObject* parent);

    int Update(float dt) override;
    void Show() override;
    // Leaves the modal stack, plays the hide sound and starts disappearing.
    void Hide() override;

    // The viewer's buttons and page number from the named scene.
    void SetMenu(const std::string& name);
    // The full-size pictures from the named scene, in name order, all transparent.
    void SetPictures(const std::string& name);
    // Shows the picture at the index; nothing during a cross-fade or for an index out of range.
    void ShowPicture(int32_t index, bool animated);
    void OnNext(cGameObject* control);
    void OnPrev(cGameObject* control);
    void OnClose(cGameObject* control);
    // Index of the first picture of exactly that name, or -1.
    int32_t IndexOfPicture(const std::string& name) const;
    void ShowWallpaperButton(bool flag);
    // Makes the shown picture's BMP (the folder "wallpapers" of the current folder) the desktop wallpaper.
    void SetWallpaper(cGameObject* control);
    // The texture on layer 0 of the first mesh part of the picture at the index, when there is one.
    void SetPictureTexture(cResource* texture, int32_t index);

    cGameObject* menu = nullptr;
    cGameObject* pictureGroup = nullptr;
    std::vector<cGameObject*> pictures;
    std::string pictureSetName;
    cKeyframeTrack fadeIn;
    cKeyframeTrack fadeOut;
    int32_t current = 0;

private:
    // Ends both fades and unbinds them: their pictures are about to go.
    void StopFades();

    cPictureFadeTarget fadeInTarget_;
    cPictureFadeTarget fadeOutTarget_;
};

// Puts the texture on layer 0 of the first part of the object's mesh, when it has one.
void SetObjectTexture(cGameObject* object, cResource* texture);
