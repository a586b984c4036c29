// Saving a game never costs the player's game: a child process saves the game profile in a loop, each save a new
// game of its own, and is killed at a random moment of it; the file then loads whole and holds the save before the
// kill or the one the kill interrupted, byte for byte.
#include "framework/cMemoryStream.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "sources/framework/cGameProfile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kKills = 50;

// Shared with the child: the save it is writing (pending), the last one written (committed), and how long saves
// take.
struct Journal {
    std::atomic<int32_t> committed;
    std::atomic<int32_t> pending;
    std::atomic<int32_t> completed;
    std::atomic<int64_t> busyMicros;
};

// A game as large as the demo's at its end, every field following from the generation, so a file mixed from two
// saves does not read as either.
void FillGame(cGameProfile& profile, int32_t generation) {
    profile.Reset();
    profile.currentLocation = "location_" + std::to_string(generation);
    profile.items = {{"key", generation}, {"lamp_glass", 1}, {"(2)boy", generation % 5 + 1}};
    for (int location = 0; location < 12; ++location) {
        cLocationRecord& record = profile.FindOrAddRecord("location_" + std::to_string(location));
        for (int object = 0; object < 40; ++object) {
            cObjectState& state = record.objectStates["object_" + std::to_string(object) + ".part"];
            state.transform.m[3][0] = float(generation * 3 + object);
            state.visible = (generation + object) % 2 == 0;
            state.colour.a = float(object) / 40.0f;
        }
        record.objectAnimations["door"] = {"open", float(generation) / 8.0f, generation % 2 == 0, false};
        record.variables["visits"] = std::to_string(generation + location);
        record.time = float(generation);
        record.threadData.Write("threads", 7);
        const int32_t mark = generation;
        record.stateData.Write(&mark, 4);
    }
    profile.ispyScenes = {
        {{{"key_1", generation % 2 == 1}, {"compass", true}}, "l1_1_ispy_cellar", "text", false, generation % 3 != 0}};
    profile.hintProgress = float(generation % 7) / 7.0f;
    profile.journalPages = {"journal_page_1", "journal_page_" + std::to_string(generation)};
    profile.morphingFound = generation;
}

std::vector<uint8_t> Body(cGameProfile& profile) {
    cMemoryStream stream;
    profile.WriteBody(stream);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// The child's loop until it is killed (it ends by itself only after ten seconds).
[[noreturn]] void SaveInALoop(Journal* journal, const std::string& folder) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    cSettings::Instance()->SetTextValue("engine_directory", folder);
    cGameProfile profile;
    profile.name = u"Tester";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto begin = std::chrono::steady_clock::now();
        const int32_t next = journal->committed + 1;
        FillGame(profile, next);
        journal->pending = next;
        profile.SaveToFile();
        journal->committed = next;
        journal->busyMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
        ++journal->completed;
    }
    std::_Exit(0);
}

class GameProfileCrash : public ::testing::Test {
protected:
    void SetUp() override {
        // A memory file system keeps the loop quick, so kills fall on every step of a save.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "karvel_game_crashXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

TEST_F(GameProfileCrash, AKilledSaveLeavesTheOldOrTheNewGameWhole) {
    auto* journal = static_cast<Journal*>(
        ::mmap(nullptr, sizeof(Journal), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(journal, MAP_FAILED);
    new (journal) Journal();
    std::mt19937 random(20261214);
    int kills = 0;
    for (int round = 0; round < kKills && !HasFailure(); ++round) {
        cSingleton::DestroyAll();
        std::fflush(nullptr);
        const int32_t target = journal->completed + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveInALoop(journal, folder);
        // Killed after one more whole save and a random part of the next ones, whatever the machine's speed.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (journal->completed < target && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_GE(journal->completed, target) << "round " << round << ": the child saved nothing";
        const int64_t average = journal->busyMicros / journal->completed;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * average + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended by itself: " << status;
        ++kills;

        // The next start reads the file as the game does.
        cSingleton::DestroyAll();
        cSettings::Instance()->SetTextValue("engine_directory", folder);
        cGameProfile loaded;
        loaded.name = u"Tester";
        loaded.Load();
        ASSERT_TRUE(loaded.loadedOk) << "round " << round << ": the file is damaged";
        const int32_t committed = journal->committed;
        const int32_t pending = journal->pending;
        int32_t found = -1;
        for (int32_t generation : {committed, pending}) {
            cGameProfile expected;
            FillGame(expected, generation);
            if (Body(loaded) == Body(expected))
                found = generation;
        }
        ASSERT_NE(found, -1) << "round " << round << ": the file holds neither save " << committed << " nor " << pending
                             << " (it names " << loaded.currentLocation << ")";
        // The next run goes on from what the file holds.
        journal->committed = found;
        journal->pending = found;
    }
    EXPECT_EQ(kills, kKills);
    ::munmap(journal, sizeof(Journal));
}

} // namespace
