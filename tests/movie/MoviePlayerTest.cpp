// The "movie_player" object on the demo data: starting by a "movie_" parameter, the shader and CPU paths of the
// frame conversion, the alpha companion, subtitles with their fades, and golden frames of a movie on its mesh.
#include "GoldenFrame.h"
#include "GraphicsFixture.h"
#include "MovieTestSupport.h"

#include "graphics/directx/cDirectXTexture.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "movie/MoviePlayback.h"
#include "movie/cGameMoviePlayer.h"
#include "movie/cMovieDecoder.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sound/cSoundManager.h"

#include <cstdlib>

namespace movietest {
namespace {

const std::string kDemo = KARVEL_DEMO_DIR;

class MoviePlayerTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        for (cResourceTable* table : {&cResourceManager::GetMovieTable(), &cResourceManager::GetSoundTable(),
                                      &cResourceManager::GetEffectTable(), &cResourceManager::GetXmlTable()})
            table->clear();
        graphics_ = Create(Windowed(512, 384));
        ASSERT_TRUE(graphics_->CheckShaderSupport(0x200, 0x200));
        RegisterTextureResources();
        RegisterFontResources();
        RegisterGSceneResources();
        InitMoviePlayback("movie_shader");
        cResourceManager* manager = cResourceManager::Instance();
        manager->AddSource(kDemo + "/data");
        manager->AddSource(kDemo + "/localization");
        cResourceHandle strings;
        strings.AssignByName("strings");
        cTextManager::Instance()->LoadTexts(strings);
        ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(0, "font_main"), 0);
        scene_ = cSceneManager::Instance();
    }
    void TearDown() override {
        player_.reset();
        // Objects built from scenes hold meshes and movies: they go before the resources do.
        std::vector<cGameObject*>& children = scene_->root.node.children;
        while (!children.empty())
            delete children.back();
        g_shadersEnabled = false;
        GraphicsTest::TearDown();
    }

    // A player on the demo's movie quad, at the centre of the screen, half size on the half-size window: the
    // 640 x 480 quad covers 320 x 240 pixels, one per texel of the demo movies.
    cGameMoviePlayer& MakePlayer(const std::string& video, const std::string& extra = "") {
        player_ = std::make_unique<cGameMoviePlayer>("movie", nullptr);
        cPropertyMap& map = player_->properties.map;
        map.SetText("model", "ui.movie_quad");
        map.SetText("video", video.c_str());
        if (!extra.empty())
            map.SetText("shader", extra.c_str());
        player_->movieModel.SetParameter("movie_play", 0.0f);
        player_->transform.worldMatrix.InitTranslation(cVector3{512, 384, 0});
        return *player_;
    }

    // One game frame: the model's update, then its drawing on the screen camera; the back buffer.
    plat::Image DrawFrame(cGameMoviePlayer& player, float dt) {
        player.movieModel.Update(dt);
        GraphicsTest::ApplyScreenCamera(camera_, graphics_);
        graphics_->BeginFrame();
        graphics_->ClearTarget(0xFF000000u);
        player.movieModel.Draw();
        plat::Image frame;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, frame));
        graphics_->EndFrame();
        return frame;
    }

    // The texture's pixel at (x, y).
    static uint32_t Texel(cDirectXTexture* texture, int x, int y) {
        const cDirectXTexture::LockResult lock = texture->Lock();
        const uint32_t value = reinterpret_cast<const uint32_t*>(lock.bits + y * lock.pitch)[x];
        texture->Unlock();
        return value;
    }

    cDirectXGraphics* graphics_ = nullptr;
    cSceneManager* scene_ = nullptr;
    cCamera camera_;
    std::unique_ptr<cGameMoviePlayer> player_;
};

