// The assembled demo folder: the four sources mount with the shell's resources in their tables, the game
// configuration names fonts and cursor meshes that exist, the text table holds every text id the engine asks for,
// and the wallpapers and hardware cursor images have the form their readers expect.
#include "GraphicsFixture.h"

#include "ToolFiles.h"

#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "platform/image/ImageFile.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourceTable.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cXmlResource.h"

#include <map>
#include <set>

namespace {

// KARVEL_DEMO_DIR is a macro giving the assembled demo folder; each source below is a subfolder of
// it.
const std::string kDemo = KARVEL_DEMO_DIR;

class DemoContentTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        Create(Windowed(64, 64)); // registers the renderer's resource types
        cTextManager::Instance();
        cResourceManager* manager = cResourceManager::Instance();
        // The sources are added only after the renderer and the text manager exist, so every test
        // starts with all four mounted.
        for (const char* source : {"data", "wallpapers", "localization", "splash"})
            manager->AddSource(kDemo + "/" + source);
    }

    // Only the root's direct children are searched, and the first with that element name is
    // returned, or nullptr. The handle must hold an XML resource, because it is cast without a
    // check.
    static const XmlNode* ConfigChild(const cResourceHandle& config, const std::string& name) {
        const XmlNode& root = static_cast<cXmlResource*>(config.Get())->GetDocument().GetRoot();
        for (const XmlNode* child = root.firstChild; child; child = child->next)
            if (child->name == name)
                return child;
        return nullptr;
    }
};

TEST_F(DemoContentTest, SourcesHoldTheShellResources) {
    // Each entry pairs one of the manager's tables, held by reference, with the names that must be
    // found in it.
    const struct {
        cResourceTable& table;
        std::vector<const char*> names;
    } expected[] = {
        {cResourceManager::GetTextureTable(),
         {"ui", "ui_buttons", "ui_checkbox", "cursors", "cursor_hot", "bg_mainmenu", "candle", "splash",
          "logo_tallowick", "logo_oxmere", "logo_portal", "wallpaper_hall", "wallpaper_tower", "bg_location_2_3",
          "font_main_0"}},
        {cResourceManager::GetGSceneTable(), {"anim", "ui", "cursors", "testcard"}},
        {cResourceManager::GetXmlTable(), {"game_config", "strings"}},
        {cResourceManager::GetFontTable(), {"font_main", "font_title", "font_tooltip", "font_prompt", "font_list"}},
    };
    // A missing name is reported on its own line and the loop goes on, so one run lists every
    // absent resource.
    for (const auto& table : expected)
        for (const char* name : table.names)
            EXPECT_NE(FindInTable(table.table, name), nullptr) << name;
}

TEST_F(DemoContentTest, GameConfigNamesFontsAndCursorMeshesThatExist) {
    cResourceHandle config, cursors;
    config.AssignByName("game_config");
    cursors.Assign("cursors");
    // Both handles must resolve before anything is cast and read from them below; otherwise the
    // test stops here.
    ASSERT_TRUE(config && cursors);
    const XmlNode* fonts = ConfigChild(config, "fonts");
    ASSERT_NE(fonts, nullptr);
    int count = 0;
    // `count` grows with each font element, so the configuration must list exactly five fonts, and
    // each must name an entry in the font table.
    for (const XmlNode* font = fonts->firstChild; font; font = font->next, ++count)
        EXPECT_NE(FindInTable(cResourceManager::GetFontTable(), GetXmlAttribute(font, "name", "")), nullptr);
    EXPECT_EQ(count, 5);

    const cGSceneData& meshes = *static_cast<cResourceGScene*>(cursors.Get())->GetData();
    const XmlNode* list = ConfigChild(config, "cursors");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const XmlNode* cursor = list->firstChild; cursor; cursor = cursor->next) {
        names.push_back(GetXmlAttribute(cursor, "name", ""));
        const std::string model = GetXmlAttribute(cursor, "model", "");
        // The cursor service takes the object name from the model name behind "cursors.g_".
        ASSERT_EQ(model.rfind("cursors.g_", 0), 0u) << model;
        // substr(8) drops "cursors." and keeps the "g_": "cursors.g_hand" looks up the mesh
        // "g_hand".
        const cGSceneMesh* mesh = meshes.FindMesh(model.substr(8));
        ASSERT_NE(mesh, nullptr) << model;
        // The hot spot is the mesh's origin: inside its box.
        EXPECT_LE(mesh->box.min.x, 0.0f) << model;
        EXPECT_GE(mesh->box.max.y, 0.0f) << model;
        // A tooltip is drawn from 4 units above the hot spot upwards: the pointers of plain things and of the ways
        // out hang below that, or they would hide the first words of what they point at (the doll house's way out
        // showed no name under its "down" arrow).
        const std::set<std::string> clearOfTooltips{"cursor", "hand", "down", "up", "ul", "ur"};
        // Only the six listed pointers get the 4-unit ceiling; lens, light and hot_animation may
        // reach higher.
        if (clearOfTooltips.count(names.back())) {
            EXPECT_LE(mesh->box.max.y, 4.0f) << model;
        }
    }
    // The comparison is ordered, so the configuration must list these nine cursors in exactly this
    // sequence.
    EXPECT_EQ(names,
              (std::vector<std::string>{"cursor", "hand", "lens", "light", "down", "up", "ul", "ur", "hot_animation"}));
    // Looking meshes up by name is not enough; the first mesh section must also have an owner
    // after loading.
    EXPECT_NE(meshes.GetSections().meshes[0].owner, nullptr);
}

