// The loading screen and its logos: the logo chain with and without the "splash" texture, the bar following
// the progress, completion, the click that skips a logo, closing the window while loading, and the loader thread
// running a fake load for real.
#include "SceneObjectFixture.h"

#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "platform/Thread.h"
#include "resource_man/cResourceManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cLoadingScreen.h"
#include "scene/forms/cLogoForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cModalForm.h"
#include "scene/objects/cGameCamera.h"

#include <atomic>
#include <map>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// Ten steps of a tenth each; done at the tenth call.
class FakeLoadingScreen : public cLoadingScreen {
public:
    // Calls the base with the second argument false. A bar length of 0 or more adds a "bar" child
    // whose "loading" clip has that length.
    FakeLoadingScreen(bool logos, float barLength = -1.0f) : cLoadingScreen(logos, false) {
        if (barLength >= 0.0f) {
            bar = new ClipObject("bar", this);
            bar->clip.clips["loading"] = {barLength, false};
            // Without logos the constructor has shown the screen before the bar existed: measure it again.
            if (!logos)
                Show();
        }
    }
    // The loader thread is stopped here because LoadStep touches this class's members. These are
    // destroyed before the base destructor runs.
    ~FakeLoadingScreen() override { loader.Stop(); }
    // Runs on the loader thread when the loader is resumed. Progress and the done flag are atomics
    // so the update thread can read them. Step 10 gives progress 1.0 and sets done.
    void LoadStep() override {
        const int done = ++steps;
        loadProgress.store(done / 10.0f);
        if (done >= 10)
            loadDone.store(true);
    }
    void OnLoadComplete() override { ++completions; }

    ClipObject* bar = nullptr;
    // Atomic because the loader thread increments it while the test thread reads it.
    std::atomic<int> steps{0};
    int completions = 0;
};

class LoadingScreenTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        shown.clear();
    }
    void TearDown() override {
        // A test may plant a "splash" entry that points at a plain int rather than a resource, so
        // it must not stay in the table for other tests.
        cResourceManager::GetTextureTable().erase("splash");
        SceneGraphTest::TearDown();
    }
    static void RecordShown(cGameForm* form) { shown.push_back(form->name); }
    // A static member, so that the plain function given to MakeFunctionDelegate can reach it.
    static inline std::vector<std::string> shown;
};

TEST_F(LoadingScreenTest, LogoChainWithAndWithoutSplash) {
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash);
        static int marker;
        // Only the presence of the "splash" key changes the chain. The entry points at a static
        // int and is not used as a resource here.
        if (splash)
            cResourceManager::GetTextureTable()["splash"] = reinterpret_cast<cResource*>(&marker);
        auto* screen = new FakeLoadingScreen(true);
        ASSERT_NE(screen->studioLogo, nullptr);
        EXPECT_EQ(screen->studioLogo->name, "tallowick_logo");
        EXPECT_EQ(screen->publisherLogo->name, splash ? "oxmere_logo_splash" : "oxmere_logo");
        EXPECT_EQ(screen->portalLogo != nullptr, splash);
        // "logo_end" stays "false" while the logo chain runs and turns "true" when it is over.
        EXPECT_EQ(screen->properties.GetProperty("logo_end"), "false");
        // Each form records its name on entering state 1, so the list below is the order in which
        // forms are shown.
        for (cGameForm* form : {(cGameForm*)screen, (cGameForm*)screen->studioLogo, (cGameForm*)screen->publisherLogo,
                                (cGameForm*)screen->portalLogo})
            if (form)
                form->SetStateListener(1, MakeFunctionDelegate(RecordShown));
        // The logo scenes are missing: each logo hides itself on reaching working and shows the next one.
        for (int i = 0; i < 12; ++i)
            scene->Update(0.01f);
        // With the splash the publisher's splash logo comes first. Without it, the shown order
        // recorded here starts with the studio logo.
        if (splash)
            EXPECT_THAT(shown, ElementsAre("oxmere_logo_splash", "tallowick_logo", "loading"));
        else
            EXPECT_THAT(shown, ElementsAre("tallowick_logo", "loading"));
        EXPECT_EQ(screen->properties.GetProperty("logo_end"), "true");
        EXPECT_TRUE(screen->AreLogosGone());
        shown.clear();
        // The screen and the planted entry are removed so that the next pass starts clean.
        delete screen;
        cResourceManager::GetTextureTable().erase("splash");
    }
}

