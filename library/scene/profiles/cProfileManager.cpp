// The profile manager: the profile map, "profiles.data", and the operations of the profile menus.
#include "scene/profiles/cProfileManager.h"

#include "framework/BinaryArchive.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "platform/File.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/profiles/CheckedFile.h"

#include <cstring>
#include <set>

namespace {

constexpr char kListMagic[4] = {'P', 'R', 'F', 'L'};
constexpr const char* kListFileName = "profiles.data";
constexpr const char* kProfileExtension = ".profile";

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    return !cDirectory(path).GetFiles().empty();
}

} // namespace

cProfileManager::cProfileManager() = default;

cProfileManager::~cProfileManager() {
    ClearProfiles();
}

void cProfileManager::Init(Creator creator, int32_t dataVersionValue, int32_t bodyVersionValue) {
    creator_ = std::move(creator);
    dataVersion = dataVersionValue;
    bodyVersion = bodyVersionValue;
    LoadProfileList();
}

std::string cProfileManager::GetListPath() {
    return cProfile::GetProfileFolderPath(kListFileName);
}

void cProfileManager::ClearProfiles() {
    // Deleting a profile forgets it as the current one.
    profiles_.clear();
}

cProfileManager::ListStatus cProfileManager::ReadProfileList(cStream& file, int32_t dataVersionValue,
                                                             ProfileList& list) {
    list = ProfileList();
    cMemoryStream payload;
    if (!ReadChecked(file, payload))
        return ListStatus::Damaged;
    plat::BinaryReader reader(payload.GetData(), payload.GetSize());
    const std::string magic = reader.Text(4);
    if (!reader.Ok() || std::memcmp(magic.data(), kListMagic, 4) != 0)
        return ListStatus::ForeignMagic;
    const uint32_t format = reader.U32();
    const uint32_t data = reader.U32();
    if (!reader.Ok() || static_cast<int32_t>(format) != 100 || static_cast<int32_t>(data) != dataVersionValue) {
        KLOG(kLogError, "%s has format %u and data version %u, not 100 and %d", kListFileName, format, data,
             dataVersionValue);
        return ListStatus::Rejected;
    }
    list.formatVersion = static_cast<int32_t>(format);
    list.dataVersion = static_cast<int32_t>(data);
    // The body version and the extension flag are not tested.
    const uint32_t body = reader.U32();
    bool extension = false;
    uint32_t count = 0;
    if (!ReadBool(reader, extension) || !ReadCount(reader, 4, count))
        return ListStatus::Rejected;
    list.bodyVersion = static_cast<int32_t>(body);
    list.names.resize(count);
    for (std::u16string& name : list.names) {
        if (!ReadWideString(reader, name))
            return ListStatus::Rejected;
    }
    if (!ReadWideString(reader, list.current))
        return ListStatus::Rejected;
    return ListStatus::Ok;
}

void cProfileManager::WriteProfileListPayload(cStream& payload, const ProfileList& list) {
    payload.Write(kListMagic, 4);
    WriteInt32(payload, list.formatVersion);
    WriteInt32(payload, list.dataVersion);
    WriteInt32(payload, list.bodyVersion);
    const uint8_t extension = 0;
    payload.Write(&extension, 1);
    WriteInt32(payload, static_cast<int32_t>(list.names.size()));
    for (const std::u16string& name : list.names)
        WriteWideString(payload, name);
    WriteWideString(payload, list.current);
}

