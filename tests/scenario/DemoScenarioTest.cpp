// The demo game's scenarios: each loads, and what needs only the commands present runs (the Hall's startup, the
// desk's reaction to its lock's result).
#include "DemoScenarios.h"
#include "bench/ScenarioBench.h"

#include "framework/Xml.h"
#include "framework/XmlNode.h"
#include "framework/cMemoryStream.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/minigames/cMinigameFactory.h"
#include "sources/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace scenariotest {
namespace {

std::unique_ptr<XmlNode> ParseXml(const std::string& text) {
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return Xml(stream).Parse();
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/../../content/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ForEachElement(const XmlNode* node, const std::function<void(const XmlNode&)>& visit) {
    for (const XmlNode* child = node->firstChild; child; child = child->next) {
        visit(*child);
        ForEachElement(child, visit);
    }
}

// An item's values after its "name", in element order.
std::vector<std::string> Arguments(const XmlNode& item) {
    std::vector<std::string> values;
    for (const XmlNode* attribute = item.firstAttribute; attribute; attribute = attribute->next)
        if (attribute->name != "name")
            values.push_back(attribute->text.str());
    return values;
}

// The demo's scene resources, each with the names of every object in it.
const std::map<std::string, std::set<std::string>>& DemoScenes() {
    static const std::map<std::string, std::set<std::string>> scenes = [] {
        std::map<std::string, std::set<std::string>> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KARVEL_TEST_DIR) + "/../../content/data/scenes")) {
            auto tree = ParseXml(ReadFile("data/scenes/" + entry.path().filename().string()));
            if (!tree)
                continue;
            for (const XmlNode* resource = tree->firstChild; resource; resource = resource->next) {
                if (GetXmlAttribute(resource, "type", "") != "scene_resource")
                    continue;
                std::set<std::string>& names = found[GetXmlAttribute(resource, "name", "")];
                ForEachElement(resource,
                               [&](const XmlNode& object) { names.insert(GetXmlAttribute(&object, "name", "")); });
            }
        }
        return found;
    }();
    return scenes;
}

// The dialogues of each location in the "dialogs" data.
std::map<std::string, std::set<std::string>> DemoDialogs() {
    std::map<std::string, std::set<std::string>> dialogs;
    auto tree = ParseXml(ReadFile("localization/dialogs.xml"));
    if (!tree)
        return dialogs;
    for (const XmlNode* group = tree->firstChild; group; group = group->next)
        for (const XmlNode* dialog = group->firstChild; dialog; dialog = dialog->next)
            dialogs[GetXmlAttribute(group, "name", "")].insert(GetXmlAttribute(dialog, "name", ""));
    return dialogs;
}

// What the demo's scenarios name, gathered from their text.
struct Named {
    std::vector<std::string> states;
    std::vector<std::string> minigames;
    std::vector<std::string> dialogs;
    std::vector<std::string> forms;
    std::vector<std::string> objects;
};

void AddObject(Named& named, const std::string& name) {
    // Variables, another location's objects and the fade keyword are no objects of this scene.
    if (!name.empty() && name.front() != '#' && name.find('.') == std::string::npos && name != "fade")
        named.objects.push_back(name);
}

