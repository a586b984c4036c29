// A player who clicks everything: seeded walks of player actions (clicks on what is drawn, ways out, items taken from
// the strip and used somewhere, the panel's buttons, Esc, right clicks, the journal and the map, minigames and
// close-ups entered and left by every way out, the hint followed), each walk in legs that start from the games the
// playthrough saved at its points. What the demo's scripts answer is read from them (StoryCatalogue.h): every item
// use a click answers, the doll house's rooms with the figures they take, every minigame and close-up puzzle with its
// ways out. Each leg aims at a share of these first, in order, still through the screen (the walk goes there by the
// ways the scripts lead, or by the hint when none is known, and the mouse goes where the thing is drawn), with a
// random action now and then; a quit inside each minigame and one during a change of screen are aimed at too. The
// walk prefers what it has not done yet otherwise: ways not taken, items not yet used on a thing, ways out not taken;
// with nothing new at hand it follows the hint. After every action what must always hold is checked: the panel is
// the player's outside a minigame, a Continue gives back what was there at the quit (down to which objects are shown,
// enabled and looping their clips), the hint does not give up while its solver knows a step, and the inventory is
// what the story gave and took (the game logs each give and take). The story must still be finishable (the hint walk
// plays it to its end in a copy of the saved game) after every item the story took, after every close-up left with
// its puzzle unsolved and every minigame left unwon, and at the end of every leg; a state checked before, or passed
// by a check's walk, is not checked again.
// Each action's choices come from a generator seeded by the seed and the action's number, the game's generator is
// seeded so too, and the walk chooses only with the game at rest (no change of screen, no film, no load), never by
// the hint's charge (which fills while loads take their time), and among the things drawn in an order the action's
// generator gives their paths, the sparkles, the hint's sign and the changing objects left out (they come and go on
// their own time, and shift the order in which things at one depth are drawn): a seed gives the same walk on every
// run. A failure names the seed, the action and the last actions; the environment variables KARVEL_EXPLORER_SEED and
// KARVEL_EXPLORER_ACTIONS replay one walk up to that action (KARVEL_EXPLORER_VERBOSE=1 writes each action, with the
// frame and the state it was chosen at), and
// KARVEL_EXPLORER_LONG=1 walks three times as long, with a quit and Continue every 50 actions and the end checked
// after each (scripts/explore). At its end each walk prints what it reached against what the scripts answer, and
// what the walks run since the playthrough saved its points reached together, naming what none reached.
#include "HintWalk.h"
#include "PlayHarness.h"
#include "QuitAndContinue.h"
#include "SaveAnywhere.h"
#include "StoryCatalogue.h"

#include "platform/Random.h"
#include "platform/window/KeyCodes.h"
#include "resource_man/cTextManager.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cScreenFade.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cMorphingObject.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyScene.h"
#include "sources/scenario/cHintSolver.h"

#include "cTempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace e2e;
using Point = PlayHarness::Point;

constexpr float kWidth = 1024.0f, kHeight = 768.0f;

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

// The most of an item the game ever holds: "(4)doll" is gathered in four pieces, "!" marks a stack; any other one.
int32_t MostOf(const std::string& item) {
    if (item.find('!') != std::string::npos)
        return 1 << 20;
    if (item.size() > 2 && item[0] == '(')
        return std::max(1, std::atoi(item.c_str() + 1));
    return 1;
}

bool Below(const cGameObject* object, const cGameObject* ancestor) {
    for (const cGameObject* at = object; at; at = at->GetParent())
        if (at == ancestor)
            return true;
    return false;
}

// What the story gave and took, read from the game's log ("Inventory: 'crank' x1 given by addinventory", "... taken
// by dropinventory", "Inventory: 'lantern' made by combine of lamp_base, lamp_glass"), from what the profile held at
// the start: how many of each item the player must hold.
class Ledger {
public:
    void Rebase(const std::vector<std::string>& log) {
        counts_.clear();
        if (currentGameProfile)
            for (const cGameProfile::Item& item : currentGameProfile->items)
                counts_[item.name] += item.count;
        read_ = log.size();
    }
    // The lines written since the last read; lines of another game (a copy played to its end) are passed over.
    void Read(const std::vector<std::string>& log) {
        for (; read_ < log.size(); ++read_)
            Apply(log[read_]);
    }
    void Skip(const std::vector<std::string>& log) { read_ = log.size(); }
    std::map<std::string, int32_t> Held() const {
        std::map<std::string, int32_t> held;
        for (const auto& [item, count] : counts_)
            if (count != 0)
                held[item] = count;
        return held;
    }
    // How many times the story took an item from the player (a take, or parts used up by a combine), and the last
    // such line.
    int Takes() const { return takes_; }
    const std::string& LastTake() const { return lastTake_; }
    std::string Last() const {
        std::string text;
        for (const std::string& line : last_)
            text += "\n    " + line;
        return text;
    }

private:
    void Apply(std::string line) {
        static const std::string kMark = "Inventory: '", kCombine = " made by combine of ";
        const size_t at = line.find(kMark);
        if (at == std::string::npos)
            return;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const size_t from = at + kMark.size(), end = line.find('\'', from);
        if (end == std::string::npos)
            return;
        const std::string item = line.substr(from, end - from), rest = line.substr(end + 1);
        last_.push_back(line.substr(at));
        if (last_.size() > 8)
            last_.pop_front();
        if (rest.rfind(kCombine, 0) == 0) {
            // Every part held is used up; the result comes once any part was held.
            std::vector<std::string> parts;
            for (size_t begin = kCombine.size(); begin < rest.size();) {
                const size_t comma = std::min(rest.find(", ", begin), rest.size());
                parts.push_back(rest.substr(begin, comma - begin));
                begin = comma + 2;
            }
            if (std::none_of(parts.begin(), parts.end(), [&](const std::string& part) { return counts_[part] > 0; }))
                return;
            ++takes_;
            lastTake_ = line.substr(at);
            for (const std::string& part : parts)
                counts_[part] = 0;
            const size_t hash = item.find('#');
            counts_[item.substr(0, hash)] += hash == std::string::npos ? 1 : std::atoi(item.c_str() + hash + 1);
            return;
        }
        const int32_t count = rest.rfind(" x", 0) == 0 ? std::atoi(rest.c_str() + 2) : 0;
        if (rest.find(" given by ") != std::string::npos)
            counts_[item] += count;
        else if (rest.find(" taken by ") != std::string::npos) {
            counts_[item] -= count;
            ++takes_;
            lastTake_ = line.substr(at);
        }
    }

    std::map<std::string, int32_t> counts_;
    std::deque<std::string> last_;
    size_t read_ = 0;
    int takes_ = 0;
    std::string lastTake_;
};

// What the player sees of the objects of the open location and its open close-ups: each object (by its path below
// its location) shown or hidden, enabled or not, clickable or not, and the clip it loops. The windows a location
// builds as it goes (its forms) are not its objects, nor are the effects it puts up for a while: the sparkles over
// the areas it points out and the hint's sign.
std::map<std::string, std::string> ObjectStates() {
    std::map<std::string, std::string> states;
    // Below an object that plays a clip, the clip shows and hides its parts (the birds' flutter): a new run starts
    // the clip again from its first frame, so which part is shown is the clip's moment, not the saved state. Such a
    // part's state is marked with "~" (see SameObjectState).
    const std::function<void(cGameObject*, const std::string&, bool)> walk = [&](cGameObject* object,
                                                                                 const std::string& path,
                                                                                 bool animated) {
        for (cGameObject* child : object->node.children) {
            if (dynamic_cast<cGameForm*>(child) || child->name.empty() || child->name == "active_area_star" ||
                child->name == "hint")
                continue;
            const std::string at = path + "/" + child->name;
            std::string state = std::string(animated ? "~" : "") + (child->properties.active ? "shown" : "hidden") +
                                (child->properties.enabled ? " enabled" : " disabled") +
                                (IsClickEnabled(child) ? " clickable" : "");
            const std::string clip = child->animation.GetCurrentAnimationName();
            const bool looping = !clip.empty() && child->animation.IsPlaying(clip) && child->animation.IsLooping(clip);
            if (looping)
                state += " looping " + clip;
            states[at] = state;
            walk(child, at, animated || child->animation.IsAnyPlaying() || child->modelAnimation.IsAnyPlaying());
        }
    };
    for (cLocationForm* at = currentLocationForm; at;
         at = at->sublocations ? at->sublocations->openSublocation : nullptr)
        walk(at, at->name, false);
    return states;
}

// Two states of one object alike, what a playing clip shows or hides left out when either was below one.
bool SameObjectState(const std::string& before, const std::string& after) {
    const auto loose = [](const std::string& state) {
        return state.substr(state.find(' ') == std::string::npos ? state.size() : state.find(' '));
    };
    if (before.rfind('~', 0) == 0 || after.rfind('~', 0) == 0)
        return loose(before) == loose(after);
    return before == after;
}

class Explorer {
public:
    Explorer(PlayHarness& harness, const StoryCatalogue& story, uint32_t seed, bool longWalk)
        : h(harness), seed_(seed), random_(seed), story_(story), long_(longWalk) {}

