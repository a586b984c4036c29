// What the demo's scripts answer, read from the data the game reads: every item use a click answers (a script's
// click on an item with a result naming the thing, and the doll house's rooms with the figures they take), every
// minigame a script starts, every close-up that holds a puzzle, and the ways the scripts lead from a thing of a place
// to another place. The explorer aims its walks at these and counts what it reached against them.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// A small reader for the scripts' and scenes' XML: elements with their attributes and children; comments, the
// declaration and text are passed over.
struct StoryXml {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<StoryXml>> children;
    StoryXml* parent = nullptr;

    std::string Attribute(const std::string& key) const {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string() : found->second;
    }

    static std::unique_ptr<StoryXml> Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto root = std::make_unique<StoryXml>();
        StoryXml* open = root.get();
        for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
            if (text.compare(at, 4, "<!--") == 0) {
                at = text.find("-->", at);
                at = at == std::string::npos ? at : at + 3;
                continue;
            }
            const size_t end = text.find('>', at);
            if (end == std::string::npos)
                break;
            const std::string tag = text.substr(at + 1, end - at - 1);
            at = end + 1;
            if (tag.empty() || tag[0] == '?' || tag[0] == '!')
                continue;
            if (tag[0] == '/') {
                if (open->parent)
                    open = open->parent;
                continue;
            }
            auto element = std::make_unique<StoryXml>();
            element->parent = open;
            size_t i = 0;
            while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i])) && tag[i] != '/')
                element->name += tag[i++];
            while (i < tag.size()) {
                const size_t equals = tag.find('=', i);
                if (equals == std::string::npos)
                    break;
                size_t keyStart = i;
                while (keyStart < equals && std::isspace(static_cast<unsigned char>(tag[keyStart])))
                    ++keyStart;
                std::string key = tag.substr(keyStart, equals - keyStart);
                while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
                    key.pop_back();
                const size_t open1 = tag.find('"', equals), close1 = tag.find('"', open1 + 1);
                if (open1 == std::string::npos || close1 == std::string::npos)
                    break;
                element->attributes[key] = tag.substr(open1 + 1, close1 - open1 - 1);
                i = close1 + 1;
            }
            const bool selfClosing = tag.back() == '/';
            StoryXml* raw = element.get();
            open->children.push_back(std::move(element));
            if (!selfClosing)
                open = raw;
        }
        return root;
    }
    template <class Visit> void Walk(Visit visit) const {
        visit(*this);
        for (const auto& child : children)
            child->Walk(visit);
    }
};

struct StoryCatalogue {
    // An item used on a thing of a place: "crank on location_4_1/door".
    struct Use {
        std::string item, location, object;
        std::string Key() const { return item + " on " + location + "/" + object; }
    };
    // A way the scripts lead: a click on the thing of the place (with the item, when one is named) goes to the place.
    struct Way {
        std::string from, object, item, to;
        bool closeUp = false;
    };
    std::vector<Use> uses;
    std::set<std::string> minigames;
    // The close-ups that hold a puzzle, with the puzzle's object.
    std::map<std::string, std::string> closeUpPuzzles;
    std::vector<Way> ways;
    // Where each minigame is started: the click on the thing of the place (with the item, when one is named).
    std::map<std::string, std::vector<Way>> minigameEntries;
    std::set<std::string> locations;
    // The objects of each place that its script may show, hide, enable or disable (its scriptable ones), by name.
    std::map<std::string, std::set<std::string>> scriptable;

    // The ways a minigame and a close-up's puzzle are left: the Skip (the hint button over them) and the ways that
    // leave them unsolved.
    static const std::vector<std::string>& MinigameWays() {
        static const std::vector<std::string> ways = {"skip", "exit", "esc", "menu"};
        return ways;
    }
    static const std::vector<std::string>& CloseUpWays() {
        static const std::vector<std::string> ways = {"skip", "close", "exit", "esc"};
        return ways;
    }

