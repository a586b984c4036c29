// The particle tests' fixture: a small graphics device with an orthographic camera, resources made from bytes in
// memory, the seeded generator, byte builders for "psys" and "emitter" records, and golden frame comparison.
#pragma once

#include "../graphics/GraphicsFixture.h"
#include "GoldenFrame.h"

#include "framework/cMemoryStream.h"
#include "graphics/cCamera.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/resource/cResourceTexture.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "platform/Random.h"
#include "platform/d3d9/DeviceSeams.h"
#include "resource_man/cResourceManager.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace particletest {

// Little-endian bytes, appended value by value.
struct Bytes {
    // The bytes appended so far. Tests splice these into other builders and streams.
    std::vector<uint8_t> data;

    // Writes the low byte first, whatever the host's byte order.
    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // The float's bit pattern is copied with memcpy and written as a word, so values such as 1e-30
    // go out bit for bit.
    Bytes& F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    // A 32-bit length followed by the raw characters, with no terminator.
    Bytes& Str(const std::string& s) {
        U32(uint32_t(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A modifier header and a scalar key record of (time, value) pairs.
    Bytes& Scalar(uint32_t property, uint32_t source, bool flag, std::initializer_list<std::pair<float, float>> keys) {
        // The header is property (4 bytes), source (4 bytes), the flag as a single byte, and the
        // key count (4 bytes). Each key follows as time, then value.
        U32(property).U32(source).U8(flag ? 1 : 0).U32(uint32_t(keys.size()));
        for (const auto& [time, value] : keys)
            F32(time).F32(value);
        return *this;
    }
};

// The stream is rewound after writing, so a reader starts at the record's first byte.
inline cMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return stream;
}

// Copies the whole content up to GetSize, whatever the stream's current position.
inline std::vector<uint8_t> BytesOf(cMemoryStream& stream) {
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// A missing file gives an empty vector. AddDemo reports that case.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

class ParticleTest : public gfxtest::GraphicsTest {
protected:
    static constexpr int kFrameSize = 128;

    // Shaders are switched off, a 128 x 128 window is made, the resource manager singleton is
    // created, and the generator is seeded with 1234. Random draws therefore repeat from run to
    // run.
    void SetUp() override {
        GraphicsTest::SetUp();
        g_shadersEnabled = false;
        graphics_ = Create(Windowed(kFrameSize, kFrameSize));
        cResourceManager::Instance();
        plat::SeedRand(1234);
        // World units are pixels, y up, origin in the middle of the frame; the camera looks along +z.
        camera_.SetOrtho(-64.0f, -64.0f, 128.0f, 128.0f, 1.0f, 1000.0f);
        cMatrix eye;
        eye.InitTranslation({0.0f, 0.0f, -100.0f});
        camera_.SetViewMatrix(eye);
        camera_.Apply();
    }

    // Tests may AddRef a resource, so each one is released until its count is 0. It is then
    // removed from the table before its owner deletes it.
    void TearDown() override {
        for (auto& resource : resources_) {
            while (resource->GetRefCount() > 0)
                resource->Release();
            resource->RemoveFromTable();
        }
        resources_.clear();
        g_shadersEnabled = false;
        GraphicsTest::TearDown();
    }

    // The fixture owns the resource until TearDown, and the returned raw pointer stays valid only
    // until then. The memory stream is handed to a cSharedPtr.
    template <class T> T* AddResource(const std::string& name, const std::vector<uint8_t>& bytes) {
        auto* stream = new cMemoryStream();
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Seek(0, cStream::kSeekBegin);
        auto resource = std::make_unique<T>(name, cResourceSource(cSharedPtr<cStream>(stream), "", "", false));
        resource->AddToTable();
        T* raw = resource.get();
        resources_.push_back(std::move(resource));
        return raw;
    }

    // The demo's file of that name as partc made it, entered as a resource.
    template <class T> T* AddDemo(const std::string& file, const std::string& name) {
        const std::vector<uint8_t> bytes = ReadFileBytes(std::string(KARVEL_DEMO_PARTICLES) + "/" + file);
        EXPECT_FALSE(bytes.empty()) << file;
        return AddResource<T>(name, bytes);
    }

    // Loads the named effect file from the source tree and records a failure if the device's
    // shader support check fails.
    cResource* AddEffect(const std::string& name) {
        EXPECT_TRUE(graphics_->CheckShaderSupport(0x200, 0x200));
        const std::string path = std::string(KARVEL_SOURCE_ROOT) + "/content/data/fx/" + name + ".fx";
        return Add(std::make_unique<cResourceFx>(name, cResourceSource(cSharedPtr<cStream>(), path, "", false)));
    }

    // Each frame starts from the same state: camera applied, target cleared, depth test off and
    // identity world transform.
    void BeginFrame() {
        graphics_->BeginFrame();
        camera_.Apply();
        graphics_->ClearTarget(0xFF202830u);
        graphics_->EnableDepthTest(false);
        graphics_->SetWorldTransform(cMatrix());
    }

    // A failed read-back is recorded as a failure, and the image is returned either way.
    plat::Image EndFrame() {
        graphics_->EndFrame();
        plat::Image image;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, image));
        return image;
    }

    static void ExpectGolden(const std::string& name, const plat::Image& image) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
    }

    cDirectXGraphics* graphics_ = nullptr;
    cCamera camera_;

private:
    cResource* Add(std::unique_ptr<cResource> resource) {
        resource->AddToTable();
        resources_.push_back(std::move(resource));
        return resources_.back().get();
    }

    // Owns every resource added through AddResource, AddDemo and AddEffect.
    std::vector<std::unique_ptr<cResource>> resources_;
};

} // namespace particletest
