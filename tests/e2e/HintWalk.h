// A player who is always stuck: from wherever the game stands, to the end of the bonus chapter, doing only what the
// hint shows. Lines of dialogue are clicked through, questions answered yes, films skipped, comics clicked on; then
// the Hint button pressed once it has charged, and the sign it puts up followed: the pointer goes where the sign is
// drawn and the press goes to whatever the game's own pick gives there (a way out, a close-up, a hidden item, a thing
// to use), an item the arrow marks in the strip is taken and used where the effect of the same hint stands, and over
// a minigame or a close-up's puzzle the button reads Skip and is pressed. Nothing here names a place, an object or an
// item of the story. The state is read only to tell progress and to describe a failure; a failure writes the frame as a
// PNG.
#pragma once

#include "PlayHarness.h"
#include "SaveAnywhere.h"
#include "playthrough/Ending.h"

#include "platform/d3d9/DeviceSeams.h"
#include "resource_man/cTextManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cMessageBoxOk.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace e2e {

class HintWalk {
public:
    // The walk is named in what it reports and in the picture it writes on a failure.
    HintWalk(PlayHarness& harness, std::string name) : h(harness), name_(std::move(name)) {}

    // Plays on until the bonus chapter has ended and the main menu is back; a failure describes where it stuck.
    void ToTheEnd() { PlayUntil("global.ce_finished"); }
    // To the end of the chapter under way: the main game's (back at the menu it leads to) or the bonus chapter's.
    // The bonus chapter starts from a fresh inventory, so a main game played to its end is a story that can be
    // finished.
    void ToTheEndOfTheChapter() {
        PlayUntil(PlayHarness::Var("global.game_finished") == "true" ? "global.ce_finished" : "global.game_finished");
    }

    int Hints() const { return hints_; }

    // A walk that comes, as it is about to ask for a hint, to a state known to lead to the chapter's end (a walk
    // before it passed there and finished) stops there, finished: the state's key is the caller's to make.
    void StopAtKnown(std::function<std::string()> key, const std::set<std::string>* known) {
        stateKey_ = std::move(key);
        known_ = known;
    }
    // The keys of the states the walk passed as it asked for its hints, and whether it stopped at a known one.
    const std::vector<std::string>& Passed() const { return passed_; }
    bool StoppedAtKnown() const { return stoppedAtKnown_; }

    // One hint, as the walk takes it: the button pressed once it is charged and what it shows followed (Skip over a
    // minigame or a close-up's puzzle). For a player who does other things between hints (the explorer); false when
    // the button is not drawn.
    bool FollowOneHint() { return AskForHint(); }

private:
    static constexpr int kLook = 30;

    // Played until the profile's variable says the chapter is finished and the menu is back.
    void PlayUntil(const std::string& finished) {
        NotePages();
        int idleFrames = 0;
        while (!failed_ && !::testing::Test::HasFatalFailure()) {
            if (stoppedAtKnown_ || (PlayHarness::Var(finished) == "true" && ending::AtTheMenu()))
                return;
            if (!h.DrawnFrame())
                return Fail("the game ended");
            if (ClickThroughLines() || AnswerQuestion() || SkipFilm() || ClickComic() || CloseOkBox() ||
                CloseJournal() || StartBonusChapter() || AskForHint()) {
                idleFrames = 0;
                continue;
            }
            // A change of screen, a film or a scene of the story running: the player waits.
            idleFrames += kLook;
            if (idleFrames > 120 * 60)
                return Fail("nothing to act on for two minutes: no hint button, line, question or menu");
            if (!h.Run(float(kLook) / 60.0f))
                return Fail("the game ended");
        }
    }

    static constexpr int kMaxHints = 400;
    // Hints in a row that bring the game to no state it was not in before.
    static constexpr int kMaxHintsWithoutProgress = 12;

    using Point = PlayHarness::Point;

    void Note(const std::string& line) {
        journal_.push_back(line);
        std::fprintf(stderr, "hint walk %s: %s\n", name_.c_str(), line.c_str());
    }