Named Gather(const XmlNode& scenario) {
    static const std::set<std::string> kObjectTags = {"show", "hide", "enable", "disable", "isvisible", "isenabled"};
    Named named;
    ForEachElement(&scenario, [&](const XmlNode& element) {
        const std::string tag = element.name.str();
        if (tag == "state" && element.parent != &scenario)
            named.states.push_back(GetXmlAttribute(&element, "name", ""));
        // What a click answers to: the result of each of its branches is the clicked object.
        if (tag == "click")
            for (const XmlNode* branch = element.firstChild; branch; branch = branch->next)
                AddObject(named, GetXmlAttribute(branch, "result", ""));
        if (tag == "animation")
            for (const XmlNode* item = element.firstChild; item; item = item->next)
                AddObject(named, GetXmlAttribute(item, "object", ""));
        for (const XmlNode* item = element.firstChild; item; item = item->next) {
            if (item->name != "item")
                continue;
            const std::string action = GetXmlAttribute(item, "name", "");
            const std::vector<std::string> args = Arguments(*item);
            const std::string first = args.empty() ? std::string() : args[0];
            if (tag == "call")
                named.states.push_back(action);
            else if (tag == "special" && action == "call")
                named.states.push_back(first);
            else if (tag == "game" && action != "fullscreen")
                named.minigames.push_back(action);
            else if (tag == "dialog")
                named.dialogs.push_back(action);
            else if (tag == "command" && (action == "comics" || action == "movie"))
                named.forms.push_back(first);
            else if (tag == "special" && (action == "run_form" || action == "stop_form"))
                named.forms.push_back(first);
            else if (tag == "ispy" && action == "enable" && args.size() >= 2)
                named.forms.push_back(args[1]);
            else if (kObjectTags.count(tag))
                AddObject(named, action);
            else if (tag == "addinventory" && !first.empty())
                AddObject(named, first);
            else if (tag == "ispy" && (action == "add_item" || action == "add_hint" || action == "pick_up"))
                for (const std::string& path : args)
                    AddObject(named, path);
            else if (tag == "special" &&
                     (action == "output" || action == "set_var" || action == "mouse_over" || action == "add_parent"))
                AddObject(named, first);
            else if (tag == "command" && (action == "add_to_cursor" || action == "fly_start"))
                AddObject(named, first);
        }
    });
    return named;
}

// Objects the scenes do not have yet, as "location:object": none are left; an entry here must be missing.
const std::set<std::string> kKnownObjectGaps = {};

TEST(DemoScenarios, LoadWithEveryTagKnown) {
    for (const char* name : kDemoScenarios) {
        ScenarioBench bench;
        const std::string text = ReadDemo(name);
        ASSERT_FALSE(text.empty()) << name;
        auto scenario = ParseScenario(name, text);
        EXPECT_TRUE(scenario->FindState("startup")) << name;
        EXPECT_TRUE(scenario->FindState("main")) << name;
        for (const std::string& line : bench.log)
            EXPECT_EQ(line.find("unknown command '"), std::string::npos) << name << ": " << line;
    }
}

TEST(DemoScenarios, EverythingNamedExists) {
    const auto dialogs = DemoDialogs();
    const auto& scenes = DemoScenes();
    std::vector<std::string> gaps;
    for (const char* name : kDemoScenarios) {
        auto tree = ParseXml(ReadDemo(name));
        ASSERT_TRUE(tree) << name;
        std::set<std::string> declared;
        for (const XmlNode* state = tree->firstChild; state; state = state->next)
            declared.insert(GetXmlAttribute(state, "name", ""));
        const Named named = Gather(*tree);
        for (const std::string& state : named.states)
            EXPECT_TRUE(declared.count(state)) << name << ": state " << state;
        for (const std::string& minigame : named.minigames)
            EXPECT_GE(cMinigameFactory::Instance()->FindIndex(minigame), 0) << name << ": minigame " << minigame;
        for (const std::string& dialog : named.dialogs)
            EXPECT_TRUE(dialogs.count(name) && dialogs.at(name).count(dialog)) << name << ": dialog " << dialog;
        for (const std::string& form : named.forms)
            EXPECT_TRUE(scenes.count(form)) << name << ": scene " << form;
        auto scene = scenes.find(name);
        for (const std::string& object : named.objects)
            if (scene == scenes.end() || !scene->second.count(object))
                gaps.push_back(std::string(name) + ":" + object);
    }
    std::sort(gaps.begin(), gaps.end());
    gaps.erase(std::unique(gaps.begin(), gaps.end()), gaps.end());
    std::string unexpected;
    for (const std::string& gap : gaps)
        if (!kKnownObjectGaps.count(gap))
            unexpected += "\"" + gap + "\", ";
    EXPECT_EQ("", unexpected);
    for (const std::string& known : kKnownObjectGaps)
        EXPECT_TRUE(std::binary_search(gaps.begin(), gaps.end(), known)) << "no longer missing: " << known;
}

