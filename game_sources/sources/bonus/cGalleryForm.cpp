// The picture viewer of a gallery.
#include "sources/bonus/cGalleryForm.h"

#include "framework/cFileUtils.h"
#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/core/cSceneManager.h"
#include "sources/bonus/BonusUtils.h"

#include <algorithm>

namespace {

// The outgoing picture is set to z -10 and the incoming one to z -11, so the two stay on separate
// planes during a cross-fade.
constexpr float kCurrentDepth = -10.0f;
constexpr float kNewDepth = -11.0f;

void SetDepth(cGameObject* object, float z) {
    cMatrix local = object->transform.localMatrix;
    // Only the z of the translation row changes; the rest of the local matrix is kept.
    local.m[3][2] = z;
    object->transform.SetLocalMatrix(local);
}

void FadeKeys(cKeyframeTrack& track, const cColor& from, const cColor& to) {
    // The track is rebuilt as two colour keys with identity matrices: the from colour at time 0
    // and the to colour at kFadeTime.
    track.Clear();
    cMatrix identity;
    identity.InitIdentity();
    track.keys.push_back(cKeyframeTrack::MakeKeyColor(identity, from, 0.0f));
    track.keys.push_back(cKeyframeTrack::MakeKeyColor(identity, to, cGalleryForm::kFadeTime));
    track.matrixMode = 0;
    track.colorMode = 1;
}

} // namespace

// The fade tracks write colours through this target; with no object, the write is dropped and the
// world colour reads as opaque white.
void cPictureFadeTarget::SetKeyframeLocalColor(const cColor& color) {
    if (object)
        object->transform.SetLocalColour(color);
}

cColor cPictureFadeTarget::GetKeyframeWorldColor() const {
    return object ? object->transform.worldColour : cColor{1.0f, 1.0f, 1.0f, 1.0f};
}

void SetObjectTexture(cGameObject* object, cResource* texture) {
    // If any link from the object to the first mesh part is missing, the call ends without change;
    // only texture layer 0 of that first part is set.
    if (!object || !object->GetModel() || !texture)
        return;
    cDeviceMeshInstance* mesh = object->GetModel()->GetMeshInstance();
    if (!mesh || mesh->GetParts().empty())
        return;
    mesh->GetParts().front().SetLayerTextureResource(0, texture);
}

// Writing the "menu" or "pictures" text property calls SetMenu or SetPictures.
cGalleryForm::cGalleryForm(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    bonus::InstallTextSetter(this, "menu", &cGalleryForm::SetMenu);
    bonus::InstallTextSetter(this, "pictures", &cGalleryForm::SetPictures);
}

int cGalleryForm::Update(float dt) {
    // Both fade tracks are advanced every frame, before the base update.
    fadeIn.Update(dt);
    fadeOut.Update(dt);
    return cGameForm::Update(dt);
}

void cGalleryForm::Show() {
    SetModal(true);
    // Opening the form shows the current picture at once, without a fade.
    ShowPicture(current, false);
    cGameForm::Show();
}

void cGalleryForm::Hide() {
    SetModal(false);
    cGameForm::Hide();
}

void cGalleryForm::SetMenu(const std::string& name) {
    if (menu) {
        // The old menu goes to DeleteLater; the buttons are then bound by name again and both fade
        // tracks rebuilt, even when the named scene is missing and menu stays null.
        menu->DeleteLater();
        menu = nullptr;
    }
    menu = bonus::CreateSceneUnder(name, this);
    SetEventHandlerByName("next", "on_click", MakeDelegate(this, &cGalleryForm::OnNext));
    SetEventHandlerByName("prev", "on_click", MakeDelegate(this, &cGalleryForm::OnPrev));
    SetEventHandlerByName("close", "on_click", MakeDelegate(this, &cGalleryForm::OnClose));
    SetEventHandlerByName("set", "on_click", MakeDelegate(this, &cGalleryForm::SetWallpaper));
    FadeKeys(fadeIn, bonus::kClear, bonus::kLit);
    FadeKeys(fadeOut, bonus::kLit, bonus::kClear);
}

