// Settings: defaults, the profile folder, loading and saving the settings file.
#include "framework/cSettings.h"

#include "framework/SavedFiles.h"
#include "framework/XmlDocument.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cMemoryStream.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <mutex>

const char* const g_companyName = "Tallowick";

// The defaults are set before Load runs, so a missing settings file, or one without these items,
// leaves them in place.
cSettings::cSettings() {
    SetTextValue("music_volume", "1.0");
    SetTextValue("sound_volume", "1.0");
}

cSettings::~cSettings() = default;

// Each accessor holds lock_ only for its one property-map call.
void cSettings::SetTextValue(const std::string& key, const std::string& text) {
    std::lock_guard hold(lock_);
    properties_.SetTextValue(key, text);
}

void cSettings::SetText(const char* key, const char* text) {
    std::lock_guard hold(lock_);
    properties_.SetText(key, text);
}

std::string cSettings::GetText(const std::string& key) {
    std::lock_guard hold(lock_);
    std::string text;
    properties_.GetText(key, text);
    return text;
}

// The linear search drops duplicates, so Save writes each key once however often owners add it.
void cSettings::AddSavedKey(const std::string& key) {
    std::lock_guard hold(lock_);
    if (std::find(savedKeys_.begin(), savedKeys_.end(), key) == savedKeys_.end())
        savedKeys_.push_back(key);
}

std::string cSettings::GetLogDirectory() {
    return GetText("log_directory");
}

std::string cSettings::GetAppDataFolder() {
    return plat::AppDataFolder();
}

std::string cSettings::GetModuleFolder() {
    return plat::ExecutableFolder();
}

bool cSettings::Load() {
    ResetSaveReports();
    // short_name must be set before Load. With an empty name the folder path ends in a backslash,
    // and the file becomes that folder plus "\\.xml".
    const std::string shortName = GetText("short_name");
    const std::string folder = GetAppDataFolder() + "\\" + g_companyName + "\\" + shortName;
    if (!CreateFolderPath(folder)) {
        plat::ShowMessageBox("Error", "Can not create profile folder: " + plat::ToNativePath(folder),
                             plat::MessageBoxIcon::Error);
        return false;
    }
    {
        // Save reads settingsFile_ under lock_, so both paths are published under it.
        std::lock_guard hold(lock_);
        profileFolder_ = folder;
        settingsFile_ = folder + "\\" + shortName + ".xml";
    }
    // These are set before the file is read, so a matching item in the settings file replaces
    // them.
    SetTextValue("log_directory", folder);
    SetTextValue("engine_directory", folder);
    // A folder that is there but takes no files (a read-only home) would lose the whole evening's play in silence.
    uint32_t error = 0;
    if (!FolderTakesFiles(folder, error))
        ReportFolderNotWritable(folder, error);

    // A missing file is the normal first start: the defaults and the owners' values stand.
    if (cDirectory(settingsFile_).GetFiles().empty())
        return true;
    cFileStream stream(settingsFile_, 3, 2, 2);
    XmlDocument document("");
    // An unreadable or malformed file still counts as success, and the values already set stand.
    if (!document.Load(stream))
        return true;
    const XmlNode* inner = document.GetRoot().FindChildByPath("config");
    if (!inner)
        return true;
    // Items apply in file order, so a later duplicate id wins. A missing id or value attribute
    // becomes an empty string, which is stored like any other key.
    for (const XmlNode* item = inner->firstChild; item; item = item->next)
        SetTextValue(GetXmlAttribute(item, "id", ""), GetXmlAttribute(item, "value", ""));
    return true;
}

void cSettings::Save() {
    // lock_ is held for the whole save so that the keys and their values form one snapshot. For
    // the same reason the values come from properties_ directly rather than through GetText.
    std::lock_guard hold(lock_);
    if (settingsFile_.empty())
        return; // never loaded: there is no settings file to write
    // The root's "config" child mirrors the path that Load looks up with
    // FindChildByPath("config").
    XmlDocument document("config");
    XmlNode* inner = document.GetRoot().AddChildByPath("config");
    for (const std::string& key : savedKeys_) {
        XmlNode* item = inner->AddChildByPath("item");
        item->AddAttribute("id")->text = key;
        std::string value;
        properties_.GetText(key, value);
        item->AddAttribute("value")->text = value;
    }
    // The document is serialised into memory first, so SaveFileWhole is given the exact size. The
    // lambda then writes those bytes into whatever stream it is handed.
    cMemoryStream text;
    document.Save(text);
    SaveFileWhole(settingsFile_, text.GetSize(), [&text](cStream& out) { out.Write(text.GetData(), text.GetSize()); });
}
