// The settings store: the profile folder, the settings file byte for byte, values reaching owners bound before or after
// loading, and the folder that cannot be made.
#include "cTempFolder.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test gets a fresh store and a fresh application-data folder inside a temporary folder.
class Settings : public ::testing::Test {
protected:
    // Destroys the singletons, then makes a temporary folder and points XDG_DATA_HOME at its
    // "data" subfolder, so the store's application-data folder lies inside the test folder.
    void SetUp() override {
        cSingleton::DestroyAll();
        folder_ = std::make_unique<cTempFolder>("settings");
        dir_ = folder_->Path();
        // The old value is kept so that TearDown can restore it, or unset the variable if it was
        // absent.
        const char* old = std::getenv("XDG_DATA_HOME");
        hadXdg_ = old != nullptr;
        savedXdg_ = old ? old : "";
        data_ = dir_ / "data";
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
        // Debug output and message boxes are captured into vectors instead of being shown;
        // TearDown removes these hooks before the fixture that they capture goes away.
        plat::SetDebugOutputHook([this](const char* text) { logged_.emplace_back(text); });
        plat::SetMessageBoxHook([this](std::string_view caption, std::string_view text, plat::MessageBoxIcon icon) {
            // Records a box as "caption|text", with "|error" appended for the error icon.
            boxes_.push_back(std::string(caption) + "|" + std::string(text) +
                             (icon == plat::MessageBoxIcon::Error ? "|error" : ""));
        });
    }
    // The store is destroyed first, while the hooks, the environment and the folder still exist;
    // the temporary folder is removed last.
    void TearDown() override {
        cSingleton::DestroyAll();
        plat::SetMessageBoxHook(nullptr);
        plat::SetDebugOutputHook(nullptr);
        if (hadXdg_)
            ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        folder_.reset();
    }
    // The store with "short_name" set, loaded.
    cSettings* Loaded(const std::string& shortName = "Test_CE") {
        cSettings* settings = cSettings::Instance();
        // short_name is set before Load, since the profile folder and the file name are built from
        // it.
        settings->SetTextValue("short_name", shortName);
        EXPECT_TRUE(settings->Load());
        return settings;
    }
    // Expected location on disk: <data>/Tallowick/<shortName>.
    fs::path ProfileFolder(const std::string& shortName = "Test_CE") const { return data_ / "Tallowick" / shortName; }
    // Writes in binary mode so the file holds exactly the given bytes.
    void WriteSettingsFile(const std::string& content, const std::string& shortName = "Test_CE") {
        fs::create_directories(ProfileFolder(shortName));
        std::ofstream(ProfileFolder(shortName) / (shortName + ".xml"), std::ios::binary) << content;
    }
    static std::string Get(const fs::path& path) { return cTempFolder::Get(path); }

    std::unique_ptr<cTempFolder> folder_;
    fs::path dir_;
    fs::path data_;
    bool hadXdg_ = false;
    std::string savedXdg_;
    std::vector<std::string> logged_;
    std::vector<std::string> boxes_;
};

// An owner of settings, binding members and callbacks as the services do.
struct SettingsOwner {
    int x = 5;
    bool window = true;
    std::string cursor = "soft";
    void SetCursor(const char* text) { cursor = text; }
    std::string GetCursor() { return cursor; }

    // Each key is registered for saving with AddSavedKey and then bound in the store's property
    // map: two members and a text callback pair.
    void Bind(cSettings* settings) {
        settings->AddSavedKey("video.x");
        settings->GetPropertyMap().BindInt("video.x", &x);
        settings->AddSavedKey("video.window");
        settings->GetPropertyMap().AddBool("video.window", &window);
        settings->AddSavedKey("system_cursor");
        settings->GetPropertyMap().AddCallback("system_cursor", this, &SettingsOwner::SetCursor,
                                               &SettingsOwner::GetCursor);
    }
};

