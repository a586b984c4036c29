// The keeper of the player profiles: every profile by name, the current player, and the list file
// "profiles.data" in the profile folder, which is the authority on which profile files belong to a player.
#pragma once

#include "framework/cSingletonInstance.h"
#include "framework/cStream.h"
#include "scene/profiles/cProfile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cProfileManager : public cSingletonInstance<cProfileManager> {
public:
    // Makes a new, empty profile of the game's kind.
    using Creator = std::function<std::unique_ptr<cProfile>()>;

    // What "profiles.data" holds.
    struct ProfileList {
        int32_t formatVersion = 0;
        int32_t dataVersion = 0;
        int32_t bodyVersion = 0;
        std::vector<std::u16string> names;
        std::u16string current;
    };
    enum class ListStatus {
        Ok,
        Damaged,      // too short, cut or checksum-damaged framing
        ForeignMagic, // whole framing, but no "PRFL"
        Rejected,     // another format or data version, or names that do not add up
    };

    cProfileManager();
    // Deletes the profiles without saving them (the game saves the current one at shutdown).
    ~cProfileManager() override;

    // Keeps the creator and the versions, loads the list and activates its current player. The list file has an
    // extension flag for a listener of list changes; no such listener exists, so the flag is always written as 0.
    void Init(Creator creator, int32_t dataVersion, int32_t bodyVersion);

    // A missing, damaged or other-version list resets the store (every profile file goes); a list with another
    // magic is ignored. Does not write the list.
    void LoadProfileList();
    // Writes the list (replacing the old one only by a complete new one), then deletes the profile files of no
    // listed player. False (logged) when the list could not be written; nothing is deleted then.
    bool SaveProfileList();

    // True when a profile has this name, ASCII letters compared without case (other characters exactly).
    bool ProfileExists(const std::u16string& name) const;
    // All names in map order; true when there is at least one.
    bool GetProfileNames(std::vector<std::u16string>& names) const;
    size_t GetProfileCount() const { return profiles_.size(); }
    // The current profile's name, empty when none is current.
    std::u16string GetCurrentName() const;

    // The operations below take a name as stored; a name that differs from a stored one only in the case of ASCII
    // letters finds that profile too.

    // False for an empty name, a name that exists (ignoring ASCII case), a name too long for a file name, or
    // without a creator. The new profile is not made current. A list that cannot be written keeps the new profile for
    // this run only.
    bool CreateProfile(const std::u16string& name);
    // Saves the previous profile, loads and applies this one, saves the list.
    bool SelectProfile(const std::u16string& name);
    // Writes the profile's file under the new name, saves the list, and only then deletes the old file.
    bool RenameProfile(const std::u16string& oldName, const std::u16string& newName);
    // Forgets the profile (without saving it, also when current), saves the list, then deletes its file.
    bool DeleteProfile(const std::u16string& name);
    // True when there is no current profile or it loaded whole. Otherwise tells the player, re-creates the profile
    // empty under the same name, makes it current and returns false.
    bool RepairCurrentProfile();
    // Hands the value to the profile's ExtraHook; nothing for a name not in the map.
    void NotifyProfile(const std::u16string& name, uint32_t word);

    // Deletes "profiles.data" and every "*.profile" file of the profile folder.
    void ResetProfileStore();
    // Deletes every "*.profile" file of the profile folder whose name is no profile's code.
    void DeleteOrphanProfileFiles();

    // Reads a whole "profiles.data" (framing and payload); the list's other versions are not tested.
    static ListStatus ReadProfileList(cStream& file, int32_t dataVersion, ProfileList& list);
    // The payload of "profiles.data", before its framing.
    static void WriteProfileListPayload(cStream& payload, const ProfileList& list);
    static std::string GetListPath();

    // Set by the main menu's console; read by the developer keys and panels.
    bool cheatMode = false;
    const int32_t formatVersion = 100;
    int32_t dataVersion = 0;
    int32_t bodyVersion = 0;

private:
    using ProfileMap = std::map<std::u16string, std::unique_ptr<cProfile>>;

    // The exact name, else the first name equal to it ignoring ASCII case.
    ProfileMap::iterator FindProfile(const std::u16string& name);
    // False (logged) when the name's file would pass the file-name limit or take the file of a profile other than
    // the one being renamed.
    bool NameCanHaveFile(const std::u16string& name, const cProfile* renamed = nullptr) const;
    void ClearProfiles();
    // Logs the damage and opens the Ok box that tells the player.
    void ShowDamagedProfileMessage(const std::u16string& name);

    Creator creator_;
    ProfileMap profiles_;
};
