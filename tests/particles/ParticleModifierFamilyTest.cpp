// The modifier family over every (property, value source) pair: where each writes and how it combines; then the
// behaviours across modifiers: adding up, the last colour winning, alternative groups, random greys, and
// particles whose lifetime is not positive.
#include "ParticleFixture.h"

#include "particles/cBillboardFrame.h"
#include "particles/cEmitterSet.h"
#include "particles/cKeyedParticleModifier.h"
#include "particles/cParticleModifierFactory.h"
#include "particles/cParticleSystemEmitter.h"

#include <cmath>

namespace particletest {
namespace {

// The constants every modifier in the family writes. The expectations add them to, or set them on,
// a twin emitter.
const float kScalar = -2.5f;
const cVector3 kVector{-2.0f, 3.0f, -0.5f};
// Channels that quantising to 1/255 keeps as they are.
const cColor kColour{0.0f, 1.0f, 0.0f, 1.0f};

// The modifier of the pair with a constant curve at time 1.0: one key for plain sources, one pair for ranges.
std::unique_ptr<cParticleModifier> Constant(int property, int source) {
    auto modifier = cParticleModifierFactory::Instance()->Create(property, source, false);
    // Sources 0, 3 and 6 take one key and all others a lower/upper pair. Both keys of a pair are
    // equal, so any factor gives the same value.
    const int keys = (source == 0 || source == 3 || source == 6) ? 1 : 2;
    for (int i = 0; i < keys; ++i) {
        // Picks the key type the factory produced. The final reference cast throws if the type is
        // none of the three.
        if (auto* s = dynamic_cast<cKeyedParticleModifier<cScalarKey>*>(modifier.get()))
            s->keys.keys.push_back({kScalar, 1.0f});
        else if (auto* v = dynamic_cast<cKeyedParticleModifier<cVectorKey>*>(modifier.get()))
            v->keys.keys.push_back({kVector, 1.0f});
        else
            dynamic_cast<cKeyedParticleModifier<cColorKey>&>(*modifier).keys.keys.push_back({kColour, 1.0f});
    }
    return modifier;
}

// The emitter at time 1.0 after a step of 0.5 (a pulse at 1.0 falls in the window), with one particle half way
// through its life.
cParticleSystemEmitter Emitter() {
    // There is no description. At time 1 with a step of 0.5, the pulse window (0.5, 1.0] holds the
    // key at 1.0. The state's lifetime is 3.
    cParticleSystemEmitter emitter(nullptr);
    emitter.time = 1.0f;
    emitter.frameTime = 0.5f;
    emitter.state.ResetPerUpdate();
    emitter.state.lifetime = 3.0f;
    emitter.particles.resize(1);
    cParticle& p = emitter.particles[0];
    p.Init({}, 4, 2.0f);
    p.age = 1.0f;
    // Every alternative index is set to -1, as for a property without alternatives.
    for (int32_t& index : p.alternativeIndex)
        index = -1;
    p.ResetPerUpdate();
    return emitter;
}

// Compares 19 fields with float tolerance and reports the field's index on a mismatch.
void ExpectSame(const cParticle& expected, const cParticle& actual, const std::string& where) {
    const float e[] = {expected.positionOffset.x,  expected.positionOffset.y,
                       expected.positionOffset.z,  expected.velocity.x,
                       expected.velocity.y,        expected.velocity.z,
                       expected.acceleration.x,    expected.acceleration.y,
                       expected.acceleration.z,    expected.rotation,
                       expected.angularVelocity,   expected.angularAcceleration,
                       expected.accelerationScale, expected.size,
                       expected.lifetime,          expected.colour.r,
                       expected.colour.g,          expected.colour.b,
                       expected.colour.a};
    const float a[] = {actual.positionOffset.x,  actual.positionOffset.y,
                       actual.positionOffset.z,  actual.velocity.x,
                       actual.velocity.y,        actual.velocity.z,
                       actual.acceleration.x,    actual.acceleration.y,
                       actual.acceleration.z,    actual.rotation,
                       actual.angularVelocity,   actual.angularAcceleration,
                       actual.accelerationScale, actual.size,
                       actual.lifetime,          actual.colour.r,
                       actual.colour.g,          actual.colour.b,
                       actual.colour.a};
    for (size_t i = 0; i < std::size(e); ++i)
        EXPECT_FLOAT_EQ(e[i], a[i]) << where << " field " << i;
}

// Every one of 9 sources x 21 properties is checked. The modifier is applied to one emitter, and
// the expected effect is written by hand on a twin. Sources 6 to 8 write the particle, and the
// rest write the emitter state.
TEST(ParticleModifierFamilyTest, EveryPairWritesItsPropertyAtItsLevel) {
    for (int source = 0; source < 9; ++source)
        for (int property = 0; property < 21; ++property) {
            const std::string where = "property " + std::to_string(property) + " source " + std::to_string(source);
            cParticleSystemEmitter emitter = Emitter();
            cParticleSystemEmitter expected = Emitter();
            const bool particleLevel = source >= 6;
            cParticle& target = particleLevel ? expected.particles[0] : expected.state;
            // Properties 9, 10 and 20 act only on the emitter, so at particle level they change
            // nothing.
            const bool emitterOnly = property == 9 || property == 10 || property == 20;
            if (!(particleLevel && emitterOnly)) {
                switch (property) {
                case 0:
                    target.positionOffset = target.positionOffset + kVector;
                    break;
                case 1:
                    target.velocity = target.velocity + kVector;
                    break;
                case 2:
                    target.acceleration = target.acceleration + kVector;
                    break;
                case 3:
                    target.rotation += kScalar;
                    break;
                case 4:
                    target.angularVelocity += kScalar;
                    break;
                case 5:
                    target.angularAcceleration += kScalar;
                    break;
                case 6:
                    target.accelerationScale += kScalar;
                    break;
                case 7:
                    target.size += kScalar;
                    break;
                case 8:
                    target.colour = kColour;
                    break;
                case 9:
                    // Sources 0 to 2 add the value times the step, -2.5 x 0.5 = -1.25. Pulse
                    // sources add the whole -2.5.
                    expected.spawnAccumulator += source <= 2 ? kScalar * 0.5f : kScalar;
                    break;
                case 10:
                    // Lifetime is assigned, not added.
                    target.lifetime = kScalar;
                    break;
                case 20:
                    // The half extent comes from the absolute components of kVector: (2, 3, 0.5).
                    expected.spawnShape = 1;
                    expected.spawnBoxHalfExtent = {2.0f, 3.0f, 0.5f};
                    break;
                default: {
                    // Properties 11 to 19 each touch one axis: 11 to 13 the position offset, 14 to
                    // 16 the velocity and 17 to 19 the acceleration. (property - 11) % 3 picks x,
                    // y or z, so 15 gives velocity.y.
                    cVector3& vector = property <= 13   ? target.positionOffset
                                       : property <= 16 ? target.velocity
                                                        : target.acceleration;
                    float* axis[] = {&vector.x, &vector.y, &vector.z};
                    *axis[(property - 11) % 3] += kScalar;
                }
                }
            }
            Constant(property, source)->Apply(emitter);
            ExpectSame(expected.state, emitter.state, where + " (state)");
            ExpectSame(expected.particles[0], emitter.particles[0], where + " (particle)");
            EXPECT_FLOAT_EQ(expected.spawnAccumulator, emitter.spawnAccumulator) << where;
            EXPECT_EQ(expected.spawnShape, emitter.spawnShape) << where;
            EXPECT_EQ(expected.spawnBoxHalfExtent.x, emitter.spawnBoxHalfExtent.x) << where;

            // Without a key in the window the pulse sources write nothing.
            if (source >= 3 && source <= 5) {
                cParticleSystemEmitter quiet = Emitter(), untouched = Emitter();
                quiet.time = 2.0f;
                Constant(property, source)->Apply(quiet);
                ExpectSame(untouched.state, quiet.state, where + " (no pulse)");
                EXPECT_EQ(0.0f, quiet.spawnAccumulator) << where;
                EXPECT_EQ(0u, quiet.spawnShape) << where;
            }
        }
}

class ParticleModifierRulesTest : public ParticleTest {
protected:
    // Builds a set record: a count of 1, the given modifier lists, two empty strings and a byte 1.
    // It must read without error.
    std::unique_ptr<cEmitterSet> MakeSet(const Bytes& lists) {
        Bytes b;
        b.U32(1);
        b.data.insert(b.data.end(), lists.data.begin(), lists.data.end());
        b.Str("").Str("").U8(1);
        auto set = std::make_unique<cEmitterSet>();
        cMemoryStream stream = StreamOf(b.data);
        EXPECT_TRUE(set->Read(stream));
        return set;
    }
    // A plain vector modifier with source 0, flag 0 and one key at time 0.
    static Bytes Vector(uint32_t property, float x, float y, float z) {
        Bytes b;
        b.U32(property).U32(0).U8(0).U32(1).F32(0.0f).F32(x).F32(y).F32(z);
        return b;
    }
    static void Append(Bytes& to, const Bytes& from) {
        to.data.insert(to.data.end(), from.data.begin(), from.data.end());
    }
};

// Two lists are built: the first holds four modifiers and the second is empty. Velocities add up
// to (1, 2, 0), while the colour comes from the second colour modifier alone.
TEST_F(ParticleModifierRulesTest, ModifiersOfOnePropertyAddUpAndTheLastColourWins) {
    Bytes lists;
    lists.U32(4);
    Append(lists, Vector(1, 1.0f, 0.0f, 0.0f));
    Append(lists, Vector(1, 0.0f, 2.0f, 0.0f));
    lists.U32(8).U32(0).U8(0).U32(1).F32(0).F32(1).F32(1).F32(0).F32(0);
    lists.U32(8).U32(0).U8(0).U32(1).F32(0).F32(1).F32(0).F32(0).F32(1);
    auto set = MakeSet(lists.U32(0));
    cParticleSystemEmitter emitter(set->descs[0].get());
    uint32_t counter = 0;
    emitter.Update({}, cBillboardFrame(camera_.GetView()), 0.25f, counter, true, cColor{1, 1, 1, 1});
    EXPECT_EQ(1.0f, emitter.state.velocity.x);
    EXPECT_EQ(2.0f, emitter.state.velocity.y);
    EXPECT_EQ(1.0f, emitter.state.colour.b);
    EXPECT_EQ(0.0f, emitter.state.colour.r);
}

// Fifty particles are expected after two updates. Each particle's size is 1 or 10, one flagged
// curve, never a sum with the other or with the unflagged +100. alternativeIndex[7] records the
// pick, 0 or 1, and property 8 has no alternatives, so its index stays -1.
TEST_F(ParticleModifierRulesTest, EachParticleIsSizedByExactlyOneAlternative) {
    // Two flagged Size curves (+1 and +10) and an unflagged one (+100) beside them.
    Bytes lists;
    lists.U32(1).Scalar(9, 0, false, {{0.0f, 400.0f}, {1.0f, 400.0f}});
    lists.U32(3)
        .Scalar(7, 6, true, {{0.0f, 1.0f}})
        .Scalar(7, 6, true, {{0.0f, 10.0f}})
        .Scalar(7, 6, false, {{0.0f, 100.0f}});
    auto set = MakeSet(lists);
    cParticleSystemEmitter emitter(set->descs[0].get());
    uint32_t counter = 0;
    const cBillboardFrame frame(camera_.GetView());
    emitter.Update({}, frame, 0.125f, counter, true, cColor{1, 1, 1, 1});
    emitter.Update({}, frame, 0.125f, counter, true, cColor{1, 1, 1, 1});
    ASSERT_EQ(50u, emitter.particles.size());
    int ones = 0, tens = 0;
    for (const cParticle& p : emitter.particles) {
        ASSERT_TRUE(p.size == 1.0f || p.size == 10.0f) << p.size;
        (p.size == 1.0f ? ones : tens)++;
        EXPECT_EQ(p.size == 1.0f ? 0 : 1, p.alternativeIndex[7]);
        EXPECT_EQ(-1, p.alternativeIndex[8]);
    }
    // Both picks must occur among the 50 particles.
    EXPECT_GT(ones, 0);
    EXPECT_GT(tens, 0);
}

// Source 8 blends black to white by one random factor per particle, applied to every channel. The
// results are greys quantised to 1/255. Particles whose lifetime is 0 or negative are skipped.
TEST_F(ParticleModifierRulesTest, ARandomColourRangeGivesGreysAndSkipsParticlesWithoutLife) {
    auto modifier = cParticleModifierFactory::Instance()->Create(8, 8, false);
    auto& keys = dynamic_cast<cKeyedParticleModifier<cColorKey>&>(*modifier).keys.keys;
    keys.push_back({cColor{0, 0, 0, 1}, 0.0f});
    keys.push_back({cColor{1, 1, 1, 1}, 0.0f});
    cParticleSystemEmitter emitter(nullptr);
    emitter.particles.resize(20);
    for (cParticle& p : emitter.particles) {
        p.Init({}, 0, 1.0f);
        for (int32_t& index : p.alternativeIndex)
            index = -1;
        p.ResetPerUpdate();
    }
    emitter.particles[0].lifetime = 0.0f;
    emitter.particles[1].lifetime = -1.0f;
    modifier->Apply(emitter);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(1.0f, emitter.particles[i].colour.r) << "untouched: white from the reset";
    bool varied = false;
    for (size_t i = 2; i < emitter.particles.size(); ++i) {
        const cColor& c = emitter.particles[i].colour;
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(c.r * 255.0f, std::round(c.r * 255.0f));
        varied = varied || c.r != emitter.particles[2].colour.r;
    }
    // At least one particle's grey must differ from the first checked one.
    EXPECT_TRUE(varied);
}

} // namespace
} // namespace particletest