    // A leg of the walk from where the game stands: each action aimed at the first of the leg's aims not reached yet
    // that can be worked at (else the hint followed toward it), now and then, and once the aims are reached always,
    // chosen by weight among those that can be given now; then the checks. The actions are counted over the legs.
    // Each action's choices come from a generator seeded by the seed and the action's number, and the game's own
    // generator is seeded so too, so that a walk is the same on every run: a failure's seed and action number
    // replay it.
    void Walk(int actions, int quitEvery, const std::vector<std::string>& aims, int afterAims) {
        ledger_.Rebase(h.LogLines());
        takesSeen_ = ledger_.Takes();
        aims_ = story_.Expand(aims);
        aimTries_.clear();
        blocked_.clear();
        NoteReached();
        int aimsDoneAt = -1;
        for (const int end = index_ + actions; index_ < end; ++index_) {
            // Once the aims are reached (or left), the leg goes on for the actions given, then ends.
            if (aimsDoneAt < 0 && !PendingAims())
                aimsDoneAt = index_;
            if (aimsDoneAt >= 0 && index_ - aimsDoneAt >= afterAims) {
                Note("the aims are done: the leg ends");
                return;
            }
            SCOPED_TRACE("explorer seed " + std::to_string(seed_) + ", action " + std::to_string(index_));
            random_.seed(seed_ * 100003u + uint32_t(index_));
            WaitForTheMainMenu();
            if (StoryOver()) {
                Checked("the story over");
                Note("the story is over: the leg ends at the main menu");
                return;
            }
            if (!Recover()) {
                Fail("the game does not go on from the main menu");
                return;
            }
            WaitAtRest();
            plat::SeedRand(seed_ * 1009u + uint32_t(index_));
            // Where the walk stands as the action is chosen: two runs of a seed that part show here first.
            if (verbose_)
                Note("at frame " + std::to_string(h.frameCount_) + ", state " +
                     std::to_string(std::hash<std::string>()(StateKey())));
            aimsPending_ = PendingAims();
            const std::string placeBefore = OpenPlaces(), puzzleBefore = OpenPuzzle();
            skipped_ = false;
            if (quitEvery > 0 && index_ > 0 && index_ % quitEvery == 0)
                QuitAndContinue();
            else if (quitEvery > 0 && index_ >= nextDialogueQuit_ && Settled() && Talking() && StoryDialogue()) {
                // A quit that cuts a dialogue of the story, then one again a while later: the rest must come back.
                nextDialogueQuit_ = index_ + quitEvery;
                QuitAndContinue();
            } else if (PendingAims() && random_() % 4 != 0) {
                if (!PursueAims())
                    RunOne();
            } else
                RunOne();
            NoteReached();
            // A way that led somewhere: the ways tried from where the walk was may lead on again.
            if (OpenPlaces() != placeBefore)
                blocked_.clear();
            if (!::testing::Test::HasFailure())
                Check();
            // An item the story took: the story must still be finishable.
            if (!::testing::Test::HasFailure() && ledger_.Takes() != takesSeen_ && Settled()) {
                takesSeen_ = ledger_.Takes();
                CheckFinishable("after an item was given up: " + ledger_.LastTake());
            }
            // A puzzle left unsolved by any action (the hint pointing away, a click on the close-up's edge, the menu
            // taken to the main menu), not skipped: the story must still be finishable. A way out aimed at checked it
            // already.
            if (!::testing::Test::HasFailure() && !puzzleBefore.empty() && !skipped_ && Settled() &&
                OpenPuzzle() != puzzleBefore)
                CheckFinishable(puzzleBefore + " left by the walk");
            if (::testing::Test::HasFailure()) {
                Fail("the walk stops");
                return;
            }
        }
    }
    // The chapter under way played to its end by the hint walk in a copy of the game saved here: it must end. Not at
    // the main menu. A state checked before, or passed by a walk that finished, is not checked again; a walk that
    // comes to such a state stops there.
    void CheckFinishable(const std::string& when) {
        WaitAtRest();
        const std::string location = PlayHarness::CurrentLocation();
        if (::testing::Test::HasFailure() || location.empty() || !Settled())
            return;
        ++counts["a finish check asked"];
        const std::string key = StateKey();
        if (finishable_.count(key)) {
            Note("the story is known to be finishable from here (" + when + ")");
            ++counts["a finish check of a state known finishable"];
            Checked("known finishable");
            return;
        }
        SCOPED_TRACE("explorer seed " + std::to_string(seed_) + ", action " + std::to_string(index_));
        Note("the story played to its end from here in a copy of the game (" + when + ")");
        ++counts["the story played to its end from a copy"];
        std::fprintf(stderr, "explorer seed %u: action %d: the finish check %s\n", seed_, index_, when.c_str());
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(QuitByClosingTheWindow(h));
        h.Shutdown();
        std::vector<std::string> passed;
        {
            cTempFolder copy("karvel_finish");
            CopyGame(h.home_.Path(), copy.Path());
            setenv("XDG_DATA_HOME", copy.Path().c_str(), 1);
            ContinueFromTheMainMenu(h, "");
            if (!::testing::Test::HasFailure()) {
                HintWalk walk(h, "explorer seed " + std::to_string(seed_) + " action " + std::to_string(index_));
                walk.StopAtKnown([this] { return StateKey(); }, &finishable_);
                walk.ToTheEndOfTheChapter();
                passed = walk.Passed();
                if (walk.StoppedAtKnown())
                    ++counts["a finish check that met a state known finishable"];
            }
            h.Shutdown();
            setenv("XDG_DATA_HOME", h.home_.Path().c_str(), 1);
        }
        ledger_.Skip(h.LogLines());
        const bool finished = !::testing::Test::HasFailure();
        if (finished) {
            finishable_.insert(key);
            finishable_.insert(passed.begin(), passed.end());
            Checked("played to its end");
        }
        ContinueFromTheMainMenu(h, location);
        std::fprintf(stderr, "explorer seed %u: action %d: the finish check took %.0f s\n", seed_, index_,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!finished)
            Fail("the story cannot be finished from here (" + when + ")");
        WaitAtRest();
        plat::SeedRand(seed_ * 1009u + uint32_t(index_));
    }
    // What the walk reached, as lines: the places and minigames, and each thing the scripts answer, reached or not.
    std::string Reached() const {
        const auto join = [](const std::set<std::string>& names) {
            std::string text;
            for (const std::string& name : names)
                text += (text.empty() ? "" : ", ") + name;
            return text;
        };
        return "  locations (" + std::to_string(locations_.size()) + "): " + join(locations_) + "\n  minigames (" +
               std::to_string(minigames_.size()) + "): " + join(minigames_) +
               "\n  ways taken: " + std::to_string(waysTaken_.size()) +
               "\n  items used on things: " + std::to_string(itemUses_.size()) + "\n";
    }
    const std::set<std::string>& ReachedKeys() const { return reached_; }
    // Each key reached, with the action that reached it and the finish check that came after it, in the scripts'
    // order.
    std::string Account(const std::vector<std::string>& keys) const {
        std::string text;
        for (const std::string& key : keys) {
            const auto at = reachedAt_.find(key);
            if (at == reachedAt_.end())
                continue;
            const auto check = checkedBy_.find(key);
            text += "  #" + std::to_string(at->second) + " " + key + "; then " +
                    (check == checkedBy_.end() ? std::string("no finish check") : check->second) + "\n";
        }
        return text;
    }
    int Index() const { return index_; }
    std::map<std::string, int> counts;

private:
    struct Action {
        int weight;
        const char* name;
        bool (Explorer::*when)();
        void (Explorer::*run)();
    };

    void RunOne() {
        static const Action kActions[] = {
            {30, "a click on something drawn", &Explorer::Always, &Explorer::ClickSomething},
            {8, "a way out, all items tried here", &Explorer::TriedHere, &Explorer::TakeWayOut},
            {5, "a way not taken yet", &Explorer::NewWayDrawn, &Explorer::TakeWayOut},
            {40, "a way not taken yet, all items tried here", &Explorer::OnlyNewWays, &Explorer::TakeWayOut},
            {10, "an item used", &Explorer::StripReachable, &Explorer::UseItem},
            {50, "an item used on a thing not tried with it", &Explorer::NewItemUse, &Explorer::UseItem},
            {5, "the hint", &Explorer::HintDrawn, &Explorer::PressHint},
            {15, "the hint followed", &Explorer::HintInPlay, &Explorer::FollowHint},
            {60, "the hint followed, nothing new at hand", &Explorer::NothingNew, &Explorer::FollowHint},
            {40, "the hint followed back to a minigame left unwon", &Explorer::MinigameToFinish, &Explorer::FollowHint},
            {6, "a button of the panel", &Explorer::StripReachable, &Explorer::PanelButton},
            {3, "the menu and back", &Explorer::StripReachable, &Explorer::MenuAndBack},
            {3, "Esc", &Explorer::Always, &Explorer::Escape},
            {3, "a right click", &Explorer::Always, &Explorer::RightClick},
            {25, "the dialogue clicked", &Explorer::DialogueShown, &Explorer::ClickDialogue},
            {10, "a way out of the minigame", &Explorer::InMinigame, &Explorer::LeaveMinigame},
            {60, "a way out of the minigame not taken yet", &Explorer::NewMinigameWay, &Explorer::LeaveMinigame},
            {20, "a way out of the close-up not taken yet", &Explorer::NewCloseUpWay, &Explorer::LeaveCloseUp},
            {3, "a wait", &Explorer::Always, &Explorer::Wait},
            {20, "a window closed", &Explorer::WindowCloseDrawn, &Explorer::CloseWindow},
            {15, "the hinted place clicked", &Explorer::HintShown, &Explorer::ClickHinted},
        };
        // While aims wait, the hint (whose press over a minigame or a puzzle is the Skip) and the ways out of a
        // minigame or a close-up are left to them.
        static const std::vector<void (Explorer::*)()> kLeftToTheAims = {
            &Explorer::PressHint, &Explorer::FollowHint, &Explorer::LeaveMinigame, &Explorer::LeaveCloseUp,
            &Explorer::ClickHinted};
        aimsPending_ = PendingAims();
        h.DrawnFrame();
        int total = 0;
        std::vector<const Action*> open;
        for (const Action& action : kActions)
            if (!(aimsPending_ &&
                  std::find(kLeftToTheAims.begin(), kLeftToTheAims.end(), action.run) != kLeftToTheAims.end()) &&
                (this->*action.when)()) {
                open.push_back(&action);
                total += action.weight;
            }
        int pick = int(random_() % uint32_t(total));
        for (const Action* action : open) {
            if (pick < action->weight) {
                ++counts[action->name];
                Note(action->name);
                (this->*action->run)();
                return;
            }
            pick -= action->weight;
        }
    }

    // The aims: what the scripts answer, each as the catalogue names it, reached on purpose.

    void Reach(const std::string& key) {
        if (reached_.insert(key).second) {
            reachedAt_[key] = index_;
            unchecked_.push_back(key);
            Note("reached: " + key);
            std::fprintf(stderr, "explorer seed %u: action %d: reached %s\n", seed_, index_, key.c_str());
        }
    }
    // The finish check that followed what was reached since the last one.
    void Checked(const std::string& how) {
        for (const std::string& key : unchecked_)
            checkedBy_[key] = "the end checked at #" + std::to_string(index_) + ", " + how;
        unchecked_.clear();
    }
    bool PendingAims() const {
        for (const std::string& aim : aims_)
            if (!reached_.count(aim) && !droppedAims_.count(aim))
                return true;
        return false;
    }
    // A step toward the first aim of the leg not reached yet that can be worked at now; the hint followed when none
    // can (the story goes on toward what the aims need). False when nothing was done.
    bool PursueAims() {
        if (ClearTheWay())
            return true;
        for (const std::string& aim : aims_) {
            if (reached_.count(aim) || droppedAims_.count(aim))
                continue;
            // An aim worked at for long without reaching it is left, named in the account.
            if (aimTries_[aim] > kAimTries) {
                droppedAims_.insert(aim);
                Note("the aim " + aim + " is left after " + std::to_string(kAimTries) + " tries");
                continue;
            }
            if (WorkAt(aim)) {
                ++aimTries_[aim];
                return true;
            }
        }
        // A minigame no aim wants: left unwon the first time (its Skip would carry the story past what the aims
        // still want), skipped when met again, as the hint would have it.
        if (InMinigame()) {
            const bool left = waysLeft_[cMinigame::GetCurrent()->name].count(1) != 0;
            Note(left ? "a minigame no aim wants: skipped" : "a minigame no aim wants: left by the panel's Exit");
            LeaveMinigameBy(left ? 0 : 1, false);
            return true;
        }
        if (!InPlay() || !HintDrawn())
            return false;
        // Over a puzzle the hint is its Skip: a close-up whose ways are still aimed at is not skipped by it.
        const std::string here = FindInnermostLocation()->name;
        for (const std::string& aim : aims_)
            if (!reached_.count(aim) && !droppedAims_.count(aim) && aim.rfind("close-up " + here + " by ", 0) == 0)
                return false;
        Note("nothing aimed at can be worked at here: the hint followed");
        ++counts["the hint followed toward the aims"];
        blocked_.clear();
        FollowHint();
        return true;
    }
    static constexpr int kAimTries = 25;

