// Emission from a shape: particles start between the shape's centre and its outline (or on it), cast along rays
// from the circle around the shape's box, without the emitter's rotation; a shape without a box or a miss starts
// them at the emitter's position.
#include "ParticleFixture.h"

#include "particles/cEmitShape.h"
#include "particles/cParticleDesc.h"
#include "particles/cParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace particletest {
namespace {

// An axis-aligned square of half edge h around the origin, hit analytically; it records the rays it is given.
class SquareShape : public cEmitShape {
public:
    explicit SquareShape(float half, bool hits = true) : h(half), hits_(hits) {}
    cBoundingBox GetBounds() const override {
        cBoundingBox box;
        if (h > 0.0f)
            box.InitFromPoints({-h, -h, 0.0f}, {h, h, 0.0f});
        return box;
    }
    bool IntersectRayAt(const cRay& ray, cVector3& point) const override {
        rays.push_back(ray);
        if (!hits_)
            return false;
        // The ray runs from outside towards the centre: it enters where the last axis comes within h.
        float t = 0.0f;
        for (const auto& [o, v] : {std::pair{ray.origin.x, ray.direction.x}, std::pair{ray.origin.y, ray.direction.y}})
            if (std::fabs(o) > h && std::fabs(v) > 0.0f)
                t = std::max(t, (std::fabs(o) - h) / std::fabs(v));
        point = ray.origin + ray.direction * t;
        return true;
    }

    float h;
    mutable std::vector<cRay> rays;

private:
    bool hits_;
};

class EmitShapeTest : public ParticleTest {
protected:
    static cParticleDesc Desc() {
        cParticleDesc d;
        d.particlesPerEmission = 50;
        d.emissionInterval = 0.1f;
        d.emitWindowStart = 0.0f;
        d.emitWindowLength = 100.0f;
        d.baseLifetime = 5.0f;
        d.baseSpeed = 0.0f;
        d.baseSize = 1.0f;
        d.clips.push_back({"loop", 1.0f, true});
        return d;
    }
    // The emitter placed at (30, -10, 5), turned a quarter about z, after its first emission.
    static void EmitOnce(cParticleEmitter& emitter) {
        cMatrix place;
        place.InitRotationZ(1.5707964f);
        place.m[3][0] = 30.0f;
        place.m[3][1] = -10.0f;
        place.m[3][2] = 5.0f;
        emitter.SetTransform(place);
        emitter.Play("loop");
        emitter.Update(0.1f);
    }
};

TEST_F(EmitShapeTest, ParticlesStartInsideOrOnTheOutlineWithoutTheEmittersRotation) {
    const cParticleDesc d = Desc();
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline" : "inside");
        SquareShape square(20.0f);
        cParticleEmitter emitter(&d);
        emitter.emitOnOutline = true;
        emitter.SetEmitShape(&square);
        EXPECT_FALSE(emitter.emitOnOutline); // setting a shape starts inside
        emitter.emitOnOutline = outline;
        EmitOnce(emitter);
        ASSERT_EQ(50u, emitter.particles.size());
        ASSERT_EQ(50u, square.rays.size());
        // Every ray runs from the circle around the box (radius half its diagonal) to the centre.
        const float radius = 0.5f * std::sqrt(40.0f * 40.0f * 2.0f);
        for (const cRay& ray : square.rays) {
            EXPECT_NEAR(radius, ray.origin.Length(), 1e-3f);
            EXPECT_EQ(0.0f, ray.origin.z);
            EXPECT_NEAR(0.0f, (ray.origin + ray.direction).Length(), 1e-3f);
        }
        int onOutline = 0, left = 0, right = 0;
        for (const auto& particle : emitter.particles) {
            const cVector3 local = particle->origin - cVector3{30.0f, -10.0f, 5.0f};
            const float extent = std::max(std::fabs(local.x), std::fabs(local.y));
            EXPECT_LE(extent, 20.0f + 1e-3f);
            EXPECT_EQ(0.0f, local.z);
            onOutline += std::fabs(extent - 20.0f) < 1e-3f;
            (local.x < 0.0f ? left : right)++;
            // The particle's frame is unturned: the emitter's rotation is not passed on.
            EXPECT_EQ(1.0f, particle->orientation.m[0][0]);
            EXPECT_EQ(0.0f, particle->orientation.m[0][1]);
        }
        EXPECT_EQ(outline ? 50 : 0, onOutline);
        EXPECT_GT(left, 5);
        EXPECT_GT(right, 5);
    }
}

TEST_F(EmitShapeTest, ShapesWithoutABoxOrAHitAndAClearedShapeStartAtThePosition) {
    const cParticleDesc d = Desc();
    SquareShape empty(0.0f);
    SquareShape missing(20.0f, false);
    for (const cEmitShape* shape : {static_cast<const cEmitShape*>(&empty), static_cast<const cEmitShape*>(&missing),
                                    static_cast<const cEmitShape*>(nullptr)}) {
        cParticleEmitter emitter(&d);
        SquareShape square(20.0f);
        emitter.SetEmitShape(&square);
        emitter.SetEmitShape(shape);
        EmitOnce(emitter);
        ASSERT_EQ(50u, emitter.particles.size());
        for (const auto& particle : emitter.particles) {
            EXPECT_EQ(30.0f, particle->origin.x);
            EXPECT_EQ(-10.0f, particle->origin.y);
            EXPECT_TRUE(std::isfinite(particle->vertices[0].x));
        }
        EXPECT_TRUE(square.rays.empty());
    }
    EXPECT_TRUE(empty.rays.empty()); // no box: no ray is cast
    EXPECT_EQ(50u, missing.rays.size());
}

} // namespace
} // namespace particletest