    // Everything the explorer counts, as keys: "use ...", "minigame NAME by WAY", "close-up NAME by WAY", "quit in
    // minigame NAME", "quit during a change of screen".
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const Use& use : uses)
            keys.push_back("use " + use.Key());
        for (const std::string& minigame : minigames)
            for (const std::string& way : MinigameWays())
                keys.push_back("minigame " + minigame + " by " + way);
        for (const auto& [closeUp, puzzle] : closeUpPuzzles)
            for (const std::string& way : CloseUpWays())
                keys.push_back("close-up " + closeUp + " by " + way);
        for (const std::string& minigame : minigames)
            keys.push_back("quit in minigame " + minigame);
        keys.push_back("quit during a change of screen");
        return keys;
    }

    // Aims with the uses an item has at a place, or anywhere, written "use ITEM on PLACE/*" or "use ITEM on *": each
    // becomes the uses the scripts answer, in the scripts' order.
    std::vector<std::string> Expand(const std::vector<std::string>& aims) const {
        std::vector<std::string> out;
        for (const std::string& aim : aims) {
            if (aim.size() < 2 || aim.compare(aim.size() - 1, 1, "*") != 0 || aim.rfind("use ", 0) != 0) {
                out.push_back(aim);
                continue;
            }
            const std::string prefix = aim.substr(0, aim.size() - 1);
            for (const Use& use : uses)
                if (("use " + use.Key()).rfind(prefix, 0) == 0)
                    out.push_back("use " + use.Key());
        }
        return out;
    }

    static StoryCatalogue Read(const std::filesystem::path& demo) {
        namespace fs = std::filesystem;
        StoryCatalogue catalogue;
        std::set<std::string> useKeys;
        const auto addUse = [&](const Use& use) {
            if (useKeys.insert(use.Key()).second)
                catalogue.uses.push_back(use);
        };
        std::vector<fs::path> scripts;
        for (const fs::directory_entry& entry : fs::directory_iterator(demo / "data" / "xml"))
            scripts.push_back(entry.path());
        std::sort(scripts.begin(), scripts.end());
        // A scenario is a file whose root is <scenario>; its name is the place's.
        std::vector<std::pair<std::string, std::unique_ptr<StoryXml>>> scenarios;
        for (const fs::path& file : scripts) {
            std::unique_ptr<StoryXml> root = StoryXml::Read(file);
            if (!root->children.empty() && root->children.front()->name == "scenario") {
                catalogue.locations.insert(file.stem().string());
                scenarios.emplace_back(file.stem().string(), std::move(root));
            }
        }
        for (const auto& [location, root] : scenarios)
            root->Walk([&, location = location](const StoryXml& element) {
                if (element.name == "game")
                    for (const auto& item : element.children)
                        if (item->name == "item" && item->Attribute("name").rfind("minigame_", 0) == 0)
                            catalogue.minigames.insert(item->Attribute("name"));
                if (element.name != "click")
                    return;
                const std::string item = element.Attribute("name");
                for (const auto& answer : element.children) {
                    const std::string object = answer->Attribute("result");
                    if (object.empty())
                        continue;
                    if (!item.empty())
                        addUse({item, location, object});
                    answer->Walk([&](const StoryXml& below) {
                        if (below.name == "game")
                            for (const auto& game : below.children)
                                if (game->name == "item" && game->Attribute("name").rfind("minigame_", 0) == 0)
                                    catalogue.minigameEntries[game->Attribute("name")].push_back(
                                        {location, object, item, game->Attribute("name")});
                    });
                    // Where the click leads: the first place a location or sublocation element below it names.
                    answer->Walk([&](const StoryXml& below) {
                        if (below.name != "location" && below.name != "sublocation")
                            return;
                        for (const auto& target : below.children) {
                            const std::string to = target->Attribute("name");
                            if (target->name == "item" && catalogue.locations.count(to) && to != location) {
                                catalogue.ways.push_back({location, object, item, to, below.name == "sublocation"});
                                return;
                            }
                        }
                    });
                }
            });
        // The close-ups' puzzles and the doll house's rooms, from the scenes.
        static const std::set<std::string> kPuzzles = {"keylock_hardcode", "codelock_hardcode", "clockscene_hardcode"};
        std::vector<fs::path> scenes;
        for (const fs::directory_entry& entry : fs::directory_iterator(demo / "data" / "scenes"))
            scenes.push_back(entry.path());
        std::sort(scenes.begin(), scenes.end());
        for (const fs::path& file : scenes) {
            const std::string scene = file.stem().string();
            if (!catalogue.locations.count(scene))
                continue;
            StoryXml::Read(file)->Walk([&](const StoryXml& element) {
                if (element.Attribute("scriptable") == "true")
                    catalogue.scriptable[scene].insert(element.Attribute("name"));
                if (kPuzzles.count(element.name))
                    catalogue.closeUpPuzzles[scene] = element.Attribute("name");
                if (element.name == "room")
                    for (const char* key : {"item1", "item2"})
                        if (const std::string figure = element.Attribute(key); !figure.empty())
                            addUse({figure, scene, element.Attribute("name")});
            });
        }
        return catalogue;
    }
};

} // namespace e2e
