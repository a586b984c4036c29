// Delegates, the shared pointer that holds them, creator registries and container helpers.
#include "framework/cContainerUtils.h"
#include "framework/cCreatorRegistry.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cMemberDelegate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Listener records every call as a string in calls, so each test checks both the order of calls
// and the argument each member received by comparing one vector.
struct Listener {
    std::vector<std::string> calls;
    void OnActive(bool active) { calls.push_back(active ? "active" : "inactive"); }
    void OnCount(int count) { calls.push_back("count " + std::to_string(count)); }
    // The recorded text tells its own address, another listener and null apart, so a pointer
    // argument has to reach the member unchanged for the expected "self", "other" and "null" to
    // appear.
    int OnObject(Listener* sender) {
        calls.push_back(sender == this ? "self" : sender ? "other" : "null");
        return 1; // results are dropped
    }
    // OnVirtual is virtual so that a delegate built from the base member can be checked for
    // dispatching to DerivedListener's override.
    virtual void OnVirtual(int) { calls.push_back("base"); }
    virtual ~Listener() = default;
};

struct DerivedListener : Listener {
    void OnVirtual(int) override { calls.push_back("derived"); }
};

// The free handlers have no object to record into, so they share this global vector; FreeHandler
// pushes the value and OtherFreeHandler its negation, which tells which one ran, and any test
// reading it clears it first.
std::vector<intptr_t> g_functionCalls;
void FreeHandler(int value) {
    g_functionCalls.push_back(value);
}
void OtherFreeHandler(int value) {
    g_functionCalls.push_back(-value);
}

TEST(Delegate, InvokesMemberWithBoolIntOrPointer) {
    Listener listener;
    Listener other;
    // MakeDelegate binds an object and a member into a cSharedPtr<cDelegate>; the three members
    // take bool, int and a pointer, and each is called through the same Invoke.
    cSharedPtr<cDelegate> active = MakeDelegate(&listener, &Listener::OnActive);
    cSharedPtr<cDelegate> count = MakeDelegate(&listener, &Listener::OnCount);
    cSharedPtr<cDelegate> object = MakeDelegate(&listener, &Listener::OnObject);
    active->Invoke(true);
    active->Invoke(false);
    // A negative value shows the int arrives with its sign, recorded as "count -3".
    count->Invoke(-3);
    object->Invoke(&listener);
    object->Invoke(&other);
    // A null argument must arrive as null and be recorded as "null", not as the sender or another
    // object.
    object->Invoke(nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"active", "inactive", "count -3", "self", "other", "null"}));
}

TEST(Delegate, PointersKeepAllTheirBits) {
    // A heap address above 4 GiB must survive the trip through Invoke.
    struct Sink {
        Listener* seen = nullptr;
        void Take(Listener* p) { seen = p; }
    } sink;
    // The address is never dereferenced: Take only stores it, so the test can compare every bit of
    // it after Invoke.
    Listener* high = reinterpret_cast<Listener*>(uintptr_t{0x7FFF12345678});
    MakeDelegate(&sink, &Sink::Take)->Invoke(high);
    EXPECT_EQ(sink.seen, high);
}

TEST(Delegate, FunctionDelegateTargetsTheFunction) {
    g_functionCalls.clear();
    // A function delegate has no object, so GetTarget reports the function's own address and
    // GetMethod reports a null method.
    cSharedPtr<cDelegate> function = MakeFunctionDelegate(&FreeHandler);
    function->Invoke(8);
    EXPECT_EQ(g_functionCalls, (std::vector<intptr_t>{8}));
    EXPECT_EQ(function->GetTarget(), reinterpret_cast<const void*>(&FreeHandler));
    EXPECT_TRUE(function->GetMethod().IsNull());
}