    // A dialogue under way: each line clicked through.
    bool ClickThroughLines() {
        if (!dialogManager || !dialogManager->IsBusy())
            return false;
        Note("dialogue \"" + dialogManager->currentDialog + "\" clicked through");
        // Its windows slide in, and each line is clicked once they rest.
        for (int frame = 0; frame < 60 && !h.IsDrawn("dialog_manager"); frame += 6)
            if (!h.Run(0.1f) || !h.DrawnFrame())
                break;
        // A single line lets the press through to what is under it as well: the press goes where the game's pick
        // gives something under the line's window.
        if (dialogManager->dialogLength == 1 &&
            walk::WaitStillOrGone(h, "dialog_manager", 5 * 60) == walk::Seen::kStill) {
            const std::vector<PlayHarness::Rect> rects = h.DrawnRects(PlayHarness::Find("dialog_manager"));
            Point at{(rects.front().left + rects.front().right) / 2, (rects.front().top + rects.front().bottom) / 2};
            h.Run(0.3f);
            if (cGameObject* under = PlayHarness::PickAt(at)) {
                Note("the line let go by a press on \"" + PlayHarness::DescribeObject(under) + "\" under it");
                if (!h.ClickObjectAt(under, at))
                    Fail("the press under a line of dialogue did not reach what is there");
                return true;
            }
        }
        if (!walk::ClickThroughDialogue(h, name_ + ": dialogue \"" + dialogManager->currentDialog + "\""))
            Fail("a dialogue could not be clicked through");
        return true;
    }
    // The need-help question: yes.
    bool AnswerQuestion() {
        const std::string yes = "difficultyMenu/window_profile_small/yes";
        if (!h.IsDrawn(yes) || PlayHarness::FormState("difficultyMenu") != cGameForm::kWorking)
            return false;
        Note("the need-help question: yes");
        if (!h.WaitSettled(name_ + ": the need-help question", yes, 5 * 60) || !h.ClickObject(yes))
            Fail("the need-help question could not be answered");
        return true;
    }
    // A film of a location: its skip button.
    bool SkipFilm() {
        cMovieForm* movie = currentLocationForm ? currentLocationForm->movieForm : nullptr;
        cGameObject* skip = movie ? movie->node.FindDescendant("skip") : nullptr;
        if (!skip || !h.IsDrawnObject(skip) || movie->GetState() != cGameForm::kWorking)
            return false;
        Note("a film skipped");
        h.Run(0.5f);
        if (!h.ClickOn(skip))
            Fail("a film's skip button could not be pressed");
        return true;
    }
    // A comic: clicked on where it is drawn, a panel a click, until it has gone.
    bool ClickComic() {
        cPressKeyForm* comic = FindComic(&cSceneManager::Instance()->root);
        if (!comic || !h.IsDrawnObject(comic))
            return false;
        Note("a comic clicked on");
        h.Run(0.5f);
        if (!h.ClickOn(comic))
            Fail("a comic could not be clicked on");
        return true;
    }
    static cPressKeyForm* FindComic(cGameObject* object) {
        if (auto* comic = dynamic_cast<cPressKeyForm*>(object); comic && comic->GetState() == cGameForm::kWorking)
            return comic;
        if (object->properties.active)
            for (cGameObject* child : object->node.children)
                if (cPressKeyForm* found = FindComic(child))
                    return found;
        return nullptr;
    }
    // A window over the game that only tells something (an Ok box, the list found whole): the button that
    // closes it. A minigame's own way out is not taken: over a minigame the hint button skips it.
    bool CloseOkBox() {
        auto* window = dynamic_cast<cGameForm*>(cSceneManager::Instance()->GetModalTop());
        if (!window || window->GetState() != cGameForm::kWorking || cMinigame::GetCurrent())
            return false;
        for (const char* name : {"ok", "close"}) {
            cGameObject* button = window->node.FindDescendant(name);
            if (!button || !h.IsDrawnObject(button))
                continue;
            Note("the window \"" + window->name + "\" closed by its button \"" + name + "\"");
            h.Run(0.3f);
            if (!h.ClickOn(button))
                Fail("a window's button could not be pressed");
            return true;
        }
        return false;
    }
    // The journal left open over the game (a walk that takes over from another player may find it so): closed by
    // its close button.
    bool CloseJournal() {
        if (!cDiary::instance || cDiary::instance->GetState() != cGameForm::kWorking || !cDiary::instance->close ||
            !h.IsDrawnObject(cDiary::instance->close))
            return false;
        Note("the journal closed by its button");
        h.Run(0.3f);
        if (!h.ClickOn(cDiary::instance->close))
            Fail("the journal's close button could not be pressed");
        return true;
    }
    // The main menu after the main game's ending: the bonus chapter's start.
    bool StartBonusChapter() {
        const std::string start = "main_menu_back/start_ce";
        if (!ending::AtTheMenu() || !h.IsDrawn(start))
            return false;
        CheckTheJournalIsWhole();
        Note("the main menu: the bonus chapter started");
        // The menu's column plays as it comes in; its buttons take clicks once it has.
        h.Run(1.5f);
        if (!h.ClickObject(start))
            Fail("the bonus chapter's start could not be pressed");
        else if (!h.RunUntil(
                     name_ + ": into the bonus chapter",
                     [] { return currentLocationForm && currentLocationForm->GetState() == cGameForm::kWorking; },
                     30 * 60))
            Fail("the bonus chapter did not start");
        return true;
    }