TEST_F(DemoContentTest, TextTableHoldsTheIdsTheEngineAsksFor) {
    cResourceHandle config;
    config.AssignByName("game_config");
    ASSERT_TRUE(config);
    const XmlNode* texts = ConfigChild(config, "texts");
    ASSERT_NE(texts, nullptr);
    cResourceHandle strings;
    // The text table is whatever resource the first child of "texts" names; any later children are
    // not loaded.
    strings.AssignByName(GetXmlAttribute(texts->firstChild, "name", ""));
    ASSERT_TRUE(strings);
    cTextManager* manager = cTextManager::Instance();
    manager->LoadTexts(strings);
    // In C++ source "\\" is one backslash, so the ids looked up are written as help\1,
    // minigames\skulls and so on.
    for (const char* id : {"game_title",
                           "profile_welcome_0",
                           "profile_welcome_1",
                           "sound_error_title",
                           "sound_error_text",
                           "exit_title",
                           "quit_game",
                           "enter_title",
                           "enter_your_name",
                           "window_mode_title",
                           "window_mode_text",
                           "name_conflict_title",
                           "name_conflict_text",
                           "delete_profile_title",
                           "delete_profile_text_0",
                           "delete_profile_text_1",
                           "player",
                           "profile_damaged_title",
                           "profile_damaged_text",
                           "extracontent_finishgame_text",
                           "extracontent_open_text",
                           "extracontent_full_text",
                           "press_any_key",
                           "morph_text_1",
                           "morph_text_2",
                           "morph_text_3",
                           "morph_text_4",
                           "hint",
                           "skip",
                           "close",
                           "beta_test",
                           "help\\1",
                           "help\\10",
                           "minigames\\minigame_l2_gate",
                           "minigames\\skulls",
                           "minigames\\lock",
                           "inventory\\(2)boy",
                           "default\\aims\\find_ada",
                           "default\\location_1_1\\door_garden",
                           "strategy_guide\\extracontent_history_3_2",
                           "strategy_guide\\strategy_text_8"})
        EXPECT_FALSE(manager->GetText(id).empty()) << id;
    // Line breaks written as backslash-n.
    EXPECT_NE(manager->GetText("sound_error_text").find(u'\n'), std::u16string::npos);

    // The dialogue groups the engine names.
    const XmlNode& root = static_cast<cXmlResource*>(strings.Get())->GetDocument().GetRoot();
    const XmlNode* dialogs = nullptr;
    // The root's "group" element is searched for a child named "dialogs"; if several share that
    // name, the last one is kept.
    for (const XmlNode* group = root.FindChildByPath("group")->firstChild; group; group = group->next)
        if (GetXmlAttribute(group, "name", "") == "dialogs")
            dialogs = group;
    ASSERT_NE(dialogs, nullptr);
    // `found` maps each dialogue group's name to the names of its dialogues; the checks below need
    // wrong1 to wrong15 and the named extras.
    std::map<std::string, std::set<std::string>> found;
    for (const XmlNode* group = dialogs->firstChild; group; group = group->next)
        for (const XmlNode* dialog = group->firstChild; dialog; dialog = dialog->next) {
            // Every dialogue in the text table must have at least one child.
            EXPECT_NE(dialog->firstChild, nullptr) << GetXmlAttribute(dialog, "name", "");
            found[GetXmlAttribute(group, "name", "")].insert(GetXmlAttribute(dialog, "name", ""));
        }
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(found["special"].count("wrong" + std::to_string(i))) << i;
    EXPECT_TRUE(found["special"].count("wrongheroine") && found["special"].count("map_inhome"));
    EXPECT_TRUE(found["hint"].count("exitkp") && found["hint"].count("exitkpce"));

    // The dialogues the puzzle objects name, in the dialogue file: each line has a speaker and a text.
    cResourceHandle file;
    // The dialogue file is a resource separate from the strings table, but its text ids are
    // checked against that table.
    file.AssignByName("dialogs");
    ASSERT_TRUE(file);
    std::map<std::string, std::set<std::string>> spoken;
    const XmlNode& fileRoot = static_cast<cXmlResource*>(file.Get())->GetDocument().GetRoot();
    for (const XmlNode* group = fileRoot.firstChild; group; group = group->next)
        for (const XmlNode* dialog = group->firstChild; dialog; dialog = dialog->next) {
            // `where` gives failing checks a group/dialogue label, such as l3_02_door/get_code.
            const std::string where = GetXmlAttribute(group, "name", "") + "/" + GetXmlAttribute(dialog, "name", "");
            EXPECT_NE(dialog->firstChild, nullptr) << where;
            for (const XmlNode* line = dialog->firstChild; line; line = line->next) {
                EXPECT_FALSE(GetXmlAttribute(line, "name", "").empty()) << where;
                // Each line's text_id has to resolve in the table loaded by LoadTexts above, so
                // this check depends on that call.
                EXPECT_FALSE(manager->GetText(GetXmlAttribute(line, "text_id", "")).empty()) << where;
            }
            spoken[GetXmlAttribute(group, "name", "")].insert(GetXmlAttribute(dialog, "name", ""));
        }
    // Beyond the per-line checks, particular dialogues must exist: time in l8_1_clock, and both
    // get_code and has_code in l3_02_door.
    EXPECT_TRUE(spoken["l8_1_clock"].count("time"));
    EXPECT_TRUE(spoken["l3_02_door"].count("get_code") && spoken["l3_02_door"].count("has_code"));
}