TEST(Delegate, EqualWhenTargetAndMethodAreEqual) {
    Listener a;
    Listener b;
    DerivedListener d;
    struct {
        cSharedPtr<cDelegate> left;
        cSharedPtr<cDelegate> right;
        bool equal;
    } cases[] = {
        {MakeDelegate(&a, &Listener::OnCount), MakeDelegate(&a, &Listener::OnCount), true},
        {MakeDelegate(&a, &Listener::OnCount), MakeDelegate(&b, &Listener::OnCount), false},
        {MakeDelegate(&a, &Listener::OnCount), MakeDelegate(&a, &Listener::OnActive), false},
        {MakeDelegate(&a, &Listener::OnVirtual), MakeDelegate(&a, &Listener::OnVirtual), true},
        {MakeFunctionDelegate(&FreeHandler), MakeFunctionDelegate(&FreeHandler), true},
        {MakeFunctionDelegate(&FreeHandler), MakeFunctionDelegate(&OtherFreeHandler), false},
        {MakeDelegate(&a, &Listener::OnCount), MakeFunctionDelegate(&FreeHandler), false},
    };
    // Each pair is compared in both orders, so equality has to be symmetric, including the last
    // case where a member delegate meets a function delegate.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(*cases[i].left == *cases[i].right, cases[i].equal) << "case " << i;
        EXPECT_EQ(*cases[i].right == *cases[i].left, cases[i].equal) << "case " << i;
    }
    // A virtual member reached through the base calls the override.
    cSharedPtr<cDelegate> virtualCall = MakeDelegate<Listener>(&d, &Listener::OnVirtual);
    virtualCall->Invoke(0);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"derived"}));
}

// Counts its live instances so the tests see exactly when the shared pointer deletes.
struct Tracked {
    // The counter is static and shared by Tracked and TrackedChild, so each test sets it to zero
    // before counting.
    static inline int alive = 0;
    Tracked() { ++alive; }
    // The virtual destructor makes deleting a TrackedChild through a Tracked pointer still
    // decrement alive.
    virtual ~Tracked() { --alive; }
};
struct TrackedChild : Tracked {};

TEST(SharedPtr, LastReleaseDeletes) {
    Tracked::alive = 0;
    {
        cSharedPtr<Tracked> first(new Tracked);
        EXPECT_EQ(first.GetCount(), 1);
        cSharedPtr<Tracked> second = first;
        EXPECT_EQ(first.GetCount(), 2);
        // Releasing first empties it (Get is null, count 0) while second still holds the object,
        // so alive stays 1 until Clear drops the last reference.
        first.Release();
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(first.GetCount(), 0);
        EXPECT_EQ(Tracked::alive, 1);
        second.Clear();
        EXPECT_EQ(Tracked::alive, 0);
    }
    // An empty pointer reports count 0, Release on it does nothing and it converts to false.
    cSharedPtr<Tracked> empty(nullptr);
    EXPECT_EQ(empty.GetCount(), 0);
    empty.Release();
    EXPECT_FALSE(empty);
}