TEST_F(MoviePlayerTest, OnlyADeclaredMovieParameterStartsTheVideo) {
    cGameMoviePlayer& player = MakePlayer("ending");
    cMovieModel& model = player.movieModel;
    model.SetParameter("other", 1.0f);
    model.PlayAnimation("other");
    model.PlayAnimation("movie_stop");
    EXPECT_FALSE(model.view.HasMovie());
    EXPECT_EQ(model.GetCurrentName(), "");

    model.PlayAnimation("movie_play");
    EXPECT_TRUE(model.IsPlayingNamed("movie_play"));
    EXPECT_TRUE(model.IsCurrent("movie_play"));
    ASSERT_NE(model.view.GetTexture(), nullptr);
    EXPECT_EQ(model.view.GetTexture()->GetWidth(), 320);
    EXPECT_EQ(model.view.GetTexture()->GetHeight(), 240);
    EXPECT_EQ(model.view.GetParts().front().GetLayerTexture(0), model.view.GetTexture());
    // "ending" is silent and has its companion: no channel, both movies loaded.
    EXPECT_EQ(model.view.GetChannel(), nullptr);
    EXPECT_TRUE(model.view.GetAlphaMovie());

    model.StopAnimation();
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_FALSE(model.IsPlayingNamed("movie_play"));
}

TEST_F(MoviePlayerTest, DemoMovieScreenBuildsAPlayerThatStarts) {
    cResourceHandle screen;
    screen.AssignScene("movie_screen");
    ASSERT_TRUE(screen);
    const cSceneNode* root = screen.GetAs<cSceneResource>()->GetRoot();
    ASSERT_NE(root, nullptr);
    cGameObject* built = scene_->CreateFromNode(root, &scene_->root);
    ASSERT_NE(built, nullptr);
    cGameMoviePlayer* player = nullptr;
    for (cGameObject* child : built->node.children)
        if (child->name == "movie")
            player = dynamic_cast<cGameMoviePlayer*>(child);
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetTypeName(), "movie_player");
    cMovieModel& model = player->movieModel;
    EXPECT_EQ(model.video, "intro");
    EXPECT_FLOAT_EQ(model.subtitleY, 80.0f);
    EXPECT_EQ(model.view.subtitles.size(), 3u);
    EXPECT_NE(model.view.GetMesh(), nullptr);
    EXPECT_NE(model.subtitleText.GetFont(), nullptr);
    cResource* shader = model.view.GetParts().front().GetMaterial()->GetShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetName(), "movie_shader");
    model.PlayAnimation("movie_play");
    EXPECT_TRUE(model.IsPlayingNamed("movie_play"));
}

TEST_F(MoviePlayerTest, MissingVideoPlaysNothing) {
    cGameMoviePlayer& player = MakePlayer("no_such_movie");
    player.movieModel.PlayAnimation("movie_play");
    EXPECT_FALSE(player.movieModel.view.HasMovie());
    EXPECT_FALSE(player.movieModel.IsPlaying());
    DrawFrame(player, 0.1f);
}

TEST_F(MoviePlayerTest, FilterNamesTable) {
    cGameMoviePlayer& player = MakePlayer("intro");
    cSharedPtr<cMaterial> material = player.movieModel.view.GetParts().front().GetMaterial();
    ASSERT_TRUE(material);
    auto filter = [&] { return material->GetLayers().front().GetSampler()->filter; };
    const auto point = filter();
    player.properties.map.SetText("filter", "bilinear");
    EXPECT_EQ(filter(), point);
    player.properties.map.SetText("filter", "linear");
    EXPECT_EQ(filter(), cSamplerState::kFilterLinear);
    player.properties.map.SetText("filter", "Linear");
    EXPECT_EQ(filter(), cSamplerState::kFilterLinear);
    player.properties.map.SetText("filter", "anisotropic");
    EXPECT_EQ(filter(), cSamplerState::kFilterAnisotropic);
}

