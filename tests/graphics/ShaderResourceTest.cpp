// The shader resource types: the shader test deciding before the sources are mounted whether "fx" files are real
// effects or placeholders, the "glsl" and "ps3shader" placeholders, packing them as raw copies, and the demo
// data's effect files loading by name.
#include "ShaderTestUtil.h"

#include "framework/cMemoryStream.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/resource/cResourceFxPlaceholder.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourcePack.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The text of the "plain" effect: one technique with one pass naming its vertex and pixel shaders;
// only the shader-model-2 run expects it to load as a valid effect.
const char* kEffect = "technique T\n    pass p0 vs=object ps=texture_color\n";

class ShaderResourceTest : public shadertest::ShaderTest {
protected:
    // Writes one file of each shader resource type into the scratch folder; the four base names
    // differ, so each name maps to exactly one file and one extension.
    void WriteShaderFiles() {
        WriteFile("plain.fx", kEffect);
        // Built with an explicit length plus a text tail, so the bytes are kept as given and are
        // not text the effect reader can run.
        WriteFile("compiled.fxo", std::string("\x01\x09\xff\xfe", 4) + "binary");
        WriteFile("shader.glsl", "void main() {}\n");
        // The explicit length keeps the embedded zero bytes that a plain C string would end at, so
        // the raw-copy check also covers zero bytes.
        WriteFile("cell.ps3shader", std::string("\0\1\2\3", 4));
    }

    // Maps each resource of the mounted source, by the name it is listed under, to its registered
    // type name; a second resource with the same name would overwrite the first entry.
    std::map<std::string, std::string> Types(const std::string& source) {
        std::map<std::string, std::string> types;
        for (const auto& resource : cResourceManager::Instance()->FindSource(source)->GetResources())
            types[resource->GetName()] = resource->GetTypeName();
        return types;
    }

    // The ".fxo" file is expected under "fx" like the text effect, on both shader paths.
    const std::map<std::string, std::string> expectedTypes_ = {
        {"plain", "fx"}, {"compiled", "fx"}, {"shader", "glsl"}, {"cell", "ps3shader"}};
};

TEST_F(ShaderResourceTest, WithoutShaderModel2EveryEffectLookupFindsNothing) {
    Start(false);
    // Start(false) gives the device caps below 2.0, so the shader test fails, logs why and leaves
    // the flag off.
    EXPECT_TRUE(Logged("Could not initialize shaders. Vertex shader = fffe0101, Pixel shader = ffff0104"));
    EXPECT_FALSE(g_shadersEnabled);
    WriteShaderFiles();
    MountScratch();

    EXPECT_EQ(Types(mounted_.back()), expectedTypes_);
    // The placeholders live in the common table; the effect table stays empty.
    for (const char* name : {"plain", "compiled"})
        EXPECT_NE(dynamic_cast<cResourceFxPlaceholder*>(FindInTable(cResourceManager::GetCommonTable(), name)), nullptr)
            << name;
    EXPECT_TRUE(cResourceManager::GetEffectTable().empty());
    // With the effect table empty, assigning by name finds nothing, so the handle tests false and
    // yields no shader effect.
    cResourceHandle handle;
    handle.AssignEffect("plain");
    EXPECT_FALSE(handle);
    EXPECT_EQ(GetShaderEffect(handle), nullptr);

    // The placeholders load nothing and say so with success.
    for (const auto& resource : cResourceManager::Instance()->FindSource(mounted_.back())->GetResources()) {
        // No resource of the source is a real effect, yet Load and Unload still report success for
        // each of them.
        EXPECT_EQ(dynamic_cast<cResourceFx*>(resource.get()), nullptr) << resource->GetName();
        EXPECT_TRUE(resource->Load()) << resource->GetName();
        EXPECT_TRUE(resource->Unload()) << resource->GetName();
    }
}

