// The options menu: binding the controls, refreshing them from the settings, and writing each change at once.
#include "scene/menus/cOptionsMenu.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/menus/MenuLookups.h"

#include <algorithm>

namespace {

// The six control paths under the scene's "window_options" node; the constructor binds each one,
// and Show looks up each one to set it from the settings.
constexpr const char* kFullscreen = "window_options/fullscreen";
constexpr const char* kLowQuality = "window_options/low_quality";
constexpr const char* kHardwareCursor = "window_options/hardware_cursor";
constexpr const char* kSystemCursor = "window_options/system_cursor";
constexpr const char* kSound = "window_options/sound";
constexpr const char* kMusic = "window_options/music";

// Reads a settings key's text and converts it with StringToInt.
int SettingInt(const char* key) {
    return StringToInt(cSettings::Instance()->GetText(key));
}

// Booleans are stored as the text "true" or "false".
void WriteSetting(const char* key, bool value) {
    cSettings::Instance()->SetTextValue(key, value ? "true" : "false");
}

// A null control counts as unticked, so the callers need no null check of their own.
bool IsTicked(cGameObject* control) {
    return control && IsTrueString(control->properties.GetProperty("checked"));
}

// The other cursor box shows what the settings now hold; its handler finds the setting already agreeing.
void UntickBox(cGameObject* box) {
    if (box && IsTicked(box))
        box->properties.SetProperty("checked", "false");
}

// The slider's "cur" property is parsed as a double and narrowed to float; the slider must not be
// null, since it is read without a check.
float SliderValue(cGameObject* slider) {
    return float(StringToDouble(slider->properties.GetProperty("cur").c_str()));
}

// The slider's percent as a volume from 0 to 1, written with "%f".
void WriteVolume(cGameObject* slider, const char* key) {
    // A slider at 75 writes 0.75, and one at 0 writes 0.
    cSettings::Instance()->SetTextValue(key, FloatToString(SliderValue(slider) / 100.0f));
}

// Low quality means only that the stored video size is exactly 800 by 600; any other size, such as
// 1024 by 768, reads as not low quality.
bool IsLowQuality() {
    return SettingInt("video.width") == 800 && SettingInt("video.height") == 600;
}

// The main window, hidden while the device changes its size in windowed mode.
void ShowMainWindow(bool show) {
    // Does nothing when there is no application instance.
    if (cWin32Application::Exists())
        plat::ShowWindow(cWin32Application::Instance()->GetWindow(), show ? plat::kShow : plat::kShowHide);
}

} // namespace

// The form is always named "Options Menu" and built with no parent; sceneName only picks the scene
// it loads, and the parent is handled by the queued attach at the end.
cOptionsMenu::cOptionsMenu(const std::string& sceneName, cGameObject* parent)
    : cModalForm("Options Menu", nullptr),
      backToMainMenuEvent(&eventHandlers[cNameRegistry::Instance()->GetId("back_to_mmenu")]),
      helpEvent(&eventHandlers[cNameRegistry::Instance()->GetId("help")]),
      closeEvent(&eventHandlers[cNameRegistry::Instance()->GetId("close")]) {
    // The handle is released at the end of the constructor, after the controls are bound.
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    LoadFromSceneRoot(this, scene);
    modelAnimation.PlayLooped("working", true);
    // On a display no larger than 800x600 the full-screen box cannot be clicked; OnInput then
    // answers clicks on it with a message box.
    if (!cDirectXGraphics::Instance()->IsLargerThan800x600())
        if (cGameObject* fullscreen = node.FindByPath(kFullscreen))
            fullscreen->properties.SetEnabled(false);

    // The slider handlers are the only writers of the two volume keys; the plus and minus buttons
    // below only move "cur".
    SetEventHandlerByPath(kSound, "on_change", MakeDelegate(this, &cOptionsMenu::OnSoundChanged));
    SetEventHandlerByPath(kMusic, "on_change", MakeDelegate(this, &cOptionsMenu::OnMusicChanged));
    SetEventHandlerByPath(kFullscreen, "on_click", MakeDelegate(this, &cOptionsMenu::OnFullscreenClicked));
    SetEventHandlerByPath(kHardwareCursor, "on_click", MakeDelegate(this, &cOptionsMenu::OnHardwareCursorClicked));
    SetEventHandlerByPath(kSystemCursor, "on_click", MakeDelegate(this, &cOptionsMenu::OnSystemCursorClicked));
    SetEventHandlerByPath("window_options/help", "on_click", MakeDelegate(this, &cOptionsMenu::OnHelp));
    SetEventHandlerByPath("window_options/to_main_menu", "on_click",
                          MakeDelegate(this, &cOptionsMenu::OnBackToMainMenu));
    SetEventHandlerByPath(kLowQuality, "on_click", MakeDelegate(this, &cOptionsMenu::OnLowQualityClicked));
    SetEventHandlerByPath("window_options/close", "on_click", MakeDelegate(this, &cOptionsMenu::OnClose));
    // The same two handlers serve both sliders, because StepVolume takes the button's parent as
    // its slider.
    SetEventHandlerByPath("window_options/sound/plus", "on_click", MakeDelegate(this, &cOptionsMenu::OnVolumeUp));
    SetEventHandlerByPath("window_options/sound/minus", "on_click", MakeDelegate(this, &cOptionsMenu::OnVolumeDown));
    SetEventHandlerByPath("window_options/music/plus", "on_click", MakeDelegate(this, &cOptionsMenu::OnVolumeUp));
    SetEventHandlerByPath("window_options/music/minus", "on_click", MakeDelegate(this, &cOptionsMenu::OnVolumeDown));

    // The attach is queued with the scene manager rather than done at once; the empty delegate
    // means that nothing is told when it happens.
    if (parent)
        cSceneManager::Instance()->AttachLater(this, parent, cSharedPtr<cDelegate>());
    scene.Release();
}