    // The hint button, when it is drawn at the panel the pointer brings up: pressed once charged, then what it
    // shows followed.
    bool AskForHint() {
        cHintPanel* hints = gamePanel ? gamePanel->hintPanel.get() : nullptr;
        if (!hints || !hints->hintButton || !currentLocationForm)
            return false;
        // A change of screen under way (the chapter's end going to the menu, a way out taken): the player waits.
        if (currentLocationForm->GetState() != cGameForm::kWorking || cScreenFade::Instance()->running ||
            !pendingLocation.empty())
            return false;
        cGameObject* button = hints->hintButton;
        // The panel comes up with the pointer at the screen's bottom edge.
        h.input.MoveTo(512.0f, 767.0f);
        bool drawn = false;
        for (int frames = 0; frames < 3 * 60 && !drawn; frames += kLook / 3)
            drawn = h.Run(float(kLook / 3) / 60.0f) && h.DrawnFrame() && h.IsDrawnObject(button);
        if (!drawn)
            return false;
        if (stateKey_) {
            passed_.push_back(stateKey_());
            if (known_ && known_->count(passed_.back())) {
                Note("a state known to lead to the end: the walk stops here");
                stoppedAtKnown_ = true;
                return true;
            }
        }
        // The charge: the button works again once it has filled (about a minute); the player waits for it.
        if (!button->IsEnabled()) {
            Note("waiting for the charge");
            // The panel, and its button with it, goes when the game goes to the menu meanwhile (the chapter's end):
            // the walk looks again.
            const auto same = [button] {
                return gamePanel && gamePanel->hintPanel && gamePanel->hintPanel->hintButton == button;
            };
            for (int frames = 0; !button->IsEnabled(); ++frames) {
                if (frames > 3 * 60 * 60) {
                    Fail("the hint button does not charge in three minutes");
                    return true;
                }
                // Something else that asks for the player comes first: the charge waits with the game.
                if (!h.Frame() || !same() || (frames % kLook == 0 && SomethingElseAsks()))
                    return true;
            }
            h.Run(0.3f);
            if (!h.DrawnFrame() || !same() || !h.IsDrawnObject(button))
                return true;
        }
        if (++hints_ > kMaxHints) {
            Fail("more than " + std::to_string(kMaxHints) + " hints");
            return true;
        }
        NoteProgress();
        if (failed_)
            return true;
        const bool skip = ReadsSkip(button);
        const std::string minigame = cMinigame::GetCurrent() ? cMinigame::GetCurrent()->name : std::string();
        const std::string where = Where();
        const std::vector<cGameObject*> earlier = Signs();
        if (!h.ClickOn(button)) {
            Fail("the hint button could not be pressed");
            return true;
        }
        if (skip) {
            Note("hint " + std::to_string(hints_) + " in " + where + ": Skip");
            // Over a minigame the Skip ends that one (a next one may follow at once); over a close-up's puzzle it
            // solves it, and the button reads Hint again.
            const auto skipped = [&] {
                const cMinigame* now = cMinigame::GetCurrent();
                return minigame.empty() ? !ReadsSkip(button) : !now || now->name != minigame;
            };
            for (int frames = 0; !skipped() && frames < 20 * 60; frames += kLook)
                h.Run(float(kLook) / 60.0f);
            h.DrawnFrame();
            if (!skipped())
                Fail("what the Skip was pressed over stays");
            return true;
        }
        FollowHint(where, earlier);
        return true;
    }
    // The pages the journal has held while the walk played (the ending's menu starts the next chapter with an empty
    // one).
    void NotePages() {
        if (!currentGameProfile)
            return;
        if (!pagesNoted_)
            startedWithoutPages_ = currentGameProfile->journalPages.empty();
        pagesNoted_ = true;
        pagesHeld_.insert(currentGameProfile->journalPages.begin(), currentGameProfile->journalPages.end());
    }
    // The main game over: a walk that began with an empty journal has taken every page the story's scripts give,
    // so no clue (a torn page, a note) was left where a press does not take it. A walk that began later holds what
    // the play before it took or left.
    void CheckTheJournalIsWhole() {
        NotePages();
        if (journalChecked_ || !startedWithoutPages_ || pagesHeld_.empty())
            return;
        journalChecked_ = true;
        std::string missing;
        for (const std::string& page : JournalPagesOfTheStory())
            if (!pagesHeld_.count(page))
                missing += " " + page;
        if (!missing.empty())
            ADD_FAILURE() << "hint walk " << name_
                          << ": the main game ended without these pages of the journal:" << missing;
    }
    // The pages the scripts of the demo add to the journal.
    static std::set<std::string> JournalPagesOfTheStory() {
        static const std::string kGives = "<item name=\"diary\" arg=\"";
        std::set<std::string> pages;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KARVEL_DEMO_DIR) + "/data/xml")) {
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (size_t at = text.find(kGives); at != std::string::npos; at = text.find(kGives, at + 1)) {
                const size_t from = at + kGives.size();
                pages.insert(text.substr(from, text.find('"', from) - from));
            }
        }
        return pages;
    }
    static bool SomethingElseAsks() {
        return (dialogManager && dialogManager->IsBusy()) || cSceneManager::Instance()->GetModalTop() ||
               FindComic(&cSceneManager::Instance()->root) || !currentLocationForm;
    }
    bool ReadsSkip(cGameObject* button) {
        cGameObject* caption = button->node.FindChild("text");
        auto* text = dynamic_cast<cGameText*>(caption);
        return text && text->textModel.text == cTextManager::Instance()->GetText("skip");
    }

    // The signs of the hint just asked for, waited for, then followed. Signs of an earlier hint still playing
    // are not this one's.
    void FollowHint(const std::string& where, const std::vector<cGameObject*>& earlier) {
        const std::string hint = "hint " + std::to_string(hints_) + " in " + where;
        cGameObject* effect = nullptr;
        for (int frames = 0; frames < 4 * 60 && !effect; ++frames) {
            if (!h.Frame())
                return Fail("the game ended");
            if (dialogManager && dialogManager->IsBusy()) {
                if (dialogManager->currentDialog.rfind("exitkp", 0) == 0)
                    return LookElsewhere(hint);
                Note(hint + ": a line of dialogue");
                return;
            }
            for (cGameObject* sign : Signs())
                if (std::find(earlier.begin(), earlier.end(), sign) == earlier.end())
                    effect = sign;
        }
        if (!effect) {
            if (helpManager && helpManager->tipShown) {
                Note(hint + ": the press let a tip go");
                return;
            }
            return Fail(hint + ": the hint button showed nothing");
        }
        // An arrow over a slot of the strip comes with the effect over where its item is used.
        h.Run(0.3f);
        // A line of the story that came with the hint is read first.
        if (dialogManager && dialogManager->IsBusy()) {
            if (!ClickThroughLines() || failed_)
                return;
            const std::vector<cGameObject*> now = Signs();
            if (std::find(now.begin(), now.end(), effect) == now.end()) {
                Note(hint + ": its effect went while a line was read");
                return;
            }
        }
        if (!h.DrawnFrame())
            return Fail("the game ended");
        Point target = Origin(effect);
        cGameObject* arrow = PlayHarness::Find("hint_arrow");
        if (arrow && h.IsDrawnObject(arrow)) {
            Point slotAt = Origin(arrow);
            cGameObject* slot = PickUnder(slotAt);
            if (!dynamic_cast<cInventorySlot*>(slot))
                return Fail(hint + ": the arrow points at no slot of the strip (there: \"" +
                            PlayHarness::DescribeObject(slot) + "\")");
            Note(hint + ": the arrow's slot \"" + PlayHarness::DescribeObject(slot) + "\" taken");
            if (!h.ClickObjectAt(slot, slotAt))
                return Fail(hint + ": the arrow's slot could not be taken");
        }
        cGameObject* there = PickUnder(target);
        if (!there)
            return Fail(hint + ": nothing takes a press where its effect stands");
        Note(hint + ": pressed \"" + PlayHarness::DescribeObject(there) + "\" under its effect");
        if (!h.ClickObjectAt(there, target))
            return Fail(hint + ": the press under its effect did not reach what is there");
        h.Run(1.0f);
        // An item the press did not use goes back to the strip.
        if (gamePanel && gamePanel->inventoryPanel && !gamePanel->inventoryPanel->selectedItem.empty()) {
            Note(hint + ": the held item put back");
            h.input.Button(1, true);
            h.Frame();
            h.input.Button(1, false);
            h.Frame();
        }
    }

    // The hint says all is done here and to look elsewhere: out of a close-up by its close button, else by a way
    // out the pointer shows; in a location it is a fault, as the story is not over.
    void LookElsewhere(const std::string& hint) {
        cLocationForm* innermost = currentLocationForm;
        while (innermost && innermost->sublocations && innermost->sublocations->openSublocation)
            innermost = innermost->sublocations->openSublocation;
        if (innermost == currentLocationForm)
            return Fail(hint + ": the hint says there is nothing to do here");
        Note(hint + ": all is done here, so out of the close-up");
        if (!ClickThroughLines() || failed_)
            return;
        cGameObject* close = innermost->node.FindDescendant("close");
        if (close && h.DrawnFrame() && h.IsDrawnObject(close)) {
            if (!h.ClickOn(close))
                return Fail(hint + ": the close-up's close button could not be pressed");
        } else if (!TakeAWayOut()) {
            return Fail(hint + ": a close-up done, with no close button and no way out the pointer shows");
        }
        h.Run(1.0f);
    }
    // The pointer moved over the picture until it shows a way out, and a press there: a way cursor, else a
    // tooltip (which names where a way out goes).
    bool TakeAWayOut() {
        for (const bool byCursor : {true, false})
            for (float y = 60.0f; y < 660.0f; y += 60.0f)
                for (float x = 48.0f; x < 1000.0f; x += 64.0f) {
                    h.input.MoveTo(x, y);
                    h.Frame();
                    h.Frame();
                    const std::string cursor = PlayHarness::Cursor();
                    const bool way = cursor == "down" || cursor == "up" || cursor == "ul" || cursor == "ur";
                    if (byCursor ? !way : PlayHarness::Tooltip().empty())
                        continue;
                    if (cGameObject* there = PlayHarness::PickAt({x, y})) {
                        Note("the pointer shows a way out (" +
                             (byCursor ? "cursor \"" + cursor + "\"" : "\"" + PlayHarness::Tooltip() + "\"") +
                             ") over \"" + PlayHarness::DescribeObject(there) + "\": pressed");
                        return h.ClickObjectAt(there, {x, y});
                    }
                }
        return false;
    }

    // The hint's effects shown now: those it puts into a location over what it points at, and the one over a
    // hidden item of the list.
    static std::vector<cGameObject*> Signs() {
        std::vector<cGameObject*> signs;
        CollectEffects(&cSceneManager::Instance()->root, signs);
        if (cGameObject* ispy = Shown(PlayHarness::Find("ispy_hint_effect")))
            signs.push_back(ispy);
        return signs;
    }
    static void CollectEffects(cGameObject* object, std::vector<cGameObject*>& signs) {
        if (!object->properties.active)
            return;
        const bool location = dynamic_cast<cLocationForm*>(object) != nullptr;
        for (cGameObject* child : object->node.children) {
            if (location && child->name == "hint" && child->properties.active)
                signs.push_back(child);
            CollectEffects(child, signs);
        }
    }
    static cGameObject* Shown(cGameObject* object) {
        for (cGameObject* at = object; at; at = at->GetParent())
            if (!at->properties.active)
                return nullptr;
        return object;
    }
    // Where a sign stands on the screen: its origin, which the game puts over what it points at.
    static Point Origin(cGameObject* sign) {
        cSceneManager::Instance()->RefreshObject(sign);
        return PlayHarness::ToWindow(sign, sign->transform.worldMatrix.GetTranslation());
    }
    // What a press at the point goes to, with the pointer there (the panel rises under it at the bottom edge, and
    // a location takes no press through the panel); a few points about it when nothing takes the centre.
    cGameObject* PickUnder(Point& at) {
        h.input.MoveTo(at.x, at.y);
        h.Run(0.4f);
        static const float kAround[][2] = {{0, 0},   {0, -12}, {0, 12},    {-12, 0}, {12, 0},   {-24, 0}, {24, 0},
                                           {0, -24}, {0, 24},  {-24, -24}, {24, 24}, {-24, 24}, {24, -24}};
        for (const auto& offset : kAround) {
            const Point point{at.x + offset[0], at.y + offset[1]};
            h.input.MoveTo(point.x, point.y);
            h.Frame();
            if (cGameObject* picked = PlayHarness::PickAt(point)) {
                at = point;
                return picked;
            }
        }
        return nullptr;
    }

    // Where the game stands: the location with its open close-ups, and a minigame.
    static std::string Where() {
        std::string text = PlayHarness::CurrentLocation();
        for (cLocationForm* at = currentLocationForm; at && at->sublocations && at->sublocations->openSublocation;) {
            at = at->sublocations->openSublocation;
            text += " > " + at->name;
        }
        if (cMinigame::GetCurrent())
            text += " (minigame)";
        return text.empty() ? "the main menu" : text;
    }
    // Progress: a hint that brought the game to a state it had not been in. The hint panel's own state is not
    // progress.
    void NoteProgress() {
        NotePages();
        SavedPlay play = SavedPlay::Capture();
        std::string state = Where();
        for (const std::string& item : play.inventory)
            state += "|" + item;
        for (const auto& [variable, value] : play.variables)
            if (variable.rfind("gpanel.", 0) != 0)
                state += "|" + variable + "=" + value;
        for (const std::string& scene : play.ispyScenes)
            state += "|" + scene;
        if (seen_.insert(state).second)
            sinceProgress_ = 0;
        else if (++sinceProgress_ >= kMaxHintsWithoutProgress)
            Fail(std::to_string(kMaxHintsWithoutProgress) + " hints in a row brought nothing new");
    }

    // A failure with the state, the last steps of the walk and a picture of the frame.
    void Fail(const std::string& why) {
        failed_ = true;
        const std::filesystem::path picture =
            h.home_.Path().parent_path() / ("hintwalk_" + std::to_string(::getpid()) + "_" + Safe(name_) + ".png");
        const bool written = started() && plat::WritePng(picture.string(), h.Screenshot());
        const SavedPlay play = SavedPlay::Capture();
        std::string inventory;
        for (const std::string& item : play.inventory)
            inventory += " [" + item + "]";
        std::string steps;
        for (size_t i = journal_.size() > 12 ? journal_.size() - 12 : 0; i < journal_.size(); ++i)
            steps += "\n    " + journal_[i];
        ADD_FAILURE() << "hint walk " << name_ << ": " << why << "\n  in " << Where() << " after " << hints_
                      << " hints\n  inventory:" << inventory << "\n  last steps:" << steps
                      << "\n  frame: " << (written ? picture.string() : std::string("(not written)"));
    }
    bool started() const { return h.started_; }
    static std::string Safe(std::string text) {
        for (char& c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return text;
    }

    PlayHarness& h;
    std::string name_;
    int hints_ = 0;
    int sinceProgress_ = 0;
    bool failed_ = false;
    bool journalChecked_ = false;
    std::set<std::string> pagesHeld_;
    bool pagesNoted_ = false;
    bool startedWithoutPages_ = false;
    std::set<std::string> seen_;
    std::vector<std::string> journal_;
    std::function<std::string()> stateKey_;
    const std::set<std::string>* known_ = nullptr;
    std::vector<std::string> passed_;
    bool stoppedAtKnown_ = false;
};

} // namespace e2e