    // A dialogue, a window over the game or a popup: dealt with as a player does before going on.
    bool ClearTheWay() {
        if (!Settled())
            return false;
        if (DialogueShown()) {
            ClickDialogue();
            return true;
        }
        if (WindowCloseDrawn()) {
            CloseWindow();
            return true;
        }
        if (auto* modal = dynamic_cast<cGameForm*>(cSceneManager::Instance()->GetModalTop())) {
            for (const char* name : {"ok", "close"})
                if (cGameObject* button = modal->node.FindDescendant(name); button && h.IsDrawnObject(button)) {
                    h.Run(0.3f);
                    ClickDrawn(button, "the window's button");
                    h.Run(0.5f);
                    return true;
                }
            if (ClickSomethingOf(modal)) {
                h.Run(0.5f);
                return true;
            }
        }
        return false;
    }

    // "<kind> <place> by <way>": the place and the way.
    static std::pair<std::string, std::string> PlaceAndWay(const std::string& aim, const std::string& kind) {
        const size_t by = aim.find(" by ");
        return {aim.substr(kind.size(), by - kind.size()), aim.substr(by + 4)};
    }

    bool WorkAt(const std::string& aim) {
        static const std::string kUse = "use ", kMinigame = "minigame ", kCloseUp = "close-up ",
                                 kQuitIn = "quit in minigame ";
        if (aim.rfind(kUse, 0) == 0) {
            for (const StoryCatalogue::Use& use : story_.uses)
                if ("use " + use.Key() == aim)
                    return WorkAtUse(use);
            return false;
        }
        if (aim.rfind(kQuitIn, 0) == 0) {
            const std::string minigame = aim.substr(kQuitIn.size());
            if (InMinigame() && cMinigame::GetCurrent()->name == minigame) {
                h.Run(1.0f);
                QuitAndContinue();
                Reach(aim);
                return true;
            }
            return EnterMinigame(minigame);
        }
        if (aim.rfind(kMinigame, 0) == 0) {
            const auto [minigame, way] = PlaceAndWay(aim, kMinigame);
            const auto& ways = StoryCatalogue::MinigameWays();
            if (InMinigame() && cMinigame::GetCurrent()->name == minigame) {
                LeaveMinigameBy(int(std::find(ways.begin(), ways.end(), way) - ways.begin()), true);
                return true;
            }
            return EnterMinigame(minigame);
        }
        if (aim.rfind(kCloseUp, 0) == 0) {
            const auto [closeUp, way] = PlaceAndWay(aim, kCloseUp);
            const auto& ways = StoryCatalogue::CloseUpWays();
            cLocationForm* here = FindInnermostLocation();
            if (InPlay() && here && here->name == closeUp) {
                // Its puzzle solved already: the close-up's ways are left to another leg.
                if (!ShownReadsSkip()) {
                    for (const std::string& each : ways)
                        droppedAims_.insert(kCloseUp + closeUp + " by " + each);
                    Note("the puzzle of " + closeUp + " is solved already: its ways are left");
                    return false;
                }
                LeaveCloseUpBy(int(std::find(ways.begin(), ways.end(), way) - ways.begin()), true);
                return true;
            }
            return StepToward(closeUp);
        }
        if (aim == "quit during a change of screen")
            return QuitDuringAChange();
        return false;
    }
    // The item taken from the strip and used on the thing where the thing is drawn, or a step toward the place.
    bool WorkAtUse(const StoryCatalogue::Use& use) {
        if (!PlayHarness::HasItem(use.item) || MinigameRunning())
            return false;
        cLocationForm* here = FindInnermostLocation();
        if (InPlay() && here && here->name == use.location) {
            cGameObject* thing = here->node.FindDescendant(use.object);
            return thing && UseItemOn(use.item, thing);
        }
        return StepToward(use.location);
    }
    // Into the minigame where the scripts start it: the thing clicked (with the item they name held), or a step
    // toward its place.
    bool EnterMinigame(const std::string& minigame) {
        if (MinigameRunning() || !InPlay())
            return false;
        const auto entries = story_.minigameEntries.find(minigame);
        if (entries == story_.minigameEntries.end())
            return false;
        cLocationForm* here = FindInnermostLocation();
        for (const StoryCatalogue::Way& entry : entries->second) {
            if (!entry.item.empty() && !PlayHarness::HasItem(entry.item))
                continue;
            if (here->name != entry.from)
                return StepToward(entry.from);
            if (blocked_.count(entry.from + "/" + entry.object + "/" + entry.item))
                continue;
            cGameObject* thing = here->node.FindDescendant(entry.object);
            if (!thing)
                continue;
            blocked_.insert(entry.from + "/" + entry.object + "/" + entry.item);
            if (!entry.item.empty())
                return UseItemOn(entry.item, thing);
            if (!ClickDrawn(thing, "toward " + minigame))
                continue;
            h.Run(1.0f);
            return true;
        }
        return false;
    }
    // One step toward the place: out of a close-up that is not on the way, out of the doll house, into it by the
    // panel's house button, or along the ways the scripts lead (a way tried that led nowhere is not tried again until
    // the story has moved on). False when no way is known from here.
    bool StepToward(const std::string& place) {
        if (!InPlay())
            return false;
        cLocationForm* here = FindInnermostLocation();
        const std::string top = PlayHarness::CurrentLocation();
        if (here != currentLocationForm) {
            ++counts["a close-up left on the way"];
            LeaveCloseUpBy(1, false);
            return true;
        }
        if (place == "figurehouse") {
            if (!h.ShowPanel() || !IsClickEnabled(gamePanel->houseButton) || blocked_.count("house"))
                return false;
            blocked_.insert("house");
            ClickDrawn(gamePanel->houseButton, "the panel's house button");
            h.RunUntil([] { return Settled() && !PlayHarness::CurrentLocation().empty(); }, 20.0f);
            h.Run(1.0f);
            return true;
        }
        if (top == "figurehouse") {
            TakeWay(currentLocationForm->node.FindDescendant("exit"));
            return true;
        }
        // The first way of a shortest route, by the ways the scripts lead (with an item when it is held).
        std::map<std::string, const StoryCatalogue::Way*> first;
        std::deque<std::string> open{top};
        first[top] = nullptr;
        while (!open.empty() && !first.count(place)) {
            const std::string at = open.front();
            open.pop_front();
            for (const StoryCatalogue::Way& way : story_.ways)
                if (way.from == at && !first.count(way.to) && (way.item.empty() || PlayHarness::HasItem(way.item)) &&
                    !blocked_.count(way.from + "/" + way.object + "/" + way.item)) {
                    first[way.to] = at == top ? &way : first[at];
                    open.push_back(way.to);
                }
        }
        const auto found = first.find(place);
        if (found == first.end() || !found->second)
            return false;
        const StoryCatalogue::Way& way = *found->second;
        cGameObject* thing = currentLocationForm->node.FindDescendant(way.object);
        blocked_.insert(way.from + "/" + way.object + "/" + way.item);
        if (!thing)
            return false;
        if (!way.item.empty())
            return UseItemOn(way.item, thing);
        if (way.closeUp) {
            if (!ClickDrawn(thing, "toward " + place))
                return false;
            h.RunUntil([] { return Settled(); }, 10.0f);
            h.Run(1.0f);
            return true;
        }
        TakeWay(thing);
        return true;
    }
    // A way out clicked, and frames until the game is at rest there.
    void TakeWay(cGameObject* exit) {
        if (!exit)
            return;
        // The way's object goes with the place it leaves.
        const std::string key = WayKey(exit);
        if (ClickDrawn(exit, "a way out")) {
            waysTaken_.insert(key);
            h.RunUntil([] { return Settled() && !PlayHarness::CurrentLocation().empty(); }, 20.0f);
            h.Run(1.0f);
        }
    }
    // The item taken from its slot where the strip shows it, then pressed on the thing where a press reaches it; put
    // back by a right click when the thing is not reached. True when the item was taken.
    bool UseItemOn(const std::string& item, cGameObject* thing) {
        h.input.MoveTo(kWidth / 2, kHeight / 3);
        h.Run(0.3f);
        if (!h.HoldItem(item))
            return false;
        h.input.MoveTo(kWidth / 2, kHeight / 3);
        h.Run(0.6f);
        h.DrawnFrame();
        Point at;
        cGameObject* taker = h.PressPoint(thing, at) ? h.TakerAt(at) : nullptr;
        if (taker && Below(taker, thing)) {
            Note("the item " + item + " used on \"" + PlayHarness::DescribeObject(thing) + "\" at " +
                 std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
            itemUses_.insert(UseKey(item, thing));
            const std::vector<std::string> uses = UsesAt(item, thing);
            PressAt(at);
            for (const std::string& use : uses)
                Reach(use);
            h.Run(1.0f);
            WaitAtRest();
        } else {
            Note("the item " + item + " held, but no press reaches \"" + PlayHarness::DescribeObject(thing) + "\"");
        }
        if (!gamePanel->inventoryPanel->selectedItem.empty() && !WindowOver()) {
            PressAt(RandomPoint(kHeight - 200.0f), 1);
            h.Run(0.5f);
        }
        return true;
    }
    // The uses the scripts answer of the item on the thing (or what it belongs to), as keys; taken before the press,
    // which may take the place away.
    std::vector<std::string> UsesAt(const std::string& item, const cGameObject* thing) const {
        std::vector<std::string> keys;
        cLocationForm* here = FindInnermostLocation();
        for (const StoryCatalogue::Use& use : story_.uses)
            if (here && use.item == item && use.location == here->name)
                for (const cGameObject* at = thing; at && at != here; at = at->GetParent())
                    if (at->name == use.object)
                        keys.push_back("use " + use.Key());
        return keys;
    }
    // A way out of the place taken, and the game quit by the window's close while the change of screen is under
    // way; continued, the game goes on from one of the two places with what the player had.
    bool QuitDuringAChange() {
        if (!InPlay())
            return false;
        if (FindInnermostLocation() != currentLocationForm) {
            LeaveCloseUpBy(1, false);
            return true;
        }
        const std::string from = PlayHarness::CurrentLocation();
        cGameObject* exit = nullptr;
        for (const StoryCatalogue::Way& way : story_.ways)
            if (way.from == from && way.item.empty() && !way.closeUp)
                if (cGameObject* thing = currentLocationForm->node.FindDescendant(way.object);
                    thing && h.IsDrawnObject(thing) && !quitWays_.count(from + "/" + way.object)) {
                    exit = thing;
                    quitWays_.insert(from + "/" + way.object);
                    break;
                }
        if (!exit)
            return StepToward(from == "location_1_1" ? "location_2_3" : "location_1_1");
        const std::vector<std::string> before = SavedPlay::Capture().inventory;
        if (!ClickDrawn(exit, "a way out, to quit during the change"))
            return false;
        if (!h.RunUntil([] { return cScreenFade::Instance()->running || !pendingLocation.empty(); }, 3.0f)) {
            Note("the way led nowhere");
            return true;
        }
        h.Run(0.2f);
        Note("quit by the window's close during the change of screen from " + from);
        ++counts["a quit during a change of screen"];
        if (!QuitByClosingTheWindow(h))
            return true;
        h.Shutdown();
        ContinueFromTheMainMenu(h, "");
        if (::testing::Test::HasFatalFailure())
            return true;
        WaitAtRest();
        EXPECT_EQ(SavedPlay::Capture().inventory, before) << "the inventory after a quit during a change of screen";
        Note("continued in " + PlayHarness::CurrentLocation());
        Reach("quit during a change of screen");
        return true;
    }

    // Frames until the game is at rest: no change of screen, no film, no load under way (bounded); the walk's
    // choices are made only then.
    void WaitAtRest() {
        h.RunUntil(
            [] {
                if (!currentLocationForm)
                    return AtMainMenu();
                const cGameForm* movie = currentLocationForm->movieForm;
                const bool film =
                    movie && movie->GetState() >= cGameForm::kAppear && movie->GetState() <= cGameForm::kDisappear;
                return Settled() && !film;
            },
            30.0f);
    }
    // The hint button over a minigame or a close-up's puzzle reads Skip: its caption as last drawn (the panel
    // brought up first where it has slid away).
    static bool ReadsSkip() {
        cHintPanel* hints = gamePanel ? gamePanel->hintPanel.get() : nullptr;
        cGameObject* caption = hints && hints->hintButton ? hints->hintButton->node.FindChild("text") : nullptr;
        auto* text = dynamic_cast<cGameText*>(caption);
        return text && text->textModel.text == cTextManager::Instance()->GetText("skip");
    }
    bool ShownReadsSkip() { return h.ShowPanel() && ReadsSkip(); }
    // The state of the story as far as its end can depend on it, for telling a state checked before: where the
    // player is, what is held, the scripts' variables (less the panel's own and what only counts or plays), the
    // hidden-object scenes, and whether each object a script may change is shown and takes clicks (live in the
    // places open, as stored for the others).
    std::string StateKey() const {
        std::string key = PlayHarness::CurrentLocation();
        std::set<std::string> open;
        for (cLocationForm* at = currentLocationForm; at;
             at = at->sublocations ? at->sublocations->openSublocation : nullptr) {
            key += ">" + at->name;
            open.insert(at->name);
        }
        if (MinigameRunning())
            key += " (minigame " + cMinigame::GetCurrent()->name + ")";
        const cGameProfile* profile = currentGameProfile;
        if (!profile)
            return key;
        for (const cGameProfile::Item& item : profile->items)
            key += "|" + item.name + " x" + std::to_string(item.count);
        for (const auto& [scope, record] : profile->records)
            for (const auto& [name, value] : record.variables)
                if (!value.empty() && scope != "gpanel" && name != "music" && name.find("__sys") == std::string::npos &&
                    !(scope == "global" && (name == "morphing_found" || name == "extra_content_unlocked_anim_played")))
                    key += "|" + scope + "." + name + "=" + value;
        for (const cIspyScene& scene : profile->ispyScenes) {
            key += "|" + scene.sceneName + (scene.open ? " open" : " closed");
            for (const auto& [item, found] : scene.items)
                key += found ? " +" + item : " " + item;
        }
        // Each object by its name, in the order of the names, so that a place open and the same place restored from
        // its record give one key.
        std::set<std::string> objects;
        for (const auto& [location, names] : story_.scriptable) {
            if (open.count(location)) {
                const std::function<void(const cGameObject*)> walk = [&](const cGameObject* object) {
                    for (cGameObject* child : object->node.children) {
                        if (dynamic_cast<const cGameForm*>(child))
                            continue;
                        if (names.count(child->name))
                            objects.insert(location + "/" + child->name + (child->properties.active ? " shown" : "") +
                                           (IsClickEnabled(child) ? " clickable" : ""));
                        walk(child);
                    }
                };
                for (cLocationForm* at = currentLocationForm; at;
                     at = at->sublocations ? at->sublocations->openSublocation : nullptr)
                    if (at->name == location)
                        walk(at);
                continue;
            }
            const auto record = profile->records.find(location);
            if (record == profile->records.end())
                continue;
            for (const auto& [path, state] : record->second.objectStates) {
                const size_t dot = path.rfind('.');
                const std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
                if (names.count(name))
                    objects.insert(location + "/" + name + (state.visible ? " shown" : "") +
                                   (state.clickEnabled ? " clickable" : ""));
            }
        }
        for (const std::string& object : objects)
            key += "|" + object;
        return key;
    }

    // What the game is doing now.
    static bool Settled() {
        return currentLocationForm && currentLocationForm->GetState() == cGameForm::kWorking &&
               !cScreenFade::Instance()->running && pendingLocation.empty() && gamePanel;
    }
    static bool MinigameRunning() { return cMinigame::GetCurrent() != nullptr; }
    static bool DiaryOpen() { return IsDiaryOpen(); }
    static bool OptionsOpen() {
        return gamePanel && gamePanel->optionsWindow && gamePanel->optionsWindow->GetState() != cGameForm::kIdle &&
               gamePanel->optionsWindow->properties.active;
    }
    static bool Talking() { return dialogManager && dialogManager->IsBusy(); }
    // A dialogue of the story, not one of the game's own remarks (a wrong item, the hint's, a minigame's comment on
    // a piece, a close-up puzzle's on a turn: the cabinet's dial, the clock's hands): only the story waits on its
    // dialogues, and a remark cut by a quit is not said again.
    static bool StoryDialogue() {
        if (MinigameRunning())
            return false;
        static const std::set<std::string> kRemarks = {"special", "hint", "l3_02_door", "l8_1_clock"};
        for (const auto& [group, dialogues] : dialogManager->dialogs)
            if (dialogues.count(dialogManager->currentDialog))
                return !kRemarks.count(group);
        return true;
    }
    static bool AtMainMenu() {
        return !currentLocationForm && mainMenuLauncher.window &&
               mainMenuLauncher.window->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
    }
    bool Always() { return true; }
    // No window is over the location: the menu, the journal, the strategy guide, a dialogue.
    static bool WindowOver() {
        return DiaryOpen() || OptionsOpen() || Talking() || cSceneManager::Instance()->GetModalTop() != nullptr;
    }
    bool InPlay() { return Settled() && !MinigameRunning() && !WindowOver(); }
    // A way out of the place in play that the walk has not taken from there yet: the walk goes on to the rooms
    // further in rather than staying where it began.
    bool NewWayDrawn() {
        if (!InPlay())
            return false;
        for (cGameObject* exit : WaysOut())
            if (!waysTaken_.count(WayKey(exit)) && h.IsDrawnObject(exit))
                return true;
        return false;
    }
    bool StripReachable() {
        return InPlay() && !(helpManager && helpManager->tipShown) && PlayHarness::CurrentLocation() != "figurehouse";
    }
    // The hint button drawn. Its charge is left out of the choice: how far it has filled depends on how long the
    // changes of screen took; an action that presses it waits for the charge, as a player waits.
    bool HintDrawn() {
        return Settled() && !OptionsOpen() && gamePanel->hintPanel && h.IsDrawnObject(gamePanel->hintPanel->hintButton);
    }
    void WaitForTheCharge() {
        Note("waiting for the hint's charge");
        h.RunUntil([] { return !Settled() || gamePanel->hintPanel->Charge() >= 1.0f; }, 150.0f);
        h.DrawnFrame();
    }
    // The close button of the journal, a menu or the strategy guide, drawn where a press reaches it: the walk does
    // not stay in them, or it never gets far into the game.
    cGameObject* WindowClose() {
        h.DrawCurrentFrame();
        Point at;
        if (DiaryOpen() && cDiary::instance->close && h.PressPoint(cDiary::instance->close, at))
            return cDiary::instance->close;
        for (const cGameObject* item : h.drawnItems_) {
            const cGameObject* parent = item->GetParent();
            if (item->name == "close" && parent &&
                (parent->name == "window_options" || parent->name == "strategy_guide") &&
                h.PressPoint(const_cast<cGameObject*>(item), at) && h.TakerAt(at) == item)
                return const_cast<cGameObject*>(item);
        }
        return nullptr;
    }
    bool WindowCloseDrawn() { return WindowClose() != nullptr; }
    // The hint's sign over a thing of the scene: the effect it spawned there, drawn.
    bool HintShown() { return Settled() && HintSign() != nullptr; }
    cGameObject* HintSign() {
        cHintPanel* hint = gamePanel ? gamePanel->hintPanel.get() : nullptr;
        if (!hint)
            return nullptr;
        if (h.IsDrawnObject(hint->hintEffect))
            return hint->hintEffect;
        for (cGameObject* effect : hint->spawnedEffects.effects)
            if (h.IsDrawnObject(effect))
                return effect;
        return nullptr;
    }
    bool DialogueShown() { return h.DialogueWindowDrawn() != nullptr; }
    // An open hidden-object list with everything found, or a find still flying to it; why, for a failure.
    static bool ListEnding(std::string& why, bool orFlying) {
        bool ending = false;
        if (gamePanel && gamePanel->ispyPanel)
            for (cIspyControl* list : gamePanel->ispyPanel->lists) {
                const cIspyScene* scene = list->FindScene();
                auto* texts = dynamic_cast<cIspyListPanel*>(list);
                const bool flying = orFlying && texts && !texts->flights.empty();
                if (!flying && (list->closed || !scene || scene->items.empty() ||
                                !std::all_of(scene->items.begin(), scene->items.end(),
                                             [](const auto& item) { return item.second; })))
                    continue;
                ending = true;
                why = list->name + ": " + std::to_string(list->pendingItems.size()) + " pending, the complete list \"" +
                      gamePanel->ispyPanel->GetCurrentListName() + "\"";
                if (texts) {
                    why += ", " + std::to_string(texts->flights.size()) + " flights";
                    for (cGameObject* slot : texts->textSlots)
                        if (slot->animation.IsAnyPlaying())
                            why += ", " + slot->name + " plays " + slot->animation.GetCurrentAnimationName();
                }
            }
        return ending;
    }
    // The hidden-object scenes (named so) put the journal and the house away while they are open.
    static bool InHiddenObjectScene() {
        cLocationForm* location = FindInnermostLocation();
        return location && location->name.find("ispy") != std::string::npos;
    }
    bool InMinigame() { return Settled() && MinigameRunning() && !WindowOver(); }
    // A minigame not yet left by each of its ways (Skip aside).
    bool NewMinigameWay() { return InMinigame() && waysLeft_[cMinigame::GetCurrent()->name].size() < 3; }
    // A close-up open over the location and not yet left by each of its ways.
    bool NewCloseUpWay() {
        cLocationForm* closeUp = FindInnermostLocation();
        return InPlay() && closeUp && closeUp != currentLocationForm && closeUpWays_[closeUp->name].size() < 3;
    }
    // The things of the scene in play that take a click, as last drawn.
    std::vector<cGameObject*> Clickables() {
        std::vector<cGameObject*> things;
        cLocationForm* scene = FindInnermostLocation();
        for (const cGameObject* item : h.drawnItems_) {
            auto* object = const_cast<cGameObject*>(item);
            if (scene && Below(object, scene) && object != scene && !object->name.empty() && IsClickEnabled(object) &&
                !PassingEffect(object) && std::find(things.begin(), things.end(), object) == things.end())
                things.push_back(object);
        }
        return things;
    }
    // The sparkles over the areas a location points out, the hint's sign and the changing objects come and go on
    // their own time (a changing object's first moment is drawn as its place loads, not on the walk's seed): the
    // walk chooses among the things drawn without them, so that its choice is the same on every run.
    static bool PassingEffect(const cGameObject* object) {
        cHintPanel* hint = gamePanel ? gamePanel->hintPanel.get() : nullptr;
        for (const cGameObject* at = object; at; at = at->GetParent()) {
            if (at->name == "active_area_star" || dynamic_cast<const cMorphingObject*>(at))
                return true;
            if (hint && (at == hint->hintEffect ||
                         std::find(hint->spawnedEffects.effects.begin(), hint->spawnedEffects.effects.end(), at) !=
                             hint->spawnedEffects.effects.end()))
                return true;
        }
        return false;
    }
    // The things in an order drawn from the action's generator by their paths, not by their drawing (objects at one
    // depth are drawn in either order): one thing more or less drawn leaves the order of the others as it was.
    std::vector<cGameObject*> SeededOrder(std::vector<cGameObject*> objects) {
        const uint64_t salt = random_();
        std::vector<std::pair<uint64_t, cGameObject*>> ranked;
        for (cGameObject* object : objects) {
            // FNV-1a over the path, from the salt: the same on every machine.
            uint64_t rank = 14695981039346656037ull ^ salt;
            for (const char c : PlayHarness::DescribeObject(object))
                rank = (rank ^ uint8_t(c)) * 1099511628211ull;
            ranked.emplace_back(rank, object);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < ranked.size(); ++i)
            objects[i] = ranked[i].second;
        return objects;
    }
    std::string UseKey(const std::string& item, const cGameObject* thing) const {
        return item + " on " + PlayHarness::CurrentLocation() + "/" + thing->name;
    }
    // An item held that has not been used on a thing drawn here yet.
    bool NewItemUse() {
        if (!StripReachable() || !currentGameProfile)
            return false;
        const std::vector<cGameObject*> things = Clickables();
        for (const cGameProfile::Item& item : currentGameProfile->items)
            if (item.count > 0)
                for (const cGameObject* thing : things)
                    if (!itemUses_.count(UseKey(item.name, thing)))
                        return true;
        return false;
    }
    // The place in play has been tried with every item held: on, by any way out.
    bool TriedHere() { return InPlay() && !NewItemUse(); }
    // The place in play has been tried with every item held: on to a way not taken yet.
    bool OnlyNewWays() { return NewWayDrawn() && !NewItemUse(); }
    bool HintInPlay() { return InPlay() && HintDrawn() && PlayHarness::CurrentLocation() != "figurehouse"; }
    // Nothing new at hand (no way not taken, no item not yet used on a thing here, no way out of the close-up not
    // taken), the hint charged: it shows the way on.
    bool NothingNew() {
        return InPlay() && HintDrawn() && !NewWayDrawn() && !NewItemUse() && !NewCloseUpWay() &&
               PlayHarness::CurrentLocation() != "figurehouse";
    }

    // A minigame was left unwon and has not been skipped yet: the hint leads back to it (the story goes on past it,
    // and what comes after it is reached too).
    bool MinigameToFinish() {
        if (!HintInPlay())
            return false;
        for (const auto& [minigame, ways] : waysLeft_)
            if (!ways.empty() && !ways.count(0))
                return true;
        return false;
    }

    // The puzzle the player is at: a minigame, or a close-up that holds a puzzle still to solve (the hint's button
    // reads Skip over it, as last drawn); empty when none.
    std::string OpenPuzzle() const {
        if (MinigameRunning())
            return "minigame " + cMinigame::GetCurrent()->name;
        cLocationForm* here = FindInnermostLocation();
        if (here && here != currentLocationForm && story_.closeUpPuzzles.count(here->name) && ReadsSkip())
            return "close-up " + here->name;
        return std::string();
    }
    // The places open, the location and its close-ups, as one text.
    static std::string OpenPlaces() {
        std::string places;
        for (cLocationForm* at = currentLocationForm; at;
             at = at->sublocations ? at->sublocations->openSublocation : nullptr)
            places += ">" + at->name;
        return places;
    }
    void NoteReached() {
        for (cLocationForm* at = currentLocationForm; at;
             at = at->sublocations ? at->sublocations->openSublocation : nullptr)
            locations_.insert(at->name);
        if (MinigameRunning())
            minigames_.insert(cMinigame::GetCurrent()->name);
    }
    int MinigameExits() const {
        int exits = 0;
        for (const auto& [name, ways] : waysLeft_)
            exits += int(ways.size());
        return exits;
    }
    int CloseUpExits() const {
        int exits = 0;
        for (const auto& [name, ways] : closeUpWays_)
            exits += int(ways.size());
        return exits;
    }

    void Note(const std::string& what) {
        journal_.push_back("#" + std::to_string(index_) + " " + PlayHarness::CurrentLocation() + ": " + what);
        if (verbose_)
            std::fprintf(stderr, "explorer %s\n", journal_.back().c_str());
        if (journal_.size() > 40)
            journal_.pop_front();
    }
    void Fail(const std::string& why) {
        std::string text;
        for (const std::string& line : journal_)
            text += "  " + line + "\n";
        const std::string picture =
            "explorer_seed_" + std::to_string(seed_) + "_action_" + std::to_string(index_) + ".png";
        if (cSceneManager::Exists())
            plat::WritePng(picture, h.Screenshot());
        ADD_FAILURE() << why << " (the frame: " << picture << ") at action " << index_ << " of seed " << seed_
                      << " (replay with KARVEL_EXPLORER_SEED=" << seed_ << " KARVEL_EXPLORER_ACTIONS=" << index_ + 1
                      << "); the last actions:\n"
                      << text;
    }

    // A press and a release of the button at the point, one frame apart, after the pointer got there.
    void PressAt(const Point& at, int button = 0) {
        h.input.MoveTo(at.x, at.y);
        h.Frame();
        h.input.Button(button, true);
        h.Frame();
        h.input.Button(button, false);
        h.Frame();
    }
    bool ClickDrawn(cGameObject* object, const std::string& what) {
        Point at;
        if (!object || !h.PressPoint(object, at)) {
            Note(what + ": not where a press reaches it");
            return false;
        }
        Note(what + " \"" + PlayHarness::DescribeObject(object) + "\" at " + std::to_string(int(at.x)) + "," +
             std::to_string(int(at.y)));
        PressAt(at);
        return true;
    }
    Point RandomPoint(float bottom = kHeight) {
        std::uniform_real_distribution<float> x(4.0f, kWidth - 4.0f), y(4.0f, bottom - 4.0f);
        const float px = x(random_);
        return {px, y(random_)};
    }
    // Drawn things the walk leaves to its own actions: the main menu (left by Continue), the options that end the run
    // or change the window, the ways out (taken by their own actions, so that a place is tried before it is left), and
    // while aims wait the hint button (the Skip over a minigame or a puzzle).
    bool Excluded(const cGameObject* object) const {
        if (mainMenuLauncher.window && Below(object, mainMenuLauncher.window))
            return true;
        if (aimsPending_ && gamePanel && gamePanel->hintPanel && Below(object, gamePanel->hintPanel->hintButton))
            return true;
        for (const cGameObject* at = object; at; at = at->GetParent())
            if (at->name == "fullscreen" || at->name == "to_main_menu" || at->name.rfind("exit", 0) == 0)
                return true;
        return false;
    }
    // A drawn thing (of the given one when set) that a press reaches, preferring one that takes the press.
    bool ClickSomethingOf(const cGameObject* within) {
        h.DrawCurrentFrame();
        std::vector<cGameObject*> drawn;
        for (const cGameObject* item : h.drawnItems_) {
            auto* object = const_cast<cGameObject*>(item);
            if ((!within || Below(object, within)) && !Excluded(object) && !PassingEffect(object) &&
                std::find(drawn.begin(), drawn.end(), object) == drawn.end())
                drawn.push_back(object);
        }
        drawn = SeededOrder(std::move(drawn));
        cGameObject* fallback = nullptr;
        Point fallbackAt;
        for (size_t i = 0; i < drawn.size() && i < 16; ++i) {
            Point at;
            if (!h.PressPoint(drawn[i], at))
                continue;
            cGameObject* taker = h.TakerAt(at);
            if (taker && !Excluded(taker)) {
                Note("a click on \"" + PlayHarness::DescribeObject(taker) + "\" at " + std::to_string(int(at.x)) + "," +
                     std::to_string(int(at.y)));
                PressAt(at);
                return true;
            }
            if (!fallback) {
                fallback = drawn[i];
                fallbackAt = at;
            }
        }
        if (!fallback)
            return false;
        Note("a click on \"" + PlayHarness::DescribeObject(fallback) + "\" at " + std::to_string(int(fallbackAt.x)) +
             "," + std::to_string(int(fallbackAt.y)));
        PressAt(fallbackAt);
        return true;
    }

    // The actions.

    // Mostly a thing of the scene in play (the location, its close-up or its minigame), else anything drawn.
    void ClickSomething() {
        const cGameObject* scene = nullptr;
        if (InPlay() && random_() % 3 != 0)
            scene = FindInnermostLocation();
        if (InMinigame() && random_() % 3 != 0)
            scene = cMinigame::GetCurrent();
        if (!ClickSomethingOf(scene) && !ClickSomethingOf(nullptr)) {
            const Point at = RandomPoint();
            Note("a click on an empty place");
            PressAt(at);
        }
        h.Run(0.5f);
    }
    // The objects of the open location (the innermost close-up) whose names say they lead away.
    static std::vector<cGameObject*> WaysOut() {
        std::vector<cGameObject*> exits;
        std::deque<cGameObject*> open{FindInnermostLocation()};
        while (!open.empty()) {
            cGameObject* object = open.front();
            open.pop_front();
            if (!object)
                continue;
            if (object->name.rfind("exit", 0) == 0)
                exits.push_back(object);
            for (cGameObject* child : object->node.children)
                if (child->properties.active)
                    open.push_back(child);
        }
        return exits;
    }
    static std::string WayKey(const cGameObject* exit) { return PlayHarness::CurrentLocation() + "/" + exit->name; }
    // One of them, a way not taken yet from here first.
    void TakeWayOut() {
        std::vector<cGameObject*> exits = WaysOut();
        std::shuffle(exits.begin(), exits.end(), random_);
        std::stable_partition(exits.begin(), exits.end(),
                              [&](const cGameObject* exit) { return !waysTaken_.count(WayKey(exit)); });
        for (cGameObject* exit : exits)
            if (const std::string key = WayKey(exit); ClickDrawn(exit, "a way out")) {
                waysTaken_.insert(key);
                h.RunUntil([] { return Settled() && !PlayHarness::CurrentLocation().empty(); }, 20.0f);
                h.Run(1.0f);
                return;
            }
        Note("no way out is drawn");
    }
    // An item taken from a drawn slot of the strip and used on a thing of the scene, one it has not been used on yet
    // first (else anywhere); when it is still on the cursor, a right click puts it back.
    void UseItem() {
        std::vector<cGameObject*> things = Clickables();
        if (!h.ShowPanel())
            return;
        cInventoryPanel* strip = gamePanel->inventoryPanel.get();
        std::vector<cInventorySlot*> slots;
        for (cInventorySlot* slot : strip->slotObjects)
            if (slot && slot->count > 0 && h.IsDrawnObject(slot))
                slots.push_back(slot);
        if (slots.empty()) {
            Note("the strip shows no item");
            return;
        }
        std::shuffle(slots.begin(), slots.end(), random_);
        things = SeededOrder(std::move(things));
        cInventorySlot* slot = slots.front();
        cGameObject* target = nullptr;
        for (cInventorySlot* candidate : slots) {
            const auto untried = std::find_if(things.begin(), things.end(), [&](const cGameObject* thing) {
                return !itemUses_.count(UseKey(candidate->item, thing));
            });
            if (untried != things.end()) {
                slot = candidate;
                target = *untried;
                break;
            }
        }
        const std::string item = slot->item;
        if (!ClickDrawn(slot, "the item " + item + " taken"))
            return;
        h.Run(0.2f);
        if (strip->selectedItem != item) {
            Note("the slot's click left \"" + strip->selectedItem + "\" on the cursor");
            return;
        }
        if (target || random_() % 4 != 0) {
            h.input.MoveTo(kWidth / 2, kHeight / 3);
            h.Run(0.6f);
            h.DrawnFrame();
            Point at;
            cGameObject* taker = target && h.PressPoint(target, at) ? h.TakerAt(at) : nullptr;
            if (taker && Below(taker, FindInnermostLocation())) {
                itemUses_.insert(UseKey(item, taker));
                itemUses_.insert(UseKey(item, target));
                Note("the item " + item + " used on \"" + PlayHarness::DescribeObject(taker) + "\" at " +
                     std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
                const std::vector<std::string> uses = UsesAt(item, taker);
                PressAt(at);
                for (const std::string& use : uses)
                    Reach(use);
            } else {
                if (target)
                    itemUses_.insert(UseKey(item, target));
                if (!ClickSomethingOf(FindInnermostLocation()))
                    PressAt(RandomPoint(kHeight - 200.0f));
            }
            h.Run(0.5f);
        }
        // A window that came over the game meanwhile (a list's popup of items) takes the right click itself.
        if (strip->selectedItem.empty() || WindowOver())
            return;
        const std::string held = strip->selectedItem;
        Note("a right click with " + held + " on the cursor");
        PressAt(RandomPoint(kHeight - 200.0f), 1);
        h.Run(0.5f);
        EXPECT_EQ(strip->selectedItem, "") << "a right click leaves " << held << " on the cursor";
        if (PlayHarness::HasItem(held)) {
            h.ShowPanel();
            EXPECT_NE(strip->FindSlot(held), nullptr) << held << " is not back in the strip after a right click";
        }
    }
    // The hint pressed and what it shows followed, as the hint walk follows it.
    void FollowHint() {
        // Over a puzzle the hint is its Skip.
        skipped_ = skipped_ || ReadsSkip();
        HintWalk walk(h, "explorer seed " + std::to_string(seed_) + " action " + std::to_string(index_));
        walk.FollowOneHint();
        h.Run(0.5f);
    }
    // The open close-up left by its close button, the panel's Exit or Esc (which brings the menu), a way not taken
    // from it yet first.
    void LeaveCloseUp() {
        cLocationForm* closeUp = FindInnermostLocation();
        std::set<int>& used = closeUpWays_[closeUp->name];
        std::vector<int> ways;
        for (int way = 1; way < 4; ++way)
            if (!used.count(way))
                ways.push_back(way);
        const int way = ways.empty() ? 1 + int(random_() % 3) : ways[random_() % ways.size()];
        LeaveCloseUpBy(way, false);
    }
    // The close-up left by the way (numbered as the catalogue's: the Skip over its puzzle, its close button, the
    // panel's Exit, Esc and the in-game menu it brings, left to the main menu when the way is aimed at, else as it
    // comes). Left with its puzzle unsolved: the story must still be finishable.
    void LeaveCloseUpBy(int way, bool aimed) {
        cLocationForm* closeUp = FindInnermostLocation();
        const std::string name = closeUp->name;
        closeUpWays_[name].insert(way);
        // A close-up that holds a puzzle: left with the puzzle still to solve (the Skip offered over it), or one the
        // player cannot solve any more (the Skip not offered either), the end is checked after it.
        const bool holdsPuzzle = story_.closeUpPuzzles.count(name) != 0;
        const bool puzzle = holdsPuzzle && ShownReadsSkip();
        h.DrawnFrame();
        bool taken = false;
        switch (way) {
        case 0:
            WaitForTheCharge();
            taken = puzzle && Settled() && ClickDrawn(gamePanel->hintPanel->hintButton, "the skip over the puzzle");
            skipped_ = skipped_ || taken;
            if (taken)
                h.RunUntil([] { return !ReadsSkip(); }, 10.0f);
            break;
        case 1:
            if (cGameObject* close = closeUp->node.FindDescendant("close"); close && h.IsDrawnObject(close)) {
                taken = ClickDrawn(close, "the close-up's close button");
                break;
            }
            // A close-up without a close button is left by its own way out (the cellar's way up), else by the
            // panel's Exit.
            for (cGameObject* exit : WaysOut())
                if (h.IsDrawnObject(exit)) {
                    taken = ClickDrawn(exit, "the close-up's way out");
                    break;
                }
            if (taken)
                break;
            Note("the close-up has no close button drawn");
            [[fallthrough]];
        case 2:
            if (h.ShowPanel())
                taken = ClickDrawn(gamePanel->node.FindByPath("panel_menu/exit"), "the panel's Exit over the close-up");
            break;
        default:
            Note("Esc over the close-up");
            h.PressKey(plat::kKeyEscape);
            taken = aimed &&
                    h.RunUntil([] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; }, 3.0f) &&
                    LeaveTheMenu(true);
            break;
        }
        h.Run(1.0f);
        WaitAtRest();
        if (taken && puzzle)
            Reach("close-up " + name + " by " + StoryCatalogue::CloseUpWays()[size_t(way)]);
        if (taken && holdsPuzzle && way != 0 && Settled())
            CheckFinishable(name + " left" + (puzzle ? " with its puzzle unsolved" : "") + " by " +
                            StoryCatalogue::CloseUpWays()[size_t(way)]);
        if (taken && puzzle && way != 0 && !::testing::Test::HasFailure())
            CheckOpensAgain(name);
    }
    // A close-up left with its puzzle unsolved opens again the way the scripts lead into it from where the player is
    // (the thing clicked, or the item they name used on it when it is held), and is closed again: a puzzle the player
    // left is one the player can come back to, whether or not the story's end needs it.
    void CheckOpensAgain(const std::string& closeUp) {
        WaitAtRest();
        if (!InPlay() || FindInnermostLocation() != currentLocationForm)
            return;
        const std::string from = PlayHarness::CurrentLocation();
        std::vector<std::string> tried;
        for (const StoryCatalogue::Way& way : story_.ways) {
            if (way.from != from || way.to != closeUp || !way.closeUp)
                continue;
            cGameObject* thing = currentLocationForm->node.FindDescendant(way.object);
            if (!thing || (!way.item.empty() && !PlayHarness::HasItem(way.item)))
                continue;
            tried.push_back(way.object + (way.item.empty() ? "" : " with " + way.item));
            const bool pressed =
                way.item.empty() ? ClickDrawn(thing, "back into " + closeUp) : UseItemOn(way.item, thing);
            if (!pressed)
                continue;
            h.RunUntil([] { return Settled(); }, 10.0f);
            h.Run(1.0f);
            WaitAtRest();
            cLocationForm* here = FindInnermostLocation();
            if (here && here->name == closeUp) {
                ++counts["a close-up left unsolved opened again"];
                if (cGameObject* close = here->node.FindDescendant("close"); close && h.IsDrawnObject(close))
                    ClickDrawn(close, "the close-up's close button");
                else if (h.ShowPanel())
                    ClickDrawn(gamePanel->node.FindByPath("panel_menu/exit"), "the panel's Exit over the close-up");
                h.Run(1.0f);
                WaitAtRest();
                return;
            }
            // A line said over the thing instead: clicked through before the next way is tried.
            for (int line = 0; line < 5 && ClearTheWay(); ++line)
                h.Run(0.3f);
        }
        if (tried.empty())
            return;
        std::string ways;
        for (const std::string& way : tried)
            ways += (ways.empty() ? "" : ", ") + way;
        Fail("the close-up " + closeUp + ", left with its puzzle unsolved, does not open again from " + from +
             " (tried: " + ways + ")");
    }
    // The hint asked; when it says there is nothing to do here, its solver, asked, must know no step either.
    void PressHint() {
        WaitForTheCharge();
        if (!Settled() || !ClickDrawn(gamePanel->hintPanel->hintButton, "the hint"))
            return;
        for (int frame = 0; frame < 60; ++frame) {
            h.Frame();
            if (Talking() && (dialogManager->currentDialog == "exitkp" || dialogManager->currentDialog == "exitkpce")) {
                Note("the hint says nothing is left to do here");
                for (cLocationForm* location : {FindInnermostLocation(), currentLocationForm}) {
                    cHintSolver solver(location);
                    std::vector<cHintAction> steps;
                    if (solver.FindNextHint(steps))
                        for (const cHintAction& step : steps)
                            if (step.kind != 10)
                                ADD_FAILURE()
                                    << "the hint says nothing is left to do in " << location->name
                                    << " while its solver knows a step: kind " << step.kind << " on \"" << step.target
                                    << "\" with \"" << step.item << "\" to \"" << step.destination << "\"";
                }
                break;
            }
        }
        h.Run(0.5f);
    }
    // The journal, the map (the house) or the menu of the panel, as its button is drawn.
    void PanelButton() {
        if (!h.ShowPanel())
            return;
        cGameObject* buttons[] = {gamePanel->diaryButton, gamePanel->houseButton, gamePanel->menuButton};
        cGameObject* button = buttons[random_() % 3];
        ClickDrawn(button, "the panel's button");
        h.Run(1.0f);
    }
    // The panel's Menu, then the menu closed, or left to the main menu and the game continued from it.
    void MenuAndBack() {
        if (!h.ShowPanel() || !ClickDrawn(gamePanel->menuButton, "the panel's Menu"))
            return;
        if (!h.RunUntil([] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; }, 3.0f)) {
            Note("the menu did not open");
            return;
        }
        LeaveTheMenu();
    }
    // The in-game menu left: to the main menu (and the game continued from it) when asked, else now and then;
    // else closed. True when it went to the main menu.
    bool LeaveTheMenu(bool toMainMenu = false) {
        h.Run(0.5f);
        if (toMainMenu || random_() % 3 == 0) {
            const bool clicked = ClickDrawn(PlayHarness::Find("window_options/to_main_menu"), "to the main menu");
            h.RunUntil([] { return AtMainMenu(); }, 20.0f);
            Recover();
            return clicked;
        }
        ClickDrawn(PlayHarness::Find("window_options/close"), "the menu closed");
        h.Run(1.0f);
        return false;
    }
    void Escape() {
        h.PressKey(plat::kKeyEscape);
        h.Run(0.5f);
    }
    void RightClick() {
        PressAt(RandomPoint(), 1);
        h.Run(0.3f);
    }
    void ClickDialogue() {
        h.Run(0.3f);
        h.DrawnFrame();
        ClickDrawn(h.DialogueWindowDrawn(), "the dialogue's line");
        h.Run(0.3f);
    }
    // A minigame left by Skip (the hint button, once charged), the panel's Exit, Esc, or the in-game menu; each
    // minigame by every way it has not been left by yet first, Skip (which ends it for good) last of all.
    void LeaveMinigame() {
        const std::string minigame = cMinigame::GetCurrent()->name;
        std::set<int>& used = waysLeft_[minigame];
        std::vector<int> ways;
        for (int way = 1; way < 4; ++way)
            if (!used.count(way))
                ways.push_back(way);
        // Left by each of its other ways: the Skip, once; after that any way.
        const int way = !ways.empty() ? ways[random_() % ways.size()] : used.count(0) ? int(random_() % 4) : 0;
        LeaveMinigameBy(way, false);
    }
    // The minigame left by the way (numbered as the catalogue's: the Skip, the panel's Exit, Esc and the in-game
    // menu it brings, the panel's Menu and the in-game menu), the menu left to the main menu when the way is aimed
    // at. Left unwon: the story must still be finishable.
    void LeaveMinigameBy(int way, bool aimed) {
        const std::string minigame = cMinigame::GetCurrent()->name;
        waysLeft_[minigame].insert(way);
        bool taken = false;
        switch (way) {
        case 0: {
            WaitForTheCharge();
            if (MinigameRunning())
                taken = ClickDrawn(gamePanel->hintPanel->hintButton, "the skip");
            skipped_ = skipped_ || taken;
            break;
        }
        case 1:
            taken = ClickDrawn(gamePanel->node.FindByPath("panel_menu/exit"), "the panel's Exit");
            break;
        case 2:
            // Esc brings the in-game menu, left as the menu's button would have left it.
            h.PressKey(plat::kKeyEscape);
            if (h.RunUntil([] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; }, 3.0f))
                taken = LeaveTheMenu(aimed);
            break;
        default:
            if (ClickDrawn(gamePanel->menuButton, "the panel's Menu") &&
                h.RunUntil([] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; }, 3.0f))
                taken = LeaveTheMenu(aimed);
            break;
        }
        h.RunUntil([&] { return !cMinigame::GetCurrent() || cMinigame::GetCurrent()->name != minigame; }, 8.0f);
        h.Run(1.0f);
        WaitAtRest();
        if (taken)
            Reach("minigame " + minigame + " by " + StoryCatalogue::MinigameWays()[size_t(way)]);
        // Left unwon (not by the Skip): the story must still be finishable.
        static const char* const kWays[] = {"the Skip", "the panel's Exit", "Esc", "the in-game menu"};
        if (taken && way != 0 && Settled() && !(cMinigame::GetCurrent() && cMinigame::GetCurrent()->name == minigame))
            CheckFinishable(minigame + " left unwon by " + kWays[way]);
    }
    void CloseWindow() {
        ClickDrawn(WindowClose(), "a window closed");
        h.Run(1.0f);
    }
    // What the hint's sign is drawn over, clicked there as the pick finds it.
    void ClickHinted() {
        const std::vector<PlayHarness::Rect> rects = h.DrawnRects(HintSign());
        if (rects.empty())
            return;
        const Point at{(rects[0].left + rects[0].right) / 2, (rects[0].top + rects[0].bottom) / 2};
        cGameObject* taker = h.TakerAt(at);
        Note("a click under the hint's sign on \"" + PlayHarness::DescribeObject(taker) + "\"");
        PressAt(at);
        h.Run(0.5f);
    }
    void Wait() { h.Run(1.0f + float(random_() % 3)); }

    // At the main menu after the bonus chapter's end: the game has nothing more to play for this player.
    static bool StoryOver() { return AtMainMenu() && PlayHarness::Var("global.ce_finished") == "true"; }
    // Back at the main menu (the menu's way out, a minigame's): its start continues the game.
    // On the way to the main menu (a way back to it taken): the walk waits for it, as the player waits.
    void WaitForTheMainMenu() {
        if (!currentLocationForm)
            h.RunUntil([] { return AtMainMenu() || currentLocationForm; }, 20.0f);
    }
    bool Recover() {
        if (!AtMainMenu())
            return true;
        // The credits (a click on the menu's button put them up) leave at a click, as a player leaves them.
        if (auto* credits = dynamic_cast<cGameForm*>(PlayHarness::Find("credits_scene"))) {
            h.Run(1.0f);
            ClickDrawn(credits, "the credits clicked away");
            h.RunUntil([] { return PlayHarness::Find("credits_scene") == nullptr; }, 5.0f);
        }
        Note("the main menu's start");
        // After the main game's end the menu offers the bonus chapter, which starts the inventory anew.
        const std::string start = ChapterStart(h);
        if (start.empty() || !h.WaitSettled("the main menu", start, 10 * 60))
            return false;
        const bool chapter = start == "main_menu_back/start_ce";
        ClickDrawn(PlayHarness::Find(start), "the main menu's start");
        const bool settled = h.RunUntil(
            "continued from the main menu", [] { return Settled(); }, 30 * 60);
        if (chapter)
            ledger_.Rebase(h.LogLines());
        return settled;
    }

    // The game quit by the window's close at a point of rest and continued in a new run: what the player had is back.
    void QuitAndContinue() {
        // At rest: what was found has landed, what was finished has closed (the same play a second apart).
        SavedPlay saved;
        std::string ending;
        for (int wait = 0; wait < 15; ++wait) {
            h.Run(1.0f);
            SavedPlay now = SavedPlay::Capture();
            const bool still =
                Settled() && now.Differences(saved).empty() && now.strip == saved.strip && !ListEnding(ending, true);
            saved = std::move(now);
            if (still)
                break;
        }
        if (!Settled())
            return;
        Check();
        if (::testing::Test::HasFailure())
            return;
        // A window over the game (the menu, the strategy guide) holds a list found whole in its end (still open, or
        // closed with its view still on the way out); the end goes on after Continue, which closes the list and lets
        // its view go before the walk looks. The reward comes after that, in the popup the walk meets as any other.
        std::string listEnd;
        bool listEnding = ListEnding(listEnd, true);
        for (cIspyControl* list : gamePanel->ispyPanel ? gamePanel->ispyPanel->lists : std::vector<cIspyControl*>())
            if (list->closed) {
                listEnding = true;
                listEnd += (listEnd.empty() ? "" : ", ") + list->name + " closing";
            }
        const int32_t morphsFound = currentGameProfile->morphingFound;
        std::map<std::string, std::string> objects = ObjectStates();
        // The doll house's replay of a room's scene is the house's passing state: a new run enters the house anew,
        // with no replay under way.
        const std::string replay = PlayHarness::Var("figurehouse.playing_scene");
        const bool replaying = saved.location == "figurehouse" && !replay.empty() && replay != "nothing";
        const auto withoutReplay = [&](std::map<std::string, std::string> states) {
            if (replaying)
                for (auto it = states.begin(); it != states.end();)
                    it = it->first.rfind("figurehouse/" + replay, 0) == 0 ? states.erase(it) : std::next(it);
            return states;
        };
        objects = withoutReplay(std::move(objects));
        const std::string dialogue = Talking() && StoryDialogue() ? dialogManager->currentDialog : std::string();
        Note("quit by the window's close in " + saved.location + (dialogue.empty() ? "" : " during " + dialogue) +
             (listEnding ? " as " + listEnd + " ends" : ""));
        ++counts["a quit and Continue"];
        ASSERT_TRUE(QuitByClosingTheWindow(h));
        h.Shutdown();
        ContinueFromTheMainMenu(h, saved.location);
        if (::testing::Test::HasFatalFailure())
            return;
        SavedPlay loaded = SavedPlay::Capture();
        std::string held;
        for (const std::string& item : loaded.inventory)
            held += " " + item;
        Note("continued in " + loaded.location + ", holding" + held);
        // The shown strip and the panel's slide follow the pointer in the new run, not the save.
        loaded.strip = saved.strip;
        loaded.panelShown = saved.panelShown;
        for (const std::string& line : saved.Differences(loaded))
            if (line.find("gpanel.") == std::string::npos && line.find(".music") == std::string::npos &&
                line.find("__sys") == std::string::npos && line.find("global.morphing_found") == std::string::npos &&
                line.find("global.extra_content_unlocked_anim_played") == std::string::npos &&
                !(listEnding && line.rfind("hidden-object", 0) == 0) &&
                !(replaying && (line.find("figurehouse.playing_scene") != std::string::npos ||
                                line.find("global.doll_status") != std::string::npos)))
                ADD_FAILURE() << "after Continue: " << line;
        if (listEnding) {
            const auto ended = [] {
                std::string why;
                return !ListEnding(why, true);
            };
            EXPECT_TRUE(h.RunUntil(ended, 10.0f))
                << "the list found whole at the quit does not end after Continue: " << listEnd;
        }
        // The changing objects' shown count starts at 0 with each location that holds one; the count is the
        // profile's.
        EXPECT_EQ(currentGameProfile->morphingFound, morphsFound) << "changing objects found, after Continue";
        // The objects of the location and its close-ups as they were: shown, enabled, looping their clips.
        if (!listEnding) {
            const std::map<std::string, std::string> back = withoutReplay(ObjectStates());
            for (const auto& [path, state] : objects) {
                const auto found = back.find(path);
                if (found == back.end())
                    ADD_FAILURE() << "after Continue: " << path << " was " << state << ", now missing";
                else if (!SameObjectState(state, found->second))
                    ADD_FAILURE() << "after Continue: " << path << " was " << state << ", now " << found->second;
            }
            for (const auto& [path, state] : back)
                if (!objects.count(path))
                    ADD_FAILURE() << "after Continue: " << path << " is new: " << state;
        }
        if (!dialogue.empty() &&
            !h.RunUntil([&] { return Talking() && dialogManager->currentDialog == dialogue; }, 10.0f))
            ADD_FAILURE() << "the dialogue \"" << dialogue << "\" in progress at the quit is not shown after Continue";
        plat::SeedRand(seed_ + uint32_t(index_));
        if (long_)
            CheckFinishable("after a quit and Continue");
    }

    // What must always hold.
    void Check() {
        if (!Settled())
            return;
        // No item is doubled: none held beyond what the game ever gives of it; the strip, at rest, shows each held
        // item with its count.
        cInventoryPanel* strip = gamePanel->inventoryPanel.get();
        std::map<std::string, int32_t> held, shown;
        if (currentGameProfile)
            for (const cGameProfile::Item& item : currentGameProfile->items) {
                held[item.name] += item.count;
                EXPECT_LE(item.count, MostOf(item.name)) << item.name << " held " << item.count << " times";
            }
        if (strip && !strip->IsAnimating()) {
            for (cInventorySlot* slot : strip->slotObjects)
                if (slot && slot->count > 0)
                    shown[slot->item] += slot->count;
            EXPECT_EQ(shown, held) << "the strip at rest does not show what is held";
        }
        // No item is lost: what is held is what the story gave and took, each give and take as the game logged it.
        ledger_.Read(h.LogLines());
        std::map<std::string, int32_t> heldNow;
        for (const auto& [item, count] : held)
            if (count != 0)
                heldNow[item] = count;
        EXPECT_EQ(heldNow, ledger_.Held())
            << "the inventory is not what the story gave and took; its last changes:" << ledger_.Last();
        // Outside a minigame the panel is the player's: not in its minigame mode, the hint button shown (the diary
        // and the house have no hint).
        if (!MinigameRunning() && !WindowOver()) {
            EXPECT_NE(gamePanel->currentPage, cGamePanel::kMinigamePage) << "the panel is in its minigame mode";
            cHintPanel* hint = gamePanel->hintPanel.get();
            if (PlayHarness::CurrentLocation() != "figurehouse") {
                EXPECT_TRUE(hint->doll && hint->doll->properties.active) << "the hint doll is away";
                EXPECT_TRUE(hint->hintButton &&
                            hint->hintButton->animation.GetCurrentAnimationName() == std::string("show_hint_button"))
                    << "the hint button is hidden";
            }
        }
        // A hidden-object list with everything found ends (its reward given) soon after the last find lands, counted
        // in time at play (a window over the game holds it).
        std::string why;
        allFoundSince_ = ListEnding(why, false) && !WindowOver() ? allFoundSince_ : h.frameCount_;
        EXPECT_LT(h.frameCount_ - allFoundSince_, 10 * 60) << "a list with everything found does not end: " << why;
        // Now and then, and on each new location: the strip comes where the pointer calls it.
        const std::string where = PlayHarness::CurrentLocation();
        if ((where != lastChecked_ || index_ % 20 == 0) && StripReachable()) {
            lastChecked_ = where;
            if (h.ShowPanel()) {
                EXPECT_TRUE(h.IsDrawnObject(gamePanel->hintPanel->hintButton)) << "the hint button is not drawn";
                // A hidden-object scene has no journal.
                if (!InHiddenObjectScene()) {
                    EXPECT_TRUE(h.IsDrawnObject(gamePanel->diaryButton)) << "the journal's button is not drawn";
                }
            }
        }
    }

    PlayHarness& h;
    uint32_t seed_;
    std::mt19937 random_;
    int index_ = 0;
    int nextDialogueQuit_ = 0;
    std::deque<std::string> journal_;
    std::string lastChecked_;
    int64_t allFoundSince_ = 0;
    // Ways out taken (location and object), the ways each minigame and close-up was left by, the items used on
    // things, the minigames left unwon once (the story then played to its end), the places reached.
    std::set<std::string> waysTaken_;
    std::map<std::string, std::set<int>> waysLeft_;
    std::map<std::string, std::set<int>> closeUpWays_;
    std::set<std::string> itemUses_;
    // What the scripts answer, the keys of it reached by this walk, the leg's aims (with how often each was worked
    // at, and those left), the ways that led nowhere since the story last moved on, and the states from which the
    // story is known to be finishable (a finish check from there, or a state its walk passed).
    const StoryCatalogue& story_;
    std::set<std::string> reached_;
    std::map<std::string, int> reachedAt_;
    std::vector<std::string> unchecked_;
    std::map<std::string, std::string> checkedBy_;
    std::vector<std::string> aims_;
    std::map<std::string, int> aimTries_;
    std::set<std::string> droppedAims_;
    std::set<std::string> blocked_;
    std::set<std::string> finishable_;
    int takesSeen_ = 0;
    bool aimsPending_ = false;
    // The action under way skipped a puzzle (the hint's button over it).
    bool skipped_ = false;
    std::set<std::string> quitWays_;
    std::set<std::string> locations_, minigames_;
    Ledger ledger_;
    const bool long_;
    // Every action written out as it is given, for a replay.
    const bool verbose_ = EnvNumber("KARVEL_EXPLORER_VERBOSE", 0) != 0;
};

// A walk: its seed and its legs, each from a game the playthrough saved at a point, with its number of actions and
// its aims: what the scripts answer that the leg goes for first, in order (as the catalogue names them). Across the
// three walks every use the scripts answer, every way out of every minigame and close-up puzzle, a quit inside each
// minigame and one during a change of screen are aimed at; a figure goes into one room a leg, so the doll house's
// rooms are shared out among the legs.
struct Leg {
    const char* point;
    int actions;
    std::vector<std::string> aims;
};
struct WalkPlan {
    uint32_t seed;
    std::vector<Leg> legs;
};
std::vector<std::string> WaysOf(const std::string& what, const std::vector<std::string>& ways) {
    std::vector<std::string> aims;
    for (const std::string& way : ways)
        aims.push_back(what + " by " + way);
    return aims;
}
std::vector<std::string> Aims(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> aims;
    for (const std::vector<std::string>& part : parts)
        aims.insert(aims.end(), part.begin(), part.end());
    return aims;
}
// A minigame left by each of its ways, the Skip last, after a quit inside it.
std::vector<std::string> Minigame(const std::string& name) {
    return Aims({{"quit in minigame " + name}, WaysOf("minigame " + name, {"exit", "esc", "menu", "skip"})});
}
std::vector<std::string> CloseUp(const std::string& name) {
    return WaysOf("close-up " + name, {"close", "exit", "esc", "skip"});
}
const std::vector<WalkPlan>& Walks() {
    static const std::vector<WalkPlan> walks = {
        {11,
         {{"17", 60,
           Aims({CloseUp("closeup_1_1_desk"),
                 {"use lamp_glass on closeup_1_1_desk/lamp_base", "use lantern on location_1_1/lamp",
                  "use (2)boy on figurehouse/room1", "use study_key on location_1_1/exit_study"}})},
          {"24", 80,
           Aims({Minigame("minigame_l3_clown"), CloseUp("location_3_2"), {"use (3)slimeman on figurehouse/room2"}})},
          {"32", 30, {"use (6)police_doll on figurehouse/room2"}}}},
        {23,
         {{"18", 20, {"use lamp_glass on closeup_1_1_desk/lamp_base_slot", "quit during a change of screen"}},
          {"25", 80,
           Aims({Minigame("minigame_l6_lock"),
                 {"use (4)woman_doll on figurehouse/room5", "use (3)slimeman on figurehouse/room1"}})},
          {"28", 100,
           Aims({Minigame("minigame_l2_gate"),
                 {"use lantern on location_2_3/shed", "use clock_key on location_4_1/clock_face"},
                 CloseUp("location_4_2")})}}},
        {37,
         {{"32", 120,
           Aims({{"use (6)police_doll on figurehouse/room5", "use crank on location_4_1/*"},
                 Minigame("minigame_l12_door"),
                 Minigame("minigame_l4_skulls")})},
          {"38", 40, {"use star_map on ce_location_3_2/telescope"}}}},
    };
    return walks;
}

// What the scripts answer, read once.
const StoryCatalogue& Story() {
    static const StoryCatalogue story = StoryCatalogue::Read(KARVEL_DEMO_DIR);
    return story;
}

// Where each walk leaves what it reached, so that each can tell what the walks reached together.
std::filesystem::path ReachFolder() {
    return std::filesystem::path(KARVEL_STORY_POINTS_DIR).parent_path() / "explorer_reached";
}

class ExplorerTest : public PlayHarness, public ::testing::WithParamInterface<WalkPlan> {
protected:
    // The game the playthrough saved at the point, continued from the main menu.
    void StartAt(const char* point) {
        Shutdown();
        ASSERT_NO_FATAL_FAILURE(RestoreStoryPoint(*this, point));
        ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, ""));
        Run(1.0f);
    }
};

TEST_P(ExplorerTest, AWalkOfClicksKeepsTheGameWhole) {
    const uint32_t replay = EnvNumber("KARVEL_EXPLORER_SEED", 0);
    if (replay && GetParam().seed != replay)
        GTEST_SKIP() << "replaying seed " << replay;
    const bool longWalk = EnvNumber("KARVEL_EXPLORER_LONG", 0) != 0;
    const uint32_t seed = GetParam().seed;
    const int onlyActions = int(EnvNumber("KARVEL_EXPLORER_ACTIONS", 0));
    const auto start = std::chrono::steady_clock::now();
    const StoryCatalogue& story = Story();
    // The plan aims at everything the scripts answer: a use or a way out the scripts gained is aimed at by a leg.
    const std::vector<std::string> keys = story.Keys();
    std::set<std::string> aimed;
    for (const WalkPlan& plan : Walks())
        for (const Leg& leg : plan.legs)
            for (const std::string& aim : story.Expand(leg.aims)) {
                EXPECT_NE(std::find(keys.begin(), keys.end(), aim), keys.end())
                    << "the walks aim at \"" << aim << "\", which the scripts do not answer";
                aimed.insert(aim);
            }
    for (const std::string& key : keys)
        EXPECT_TRUE(aimed.count(key)) << "no leg of the walks aims at \"" << key << "\", which the scripts answer";
    Explorer explorer(*this, story, seed, longWalk);
    int total = 0;
    for (const Leg& leg : GetParam().legs) {
        const std::string from = std::string("point ") + leg.point;
        SCOPED_TRACE("explorer seed " + std::to_string(seed) + " from " + from);
        plat::SeedRand(seed + uint32_t(total));
        ASSERT_NO_FATAL_FAILURE(StartAt(leg.point));
        // A replay walks its legs up to the action asked for.
        int actions = leg.actions * (longWalk ? 3 : 1);
        if (onlyActions > 0)
            actions = std::min(actions, onlyActions - explorer.Index());
        if (actions <= 0)
            break;
        std::fprintf(stderr, "explorer seed %u: from %s, %d actions\n", seed, from.c_str(), actions);
        explorer.Walk(actions, longWalk ? 50 : 0, leg.aims, longWalk ? actions : 10);
        total = explorer.Index();
        if (::testing::Test::HasFailure())
            break;
        explorer.CheckFinishable("at the end of the leg from " + from);
        if (::testing::Test::HasFailure())
            break;
    }
    std::string tally;
    for (const auto& [name, count] : explorer.counts)
        tally += "  " + name + ": " + std::to_string(count) + "\n";
    // What this walk reached against what the scripts answer, and what the walks that have run since the playthrough
    // saved its points reached together (each leaves its own in a file beside the saved games; one older than the
    // saved games is of an earlier run).
    const std::set<std::string>& reached = explorer.ReachedKeys();
    std::set<std::string> together = reached;
    std::filesystem::create_directories(ReachFolder());
    {
        std::ofstream out(ReachFolder() / ("seed" + std::to_string(seed)));
        for (const std::string& key : reached)
            out << key << "\n";
    }
    std::error_code error;
    const auto saved = std::filesystem::last_write_time(KARVEL_STORY_POINTS_DIR, error);
    std::string seeds;
    for (const WalkPlan& plan : Walks()) {
        const std::filesystem::path file = ReachFolder() / ("seed" + std::to_string(plan.seed));
        if (plan.seed != seed && (!std::filesystem::exists(file) || std::filesystem::last_write_time(file) < saved))
            continue;
        seeds += (seeds.empty() ? "" : ", ") + std::to_string(plan.seed);
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            together.insert(line);
    }
    std::string account;
    int ours = 0, all = 0;
    for (const std::string& key : keys) {
        ours += reached.count(key) ? 1 : 0;
        all += together.count(key) ? 1 : 0;
        if (!together.count(key))
            account += "  not reached by the walks of seeds " + seeds + ": " + key + "\n";
    }
    std::set<std::string> missed;
    for (const Leg& leg : GetParam().legs)
        for (const std::string& aim : story.Expand(leg.aims))
            if (!reached.count(aim))
                missed.insert(aim);
    for (const std::string& aim : missed)
        account += "  aimed at by this walk, not reached: " + aim + "\n";
    std::fprintf(stderr,
                 "explorer seed %u: %d actions in %.0f s\n%s%s  what the scripts answer: %zu; reached by this walk: "
                 "%d; by the walks of seeds %s: %d\n%s  reached by this walk, at the action, and the finish check "
                 "after it:\n%s",
                 seed, total, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 tally.c_str(), explorer.Reached().c_str(), keys.size(), ours, seeds.c_str(), all, account.c_str(),
                 explorer.Account(keys).c_str());
}

void PrintTo(const WalkPlan& plan, std::ostream* out) {
    *out << "seed " << plan.seed;
}

std::string SeedName(const ::testing::TestParamInfo<WalkPlan>& info) {
    return "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExplorerTest, ::testing::ValuesIn(Walks()), SeedName);

} // namespace