// A location hides, when its scenario binds, each of its own objects that is neither picked ("tooltip"), left alone
// ("ignore") nor a hidden-object item ("ispy"). What it hides must be something its scenario shows later, or a
// hidden-object item's picture (its "_sh" shadow, its "_inv" flying picture, or the item that has one): a background, a
// text or a puzzle object hidden so would never be seen nor run.
TEST(DemoScenarios, ALocationHidesOnlyWhatItsScenarioShows) {
    std::map<std::string, const XmlNode*> roots;
    std::vector<std::unique_ptr<XmlNode>> trees;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KARVEL_TEST_DIR) + "/../../content/data/scenes")) {
        trees.push_back(ParseXml(ReadFile("data/scenes/" + entry.path().filename().string())));
        if (trees.back())
            for (const XmlNode* resource = trees.back()->firstChild; resource; resource = resource->next)
                roots[GetXmlAttribute(resource, "name", "")] = resource;
    }
    std::string hidden;
    for (const char* name : kDemoScenarios) {
        auto scenario = ParseXml(ReadDemo(name));
        ASSERT_TRUE(scenario) << name;
        std::set<std::string> shown;
        ForEachElement(scenario.get(), [&](const XmlNode& element) {
            if (element.name == "show")
                for (const XmlNode* item = element.firstChild; item; item = item->next)
                    shown.insert(GetXmlAttribute(item, "name", ""));
        });
        auto root = roots.find(name);
        ASSERT_NE(root, roots.end()) << name;
        std::set<std::string> objects;
        for (const XmlNode* object = root->second->firstChild; object; object = object->next)
            objects.insert(GetXmlAttribute(object, "name", ""));
        for (const XmlNode* object = root->second->firstChild; object; object = object->next) {
            const std::string objectName = GetXmlAttribute(object, "name", "");
            bool kept = false;
            for (const char* keep : {"tooltip", "ignore", "ispy"})
                kept = kept || GetXmlAttribute(object, keep, "") == "true";
            // A hidden-object item's shadow and its flying picture are shown by the list, not by the scenario.
            const auto endsWith = [&](const std::string& suffix) {
                return objectName.size() > suffix.size() &&
                       objectName.compare(objectName.size() - suffix.size(), suffix.size(), suffix) == 0;
            };
            const bool picture = endsWith("_sh") || endsWith("_inv");
            if (!kept && !picture && !objects.count(objectName + "_sh") && !shown.count(objectName))
                hidden += std::string(name) + ":" + objectName + " ";
        }
    }
    EXPECT_EQ(hidden, "");
}

// An object's "collision" names a collision part ("<file>.<part>") of a mesh file the generator makes from its recipe:
// a mesh's name there gives the object no shape at all, so it is never picked and has no place to be clicked at.
TEST(DemoScenarios, EveryCollisionNamesACollisionPart) {
    std::map<std::string, std::set<std::string>> parts;
    const std::string recipes = std::string(KARVEL_TEST_DIR) + "/../../tools/recipes";
    for (const auto& entry : std::filesystem::directory_iterator(recipes)) {
        if (entry.path().extension() != ".gsx")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        auto tree = ParseXml(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        ASSERT_TRUE(tree) << entry.path();
        std::set<std::string>& names = parts[entry.path().stem().string()];
        ForEachElement(tree.get(), [&](const XmlNode& element) {
            if (element.name == "collision")
                names.insert(GetXmlAttribute(&element, "name", ""));
        });
    }
    std::string unknown;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KARVEL_TEST_DIR) + "/../../content/data/scenes")) {
        auto tree = ParseXml(ReadFile("data/scenes/" + entry.path().filename().string()));
        ASSERT_TRUE(tree) << entry.path();
        ForEachElement(tree.get(), [&](const XmlNode& object) {
            const std::string collision = GetXmlAttribute(&object, "collision", "");
            const size_t dot = collision.find('.');
            if (collision.empty())
                return;
            if (dot == std::string::npos || !parts[collision.substr(0, dot)].count(collision.substr(dot + 1)))
                unknown += GetXmlAttribute(&object, "name", "") + ":" + collision + " ";
        });
    }
    EXPECT_EQ(unknown, "");
}