TEST_F(LoadingScreenTest, BarFollowsProgressAtRealTimeSpeed) {
    auto* screen = new FakeLoadingScreen(false, 4.0f);
    EXPECT_EQ(screen->state, 1);
    EXPECT_FLOAT_EQ(screen->loadingLength, 4.0f);
    screen->loadProgress.store(0.5f);
    std::vector<float> times;
    for (int i = 0; i < 6; ++i) {
        // Shown time advances 0.5 s per update until it reaches progress × length = 0.5 × 4 = 2.0,
        // then holds there. The bar's position is 2.0 / 4.0 = 0.5.
        screen->Update(0.5f);
        times.push_back(screen->shownTime);
    }
    EXPECT_THAT(times, ElementsAre(0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(screen->bar->clip.position, 0.5f);
    EXPECT_EQ(screen->state, 2);

    // Done: completion once; the screen hides once the bar is at its end, fires "on_complete", then goes.
    int completed = 0;
    struct Counter {
        int* n;
        void Hit(cGameObject*) { ++*n; }
    } counter{&completed};
    screen->SetEventHandler("on_complete", MakeDelegate(&counter, &Counter::Hit));
    screen->loadProgress.store(1.0f);
    screen->loadDone.store(true);
    // Done is seen and OnLoadComplete runs once. Shown time moves from 2.0 to 3.0, short of the
    // 4.0 end, so the screen keeps working.
    screen->Update(1.0f);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->state, 2);
    // Shown time reaches 4.0, the bar's end. The screen hides and fires "on_complete", and no
    // further completion runs.
    screen->Update(1.0f);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->state, 3);
    EXPECT_EQ(completed, 1);
    screen->Update(0.0f);
    EXPECT_EQ(screen->state, 4);
    EXPECT_TRUE(screen->deletePending);
    // This scene update deletes the screen, which was marked for deletion.
    scene->Update(0.0f);
}

TEST_F(LoadingScreenTest, ZeroLengthClipGivesAFullBarAndEarlyProgressHidesAtOnce) {
    auto* screen = new FakeLoadingScreen(false, 0.0f);
    // A clip of length 0 gives a full bar at once and no shown time to advance.
    screen->Update(0.1f);
    EXPECT_EQ(screen->bar->clip.position, 1.0f);
    EXPECT_EQ(screen->shownTime, 0.0f);

    auto* early = new FakeLoadingScreen(true, 2.0f);
    // Progress is already full before Show, so Show goes straight to disappear with a full bar.
    early->loadProgress.store(1.0f);
    early->Show();
    EXPECT_EQ(early->state, 3);
    EXPECT_FLOAT_EQ(early->bar->clip.position, 1.0f);
}

// The input record is cast to mutable so tests can set button state directly. previous 0 with
// current 1 reads as a fresh press.
cButtonStates& MouseRecord() {
    return const_cast<cButtonStates&>(cInputManager::Instance()->GetRecord(cInputManager::kMouse));
}

TEST_F(LoadingScreenTest, ClickSkipsALogoOnlyAfterItsFirstThirdOfASecond) {
    auto* next = new cModalForm("next", &scene->root);
    auto* logo = new cLogoForm("tallowick_logo", next);
    auto* part = new ClipObject("part", logo);
    part->clip.clips = {{"appear", {1.0f, false}}, {"working", {1.0f, false}}, {"disappear", {1.0f, false}}};
    scene->Update(0.0f);
    logo->Show();
    cButtonStates& mouse = MouseRecord();
    mouse.previous[0] = 0;
    mouse.current[0] = 1;
    // 0.2 s into the logo, which is less than 0.3 s, so the click is ignored. OnInput returns
    // false whether or not the click is taken.
    logo->Update(0.2f);
    EXPECT_FALSE(logo->OnInput());
    EXPECT_EQ(logo->state, 1) << "a click in the first 0.3 s is ignored";
    logo->Update(0.05f);
    EXPECT_EQ(logo->state, 1);
    // At 0.35 s the click is taken: the logo starts disappearing and its next form is shown.
    logo->Update(0.1f);
    EXPECT_FALSE(logo->OnInput());
    EXPECT_EQ(logo->state, 3);
    EXPECT_EQ(next->state, 1);
    // 0.35 s of a 1 s appear: the disappear phase starts at 0.65 of its length.
    EXPECT_FLOAT_EQ(part->clip.position, 0.65f);
    // The button is released so that later tests do not see it held.
    mouse.current[0] = 0;
}

