// The game's main menu.
#include "sources/bonus/cMainMenuForm.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "sound/cSoundPlayer.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cScreenFade.h"

namespace {

// Fade passed to PlayMusic when the menu restarts its music.
constexpr float kMenuMusicFade = 2.0f;

// True only while a screen fade exists and is running.
bool TransitionRuns() {
    return cScreenFade::Exists() && cScreenFade::Instance()->running;
}

// Plays the same clip on both animation tracks in the chosen order. The constructor starts the
// model track first; every other caller starts the object track first.
void PlayBoth(cGameObject* object, const char* clip, bool objectFirst) {
    if (objectFirst) {
        object->animation.Play(clip);
        object->modelAnimation.Play(clip);
    } else {
        object->modelAnimation.Play(clip);
        object->animation.Play(clip);
    }
}

} // namespace

// Example: when the menu is in kDisappear, or a fade is running, this returns false and the
// extra-content and strategy buttons do nothing.
bool MainMenuAcceptsClicks(const cGameForm& menu) {
    return menu.GetState() != cGameForm::kDisappear && !TransitionRuns();
}

// The parent argument is ignored. Show and hide sounds go only to launchers that already have a
// window. The instance is published last, after the menu is wired.
cMainMenuForm::cMainMenuForm(const std::string& name, cGameObject*) {
    if (!name.empty())
        this->name = name;
    SetEventHandlerByName("start_ce", "on_click", MakeDelegate(this, &cMainMenuForm::OnStartBonusChapter));
    SetEventHandlerByName("extra_content", "on_click", MakeDelegate(this, &cMainMenuForm::OnExtraContent));
    SetEventHandlerByName("strategy", "on_click", MakeDelegate(this, &cMainMenuForm::OnStrategy));
    for (cOptionsLauncher* launcher : {&optionsLauncher, &profileLauncher})
        if (cGameForm* window = launcher->window) {
            window->showSound.AssignSound("window");
            window->hideSound.AssignSound("close_window");
        }
    PlayBoth(this, "main", false);
    instance = this;
}

// Clears the published instance only if it still points here, so a newer menu's registration
// survives.
cMainMenuForm::~cMainMenuForm() {
    if (instance == this)
        instance = nullptr;
}

void cMainMenuForm::UpdateState(bool unlocked) {
    if (cGameObject* start = node.FindDescendant("start"))
        start->properties.active = !unlocked;
    if (cGameObject* startBonus = node.FindDescendant("start_ce"))
        startBonus->properties.active = unlocked;
    if (cGameObject* extra = node.FindDescendant("extra_content"))
        extra->properties.SetEnabled(unlocked);

    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return;
    // Clip choice: locked gives "saw_loop". The first unlocked call gives "unlock_extra_content"
    // and records it in the profile; every later unlocked call gives "reset_extra_content".
    const char* clip = "saw_loop";
    if (unlocked) {
        // A reference into the profile, so the assignment below writes the flag back.
        std::string& played = profile->GetVariable("global.extra_content_unlocked_anim_played");
        if (played != "true") {
            played = "true";
            clip = "unlock_extra_content";
        } else {
            clip = "reset_extra_content";
        }
    }
    PlayBoth(this, clip, true);
    const std::string mode = unlocked ? "true" : "false";
    // Example: if ce_mode is "false" and the call unlocks, the strings differ and the profile is
    // reset. A finished main game forces the reset even when the mode matches.
    if (profile->GetVariable("global.ce_mode") != mode || profile->gameFinished) {
        // A new game for the other mode; what the player has finished and the chosen difficulty stay.
        const std::string gameFinished = profile->GetVariable("global.game_finished");
        const std::string bonusFinished = profile->GetVariable("global.ce_finished");
        const bool hardMode = profile->noHelp;
        // The finished variables and hard-mode flag are copied out before Reset and written back
        // after it.
        profile->Reset();
        profile->GetVariable("global.game_finished") = gameFinished;
        profile->GetVariable("global.ce_finished") = bonusFinished;
        profile->noHelp = hardMode;
    }
    // Written after any reset, so the fresh profile carries the new mode.
    profile->GetVariable("global.ce_mode") = mode;
}

void cMainMenuForm::OnStartBonusChapter(cGameObject* control) {
    // Goes straight to StartGame, without the MainMenuAcceptsClicks check the other two buttons
    // make.
    StartGame(control);
}

void cMainMenuForm::OnExtraContent(cGameObject*) {
    if (!MainMenuAcceptsClicks(*this))
        return;
    PlayBoth(this, "open_extra_content", true);
    extraContentLauncher.Show();
}

void cMainMenuForm::OnStrategy(cGameObject*) {
    if (!MainMenuAcceptsClicks(*this))
        return;
    strategyGuideLauncher.Show();
    if (auto* guide = dynamic_cast<cStrategyGuideForm*>(strategyGuideLauncher.window))
        guide->openedFromMainMenu = true;
}

void cMainMenuForm::Show() {
    cGameProfile* profile = currentGameProfile;
    // With no profile, the menu shows as locked.
    UpdateState(profile && profile->GetVariable("global.ce_mode") == "true");
    cGameMainMenu::Show();
}

int cMainMenuForm::Update(float dt) {
    cSoundPlayer* player = cSoundPlayer::Instance();
    // Checked every frame: the menu music restarts whenever none is playing and it is not
    // suspended, provided a track is set.
    if (!player->IsMusicPlaying() && !player->IsMusicSuspended() && music)
        player->PlayMusic(music, kMenuMusicFade);
    return cGameMainMenu::Update(dt);
}

bool cMainMenuForm::TickAppear(float dt) {
    // The first show waits for the start-up clip.
    if (animation.IsPlaying("firstrun") || modelAnimation.IsPlaying("firstrun"))
        return false;
    // Once no "firstrun" clip plays, the normal appear step runs.
    return cGameForm::TickAppear(dt);
}

bool cMainMenuForm::OnInput() {
    // Reacts to mouse button 0 going down, not to a full click.
    if (MainMenuAcceptsClicks(*this) && cInputManager::Exists() &&
        cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0)) {
        cGameObject* extra = node.FindDescendant("extra_content");
        // A locked button fires nothing: say why instead.
        if (extra && !extra->properties.enabled && extra->HitTestPickRay())
            ShowOkBoxByTextIds("", "extracontent_open_text");
    }
    return cGameMainMenu::OnInput();
}

// Example: typed text "`word" gives trimmed "word", so either form matches. A text that is one
// character long trims to an empty string.
void cMainMenuForm::OnConsoleText(cGameObject* console) {
    const std::u16string text = Utf8ToWideString(console->properties.GetProperty("text"));
    const std::u16string trimmed = text.empty() ? std::u16string() : text.substr(1);
    // One stray leading character (the key that opened the console) is forgiven.
    const auto typed = [&](const char16_t* word) { return text == word || trimmed == word; };
    // The first word marks only the main game finished; the second also marks the bonus chapter
    // finished. Both then unlock through UpdateState.
    if (typed(kFinishGameWord) && currentGameProfile) {
        currentGameProfile->GetVariable("global.game_finished") = "true";
        UpdateState(true);
    }
    if (typed(kFinishAllWord) && currentGameProfile) {
        currentGameProfile->GetVariable("global.game_finished") = "true";
        currentGameProfile->GetVariable("global.ce_finished") = "true";
        UpdateState(true);
    }
    // The base menu still handles the console text after the words are checked.
    cGameMainMenu::OnConsoleText(console);
}