TEST_F(MoviePlayerTest, ShaderPathHoldsRawYuvAndTheCpuPathColour) {
    // The top left of the picture is the white colour bar: luma 235, neutral chroma.
    cGameMoviePlayer& player = MakePlayer("intro", "default");
    player.movieModel.PlayAnimation("movie_play");
    DrawFrame(player, 0.0f);
    const uint32_t raw = Texel(player.movieModel.view.GetTexture(), 4, 4);
    EXPECT_EQ(raw >> 24, 0xFFu);
    EXPECT_NEAR(int(raw >> 16 & 0xFF), 235, 2);
    EXPECT_NEAR(int(raw >> 8 & 0xFF), 128, 2);
    EXPECT_NEAR(int(raw & 0xFF), 128, 2);
    EXPECT_NE(player.movieModel.view.GetParts().front().GetMaterial()->GetShader(), nullptr);

    g_shadersEnabled = false;
    player.movieModel.PlayAnimation("movie_play");
    DrawFrame(player, 0.0f);
    const uint32_t rgb = Texel(player.movieModel.view.GetTexture(), 4, 4);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(rgb >> shift & 0xFF), 254, 3) << shift;
}

TEST_F(MoviePlayerTest, AlphaCompanionGivesTheTextureItsAlpha) {
    cGameMoviePlayer& player = MakePlayer("ending");
    player.movieModel.PlayAnimation("movie_play");
    DrawFrame(player, 0.0f);
    cDirectXTexture* texture = player.movieModel.view.GetTexture();
    // The oval mask: opaque in the middle, clear in the corners.
    EXPECT_GE(Texel(texture, 160, 120) >> 24, 250u);
    EXPECT_LE(Texel(texture, 1, 1) >> 24, 5u);
}

TEST_F(MoviePlayerTest, SubtitleFadeTable) {
    struct Case {
        float start, end, t, alpha;
    };
    for (const Case& c : {Case{2.0f, 5.0f, 2.25f, 0.5f}, Case{2.0f, 5.0f, 3.0f, 1.0f}, Case{2.0f, 5.0f, 4.8f, 0.4f},
                          Case{2.0f, 2.6f, 2.1f, 0.2f}, Case{2.0f, 2.6f, 2.4f, 0.8f}, Case{2.0f, 2.6f, 2.55f, 0.1f},
                          Case{2.0f, 5.0f, 2.0f, 0.0f}}) {
        EXPECT_NEAR(cMovieView::SubtitleAlpha(cSubtitleEntry{c.start, c.end, u""}, c.t), c.alpha, 1e-5f)
            << c.start << "-" << c.end << " at " << c.t;
    }
}

TEST_F(MoviePlayerTest, SubtitlesLoadInOrderAndTheFirstCoveringOneShows) {
    cGameMoviePlayer& player = MakePlayer("intro");
    player.properties.map.SetText("subtitle", "intro_subtitles");
    const std::vector<cSubtitleEntry>& list = player.movieModel.view.subtitles;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0].start, 0.5f);
    EXPECT_FLOAT_EQ(list[1].end, 2.8f);
    EXPECT_EQ(list[1].text, u"Listen...");
    player.properties.map.SetText("subtitle", "no_such_subtitles");
    EXPECT_TRUE(player.movieModel.view.subtitles.empty());
    player.properties.map.SetText("subtitle", "intro_subtitles");

    player.movieModel.PlayAnimation("movie_play");
    struct Step {
        float dt;
        int shown;
    };
    // 0.2, 1.0, 2.2 (both first entries cover it: the first wins), 2.7, 3.95.
    for (const Step& s : {Step{0.2f, -1}, Step{0.8f, 0}, Step{1.2f, 0}, Step{0.5f, 1}, Step{1.25f, -1}}) {
        player.movieModel.Update(s.dt);
        EXPECT_EQ(player.movieModel.shownSubtitle, s.shown);
    }
}

