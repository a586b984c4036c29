// partc: the demo recipe read, written and read back through the engine's readers; the files made at build time
// are those bytes; recipe mistakes are named clearly.
#include "ParticleFixture.h"
#include "ParticleRecipe.h"

#include "particles/cParticleModifierOf.h"

namespace particletest {
namespace {

std::string RecipeText() {
    // The recipe is read as raw bytes from the source tree and turned into text unchanged.
    const std::vector<uint8_t> bytes = ReadFileBytes(std::string(KARVEL_SOURCE_ROOT) + "/tools/recipes/particles.psx");
    return std::string(bytes.begin(), bytes.end());
}

TEST(PartcRecipeTest, TheDemoRecipeRoundTripsThroughTheEngineReaders) {
    partc::Recipe recipe;
    std::string error;
    // On failure ReadRecipe fills error, which is printed with the assertion.
    ASSERT_TRUE(partc::ReadRecipe(RecipeText(), recipe, error)) << error;
    ASSERT_EQ(2u, recipe.particles.size());
    ASSERT_EQ(3u, recipe.emitters.size());
    for (auto& [name, desc] : recipe.particles) {
        cMemoryStream written;
        desc.Write(written);
        // The bytes written now must equal the file made at build time, so a change to the writer
        // or the recipe without a rebuild fails here.
        EXPECT_EQ(ReadFileBytes(std::string(KARVEL_DEMO_PARTICLES) + "/" + name + ".psys"), BytesOf(written));
        // The same stream is rewound and read back, so the reader sees exactly what the writer
        // produced.
        written.Seek(0, cStream::kSeekBegin);
        cParticleDesc back;
        ASSERT_TRUE(back.Read(written)) << name;
        cMemoryStream again;
        back.Write(again);
        // Writing what was read must give the same bytes again, which shows no field is lost on
        // the read.
        EXPECT_EQ(BytesOf(written), BytesOf(again)) << name;
        EXPECT_EQ(desc.baseLifetime, back.baseLifetime);
        EXPECT_EQ(desc.gravity.y, back.gravity.y);
        ASSERT_EQ(1u, back.clips.size());
        EXPECT_EQ("play", back.clips[0].name);
        // Each description carries a single clip named "play", and only "dust" loops.
        EXPECT_EQ(name == "dust", back.clips[0].loop);
    }
    for (auto& [name, set] : recipe.emitters) {
        cMemoryStream written;
        set->Write(written);
        EXPECT_EQ(ReadFileBytes(std::string(KARVEL_DEMO_PARTICLES) + "/" + name + ".emitter"), BytesOf(written));
        written.Seek(0, cStream::kSeekBegin);
        cEmitterSet back;
        ASSERT_TRUE(back.Read(written)) << name;
        cMemoryStream again;
        back.Write(again);
        EXPECT_EQ(BytesOf(written), BytesOf(again)) << name;
        ASSERT_EQ(1u, back.descs.size());
        EXPECT_EQ(set->descs[0]->emitterModifiers.size(), back.descs[0]->emitterModifiers.size());
        // This recipe entry covers the richer layout: both modifier lists, two Size alternatives,
        // a SpawnBox track and an emission rate taken from the emitter pulse.
        if (name == "i_spy_trail") {
            const cEmitterDesc& d = *back.descs[0];
            EXPECT_EQ("i_spy_trail", back.animationName);
            EXPECT_FALSE(d.emitterModifiers.empty() || d.particleModifiers.empty());
            EXPECT_EQ(2u, d.alternatives[ParticleProperty::Size].size());
            EXPECT_TRUE(d.Drives(ParticleProperty::SpawnBox));
            bool pulse = false;
            for (const auto& m : d.emitterModifiers)
                pulse =
                    pulse || (m->property == ParticleProperty::EmissionRate && m->source == ValueSource::EmitterPulse);
            EXPECT_TRUE(pulse);
        }
        if (name == "lamp_glow") {
            EXPECT_EQ("light", back.animationName);
        }
    }
    // Sprites are counted only; they are not written or read back here.
    EXPECT_EQ(3u, recipe.sprites.size());
}

TEST(PartcRecipeTest, MistakesAreNamedWithTheirElement) {
    struct Case {
        const char* xml;
        const char* message;
    };
    // Each case holds one mistake, and its message must name the element or value at fault.
    const Case cases[] = {
        {"<particles><psys name=\"a\" gravity=\"0 1\"/></particles>", "<psys name=\"a\">: \"gravity\" needs 3"},
        {"<particles><psys name=\"a\"><clip duration=\"1\"/></psys></particles>", "a clip needs a name"},
        {"<particles><emitter name=\"e\"><desc><emitter_modifiers><modifier property=\"Sise\" source=\"0\"/>"
         "</emitter_modifiers></desc></emitter></particles>",
         "unknown property \"Sise\""},
        {"<particles><emitter name=\"e\"><desc><particle_modifiers><modifier property=\"7\" source=\"9\"/>"
         "</particle_modifiers></desc></emitter></particles>",
         "unknown value source \"9\""},
        {"<particles><psys name=\"a\"/><psys name=\"a\"/></particles>", "the name is used twice"},
        {"<particles><psys name=\"a\" particlesPerEmission=\"1.5\"/></particles>", "must be a whole number"},
        {"<particles><shape name=\"a\"/></particles>", "unknown element"},
    };
    for (const Case& c : cases) {
        partc::Recipe recipe;
        std::string error;
        // A mistake must make ReadRecipe return false, not just fill the error.
        EXPECT_FALSE(partc::ReadRecipe(c.xml, recipe, error)) << c.xml;
        // The message is matched as a substring, so text around it, such as the element prefix, is
        // checked only where the case spells it out.
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}

} // namespace
} // namespace particletest