TEST_F(Settings, LoadMakesTheProfileFolderAndSetsTheFolderKeys) {
    cSettings* settings = Loaded();
    // The reported paths join the data folder with backslash separators, while the directory's
    // existence is checked through the filesystem path.
    const std::string folder = data_.string() + "\\Tallowick\\Test_CE";
    EXPECT_EQ(settings->GetProfileFolder(), folder);
    EXPECT_EQ(settings->GetSettingsFile(), folder + "\\Test_CE.xml");
    EXPECT_TRUE(fs::is_directory(ProfileFolder()));
    EXPECT_EQ(settings->GetText("log_directory"), folder);
    EXPECT_EQ(settings->GetText("engine_directory"), folder);
    EXPECT_EQ(settings->GetLogDirectory(), folder);
    // No file yet: the defaults stand, quietly.
    EXPECT_EQ(settings->GetText("music_volume"), "1.0");
    EXPECT_EQ(settings->GetText("sound_volume"), "1.0");
    EXPECT_EQ(settings->GetText("no_such_key"), "");
    EXPECT_TRUE(logged_.empty());
    EXPECT_TRUE(boxes_.empty());
    // The module folder must be the directory of the running executable, resolved through
    // /proc/self/exe.
    EXPECT_EQ(cSettings::GetModuleFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(Settings, SavedFileMatchesTheGoldenFile) {
    cSettings* settings = Loaded();
    SettingsOwner owner;
    owner.Bind(settings);
    owner.Bind(settings); // a second binding of the same keys keeps one entry each
    settings->AddSavedKey("music_volume");
    settings->AddSavedKey("never_set"); // saved without a property: an empty value
    settings->AddSavedKey("app_text");
    settings->SetTextValue("app_text", "a&b \"c\"\r\nd");
    settings->SetTextValue("unsaved", "x"); // set but not saved
    // The members change after binding, so the saved file must read their values at Save time.
    owner.x = 640;
    owner.window = false;
    settings->SetTextValue("system_cursor", "hard"); // reaches the owner at once
    EXPECT_EQ(owner.cursor, "hard");

    settings->Save();
    const fs::path file = ProfileFolder() / "Test_CE.xml";
    // KARVEL_TEST_DIR locates the golden file, which is compared byte for byte.
    std::ifstream golden(KARVEL_TEST_DIR "/golden/settings.xml", std::ios::binary);
    ASSERT_TRUE(golden) << "golden file missing";
    const std::string expected(std::istreambuf_iterator<char>(golden), {});
    EXPECT_EQ(Get(file), expected);

    // Saving again writes the same file, also over a longer one.
    std::ofstream(file, std::ios::binary) << std::string(2000, 'x');
    settings->Save();
    EXPECT_EQ(Get(file), expected);
}

TEST_F(Settings, FileValuesReachOwnersBoundBeforeAndAfterLoading) {
    // Items sit inside an inner config element; an element not named item is read too, an item
    // without an id is stored under the empty name, and an item without a value is stored as
    // empty.
    WriteSettingsFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
                      "\t\t<item id=\"video.x\" value=\"17\"/>\n"
                      "\t\t<item id=\"system_cursor\" value=\"from file\"/>\n"
                      "\t\t<item id=\"music_volume\" value=\"0.25\"/>\n"
                      "\t\t<other id=\"extra\" value=\"read like an item\"/>\n"
                      "\t\t<item value=\"no id\"/>\n"
                      "\t\t<item id=\"no_value\"/>\n"
                      "\t</config>\n</config>");
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Test_CE");
    SettingsOwner early;
    settings->AddSavedKey("system_cursor");
    settings->GetPropertyMap().AddCallback("system_cursor", &early, &SettingsOwner::SetCursor,
                                           &SettingsOwner::GetCursor);
    // Set before loading; the file's item without a value must leave it empty.
    settings->SetTextValue("no_value", "stale");
    ASSERT_TRUE(settings->Load());
    // Bound before loading: the value came through the owner's setter.
    EXPECT_EQ(early.cursor, "from file");

    int later = 0;
    settings->AddSavedKey("video.x");
    // Bound after loading, this int must take the file's 17 at binding time.
    settings->GetPropertyMap().BindInt("video.x", &later);
    EXPECT_EQ(later, 17); // bound after loading: the binding takes the file's value

    EXPECT_EQ(settings->GetText("music_volume"), "0.25");
    EXPECT_EQ(settings->GetText("extra"), "read like an item");
    EXPECT_EQ(settings->GetText(""), "no id");
    EXPECT_EQ(settings->GetText("no_value"), "");
    EXPECT_TRUE(logged_.empty());
}

TEST_F(Settings, FilesWithoutItemsLoadNothing) {
    // Items outside an inner config, a malformed file and an empty file must all leave the default
    // "1.0".
    const char* files[] = {
        // No inner "config".
        "<?xml version=\"1.0\"?>\n<config>\n\t<item id=\"music_volume\" value=\"0.1\"/>\n</config>",
        // Malformed.
        "<config><config>broken<x/>text</config></config>\n",
        "",
    };
    for (const char* content : files) {
        // Each content is loaded by a fresh store, so no value carries over from the previous
        // iteration.
        cSingleton::DestroyAll();
        WriteSettingsFile(content);
        cSettings* settings = Loaded();
        EXPECT_EQ(settings->GetText("music_volume"), "1.0") << content;
    }
}

TEST_F(Settings, AFolderThatCannotBeMadeShowsAMessageBox) {
    // The application-data folder is a plain file, so nothing can be made below it.
    std::ofstream(dir_ / "file") << "x";
    ::setenv("XDG_DATA_HOME", (dir_ / "file").c_str(), 1);
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Test_CE");
    // Load fails, and exactly one error box names the folder that could not be made, with '/'
    // separators.
    EXPECT_FALSE(settings->Load());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0],
              "Error|Can not create profile folder: " + (dir_ / "file").string() + "/Tallowick/Test_CE|error");
    // After the failed Load the folder keys stay unset.
    EXPECT_EQ(settings->GetText("log_directory"), "");
    settings->Save(); // never loaded: writes nothing
    // The plain file is still a file, since nothing was made in its place.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "file"));
}

} // namespace