TEST_F(DemoContentTest, WallpapersAndHardwareCursorImagesHaveTheirForms) {
    for (const char* name : {"wallpaper_hall", "wallpaper_tower"}) {
        std::string bytes;
        // The wallpapers are read as raw files from the demo folder, not through the resource
        // manager.
        ASSERT_TRUE(tools::ReadWholeFile(kDemo + "/wallpapers/" + name + ".bmp", bytes)) << name;
        plat::ImageInfo info;
        // Only the information ReadImageInfo returns is checked: the wallpapers must have the P8
        // layout and be 320 by 240.
        ASSERT_TRUE(plat::ReadImageInfo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, info));
        EXPECT_EQ(info.layout, plat::PixelLayout::P8) << name;
        EXPECT_EQ(info.width, 320u);
        EXPECT_EQ(info.height, 240u);
    }
    // The eight cursor images, ids 101 to 108, come from KARVEL_DEMO_WORK_DIR rather than the demo
    // folder, and each must be 32 by 32.
    for (int id = 101; id <= 108; ++id) {
        std::string bytes;
        ASSERT_TRUE(tools::ReadWholeFile(
            std::string(KARVEL_DEMO_WORK_DIR) + "/cursors/cursor_" + std::to_string(id) + ".png", bytes))
            << id;
        plat::ImageInfo info;
        ASSERT_TRUE(plat::ReadImageInfo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, info));
        EXPECT_EQ(info.width, 32u);
        EXPECT_EQ(info.height, 32u);
    }
}

} // namespace