void cProfileManager::LoadProfileList() {
    const std::string path = GetListPath();
    // No list yet is the first start, not damage: said as such, and the store is reset as for any list that
    // cannot be read.
    if (!FileExists(path)) {
        KLOG(kLogInfo, "No profile list yet (%s): no profiles", plat::ToNativePath(path).c_str());
        ResetProfileStore();
        return;
    }
    ProfileList list;
    ListStatus status;
    {
        cFileStream file(path, 3, 2, 2);
        status = ReadProfileList(file, dataVersion, list);
    }
    if (status == ListStatus::Damaged) {
        ResetProfileStore();
        return;
    }
    if (status == ListStatus::ForeignMagic) {
        KLOG(kLogWarning, "%s is no profile list; no profiles loaded", plat::ToNativePath(path).c_str());
        return;
    }
    ClearProfiles();
    if (status == ListStatus::Rejected) {
        ResetProfileStore();
        return;
    }
    for (const std::u16string& name : list.names) {
        if (profiles_.count(name))
            continue;
        std::unique_ptr<cProfile> profile = creator_ ? creator_() : nullptr;
        if (!profile) {
            KLOG(kLogError, "No profile could be made for %s", WideToUtf8String(name).c_str());
            continue;
        }
        profile->name = name;
        profiles_.emplace(name, std::move(profile));
    }
    if (list.current.empty())
        return;
    const auto current = FindProfile(list.current);
    if (current == profiles_.end()) {
        KLOG(kLogWarning, "The current profile %s is not in the list", WideToUtf8String(list.current).c_str());
        return;
    }
    current->second->MakeCurrent();
}

bool cProfileManager::SaveProfileList() {
    ProfileList list;
    list.formatVersion = formatVersion;
    list.dataVersion = dataVersion;
    list.bodyVersion = bodyVersion;
    GetProfileNames(list.names);
    list.current = GetCurrentName();
    cMemoryStream payload;
    WriteProfileListPayload(payload, list);
    // Until the new list is in place the old one may still name files that look orphaned now.
    if (!WriteCheckedFile(GetListPath(), payload))
        return false;
    DeleteOrphanProfileFiles();
    return true;
}

bool cProfileManager::ProfileExists(const std::u16string& name) const {
    for (const auto& entry : profiles_) {
        if (EqualIgnoringAsciiCase(entry.first, name))
            return true;
    }
    return false;
}

cProfileManager::ProfileMap::iterator cProfileManager::FindProfile(const std::u16string& name) {
    auto exact = profiles_.find(name);
    if (exact != profiles_.end())
        return exact;
    for (auto it = profiles_.begin(); it != profiles_.end(); ++it) {
        if (EqualIgnoringAsciiCase(it->first, name))
            return it;
    }
    return profiles_.end();
}

bool cProfileManager::GetProfileNames(std::vector<std::u16string>& names) const {
    names.clear();
    for (const auto& entry : profiles_)
        names.push_back(entry.first);
    return !names.empty();
}

std::u16string cProfileManager::GetCurrentName() const {
    const cProfile* current = cProfile::GetCurrent();
    return current ? current->name : std::u16string();
}

bool cProfileManager::NameCanHaveFile(const std::u16string& name, const cProfile* renamed) const {
    const std::string code = cProfile::GetFileCode(name);
    if (code.size() + std::strlen(kProfileExtension) > kMaxFileNameLength) {
        KLOG(kLogError, "The profile name %s is too long for its file name", WideToUtf8String(name).c_str());
        return false;
    }
    // Codes are digits without separators, so rare names (control characters) can share one; the file of the
    // profile that has it must not be overwritten or deleted.
    for (const auto& entry : profiles_) {
        if (entry.second.get() != renamed && entry.second->GetFileCode() == code) {
            KLOG(kLogError, "The profile name %s has the file of the profile %s", WideToUtf8String(name).c_str(),
                 WideToUtf8String(entry.first).c_str());
            return false;
        }
    }
    return true;
}

bool cProfileManager::CreateProfile(const std::u16string& name) {
    if (name.empty() || ProfileExists(name) || !NameCanHaveFile(name))
        return false;
    if (!creator_) {
        KLOG(kLogError, "No profile creator: the profile manager was not initialised");
        return false;
    }
    std::unique_ptr<cProfile> profile = creator_();
    if (!profile)
        return false;
    profile->name = name;
    profile->formatVersion = formatVersion;
    profile->bodyVersion = bodyVersion;
    // A file left at this name belongs to no listed player: the new one starts empty.
    DeleteFileByName(profile->GetFilePath());
    profiles_.emplace(name, std::move(profile));
    // A list that cannot be written (a read-only folder, a full disk) has been told to the player; the new player
    // still plays, only not kept.
    SaveProfileList();
    return true;
}

