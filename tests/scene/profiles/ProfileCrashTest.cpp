// Saving never loses a player: a child process creates, saves, renames, selects and deletes profiles in a loop and
// is killed at random moments; after every kill the store loads with each profile under its old or its new name,
// in its old or its new version, and whole.
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

using namespace profiletest;

namespace {

constexpr int kSlots = 4;
// Several stores run at once, each with a child of its own, so the kills add up quickly.
constexpr int kStores = 4;
constexpr int kRounds = 13;

// One player as the child last left it: whether it exists, which of its two names it has, its body's generation.
struct SlotState {
    int32_t present = 0;
    int32_t nameIndex = 0;
    int32_t generation = 0;
    bool operator==(const SlotState& other) const {
        return present == other.present &&
               (!present || (nameIndex == other.nameIndex && generation == other.generation));
    }
};

struct AtomicSlot {
    std::atomic<int32_t> present, nameIndex, generation;
    SlotState Get() const { return {present.load(), nameIndex.load(), generation.load()}; }
    void Set(const SlotState& s) {
        present = s.present;
        nameIndex = s.nameIndex;
        generation = s.generation;
    }
};

// Shared between the test and the child. Before an operation the child records the state it leads to (pending),
// after it the state reached (committed); a kill in between allows either.
struct Journal {
    AtomicSlot committed[kSlots];
    AtomicSlot pending[kSlots];
    std::atomic<int32_t> completed;
    // Time the finished operations took, in microseconds.
    std::atomic<int64_t> busyMicros;
};

// A profile with a saved game behind the engine's part, as large as a game's; its bytes follow from the generation,
// so a file mixed from two versions does not read.
class GameSizedProfile : public TestProfile {
public:
    static constexpr uint32_t kGameBytes = 64 * 1024;
    void WriteBody(cStream& stream) override {
        TestProfile::WriteBody(stream);
        std::vector<uint8_t> game(kGameBytes);
        for (uint32_t i = 0; i < kGameBytes; ++i)
            game[i] = static_cast<uint8_t>(generation * 7 + i);
        stream.Write(game.data(), kGameBytes);
    }
    bool ReadBody(cStream& stream) override {
        std::vector<uint8_t> game(kGameBytes);
        if (!TestProfile::ReadBody(stream) || stream.Read(game.data(), kGameBytes) != kGameBytes)
            return false;
        for (uint32_t i = 0; i < kGameBytes; ++i) {
            if (game[i] != static_cast<uint8_t>(generation * 7 + i))
                return false;
        }
        return true;
    }
};

std::unique_ptr<cProfile> CreateGameSizedProfile() {
    return std::make_unique<GameSizedProfile>();
}

std::u16string SlotName(int slot, int nameIndex) {
    const char16_t digit = static_cast<char16_t>(u'0' + slot);
    return nameIndex == 0 ? std::u16string(u"Player ") + digit
                          : std::u16string(u"\u0418\u0433\u0440\u043E\u043A ") + digit;
}

// The child's loop, until the test kills it (it ends by itself only after ten seconds).
[[noreturn]] void RunChild(Journal* journal, const std::string& folder, unsigned seed) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    cSettings::Instance()->SetTextValue("engine_directory", folder);
    cProfileManager* manager = cProfileManager::Instance();
    manager->Init(CreateGameSizedProfile, 1, 1);
    std::mt19937 random(seed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto begin = std::chrono::steady_clock::now();
        const int slot = static_cast<int>(random() % kSlots);
        const SlotState state = journal->committed[slot].Get();
        const std::u16string name = SlotName(slot, state.nameIndex);
        SlotState next = state;
        if (!state.present) {
            next = {1, state.nameIndex, 0};
            journal->pending[slot].Set(next);
            manager->CreateProfile(name);
        } else {
            switch (random() % 8) {
            case 0:
            case 1:
            case 2: // a new version, saved while current
                manager->SelectProfile(name);
                next.generation = state.generation + 1;
                journal->pending[slot].Set(next);
                static_cast<TestProfile*>(cProfile::GetCurrent())->generation = next.generation;
                cProfile::GetCurrent()->Save();
                break;
            case 3:
            case 4:
            case 5:
            case 6:
                next.nameIndex = 1 - state.nameIndex;
                journal->pending[slot].Set(next);
                manager->RenameProfile(name, SlotName(slot, next.nameIndex));
                break;
            default:
                next = {0, state.nameIndex, 0};
                journal->pending[slot].Set(next);
                manager->DeleteProfile(name);
                break;
            }
        }
        journal->committed[slot].Set(next);
        journal->busyMicros +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
        ++journal->completed;
    }
    std::_Exit(0);
}

class ProfileCrash : public ProfileFolder {
protected:
    // A memory file system keeps the loop quick, so kills fall on every step of it; the disk works as well.
    std::filesystem::path BaseFolder() const override {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::temp_directory_path();
    }

    // Loads the store as the game's next start does and checks every slot against the journal; then makes what it
    // found the journal's state.
    void CheckStore(Journal* journal, const std::string& folder, int round) {
        cSingleton::DestroyAll();
        cSettings::Instance()->SetTextValue("engine_directory", folder);
        cProfileManager* manager = cProfileManager::Instance();
        manager->Init(CreateGameSizedProfile, 1, 1);
        std::vector<std::u16string> names;
        manager->GetProfileNames(names);
        size_t known = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            SlotState found;
            for (int nameIndex = 0; nameIndex < 2; ++nameIndex) {
                const std::u16string name = SlotName(slot, nameIndex);
                if (std::find(names.begin(), names.end(), name) == names.end())
                    continue;
                ++known;
                EXPECT_FALSE(found.present) << "round " << round << ": slot " << slot << " under both names";
                GameSizedProfile profile;
                profile.name = name;
                profile.Load();
                EXPECT_TRUE(profile.loadedOk) << "round " << round << ": slot " << slot << " damaged";
                found = {1, nameIndex, profile.generation};
            }
            const SlotState committed = journal->committed[slot].Get();
            const SlotState pending = journal->pending[slot].Get();
            EXPECT_TRUE(found == committed || found == pending)
                << "round " << round << ": slot " << slot << " found " << found.present << "/" << found.nameIndex << "/"
                << found.generation << ", expected " << committed.present << "/" << committed.nameIndex << "/"
                << committed.generation << " or " << pending.present << "/" << pending.nameIndex << "/"
                << pending.generation;
            if (!found.present)
                found.nameIndex = committed.nameIndex;
            journal->committed[slot].Set(found);
            journal->pending[slot].Set(found);
        }
        EXPECT_EQ(known, names.size()) << "round " << round << ": profiles nobody made";
    }
};

TEST_F(ProfileCrash, EveryProfileSurvivesAKillAtAnyMoment) {
    void* memory =
        ::mmap(nullptr, sizeof(Journal) * kStores, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* journals = static_cast<Journal*>(memory);
    for (int store = 0; store < kStores; ++store)
        new (&journals[store]) Journal();
    std::vector<std::string> folders;
    for (int store = 0; store < kStores; ++store) {
        folders.push_back((dir / ("store" + std::to_string(store))).string());
        std::filesystem::create_directory(folders.back());
    }
    struct Child {
        pid_t pid = -1;
        int32_t target = 0;
        bool reached = false;
        std::chrono::steady_clock::time_point killAt;
    };
    std::mt19937 random(20261213);
    int kills = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        // Each child starts from its store alone, as a new run of the game.
        cSingleton::DestroyAll();
        std::fflush(nullptr);
        Child children[kStores];
        for (int store = 0; store < kStores; ++store) {
            children[store].target = journals[store].completed + 1;
            children[store].pid = ::fork();
            ASSERT_GE(children[store].pid, 0);
            if (children[store].pid == 0)
                RunChild(&journals[store], folders[store], static_cast<unsigned>(round * kStores + store));
        }
        // Each child is killed after one more finished operation and a random part of the next ones, so the kills
        // land on every step of the loop whatever the machine's speed.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int alive = kStores; alive > 0 && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            const auto now = std::chrono::steady_clock::now();
            for (int store = 0; store < kStores; ++store) {
                Child& child = children[store];
                Journal& journal = journals[store];
                if (child.pid < 0)
                    continue;
                if (!child.reached && journal.completed >= child.target) {
                    child.reached = true;
                    const int64_t average = journal.busyMicros / journal.completed;
                    child.killAt = now + std::chrono::microseconds(random() % (2 * average + 1));
                }
                if (child.reached && now >= child.killAt) {
                    ::kill(child.pid, SIGKILL);
                    int status = 0;
                    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "ended by itself: " << status;
                    child.pid = -1;
                    --alive;
                    ++kills;
                }
            }
        }
        for (int store = 0; store < kStores; ++store) {
            if (children[store].pid >= 0) {
                ADD_FAILURE() << "store " << store << " made no progress";
                ::kill(children[store].pid, SIGKILL);
                ::waitpid(children[store].pid, nullptr, 0);
            }
            CheckStore(&journals[store], folders[store], round);
        }
    }
    EXPECT_GE(kills, 50);
    ::munmap(memory, sizeof(Journal) * kStores);
}

} // namespace