cOptionsMenu::~cOptionsMenu() = default;

void cOptionsMenu::Show() {
    cModalForm::Show();
    // On a small display the box always shows ticked. Otherwise it shows the inverse of
    // "video.window": a stored "true" gives an unticked box.
    const bool fullScreen = cDirectXGraphics::Instance()->IsLargerThan800x600() ? !SettingIsTrue("video.window") : true;
    if (cGameObject* fullscreen = node.FindByPath(kFullscreen)) {
        fullscreen->ApplyPendingModel();
        fullscreen->properties.SetProperty("checked", fullScreen ? "true" : "false");
    }
    // A cursor kind the scene offers no box for is off.
    for (const auto& [path, key] : {std::pair{kHardwareCursor, "hardware_cursor"}, {kSystemCursor, "system_cursor"}}) {
        // The box is set to the stored value.
        if (cGameObject* box = node.FindByPath(path))
            box->properties.SetProperty("checked", SettingIsTrue(key) ? "true" : "false");
        else
            WriteSetting(key, false);
    }
    // The "checked" property is written only when its text differs from the wanted "true" or
    // "false".
    if (cGameObject* lowQuality = node.FindByPath(kLowQuality)) {
        const char* wanted = IsLowQuality() ? "true" : "false";
        if (lowQuality->properties.GetProperty("checked") != wanted)
            lowQuality->properties.SetProperty("checked", wanted);
    }
    // The sliders hold whole numbers and write the volume back through their "on_change".
    for (const auto& [path, key] : {std::pair{kMusic, "music_volume"}, {kSound, "sound_volume"}}) {
        if (cGameObject* slider = node.FindByPath(path)) {
            // The store holds volumes from 0 to 1 and the slider shows a percentage. A stored 0.35
            // becomes a "cur" of 35, which the slider's "on_change" turns back into 0.35.
            const float percent = float(StringToDouble(cSettings::Instance()->GetText(key).c_str())) * 100.0f;
            slider->properties.SetProperty("cur", FloatToString(percent));
        }
    }
    // Drawn after the screens behind it: equal "sort" values draw by decreasing world z.
    cMatrix world = transform.worldMatrix;
    // Element [3][2] is the z of the translation row, so only the depth of the form moves.
    world.m[3][2] = -1000.0f;
    transform.SetWorldMatrix(world);
}

// Always answers false. It only reacts on a display no larger than 800x600, to a new press of
// mouse button 0 that lands on the full-screen box.
bool cOptionsMenu::OnInput() {
    if (!cInputManager::Exists())
        return false;
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    // A press is the high bit set now and a changed state. From 0x00 to 0x80 counts; a button held
    // at 0x80 in both frames does not.
    const bool pressed = (mouse.current[0] & 0x80) != 0 && mouse.current[0] != mouse.previous[0];
    if (!pressed || cDirectXGraphics::Instance()->IsLargerThan800x600())
        return false;
    cGameObject* fullscreen = node.FindByPath(kFullscreen);
    // The press is tested against the box's collision shape, using the box's own local pick ray.
    if (fullscreen && fullscreen->transform.collision.IntersectRay(fullscreen->GetLocalPickRay()))
        ShowOkBoxByTextIds("window_mode_title", "window_mode_text");
    return false;
}