// With a sound device the picture keeps to the sound: however few frames come, each drawn frame pulls the movie's
// clock up to what the device has played, and the movie is over once its sound has played its length. The device
// is mixed by hand, so that the sound runs ahead of the frames by exactly what the test plays.
TEST_F(MoviePlayerTest, ThePictureKeepsToTheSound) {
    cSoundManager::SetThreadEnabled(false);
    cSoundImpl::SetMixedByHand(true);
    cSoundImpl& device = cSoundManager::Instance()->GetDevice();
    cSoundManager::SetThreadEnabled(true);
    cSoundImpl::SetMixedByHand(false);
    ASSERT_TRUE(device.IsMixedByHand());
    cGameMoviePlayer& player = MakePlayer("intro");
    cMovieModel& model = player.movieModel;
    model.PlayAnimation("movie_play");
    ASSERT_NE(model.view.GetChannel(), nullptr);
    auto movieTime = [&] {
        cSoundReadPosition position = model.view.PositionInUse();
        return model.view.GetMovieClock()->GetTime(position);
    };
    // Frames of 0.05 s, each while the device plays 0.75 s: the picture is where the sound is.
    float played = 0.0f;
    while (played < 3.0f) {
        device.Mix(0.75);
        device.Tick();
        played += 0.75f;
        DrawFrame(player, 0.05f);
        EXPECT_NEAR(movieTime(), played, 0.01f);
        EXPECT_TRUE(model.view.IsMoviePlaying()) << played;
    }
    // A frame while the sound stands still goes by the frame alone.
    DrawFrame(player, 0.05f);
    EXPECT_NEAR(movieTime(), played + 0.05f, 0.01f);
    // The sound played to its end at 4 s: the movie is over at the next frame, though the frames came to a third of
    // a second.
    device.Mix(1.5);
    device.Tick();
    DrawFrame(player, 0.05f);
    EXPECT_NEAR(movieTime(), 4.0f, 0.01f);
    model.Update(0.05f);
    EXPECT_FALSE(model.view.IsMoviePlaying());
}

TEST_F(MoviePlayerTest, GoldenFrameAndTheShaderPathAgreeWithTheCpuPath) {
    cGameMoviePlayer& player = MakePlayer("intro", "default");
    player.properties.map.SetText("filter", "false");
    player.movieModel.PlayAnimation("movie_play");
    // Frame 15 of "intro": one second in.
    const plat::Image shader = DrawFrame(player, 1.0f);
    g_shadersEnabled = false;
    player.properties.map.SetText("model", "ui.movie_quad");
    player.movieModel.PlayAnimation("movie_play");
    const plat::Image cpu = DrawFrame(player, 1.0f);
    ASSERT_EQ(shader.width, cpu.width);
    ASSERT_EQ(shader.pixels.size(), cpu.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < cpu.pixels.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            worst =
                std::max(worst, std::abs(int(cpu.pixels[i] >> shift & 0xFF) - int(shader.pixels[i] >> shift & 0xFF)));
    EXPECT_LE(worst, 1);
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "movie_intro_1s", cpu);
}

TEST_F(MoviePlayerTest, GoldenFrameWithASubtitle) {
    // The demo's movie screen: the whole screen, the subtitle in the main font 40 units up.
    cGameMoviePlayer& player = MakePlayer("intro", "default");
    cPropertyMap& map = player.properties.map;
    map.SetText("subtitle", "intro_subtitles");
    map.SetText("font_id", "0");
    map.SetText("y", "40");
    player.transform.worldMatrix.InitScaleTranslation(cVector3{512, 384, 0}, cVector3{1.6f, 1.6f, 1});
    player.movieModel.PlayAnimation("movie_play");
    player.movieModel.Update(0.6f);
    const plat::Image frame = DrawFrame(player, 0.4f);
    EXPECT_EQ(player.movieModel.shownSubtitle, 0);
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "movie_intro_subtitle", frame);
}

} // namespace
} // namespace movietest
