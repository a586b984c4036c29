// A player whose progress cannot be kept is told so: a profile folder that takes no files is named in a box at the
// start and play goes on; a save that fails later is told in a box once, keeps what was saved before, and the run
// ends with status 1. Paths in the boxes and the log are written with "/".
#include "QuitAndContinue.h"

#include "framework/SavedFiles.h"
#include "platform/MessageBox.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/profiles/cProfileManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

class SaveFailureTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        plat::SetMessageBoxHook(
            [this](std::string_view, std::string_view text, plat::MessageBoxIcon) { boxes_.emplace_back(text); });
    }
    void TearDown() override {
        PlayHarness::TearDown();
        plat::SetMessageBoxHook(nullptr);
    }
    std::filesystem::path Folder() const { return home_ / "Tallowick" / "Vesperhall_CE"; }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The boxes and the log lines that name the profile folder write its paths with "/".
    void ExpectPathsWithSlashes() {
        for (const std::string& line : LogLines()) {
            if (line.find("Vesperhall_CE") != std::string::npos) {
                EXPECT_EQ(line.find('\\'), std::string::npos) << line;
            }
        }
        for (const std::string& box : boxes_)
            EXPECT_EQ(box.find('\\'), std::string::npos) << box;
    }

    std::vector<std::string> boxes_;
};

// A folder that even the superuser cannot add a file to: one of the kernel's own. Empty when there is none here.
std::filesystem::path FolderThatTakesNoFiles() {
    for (const char* folder : {"/sys/kernel", "/proc/self/fdinfo"}) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            continue;
        const std::string probe = std::string(folder) + "/karvel_probe";
        const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return folder;
        close(fd);
        unlink(probe.c_str());
    }
    return {};
}

TEST_F(SaveFailureTest, AFolderThatTakesNoFilesIsNamedAtTheStartAndPlayGoesOn) {
    const std::filesystem::path readOnly = FolderThatTakesNoFiles();
    if (readOnly.empty())
        GTEST_SKIP() << "no folder here refuses new files";
    // The profile folder is there, but nothing can be written in it (as in a read-only home).
    std::filesystem::create_directories(Folder().parent_path());
    std::filesystem::create_directory_symlink(readOnly, Folder());

    ASSERT_TRUE(StartGame());
    ASSERT_EQ(boxes_.size(), 1u) << "the player is told at the start";
    EXPECT_NE(boxes_[0].find(Folder().string()), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("will not be saved"), std::string::npos) << boxes_[0];

    // Play goes on: a name, the main menu, and the first location.
    ASSERT_TRUE(RunUntil(
        "the name box", [] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 30 * 60));
    ASSERT_TRUE(TypeText("Mira"));
    ASSERT_TRUE(PressKey(plat::kKeyReturn));
    ASSERT_TRUE(WaitSettled("the menu", "main_menu_back/start", 10 * 60));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Mira");
    ASSERT_TRUE(ClickObject("main_menu_back/start"));
    ASSERT_TRUE(RunUntil(
        "the Hall",
        [] { return CurrentLocation() == "location_1_1" && currentLocationForm->GetState() == cGameForm::kWorking; },
        30 * 60));

    // The saves on the way and at the quit fail without a second box; the run says it lost the play.
    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 1);
    EXPECT_EQ(boxes_.size(), 1u);
    ExpectPathsWithSlashes();
}

TEST_F(SaveFailureTest, ASaveThatFailsLaterIsToldOnceAndKeepsWhatWasSaved) {
    auto settledIn = [](const std::string& location) {
        return CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
               !cScreenFade::Instance()->running;
    };
    ASSERT_TRUE(StartUp("-location location_2_3"));
    ASSERT_TRUE(RunUntil(
        "the Garden", [&] { return settledIn("location_2_3"); }, 60 * 60));
    ASSERT_TRUE(AnswerStripTip());
    // From the Garden to the Workshop: the way saves the game.
    ASSERT_TRUE(ClickObject("exit_workshop"));
    ASSERT_TRUE(RunUntil(
        "the Workshop", [&] { return settledIn("location_6_1"); }, 60 * 60));
    EXPECT_TRUE(boxes_.empty());
    const std::filesystem::path profile = Folder() / (cProfile::GetCurrent()->GetFileCode() + ".profile");
    const std::string saved = Bytes(profile);
    const std::string list = Bytes(Folder() / "profiles.data");
    ASSERT_FALSE(saved.empty());

    // From here no save can make its file (as on a full disk): the file it would write first is taken by a folder.
    // The way back to the Garden saves and fails; play goes on there.
    std::filesystem::create_directory(Folder() / kSaveTempFileName);
    ASSERT_TRUE(ClickObject("exit_garden"));
    ASSERT_TRUE(RunUntil(
        "back in the Garden", [&] { return settledIn("location_2_3"); }, 60 * 60));
    ASSERT_EQ(boxes_.size(), 1u) << "the failed save on the way is told";
    EXPECT_NE(boxes_[0].find(Folder().string()), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("could not be saved"), std::string::npos) << boxes_[0];
    bool logged = false;
    for (const std::string& line : LogLines())
        logged = logged || (line.find("Could not write") != std::string::npos &&
                            line.find(Folder().string() + "/temp_file") != std::string::npos);
    EXPECT_TRUE(logged) << "the failure is logged with its path";

    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 1);
    EXPECT_EQ(boxes_.size(), 1u) << "told once";
    EXPECT_EQ(Bytes(profile), saved);
    EXPECT_EQ(Bytes(Folder() / "profiles.data"), list);
    ExpectPathsWithSlashes();
}

} // namespace
