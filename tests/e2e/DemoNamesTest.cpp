// Every name the demo's data gives for something else names something: the models, clips, texts, fonts, particle
// effects, emitters, subscenes, sounds, music, movies and snapshot scenes named by every scene, scenario, "game_config"
// and "effects_desc", the tooltip and hidden-object texts the game looks up by object name, and the picture and text of
// every item a scenario gives, looked up in the assembled demo folder as the running game finds them. One line per
// dangling name. (The scenarios' objects, states, dialogues, minigames and forms are checked by DemoScenarioTest.)
#include "GameFixture.h"

#include "framework/Xml.h"
#include "framework/XmlNode.h"
#include "framework/cMemoryStream.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

using namespace e2e;

class DemoNamesTest : public GameTest {
protected:
    std::unique_ptr<XmlNode> Parse(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        cMemoryStream stream;
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
        stream.Seek(0, cStream::kSeekBegin);
        auto tree = Xml(stream).Parse();
        if (!tree)
            dangling_.insert(path.filename().string() + ": not XML");
        return tree;
    }
    static void ForEachElement(const XmlNode* node, const std::function<void(const XmlNode&)>& visit) {
        for (const XmlNode* child = node->firstChild; child; child = child->next) {
            visit(*child);
            ForEachElement(child, visit);
        }
    }
    void Missing(const std::string& where, const std::string& kind, const std::string& name) {
        dangling_.insert(where + ": " + kind + " \"" + name + "\"");
    }
    static bool InTable(const cResourceTable& table, const std::string& name) {
        return FindInTable(table, name) != nullptr;
    }
    // "file.part": the gscene file and, in it, a mesh or an object clip of that name.
    void CheckModel(const std::string& where, const std::string& kind, const std::string& value) {
        const size_t dot = value.find('.');
        if (dot == std::string::npos) {
            Missing(where, kind, value);
            return;
        }
        cResourceHandle file;
        file.AssignFromTable(cResourceManager::GetGSceneTable(), value.substr(0, dot));
        const cGSceneData* data = file ? file.GetAs<cResourceGScene>()->GetData() : nullptr;
        const std::string part = value.substr(dot + 1);
        if (!data || !(data->FindMesh(part) || data->FindObjectClip(part) || data->FindCollisionPart(part)))
            Missing(where, kind, value);
    }
    void CheckText(const std::string& where, const std::string& id) {
        if (cTextManager::Instance()->GetText(id).empty())
            Missing(where, "text", id);
    }
    void CheckSound(const std::string& where, const std::string& name) {
        if (!InTable(cResourceManager::GetSoundTable(), name))
            Missing(where, "sound", name);
    }

    // A sound control's cue "time, sound[, loop]": the sound.
    static std::string CueSound(const std::string& cue) {
        const size_t comma = cue.find(',');
        std::string name = comma == std::string::npos ? cue : cue.substr(comma + 1);
        name = name.substr(0, name.find(','));
        const size_t first = name.find_first_not_of(' ');
        const size_t last = name.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    }

    // An item in the inventory: its picture "inventory.<item>" and its text "inventory\<item>".
    void CheckItem(const std::string& where, const std::string& item) {
        CheckModel(where, "item picture", "inventory." + item);
        CheckText(where, "inventory\\" + item);
    }

    // The names a scene element gives in its attributes, and the text its tooltip or its hidden-object entry shows
    // ("default\<scene>\<object>").
    void CheckSceneElement(const std::string& where, const XmlNode& element) {
        if (GetXmlAttribute(&element, "tooltip", "") == "true" || GetXmlAttribute(&element, "ispy", "") == "true")
            CheckText(where, "default\\" + where + "\\" + GetXmlAttribute(&element, "name", ""));
        for (const XmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next) {
            const std::string key = attribute->name.str();
            const std::string value = attribute->text.str();
            if (value.empty())
                continue;
            if (key == "model" || key == "motion" || key == "collision")
                CheckModel(where, key, value);
            else if (key == "text_id")
                CheckText(where, value);
            else if (key == "font_id" && !fontIds_.count(value))
                Missing(where, "font id", value);
            else if (key == "emitter" && !InTable(cResourceManager::GetEmitterTable(), value))
                Missing(where, "emitter", value);
            else if (key == "particles" && !InTable(cResourceManager::GetParticleTable(), value))
                Missing(where, "particles", value);
            else if (key == "scene" && !InTable(cResourceManager::GetSceneTable(), value))
                Missing(where, "scene", value);
            else if (key == "sound")
                CheckSound(where, value);
            else if (key.rfind("sound", 0) == 0 && key.size() > 5 && std::isdigit(static_cast<unsigned char>(key[5])))
                CheckSound(where, CueSound(value));
            else if (key == "track" && !InTable(cResourceManager::GetSoundTable(), value))
                Missing(where, "music", value);
        }
    }