void cOptionsMenu::OnFullscreenClicked(cGameObject* control) {
    // "video.window" is kept as the inverse of the tick. If the store holds "true" and the box is
    // unticked, they already agree and nothing happens; otherwise the setting is written before
    // the device is reset.
    const bool windowed = SettingIsTrue("video.window");
    const bool ticked = IsTicked(control);
    if (windowed == !ticked)
        return;
    WriteSetting("video.window", !ticked);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->ResetDevice(graphics->GetRequestedMode());
}

void cOptionsMenu::OnLowQualityClicked(cGameObject* control) {
    // Returns when the stored size already matches the box, so no reset happens when the two
    // agree.
    const bool ticked = IsTicked(control);
    if (IsLowQuality() == ticked)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // An unticked box turns high-quality textures on.
    graphics->SetHighQualityTextures(!ticked);
    // Windowed is read once, before the reset, and the same value decides both the hiding and the
    // showing again.
    const bool windowed = graphics->GetRequestedMode().windowed;
    if (windowed)
        ShowMainWindow(false);
    cSettings* settings = cSettings::Instance();
    // Ticked writes 800 by 600 and unticked writes 1024 by 768, both before the device reset that
    // uses them.
    settings->SetTextValue("video.width", ticked ? "800" : "1024");
    settings->SetTextValue("video.height", ticked ? "600" : "768");
    graphics->ResetDevice(graphics->GetRequestedMode());
    // The hardware cursor goes with the low-quality mode; the mouse cursor takes it through its settings binding.
    WriteSetting("hardware_cursor", ticked);
    if (windowed)
        ShowMainWindow(true);
}

void cOptionsMenu::OnHardwareCursorClicked(cGameObject* control) {
    // The two cursor kinds are exclusive. Ticking hardware while system is stored "true" writes
    // system "false" and hardware "true", then unticks the system box. Unticking writes both as
    // "false".
    const bool ticked = IsTicked(control);
    if (ticked == SettingIsTrue("hardware_cursor"))
        return;
    WriteSetting("system_cursor", false);
    WriteSetting("hardware_cursor", ticked);
    UntickBox(node.FindByPath(kSystemCursor));
}

void cOptionsMenu::OnSystemCursorClicked(cGameObject* control) {
    // The mirror of the hardware-cursor handler, with the roles of the two keys swapped.
    const bool ticked = IsTicked(control);
    if (ticked == SettingIsTrue("system_cursor"))
        return;
    WriteSetting("hardware_cursor", false);
    WriteSetting("system_cursor", ticked);
    UntickBox(node.FindByPath(kHardwareCursor));
}

void cOptionsMenu::OnSoundChanged(cGameObject* slider) {
    WriteVolume(slider, "sound_volume");
}

void cOptionsMenu::OnMusicChanged(cGameObject* slider) {
    WriteVolume(slider, "music_volume");
}

// A null button, or one with no parent, changes nothing.
void cOptionsMenu::StepVolume(cGameObject* button, float step) {
    cGameObject* slider = button ? button->GetParent() : nullptr;
    if (!slider)
        return;
    // The new value is clamped to 0 to 100: 95 plus 10 gives 100, and 5 minus 10 gives 0.
    const float value = std::clamp(SliderValue(slider) + step, 0.0f, 100.0f);
    // Only "cur" is changed here; the volume is written to the settings by the slider's change
    // handler.
    slider->properties.SetProperty("cur", FloatToString(value));
}

void cOptionsMenu::OnVolumeUp(cGameObject* button) {
    StepVolume(button, 10.0f);
}

void cOptionsMenu::OnVolumeDown(cGameObject* button) {
    StepVolume(button, -10.0f);
}

void cOptionsMenu::OnHelp(cGameObject*) {
    FireEvent("help");
}

void cOptionsMenu::OnBackToMainMenu(cGameObject*) {
    FireEvent("back_to_mmenu");
}

void cOptionsMenu::OnClose(cGameObject*) {
    // The form is hidden before "close" fires, so the close handlers find it already hidden.
    Hide();
    FireEvent("close");
}
