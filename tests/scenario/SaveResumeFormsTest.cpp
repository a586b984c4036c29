// Twin runs saved while a command waits for something outside the scenario: the item popup of an "addinventory"
// form, an open sub-location, a working minigame, a comic page, an effect movie, a dialogue. One twin is never saved;
// the other is stored and rebuilt from the profile after frame 2, and both see the same outside events. They must agree
// frame by frame, save for the dialogue: the manager keeps nothing of a saved game, so the loaded twin goes on at its
// first step.
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cResourceForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cMinigameFactory.h"
#include "sources/scenario/cAddInventory.h"

#include <gtest/gtest.h>

#include <functional>

namespace scenariotest {
namespace {

constexpr int kFrames = 8;
constexpr int kSaveAt = 2;
// The frame whose start brings the outside event that ends the wait.
constexpr int kEventAt = 5;

// One twin: the bench, the dialogue manager and what the case made in the location.
struct Twin {
    Twin() {
        dialogManager = &manager;
        manager.properties.active = true;
        manager.dialogs["loc"]["two"] = {DialogLine{"mira", u"Hello.", "talk"}, DialogLine{"note", u"Hi.", "talk"}};
    }
    ~Twin() { dialogManager = nullptr; }
    // The player clicked through the dialogue and its windows have gone (also what a loaded game starts with).
    void EndDialog() {
        manager.Clear();
        for (auto& [key, window] : manager.windows)
            window->properties.active = false;
    }
    // The comic page or effect form of that name the location's popups hold.
    cGameForm* Popup(const std::string& name) const {
        cLocationPopups& popups = *bench.Location()->popups;
        if (auto found = popups.comics.find(name); found != popups.comics.end())
            return found->second;
        auto found = popups.effects.find(name);
        return found == popups.effects.end() ? nullptr : found->second;
    }
    cMinigame* Minigame() const {
        auto found = bench.Location()->popups->minigames.find("test_game");
        return found == bench.Location()->popups->minigames.end() ? nullptr : dynamic_cast<cMinigame*>(found->second);
    }

