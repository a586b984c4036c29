// The process-wide store of user settings: named text values in a property map, saved as XML in the profile folder
// (application-data folder, the company folder, the product's short name).
#pragma once

#include "framework/cPropertyMap.h"
#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"

#include <string>
#include <vector>

// The folder level between the application-data folder and the product's folder.
extern const char* const g_companyName;

class cSettings : public cSingletonInstance<cSettings> {
public:
    // Sets the defaults "music_volume" and "sound_volume" to "1.0".
    cSettings();
    ~cSettings() override;

    // Sets a key's text; a key nobody bound is kept as text, a bound key reaches its owner at once.
    void SetTextValue(const std::string& key, const std::string& text);
    void SetText(const char* key, const char* text);
    // The key's current text (a bound owner is asked); empty for a key that is not there.
    std::string GetText(const std::string& key);

    // Owners bind a key in two steps: AddSavedKey, then a property installed on GetPropertyMap() (BindInt, AddBool,
    // BindBoolCallbacks ...), which takes over a value loaded or set before. Exactly the saved keys are written to the
    // file, in the order first added.
    void AddSavedKey(const std::string& key);
    const std::vector<std::string>& GetSavedKeys() const { return savedKeys_; }
    cPropertyMap& GetPropertyMap() { return properties_; }

    // Makes the profile folder, sets "log_directory" and "engine_directory" to it and reads the settings file when
    // there is one. False (after a message box) when the folder cannot be made; a folder that takes no files is told
    // in a box, and play goes on without saving.
    bool Load();
    // Writes every saved key with its current text to the settings file, whole or not at all (SaveFileWhole).
    void Save();

    const std::string& GetProfileFolder() const { return profileFolder_; }
    const std::string& GetSettingsFile() const { return settingsFile_; }
    std::string GetLogDirectory();

    // The user's application-data folder (made when missing) and the executable's folder.
    static std::string GetAppDataFolder();
    static std::string GetModuleFolder();

private:
    cPropertyMap properties_;
    std::vector<std::string> savedKeys_;
    std::string profileFolder_;
    std::string settingsFile_;
    // Readers on the loader thread and writers on the main thread share the store.
    plat::CriticalSection lock_;
};
