// The player profile: its file name, its engine body, loading, saving and becoming current.
#include "scene/profiles/cProfile.h"

#include "framework/BinaryArchive.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "framework/cSettings.h"
#include "platform/BinaryReader.h"
#include "platform/File.h"
#include "scene/profiles/CheckedFile.h"
#include "scene/profiles/cProfileManager.h"

namespace {

// Not owning: the manager's map owns profiles, and the destructor clears this pointer so it never
// outlives its profile.
cProfile* g_currentProfile = nullptr;

} // namespace

cProfile::cProfile() = default;

cProfile::~cProfile() {
    if (g_currentProfile == this)
        g_currentProfile = nullptr;
}

cProfile* cProfile::GetCurrent() {
    return g_currentProfile;
}

void cProfile::ClearCurrent() {
    g_currentProfile = nullptr;
}

void cProfile::ApplySettings() {
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("system_cursor", BoolToString(systemCursor));
    settings->SetTextValue("sound_volume", FloatToString(soundVolume));
    settings->SetTextValue("music_volume", FloatToString(musicVolume));
}

bool cProfile::Save() {
    return SaveToFile();
}

void cProfile::WriteBody(cStream& stream) {
    // When a manager exists, its versions replace the profile's, so a save records the running
    // game's versions.
    if (cProfileManager::Exists()) {
        formatVersion = cProfileManager::Instance()->formatVersion;
        bodyVersion = cProfileManager::Instance()->bodyVersion;
    }
    WriteInt32(stream, formatVersion);
    WriteInt32(stream, bodyVersion);
    cSettings* settings = cSettings::Instance();
    // The fields are refreshed from the settings before writing, so saving also updates them as a
    // side effect.
    systemCursor = IsTrueString(settings->GetText("system_cursor"));
    soundVolume = static_cast<float>(StringToDouble(settings->GetText("sound_volume").c_str()));
    musicVolume = static_cast<float>(StringToDouble(settings->GetText("music_volume").c_str()));
    WriteFloat(stream, soundVolume);
    WriteFloat(stream, musicVolume);
    // The flag is stored as one byte, 1 or 0, and read back through ReadBool.
    const uint8_t cursor = systemCursor ? 1 : 0;
    stream.Write(&cursor, 1);
}

bool cProfile::ReadBody(cStream& stream) {
    // Everything is read into locals and assigned only once the last read succeeds, so a cut body
    // leaves every field unchanged.
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) {
        const int32_t format = reader.I32();
        const int32_t body = reader.I32();
        const float sound = reader.F32();
        const float music = reader.F32();
        bool cursor = false;
        if (!ReadBool(reader, cursor))
            return false;
        formatVersion = format;
        bodyVersion = body;
        soundVolume = sound;
        musicVolume = music;
        systemCursor = cursor;
        return true;
    });
}

void cProfile::ExtraHook(uint32_t) {
}

void cProfile::Load() {
    const std::string path = GetFilePath();
    // No file means a new player: the defaults stay and the load counts as whole.
    if (cDirectory(path).GetFiles().empty()) {
        loadedOk = true;
        return;
    }
    cFileStream file(path, 3, 2, 2);
    cMemoryStream payload;
    // ReadBody runs only on a payload whose length and checksum both matched.
    loadedOk = ReadChecked(file, payload) && ReadBody(payload);
    if (!loadedOk)
        KLOG(kLogError, "Profile file %s is damaged", plat::ToNativePath(path).c_str());
}

void cProfile::MakeCurrent() {
    if (g_currentProfile == this)
        return;
    // The previous profile must be saved before the new one's settings are applied, because
    // WriteBody reads the live settings; in the other order it would store the new player's
    // volumes.
    if (g_currentProfile)
        g_currentProfile->Save();
    g_currentProfile = this;
    Load();
    // A damaged file leaves the settings as they are; the manager's repair deals with the profile.
    if (loadedOk)
        ApplySettings();
}

bool cProfile::SaveToFile() {
    cMemoryStream payload;
    WriteBody(payload);
    return WriteCheckedFile(GetFilePath(), payload);
}

std::string cProfile::GetFileCode(const std::u16string& name) {
    std::string code;
    // The int8_t cast makes bytes from 0x80 up negative: "é" in UTF-8 is C3 A9 and gives "-61-87".
    for (const char byte : WideToUtf8String(name))
        code += IntToString(static_cast<int8_t>(byte));
    return code;
}

std::string cProfile::GetFileCode() const {
    return GetFileCode(name);
}

std::string cProfile::GetProfileFolderPath(const std::string& fileName) {
    const std::string folder = cSettings::Instance()->GetText("engine_directory");
    // Joined with a backslash; an empty folder setting gives the bare file name.
    return folder.empty() ? fileName : folder + "\\" + fileName;
}

std::string cProfile::GetFilePath() const {
    return GetProfileFolderPath(GetFileCode() + ".profile");
}
