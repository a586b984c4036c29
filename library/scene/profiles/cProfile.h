// A player profile: the name, the sound and music volumes and the system-cursor choice, kept in a checksummed
// file of its own named after the name; the game's profile derives from it and appends its state to the body.
#pragma once

#include "framework/cStream.h"

#include <cstdint>
#include <string>

class cProfile {
public:
    // The volumes start at 1, the system cursor off; the manager gives the name afterwards.
    cProfile();
    virtual ~cProfile();
    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

    // Sets "system_cursor", "sound_volume" and "music_volume" in the settings; their owners take them at once.
    virtual void ApplySettings();
    // Writes the profile file; false (logged) when it could not be written, and the previous file stays.
    virtual bool Save();
    // The engine's part of the body: the versions, then the volumes and the cursor flag as the settings hold them
    // now, so a save records what the player hears and sees.
    virtual void WriteBody(cStream& stream);
    // Reads the profile file and sets loadedOk. A missing file is a new player: the defaults stay.
    virtual void Load();
    // Reads the engine's part of the body into the fields (nothing is applied). False when the body is cut short;
    // the fields then keep their values. A derived profile reads its part after this one.
    virtual bool ReadBody(cStream& stream);
    // A value the profile menu hands over through the manager; the engine has no use for it.
    virtual void ExtraHook(uint32_t word);

    // Saves the current profile (when another one is current), makes this one current, loads it and, when its file
    // was whole, applies its settings. Nothing happens when it is current already.
    void MakeCurrent();
    // Writes the file by way of "temp_file" in the profile folder; the old file is replaced only by a complete,
    // synced new one.
    bool SaveToFile();

    // Each byte of the name's UTF-8 form as a signed number in decimal, concatenated: Anna gives 6511011097.
    std::string GetFileCode() const;
    static std::string GetFileCode(const std::u16string& name);
    // "engine_directory", "\", the code and ".profile".
    std::string GetFilePath() const;
    // A file in the profile folder ("engine_directory"); the bare name when no folder is set.
    static std::string GetProfileFolderPath(const std::string& fileName);

    // The process-wide current profile, null when there is none.
    static cProfile* GetCurrent();
    // Forgets the current profile without saving it (it is being deleted).
    static void ClearCurrent();

    std::u16string name;
    int32_t formatVersion = 0;
    int32_t bodyVersion = 0;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    bool systemCursor = false;
    // The last Load found no damage.
    bool loadedOk = true;
};