TEST(DemoScenarios, TheTestBuildsEndAndRestartRunThrough) {
    ScenarioBench bench;
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/data/beta_test.xml", std::ios::binary);
    bench.Serve("beta", std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    cLocationForm* location = bench.MakeLocation("beta");
    bench.Enter(location);
    EXPECT_EQ("main", location->logic->runner.scenario->GetCurrentStateName());
    EXPECT_TRUE(bench.log.empty());
}

TEST(DemoScenarios, TheHallsStartupShowsAndEnablesItsObjects) {
    ScenarioBench bench;
    bench.Serve("location_1_1", ReadDemo("location_1_1"));
    cLocationForm* hall = bench.MakeLocation("location_1_1");
    hall->properties.active = true;
    std::map<std::string, cGameObject*> objects;
    for (const char* name : {"trapdoor", "chest", "lamp", "clock", "rug_open"}) {
        objects[name] = bench.AddObject(hall, name);
        objects[name]->properties.active = std::string(name) == "rug_open";
        objects[name]->properties.SetProperty("click_enable", "false");
    }
    bench.Enter(hall);
    for (const char* name : {"trapdoor", "chest", "lamp"})
        EXPECT_TRUE(objects[name]->IsActive()) << name;
    for (const char* name : {"trapdoor", "chest", "lamp", "clock"})
        EXPECT_EQ("true", objects[name]->properties.GetProperty("click_enable")) << name;
    // The rug's opening fades out and stays disabled.
    ASSERT_EQ(1u, hall->fader->fades.size());
    EXPECT_FALSE(hall->fader->fades[0].fadeIn);
    EXPECT_EQ("false", objects["rug_open"]->properties.GetProperty("click_enable"));
}

TEST(DemoScenarios, TheDeskOpensWhenTheLockIsSolved) {
    ScenarioBench bench;
    bench.Serve("closeup_1_1_desk", ReadDemo("closeup_1_1_desk"));
    cLocationForm* desk = bench.MakeLocation("closeup_1_1_desk");
    desk->properties.active = true;
    cGameObject* lock = bench.AddObject(desk, "drawer_lock");
    cGameObject* open = bench.AddObject(desk, "drawer_open");
    open->properties.active = false;
    open->properties.SetProperty("click_enable", "false");
    bench.Enter(desk);
    bench.Frame(0.1f);
    EXPECT_EQ("main", desk->logic->runner.scenario->GetCurrentStateName());
    EXPECT_TRUE(desk->fader->fades.empty());
    bench.Variable("closeup_1_1_desk.code_valid") = "true";
    bench.Frame(0.1f);
    EXPECT_EQ(2u, desk->fader->fades.size());
    EXPECT_TRUE(open->IsActive());
    EXPECT_EQ("true", open->properties.GetProperty("click_enable"));
    EXPECT_EQ("open", bench.Variable("closeup_1_1_desk.lock_state"));
    EXPECT_EQ("opened", desk->logic->runner.scenario->GetCurrentStateName());
    (void)lock;
}

// The clock face lets the player back to the tower by "close" before its time is set and when it is entered already
// set; set right while open, it closes by itself.
TEST(DemoScenarios, TheClockFaceIsLeftByItsCloseOrClosesItselfOnceSetRight) {
    for (const bool setBefore : {false, true}) {
        for (const bool setInside : {false, true}) {
            ScenarioBench bench;
            bench.Serve("location_4_2", ReadDemo("location_4_2"));
            cLocationForm* tower = bench.MakeLocation("location_4_1");
            cLocationForm* face = bench.MakeLocation("location_4_2", tower);
            face->properties.active = true;
            bench.AddObject(face, "clock");
            bench.AddObject(face, "close");
            if (setBefore)
                bench.Variable("location_4_2.code_valid") = "true";
            bench.Enter(face);
            bench.Frame(0.1f);
            if (setInside)
                bench.Variable("location_4_2.code_valid") = "true";
            bench.Frame(0.1f);
            bench.Frame(0.1f);
            if (setInside && !setBefore) {
                // Set right while open: after Mira's remark the face closes by itself.
                EXPECT_NE(cGameForm::kWorking, face->GetState());
                continue;
            }
            ASSERT_EQ(cGameForm::kWorking, face->GetState());
            bench.Click("close");
            bench.Frame(0.1f);
            EXPECT_TRUE(bench.ClickTaken()) << setBefore << setInside;
            EXPECT_NE(cGameForm::kWorking, face->GetState()) << setBefore << setInside;
        }
    }
}

// The locations the player works in with items show the panel whenever they run, so its menu button and slots
// are there (a location's own record says whether the panel was shown in it). The Hall is not among them: it shows
// the panel when its intro ends, so that nothing stands over the movie.
TEST(DemoScenarios, LocationsPlayedWithItemsShowThePanel) {
    for (const char* name : {"location_2_3", "location_6_1", "location_4_1", "ce_location_3_2"}) {
        ScenarioBench bench;
        bench.Serve(name, ReadDemo(name));
        cLocationForm* location = bench.MakeLocation(name);
        location->properties.active = true;
        bench.Enter(location);
        // As the location shows itself.
        location->logic->OnShow();
        bench.Frame(0.1f);
        const cLocationRecord* record = bench.profile->FindRecord(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_TRUE(record->gamePanelShown) << name;
    }
}

// The Observatory: the three charts, taken one by one, become the star map once the last is held.
TEST(DemoScenarios, TheObservatorysChartsBecomeTheStarMap) {
    ScenarioBench bench;
    bench.Serve("ce_location_3_2", ReadDemo("ce_location_3_2"));
    cLocationForm* observatory = bench.MakeLocation("ce_location_3_2");
    observatory->properties.active = true;
    for (const char* name : {"chart_1", "chart_2", "chart_3", "bell", "telescope", "door"})
        bench.AddObject(observatory, name);
    bench.Enter(observatory);
    bench.Frame(0.1f);
    auto held = [&](const char* item) {
        for (const cGameProfile::Item& entry : bench.profile->items)
            if (entry.name == item)
                return entry.count;
        return 0;
    };
    for (const char* chart : {"chart_1", "chart_2", "chart_3"}) {
        EXPECT_EQ(held("star_map"), 0) << "before " << chart;
        bench.Click(chart);
        for (int i = 0; i < 120; ++i)
            bench.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(bench.Variable("ce_location_3_2.charts"), "3");
    EXPECT_EQ(held("star_map"), 1);
    for (const char* chart : {"chart_1", "chart_2", "chart_3"})
        EXPECT_EQ(held(chart), 0) << chart;
}

// The room takes the boy from the cursor itself, so the house does not wait for a click with the boy held: room1 open
// is "good" with the boy gone from the inventory. Carried only, the boy already makes the room "good" and opens
// nothing; the key comes once.
TEST(DemoScenarios, TheDollHouseOpensRoom1OnceTheBoyHasGoneIntoIt) {
    ScenarioBench bench;
    bench.Serve("figurehouse", ReadDemo("figurehouse"));
    cLocationForm* house = bench.MakeLocation("figurehouse");
    house->properties.active = true;
    cGameObject* lock = bench.AddObject(house, "lock1");
    bench.AddObject(house, "room1");
    SetItemCount("(2)boy", 1);
    bench.Enter(house);
    bench.Variable("global.room1") = "good";
    bench.Frame(0.1f);
    EXPECT_TRUE(house->fader->fades.empty());
    EXPECT_EQ(0, ItemCount("study_key"));
    SetItemCount("(2)boy", 0);
    bench.Frame(0.1f);
    ASSERT_EQ(1u, house->fader->fades.size());
    EXPECT_FALSE(house->fader->fades[0].fadeIn);
    EXPECT_EQ(1, ItemCount("study_key"));
    EXPECT_EQ("true", bench.Variable("figurehouse.room1_open"));
    bench.Frame(0.1f);
    EXPECT_EQ(1, ItemCount("study_key"));
    (void)lock;
}

// The cabinet's lock reads its code from the cabinet's own variable, written when its scenario starts; the Study's
// note shows the code from the clown's win on, also when the Study is built again.
TEST(DemoScenarios, TheCabinetHoldsItsCodeAndTheStudysNoteShowsIt) {
    ScenarioBench bench;
    bench.Serve("location_3_2", ReadDemo("location_3_2"));
    cLocationForm* cabinet = bench.MakeLocation("location_3_2");
    for (const char* name : {"cabinet_lock", "slimeman", "crank"})
        bench.AddObject(cabinet, name);
    bench.Enter(cabinet);
    bench.Frame(0.1f);
    EXPECT_EQ("4213", bench.Variable("location_3_2.code"));

    bench.Serve("location_3_01", ReadDemo("location_3_01"));
    bench.Variable("location_3_01.code_text") = "4213";
    cLocationForm* study = bench.MakeLocation("location_3_01");
    cGameObject* note = bench.AddObject(study, "note_text");
    bench.AddObject(study, "door");
    bench.Enter(study);
    bench.Frame(0.1f);
    EXPECT_EQ("4213", note->properties.GetProperty("text"));
}

} // namespace
} // namespace scenariotest