    ScenarioBench bench;
    cDialogManager manager{nullptr};
    cLocationForm* sub = nullptr;
    cAddInventoryForm* popup = nullptr;
};

struct Case {
    const char* name;
    // The branch of "startup" that the click on "go" starts; its mark "done" ends the wait.
    const char* branch;
    // What the location holds before its scenario is bound; reloaded says it is the rebuilt one.
    std::function<void(Twin&, cLocationForm*, bool reloaded)> prepare;
    // The outside world at the start of a frame.
    std::function<void(Twin&, int frame)> event;
    // What the case shows of the outside, compared between the twins.
    std::function<std::string(Twin&)> probe;
    // The frame at which "done" runs in the rebuilt twin.
    int doneAfterLoad;
};

struct ObservedForms {
    std::vector<std::string> trace;
    std::string threads;
    std::string outside;
    bool operator==(const ObservedForms&) const = default;
};

void PrintTo(const ObservedForms& o, std::ostream* out) {
    *out << o.threads << " outside=" << o.outside << " trace=";
    for (const std::string& entry : o.trace)
        *out << entry << ",";
}

std::vector<ObservedForms> RunTwin(const Case& c, bool save) {
    static const bool registered = [] {
        cMinigameFactory::Instance()->Register(
            "test_game", [](const std::string& name, cGameObject* parent) { return new cMinigame(name, parent); });
        return true;
    }();
    (void)registered;
    Twin twin;
    ScenarioBench& bench = twin.bench;
    bench.Serve("loc",
                std::string("<scenario><state name=\"startup\"><click>") + c.branch + "</click></state></scenario>");
    cLocationForm* loc = bench.MakeLocation("loc");
    c.prepare(twin, loc, false);
    bench.Enter(loc);
    std::vector<ObservedForms> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        const size_t before = bench.trace.size();
        c.event(twin, frame);
        if (frame == 0)
            bench.Click("go");
        bench.Frame(0.1f);
        ObservedForms o;
        o.trace.assign(bench.trace.begin() + static_cast<std::ptrdiff_t>(before), bench.trace.end());
        o.threads = bench.Describe();
        o.outside = c.probe(twin);
        frames.push_back(o);
        if (save && frame == kSaveAt) {
            bench.Store();
            // A loaded game starts with no dialogue.
            twin.EndDialog();
            bench.Rebuild([&](cLocationForm* location) { c.prepare(twin, location, true); });
            // The threads come back as they were stored.
            frames.back().threads = bench.Describe();
        }
    }
    return frames;
}

int DoneFrame(const std::vector<ObservedForms>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        for (const std::string& entry : frames[i].trace)
            if (entry == "done")
                return static_cast<int>(i);
    return -1;
}

const Case kCases[] = {
    {"TheItemPopupIsRefilled",
     R"(<addinventory result="go"><item name="form"/><item name="a"/><item name="b#2"/><mark name="done"/>
        </addinventory>)",
     [](Twin& twin, cLocationForm* location, bool) {
         twin.popup = new cAddInventoryForm(cAddInventory::kFormName, location);
         cSublocationList::Register(twin.popup);
     },
     [](Twin& twin, int frame) {
         if (frame == kEventAt)
             twin.popup->Hide();
     },
     [](Twin& twin) {
         std::string items;
         for (const auto& item : twin.popup->items)
             items += item.itemName + ",";
         return "state " + std::to_string(twin.popup->state) + " items " + items + " held " +
                std::to_string(ItemCount("a")) + "/" + std::to_string(ItemCount("b"));
     },
     kEventAt},
    {"TheOpenSublocationIsWaitedFor", R"(<sublocation result="go"><item name="sub"/><mark name="done"/></sublocation>)",
     [](Twin& twin, cLocationForm* location, bool reloaded) {
         // Owned by the parent's tree, as the sub-location list makes them; the loaded game opens it again.
         twin.sub = new cLocationForm("sub", location);
         location->sublocations->AddSublocation(twin.sub);
         twin.sub->properties.active = reloaded;
         twin.sub->state = cGameForm::kIdle;
         // A sub-location with nothing in it never opens.
         twin.bench.AddObject(twin.sub, "inside");
         if (reloaded)
             location->sublocations->openSublocation = twin.sub;
     },
     [](Twin& twin, int frame) {
         if (frame == kEventAt)
             twin.sub->properties.active = false;
     },
     [](Twin& twin) { return std::string(twin.sub->properties.active ? "open" : "closed"); }, kEventAt},
    {"TheMinigameIsReopenedWorking",
     R"(<game result="go"><item name="test_game"/><mark result="win" name="done"/></game>)",
     [](Twin&, cLocationForm*, bool) {},
     [](Twin& twin, int frame) {
         cMinigame* minigame = twin.Minigame();
         // The bench moves no form: the minigame has appeared by frame 1, and is won at the event.
         if (minigame && frame == 1)
             minigame->state = cGameForm::kWorking;
         if (minigame && frame == kEventAt) {
             minigame->result = "win";
             minigame->state = cGameForm::kClosed;
         }
     },
     [](Twin& twin) {
         cMinigame* minigame = twin.Minigame();
         return minigame ? "state " + std::to_string(minigame->state) : std::string("none");
     },
     kEventAt},
    // The page or effect shown again after the load (the form it waited on went with the saved run), as the
    // kept twin still shows it; the player closes it or it ends at the event.
    {"TheComicPageIsShownAgain", R"(<command result="go"><item name="comics" a="page"/><mark name="done"/></command>)",
     [](Twin&, cLocationForm*, bool) {},
     [](Twin& twin, int frame) {
         if (frame == kEventAt)
             twin.Popup("page")->state = cGameForm::kClosed;
     },
     [](Twin& twin) { return "state " + std::to_string(twin.Popup("page")->state); }, kEventAt},
    {"TheEffectMovieIsPlayedAgain",
     R"(<command result="go"><item name="movie" a="chime"/><mark name="done"/></command>)",
     [](Twin&, cLocationForm*, bool) {},
     [](Twin& twin, int frame) {
         if (frame == kEventAt)
             twin.Popup("chime")->state = cGameForm::kClosed;
     },
     [](Twin& twin) { return "state " + std::to_string(twin.Popup("chime")->state); }, kEventAt},
    // The dialogue cut by the save is shown again after the load and ends when the player has read it.
    {"TheDialogueIsShownAgainAfterTheLoad", R"(<dialog result="go"><item name="two"/><mark name="done"/></dialog>)",
     [](Twin&, cLocationForm*, bool) {},
     [](Twin& twin, int frame) {
         if (frame == kEventAt)
             twin.EndDialog();
     },
     [](Twin& twin) { return twin.manager.currentDialog; }, kEventAt},
};

class SaveResumeForms : public ::testing::TestWithParam<Case> {};

TEST_P(SaveResumeForms, TwinsAgree) {
    const Case& c = GetParam();
    const std::vector<ObservedForms> kept = RunTwin(c, false);
    const std::vector<ObservedForms> loaded = RunTwin(c, true);
    ASSERT_EQ(kept.size(), loaded.size());
    // The command was waiting when the twin was saved.
    EXPECT_NE(std::string::npos, kept[kSaveAt].threads.find("processing")) << kept[kSaveAt].threads;
    EXPECT_EQ(kEventAt, DoneFrame(kept));
    EXPECT_EQ(c.doneAfterLoad, DoneFrame(loaded));
    const size_t same = c.doneAfterLoad == kEventAt ? kept.size() : kSaveAt + 1;
    for (size_t i = 0; i < same; ++i)
        EXPECT_EQ(kept[i], loaded[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Waits, SaveResumeForms, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenariotest
