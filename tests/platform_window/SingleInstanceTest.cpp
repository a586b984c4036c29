// The single-instance check: the second lock in a folder fails without writing, and its raise request
// brings the first instance's window up.
#include "platform/window/SingleInstance.h"
#include "cTempFolder.h"
#include "platform/window/Window.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using windowtest::NullProc;

// Each test gets its own temporary folder, so lock files never meet. folder_ is declared after
// scratch_ and so is initialised from it.
class SingleInstanceTest : public ::testing::Test {
protected:
    cTempFolder scratch_{"karvel_instance_"};
    const fs::path folder_ = scratch_.Path();
};

TEST_F(SingleInstanceTest, SecondInstanceFindsTheLockAndRaisesTheFirstWindow) {
    ASSERT_TRUE(plat::RegisterWindowClass({"instance_test", NullProc, 0, true}));
    const plat::WindowHandle window = plat::CreateWindow("instance_test", "first", plat::kStylePopup, 0, 0);
    ASSERT_NE(window, 0u);
    // The window starts hidden, so a served raise request shows up as it becoming visible.
    EXPECT_FALSE(plat::IsWindowVisible(window));

    plat::InstanceLock::Result result{};
    auto first = plat::InstanceLock::Acquire(folder_.string(), "Game", "instance_test", result);
    ASSERT_EQ(result, plat::InstanceLock::Result::First);
    ASSERT_TRUE(first);
    // No request is pending yet, so serving reports nothing done.
    EXPECT_FALSE(plat::ServeInstanceRequests());

    // The second Acquire and the raise request must leave the lock file's write time unchanged,
    // and no other file may appear beside Game.lock.
    const auto before = fs::last_write_time(folder_ / "Game.lock");
    auto second = plat::InstanceLock::Acquire(folder_.string(), "Game", "instance_test", result);
    EXPECT_EQ(result, plat::InstanceLock::Result::Second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(plat::InstanceLock::AskFirstToRaise(folder_.string(), "Game"));
    EXPECT_EQ(fs::last_write_time(folder_ / "Game.lock"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    // Serving the pending request shows the first instance's window.
    EXPECT_TRUE(plat::ServeInstanceRequests());
    EXPECT_TRUE(plat::IsWindowVisible(window));

    // Once the first instance ends, the next start is the first again.
    first.reset();
    // With the first lock released there is no instance to ask, so the request fails.
    EXPECT_FALSE(plat::InstanceLock::AskFirstToRaise(folder_.string(), "Game"));
    auto again = plat::InstanceLock::Acquire(folder_.string(), "Game", "instance_test", result);
    EXPECT_EQ(result, plat::InstanceLock::Result::First);
    plat::DestroyWindow(window);
    plat::UnregisterWindowClass("instance_test");
}

// A folder that does not exist gives Failed and a null lock, not First.
TEST_F(SingleInstanceTest, MissingFolderFails) {
    plat::InstanceLock::Result result{};
    auto lock = plat::InstanceLock::Acquire((folder_ / "missing").string(), "Game", "x", result);
    EXPECT_EQ(result, plat::InstanceLock::Result::Failed);
    EXPECT_FALSE(lock);
}

} // namespace