bool cProfileManager::SelectProfile(const std::u16string& name) {
    const auto it = FindProfile(name);
    if (it == profiles_.end())
        return false;
    it->second->MakeCurrent();
    // The selection stands even when the list cannot be written; only the start-up choice is lost (logged).
    SaveProfileList();
    return true;
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName) {
    const auto it = FindProfile(oldName);
    if (it == profiles_.end() || newName.empty() || ProfileExists(newName) ||
        !NameCanHaveFile(newName, it->second.get()))
        return false;
    cProfile* profile = it->second.get();
    const std::u16string storedName = it->first;
    const std::string oldPath = profile->GetFilePath();
    const std::string newPath = cProfile::GetProfileFolderPath(cProfile::GetFileCode(newName) + kProfileExtension);
    // The file goes to its new name first; the old file stays until the list that names the new one is in place.
    if (newPath != oldPath) {
        if (FileExists(oldPath)) {
            if (!CopyFileSafely(oldPath, newPath))
                return false;
        } else {
            DeleteFileByName(newPath);
        }
    }
    auto node = profiles_.extract(it);
    node.key() = newName;
    profile->name = newName;
    profiles_.insert(std::move(node));
    if (!SaveProfileList()) {
        auto back = profiles_.extract(newName);
        back.key() = storedName;
        profile->name = storedName;
        profiles_.insert(std::move(back));
        if (newPath != oldPath)
            DeleteFileByName(newPath);
        return false;
    }
    // Usually gone already as an orphan of the saved list.
    if (newPath != oldPath && FileExists(oldPath))
        DeleteFileByName(oldPath);
    return true;
}

bool cProfileManager::DeleteProfile(const std::u16string& name) {
    const auto it = FindProfile(name);
    if (it == profiles_.end())
        return false;
    if (cProfile::GetCurrent() == it->second.get())
        cProfile::ClearCurrent();
    const std::string path = it->second->GetFilePath();
    profiles_.erase(it);
    // The file goes with the list that no longer names it (as an orphan); a list that cannot be written keeps it,
    // since the old list still names the profile.
    if (SaveProfileList() && FileExists(path))
        DeleteFileByName(path);
    return true;
}

void cProfileManager::ShowDamagedProfileMessage(const std::u16string& name) {
    KLOG(kLogError, "The profile %s was damaged and starts again empty", WideToUtf8String(name).c_str());
    ShowOkBoxByTextIds("profile_damaged_title", "profile_damaged_text");
}

bool cProfileManager::RepairCurrentProfile() {
    cProfile* current = cProfile::GetCurrent();
    if (!current || current->loadedOk)
        return true;
    const std::u16string name = current->name;
    ShowDamagedProfileMessage(name);
    DeleteProfile(name);
    CreateProfile(name);
    if (ProfileExists(name))
        SelectProfile(name);
    return false;
}

void cProfileManager::NotifyProfile(const std::u16string& name, uint32_t word) {
    const auto it = profiles_.find(name);
    if (it != profiles_.end())
        it->second->ExtraHook(word);
}

void cProfileManager::ResetProfileStore() {
    DeleteFileByName(GetListPath());
    const cDirectory files(cProfile::GetProfileFolderPath("*.profile"));
    for (const cPathParts& file : files.GetFiles())
        DeleteFileByName(cProfile::GetProfileFolderPath(file.path));
}

void cProfileManager::DeleteOrphanProfileFiles() {
    std::set<std::string> codes;
    for (const auto& entry : profiles_)
        codes.insert(entry.second->GetFileCode());
    const cDirectory files(cProfile::GetProfileFolderPath("*.profile"));
    for (const cPathParts& file : files.GetFiles()) {
        if (!codes.count(file.name))
            DeleteFileByName(cProfile::GetProfileFolderPath(file.path));
    }
}