void cGalleryForm::StopFades() {
    for (cKeyframeTrack* track : {&fadeIn, &fadeOut}) {
        track->playing = false;
        track->target = nullptr;
    }
    fadeInTarget_.object = nullptr;
    fadeOutTarget_.object = nullptr;
}

void cGalleryForm::SetPictures(const std::string& name) {
    pictureSetName = name;
    // A running fade still points at a picture of the old set.
    StopFades();
    pictures.clear();
    current = 0;
    if (pictureGroup) {
        pictureGroup->DeleteLater();
        pictureGroup = nullptr;
    }
    cSceneManager* scene = cSceneManager::Instance();
    // The scene manager's loadModelsNow flag is saved here and restored after the sort, so the
    // change affects only this build.
    const bool loadNow = scene->loadModelsNow;
    // Full-size pictures load their models when first shown.
    scene->loadModelsNow = false;
    pictureGroup = bonus::CreateSceneUnder(name, this);
    if (pictureGroup)
        for (cGameObject* picture : pictureGroup->node.children) {
            pictures.push_back(picture);
            bonus::SetColour(picture, bonus::kClear);
        }
    // Pictures are ordered by object name compared as strings, not by scene order, so "pic10"
    // sorts before "pic2"; the stable sort keeps equal names in scene order.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const cGameObject* a, const cGameObject* b) { return a->name < b->name; });
    scene->loadModelsNow = loadNow;
}

void cGalleryForm::ShowPicture(int32_t index, bool animated) {
    // A request made during either fade, or outside the list, is dropped, so Next on the last
    // picture and Prev on the first do nothing.
    if (fadeIn.playing || fadeOut.playing || index < 0 || size_t(index) >= pictures.size())
        return;
    cGameObject* next = pictures[size_t(index)];
    next->ApplyPendingModel();
    // After an empty set, current is past the list; then nothing fades out and nothing is dimmed.
    cGameObject* shown = size_t(current) < pictures.size() ? pictures[size_t(current)] : nullptr;
    if (animated) {
        fadeOutTarget_.object = shown;
        fadeOut.target = shown ? &fadeOutTarget_ : nullptr;
        fadeInTarget_.object = next;
        fadeIn.target = &fadeInTarget_;
        for (cKeyframeTrack* track : {&fadeOut, &fadeIn}) {
            track->time = 0.0f;
            track->Play();
        }
    } else {
        bonus::SetColour(shown, bonus::kClear);
        bonus::SetColour(next, bonus::kLit);
    }
    if (shown)
        SetDepth(shown, kCurrentDepth);
    SetDepth(next, kNewDepth);
    if (cGameObject* page = node.FindDescendant("page"))
        page->properties.SetProperty("text", std::to_string(index + 1));
    current = index;
}

void cGalleryForm::OnNext(cGameObject*) {
    ShowPicture(current + 1, true);
}

void cGalleryForm::OnPrev(cGameObject*) {
    ShowPicture(current - 1, true);
}

void cGalleryForm::OnClose(cGameObject*) {
    Hide();
}

int32_t cGalleryForm::IndexOfPicture(const std::string& pictureName) const {
    // A linear search for the first picture with that name; the result is -1 when there is none.
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]->name == pictureName)
            return int32_t(i);
    return -1;
}

void cGalleryForm::ShowWallpaperButton(bool flag) {
    if (cGameObject* set = node.FindDescendant("set"))
        set->properties.active = flag;
}

void cGalleryForm::SetWallpaper(cGameObject*) {
    // Without a picture there is no file to name.
    if (current < 0 || size_t(current) >= pictures.size())
        return;
    // For the picture "w03", the file is the current folder followed by "/wallpapers/w03.bmp";
    // nothing is set when no application instance exists.
    const std::string path = GetCurrentFolder() + "/wallpapers/" + pictures[size_t(current)]->name + ".bmp";
    if (cWin32Application::Exists())
        cWin32Application::Instance()->SetDesktopWallpaper(path.c_str());
}

void cGalleryForm::SetPictureTexture(cResource* texture, int32_t index) {
    // An index outside the list is ignored.
    if (index >= 0 && size_t(index) < pictures.size()) {
        // The model must exist before its mesh takes the texture.
        pictures[size_t(index)]->ApplyPendingModel();
        SetObjectTexture(pictures[size_t(index)], texture);
    }
}