TEST(SharedPtr, ResetAssignAndSelfAssignment) {
    Tracked::alive = 0;
    cSharedPtr<Tracked> holder(new Tracked);
    Tracked* kept = holder.Get();
    holder.Reset(kept); // the object already held stays alive
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(holder.Get(), kept);

    holder.Assign(holder); // a pointer assigned to itself keeps its object
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(holder.GetCount(), 1);

    cSharedPtr<Tracked> other(new Tracked);
    // Copy-assigning drops holder's only reference, deleting its object, and shares other's
    // object, so alive stays 1 while other's count becomes 2.
    holder = other;
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(other.GetCount(), 2);

    // Resetting to a new object detaches holder from other's object without deleting it, so two
    // objects are alive.
    holder.Reset(new TrackedChild);
    EXPECT_EQ(Tracked::alive, 2);
    // Moving hands the reference over rather than sharing it: holder becomes empty and moved keeps
    // count 1.
    cSharedPtr<Tracked> moved = std::move(holder);
    EXPECT_FALSE(holder);
    EXPECT_EQ(moved.GetCount(), 1);
    // Reset(nullptr) deletes the child and Release on other deletes the last object, bringing
    // alive to 0.
    moved.Reset(nullptr);
    other.Release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(SharedPtr, ConvertsToBaseAndDeletesThroughVirtualDestructor) {
    Tracked::alive = 0;
    {
        cSharedPtr<TrackedChild> child(new TrackedChild);
        // The converted pointer shares the child's count, which reaches 2; after child is
        // released, base alone keeps the object alive until the scope ends.
        cSharedPtr<Tracked> base = child;
        EXPECT_EQ(base.GetCount(), 2);
        child.Release();
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// kind stays "plain" unless a creator sets it, which shows whether an object came from a
// registered creator or from the default path; value defaults to 0.
struct Product {
    explicit Product(std::string n, int v = 0) : name(std::move(n)), value(v) {}
    virtual ~Product() = default;
    std::string name;
    int value;
    std::string kind = "plain";
};
struct Special : Product {
    using Product::Product;
};

// The creators take the registry's argument types, std::string and int, and return a heap object
// that the caller owns, here through unique_ptr.
Product* MakeFirst(std::string name, int value) {
    auto* p = new Special(std::move(name), value);
    p->kind = "first";
    return p;
}
Product* MakeSecond(std::string name, int value) {
    auto* p = new Special(std::move(name), value);
    p->kind = "second";
    return p;
}

TEST(CreatorRegistry, LatestRegistrationWinsAndUnknownNamesFollowTheDefaultFlag) {
    cCreatorRegistry<Product, std::string, int> registry;
    registry.Register("box", &MakeFirst);
    registry.Register("ball", &MakeFirst);
    // Registering "box" again adds a third entry at index 2 instead of replacing the first;
    // FindIndex returns the latest index for a name and -1 for an unknown one.
    registry.Register("box", &MakeSecond);
    EXPECT_EQ(registry.FindIndex("box"), 2);
    EXPECT_EQ(registry.FindIndex("ball"), 1);
    EXPECT_EQ(registry.FindIndex("none"), -1);

    struct {
        const char* name;
        const char* kind; // nullptr: no product
    } cases[] = {{"box", "second"}, {"ball", "first"}, {"none", nullptr}, {"", nullptr}};
    // Unknown and empty names both yield null while the default flag is off.
    for (const auto& c : cases) {
        std::unique_ptr<Product> made(registry.CreateByName(c.name, "obj", 4));
        if (!c.kind) {
            EXPECT_EQ(made, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->kind, c.kind);
        EXPECT_EQ(made->name, "obj");
        EXPECT_EQ(made->value, 4);
    }
    // Index 3 is one past the last entry (0 to 2) and -5 is negative; both give null.
    EXPECT_EQ(registry.CreateByIndex(3, "x", 0), nullptr);
    EXPECT_EQ(registry.CreateByIndex(-5, "x", 0), nullptr);

    EXPECT_FALSE(registry.GetCreateDefault());
    // With the default flag on, an unknown name still builds a Product from the given arguments,
    // marked "plain" because no registered creator ran.
    registry.SetCreateDefault(true);
    std::unique_ptr<Product> fallback(registry.CreateByName("unknown", "dflt", 9));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->kind, "plain");
    EXPECT_EQ(fallback->name, "dflt");
    // Index 0 is still the first "box" registration: shadowed by name, yet reachable by index.
    std::unique_ptr<Product> known(registry.CreateByIndex(0, "k", 1));
    EXPECT_EQ(known->kind, "first");
}

TEST(Containers, PushBackUniqueAndDeleters) {
    Tracked::alive = 0;
    int a = 1, b = 2;
    std::vector<int*> list;
    // PushBackUnique appends and returns true only for a value not yet in the list; a duplicate
    // returns false and the order stays as first inserted.
    EXPECT_TRUE(PushBackUnique(list, &a));
    EXPECT_TRUE(PushBackUnique(list, &b));
    EXPECT_FALSE(PushBackUnique(list, &a));
    EXPECT_EQ(list, (std::vector<int*>{&a, &b}));

    // Null entries are mixed in; DeleteAllPointers deletes the non-null objects, TrackedChild
    // through the virtual destructor, and leaves the vector empty.
    std::vector<Tracked*> owned{new Tracked, nullptr, new TrackedChild};
    DeleteAllPointers(owned);
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(Tracked::alive, 0);

    // The same holds for map values: null values are passed over, owned ones deleted and the map
    // emptied.
    std::map<std::string, Tracked*> byName{{"a", new Tracked}, {"b", nullptr}, {"c", new TrackedChild}};
    DeleteAllMapValues(byName);
    EXPECT_TRUE(byName.empty());
    EXPECT_EQ(Tracked::alive, 0);

    DeleteOwnedObject(new Tracked);
    // The explicit template argument is needed because nullptr alone gives no T to deduce;
    // deleting null leaves the count unchanged.
    DeleteOwnedObject<Tracked>(nullptr);
    EXPECT_EQ(Tracked::alive, 0);
}

// Takes itself off its owner's list when destroyed, as listed objects do.
struct SelfRemoving {
    // list points at the owner's vector; the destructor erases this from it, so the vector shrinks
    // while DeleteAllPointers is still walking it.
    std::vector<SelfRemoving*>* list;
    ~SelfRemoving() { std::erase(*list, this); }
};

TEST(Containers, DeleteAllPointersSurvivesDestructorsThatLeaveTheList) {
    std::vector<SelfRemoving*> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(new SelfRemoving{&list});
    // The test expects all three objects to be deleted and the list to end up empty even though
    // each destructor removes its own entry along the way.
    DeleteAllPointers(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
