// Service singletons: get-or-create, teardown order, re-creation during teardown, exit-time destruction.
#include "framework/cSingletonInstance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records each constructor and destructor as "+X" or "-X", so the tests can check creation and
// teardown order.
std::vector<std::string> g_events;

class ServiceA : public cSingletonInstance<ServiceA> {
public:
    ServiceA() { g_events.push_back("+A"); }
    ~ServiceA() override { g_events.push_back("-A"); }
};

class ServiceB : public cSingletonInstance<ServiceB> {
public:
    ServiceB() { g_events.push_back("+B"); }
    ~ServiceB() override { g_events.push_back("-B"); }
};

// Reaches ServiceA from its destructor, after ServiceA may be gone.
class ServiceC : public cSingletonInstance<ServiceC> {
public:
    ServiceC() { g_events.push_back("+C"); }
    // Calls ServiceA::Instance during teardown, after ServiceA may already be destroyed.
    ~ServiceC() override {
        g_events.push_back("-C");
        ServiceA::Instance();
    }
};

// Uses ServiceB while it is being constructed.
class ServiceD : public cSingletonInstance<ServiceD> {
public:
    // Creates ServiceB while ServiceD is still being constructed.
    ServiceD() {
        g_events.push_back("+D");
        ServiceB::Instance();
    }
    ~ServiceD() override { g_events.push_back("-D"); }
};

class Singleton : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        g_events.clear();
    }
    void TearDown() override { cSingleton::DestroyAll(); }
};

TEST_F(Singleton, InstanceCreatesOnceAndReturnsTheSameObject) {
    EXPECT_FALSE(ServiceA::Exists());
    ServiceA* first = ServiceA::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ServiceA::Instance(), first);
    EXPECT_TRUE(ServiceA::Exists());
    EXPECT_EQ(g_events, (std::vector<std::string>{"+A"}));
}

// B is created first and destroyed first; after DestroyAll neither exists, and a second DestroyAll
// adds no events.
TEST_F(Singleton, TeardownDestroysOldestFirstAndClearsInstances) {
    ServiceB::Instance();
    ServiceA::Instance();
    cSingleton::DestroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"+B", "+A", "-B", "-A"}));
    EXPECT_FALSE(ServiceA::Exists());
    EXPECT_FALSE(ServiceB::Exists());
    cSingleton::DestroyAll(); // an empty list does nothing
    EXPECT_EQ(g_events.size(), 4u);
}

// A is destroyed first, then C's destructor creates a new A, which is also destroyed before
// DestroyAll returns, so no A is left.
TEST_F(Singleton, ServiceUsedByALaterDestructorIsCreatedAfreshAndDestroyedInTurn) {
    ServiceA::Instance();
    ServiceC::Instance();
    cSingleton::DestroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"+A", "+C", "-A", "-C", "+A", "-A"}));
    EXPECT_FALSE(ServiceA::Exists());
}

// B is created inside D's constructor yet is destroyed after D and before A, which matches the
// order "+D +B +A" → "-D -B -A".
TEST_F(Singleton, ServiceCreatedByAConstructorEntersTheListBehindIt) {
    ServiceD::Instance();
    ServiceA::Instance();
    cSingleton::DestroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"+D", "+B", "+A", "-D", "-B", "-A"}));
}

// CreateInstance makes a second A that Instance then returns; the first A is not destroyed until
// DestroyAll, which destroys both.
TEST_F(Singleton, CreateInstanceReplacesTheInstanceAndBothAreDestroyed) {
    ServiceA* first = ServiceA::Instance();
    ServiceA* second = ServiceA::CreateInstance();
    EXPECT_NE(first, second);
    EXPECT_EQ(ServiceA::Instance(), second);
    cSingleton::DestroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"+A", "+A", "-A", "-A"}));
    EXPECT_FALSE(ServiceA::Exists());
}

class LoudService : public cSingletonInstance<LoudService> {
public:
    // Writes to stderr so the death test can see that destruction happened.
    ~LoudService() override { std::fputs("loud service destroyed\n", stderr); }
};

TEST(SingletonExit, ServicesAreDestroyedAtProcessExit) {
    // The threadsafe death test style runs the child in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child creates the service and calls std::exit(0) without DestroyAll; the test expects
    // exit code 0 and the destructor's message.
    EXPECT_EXIT(
        {
            LoudService::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loud service destroyed");
}

} // namespace