    // The names a scenario's commands give: sounds, music, movies, help texts, the snapshot scenes of location
    // changes.
    void CheckScenarioElement(const std::string& where, const XmlNode& element) {
        const std::string tag = element.name.str();
        for (const XmlNode* item = element.firstChild; item; item = item->next) {
            if (item->name != "item")
                continue;
            const std::string action = GetXmlAttribute(item, "name", "");
            const std::string arg = GetXmlAttribute(item, "arg", "");
            if (tag == "sound" && (action == "play" || action == "loop" || action == "stop"))
                CheckSound(where, arg);
            else if (tag == "sound_effects" && item != element.firstChild)
                CheckSound(where, action);
            else if (tag == "special" && action == "play_movie" && !InTable(cResourceManager::GetMovieTable(), arg))
                Missing(where, "movie", arg);
            else if (tag == "command" && action == "help")
                CheckText(where, "help\\" + GetXmlAttribute(item, "tip", ""));
            else if (tag == "set_variables" && action == "music")
                CheckSound(where, arg);
            else if (tag == "location" && !arg.empty() && !InTable(cResourceManager::GetSceneTable(), arg))
                Missing(where, "snapshot scene", arg);
            else if (tag == "command" && action == "combine")
                CheckItem(where, GetXmlAttribute(item, "result", ""));
            else if (tag == "addinventory" && action != "form" && action.find('=') == std::string::npos)
                CheckItem(where, action.substr(0, action.find('#')));
        }
    }

    std::set<std::string> fontIds_;
    std::set<std::string> dangling_;
};

TEST_F(DemoNamesTest, EveryNameInTheDemoNamesSomething) {
    ASSERT_TRUE(StartServices());
    const std::filesystem::path data = std::filesystem::path(KARVEL_DEMO_DIR) / "data";

    // "game_config": its text tables, fonts and cursor models.
    if (auto config = Parse(data / "xml" / "game_config.xml")) {
        ForEachElement(config.get(), [&](const XmlNode& element) {
            const std::string name = GetXmlAttribute(&element, "name", "");
            if (element.name == "text" && !InTable(cResourceManager::GetXmlTable(), name))
                Missing("game_config", "text table", name);
            if (element.name == "font") {
                fontIds_.insert(GetXmlAttribute(&element, "id", ""));
                if (!InTable(cResourceManager::GetFontTable(), name))
                    Missing("game_config", "font", name);
            }
            if (element.name == "cursor")
                CheckModel("game_config", "cursor model", GetXmlAttribute(&element, "model", ""));
        });
    }
    // "effects_desc": the particle effect of each effect.
    if (auto effects = Parse(data / "xml" / "effects_desc.xml")) {
        ForEachElement(effects.get(), [&](const XmlNode& element) {
            const std::string particles = GetXmlAttribute(&element, "particles", "");
            if (element.name == "effect" && !InTable(cResourceManager::GetParticleTable(), particles))
                Missing("effects_desc", "particles", particles);
        });
    }
    // Every scene of every declaration file.
    for (const auto& entry : std::filesystem::directory_iterator(data / "scenes")) {
        auto tree = Parse(entry.path());
        if (!tree)
            continue;
        for (const XmlNode* resource = tree->firstChild; resource; resource = resource->next) {
            const std::string where = GetXmlAttribute(resource, "name", entry.path().filename().string());
            ForEachElement(resource, [&](const XmlNode& element) { CheckSceneElement(where, element); });
        }
    }
    // Every scenario.
    for (const auto& entry : std::filesystem::directory_iterator(data / "xml")) {
        auto tree = Parse(entry.path());
        if (!tree || tree->name != "scenario")
            continue;
        const std::string where = entry.path().stem().string();
        ForEachElement(tree.get(), [&](const XmlNode& element) { CheckScenarioElement(where, element); });
    }

    std::string lines;
    for (const std::string& line : dangling_)
        lines += line + "\n";
    EXPECT_TRUE(dangling_.empty()) << dangling_.size() << " dangling names:\n" << lines;
}

} // namespace