TEST_F(LoadingScreenTest, SkippingWithNothingPlayingStaysFinite) {
    auto* logo = new cLogoForm("oxmere_logo", nullptr);
    auto* part = new ClipObject("part", logo);
    (void)part;
    scene->Update(0.0f);
    logo->SelectState(2);
    // A negative skip delay lets the click through at once. The form is already working and has a
    // part with no clips, so nothing is playing.
    logo->skipDelay = -1.0f;
    cButtonStates& mouse = MouseRecord();
    mouse.previous[0] = 0;
    mouse.current[0] = 1;
    logo->OnInput();
    mouse.current[0] = 0;
    EXPECT_EQ(logo->state, 3);
    // The disappear start is worked out from a phase with no clip length, and it must still come
    // out as a finite position.
    EXPECT_TRUE(std::isfinite(part->clip.position));
}

TEST_F(LoadingScreenTest, ClosingWhileLoadingLeavesTheLogosSafe) {
    auto* screen = new FakeLoadingScreen(true);
    cLogoForm* logos[] = {screen->publisherLogo, screen->studioLogo};
    scene->Update(0.0f);
    // Closing the screen unlinks it from the chain. The studio logo's next form becomes null, and
    // the publisher logo still leads to the studio logo.
    screen->OnClose(screen);
    for (cLogoForm* logo : logos)
        EXPECT_EQ(logo->nextForm, logos[1] == logo ? nullptr : logos[1]);
    // The chain goes on without the screen: no show or "logo_end" on a deleted form.
    for (int i = 0; i < 10; ++i)
        scene->Update(0.01f);
    // The chain ran on to the studio logo's closed state without touching the closed screen.
    EXPECT_EQ(logos[1]->state, 4);
    EXPECT_FALSE(logos[1]->IsActive());
}

TEST_F(LoadingScreenTest, LoaderThreadRunsTheLoadAndEndsAfterTheLogos) {
    auto* screen = new FakeLoadingScreen(true, 0.5f);
    // Resume starts the loader thread. The loop waits for it for up to about 2000 ms.
    screen->loader.Resume();
    // The thread cannot end while a logo is still shown.
    for (int i = 0; i < 2000 && !screen->loadDone.load(); ++i)
        plat::SleepMilliseconds(1);
    ASSERT_TRUE(screen->loadDone.load());
    // The loader also creates the message boxes. They are attached to the scene only on the next
    // update.
    EXPECT_TRUE(screen->messageBoxesCreated.load());
    EXPECT_EQ(screen->steps.load(), 10);
    scene->Update(0.0f); // attaches the logos and the boxes
    EXPECT_NE(g_messageBoxOk, nullptr);
    EXPECT_EQ(g_messageBoxOk->GetParent(), static_cast<cGameObject*>(scene->GetDefaultCamera()));
    EXPECT_TRUE(screen->loader.IsRunning());
    int frames = 0;
    bool closed = false;
    struct Flag {
        bool* flag;
        void Set(cGameObject*) { *flag = true; }
    } flag{&closed};
    screen->SetEventHandler("on_delete", MakeDelegate(&flag, &Flag::Set));
    int steps = 0;
    // The step count is read before each update, at most 200 frames, until the screen is deleted.
    // The last value read must still be 10, so no step ran after loading was done.
    while (!closed && frames++ < 200) {
        steps = screen->steps.load();
        scene->Update(0.05f);
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(steps, 10) << "LoadStep is not called after loading is done";
}

} // namespace