TEST_F(ShaderResourceTest, WithShaderModel2EffectFilesAreRealEffects) {
    Start(true);
    EXPECT_TRUE(g_shadersEnabled);
    WriteShaderFiles();
    MountScratch();

    EXPECT_EQ(Types(mounted_.back()), expectedTypes_);
    for (const char* name : {"plain", "compiled"})
        EXPECT_NE(dynamic_cast<cResourceFx*>(FindInTable(cResourceManager::GetEffectTable(), name)), nullptr) << name;
    cResourceHandle handle;
    handle.AssignEffect("plain");
    // "plain" was registered in the effect table, so the handle resolves to an effect that
    // compiled.
    ASSERT_NE(GetShaderEffect(handle), nullptr);
    EXPECT_TRUE(GetShaderEffect(handle)->IsValid());
    // A compiled effect binary cannot run on this device: an effect that binds nothing, and a message saying why.
    handle.AssignEffect("compiled");
    ASSERT_NE(GetShaderEffect(handle), nullptr);
    EXPECT_FALSE(GetShaderEffect(handle)->IsValid());
    EXPECT_TRUE(Logged("compiled effect binaries are not supported"));
}

TEST_F(ShaderResourceTest, ShaderFilesArePackedAsRawCopiesOnBothPaths) {
    // Runs the whole pack round trip once without shaders and once with them, so the raw copy is
    // checked for placeholders and for real effects.
    for (bool shaders : {false, true}) {
        SCOPED_TRACE(shaders);
        Start(shaders);
        WriteShaderFiles();
        MountScratch();
        for (const auto& resource : cResourceManager::Instance()->FindSource(mounted_.back())->GetResources()) {
            EXPECT_TRUE(resource->IsRawCopy()) << resource->GetName();
            EXPECT_TRUE(resource->IsCompressible()) << resource->GetName();
        }
        cMemoryStream pack;
        cResourceManager::Instance()->SavePack(mounted_.back(), pack, 0);
        // The pack is written beside the scratch folder, not inside it, and is deleted by hand at
        // the end of each round.
        const std::string packPath = (scratch_.parent_path() / (scratch_.filename().string() + ".pack")).string();
        std::ofstream(packPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.GetData()), static_cast<std::streamsize>(pack.GetSize()));
        // Unmounts the folder so every resource found from here on comes from the pack; mounted_
        // then holds only the pack, which Restart will unmount.
        for (const std::string& path : mounted_)
            cResourceManager::Instance()->RemoveSource(path);
        mounted_ = {packPath};
        cResourceManager::Instance()->AddSource(packPath);

        EXPECT_EQ(Types(packPath), expectedTypes_);
        for (const auto& resource : cResourceManager::Instance()->FindSource(packPath)->GetResources()) {
            cMemoryStream bytes;
            ASSERT_TRUE(resource->GetSource().Fetch(bytes));
            std::ifstream file;
            // Tries each extension in turn; after the first one opens, is_open stops any further
            // attempt, so the file matching this resource's name is the one read back.
            for (const char* extension : {".fx", ".fxo", ".glsl", ".ps3shader"})
                if (!file.is_open())
                    file.open(scratch_ / (resource->GetName() + extension), std::ios::binary);
            const std::string original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), original)
                << resource->GetName();
        }
        cResourceHandle handle;
        handle.AssignEffect("plain");
        // The packed "plain" is a valid effect only on the shader path; without shaders it
        // resolves to nothing.
        EXPECT_EQ(GetShaderEffect(handle) != nullptr && GetShaderEffect(handle)->IsValid(), shaders);
        handle.Release();

        // Destroys every service and clears the flag so the next round's Start builds a fresh
        // device and registration.
        Restart();
        std::filesystem::remove(packPath);
    }
}

TEST_F(ShaderResourceTest, DemoEffectFilesLoadByName) {
    Start(true);
    MountDemoEffects();
    // Each demo effect must be found by name, be valid, and accept a Begin, which End then closes.
    for (const char* name : {"default", "default_color", "default_color_attr", "skin", "gaussblur", "downsample4",
                             "pe_motionblur", "textureblender", "movie_shader", "water"}) {
        cResourceHandle handle;
        handle.AssignEffect(name);
        cDirectXShaderEffect* effect = GetShaderEffect(handle);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->IsValid()) << name;
        EXPECT_TRUE(effect->Begin()) << name;
        effect->End();
    }
}

} // namespace
