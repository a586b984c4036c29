// "game_config", the editor folder and the pack builder.
#include "sources/framework/GameConfig.h"

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "framework/cStream.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cXmlResource.h"
#include "scene/controls/cMouseCursor.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool IsTrueAttribute(const XmlNode* node, const char* name) {
    // An absent attribute reads as "false". Only the exact texts "1" and "true" count as true, so
    // "TRUE" or "yes" give false.
    const std::string value = GetXmlAttribute(node, name, "false");
    return value == "1" || value == "true";
}

void ApplyTexts(const XmlNode* texts) {
    for (const XmlNode* text = texts->firstChild; text; text = text->next) {
        if (!(text->name == "text"))
            continue;
        cResourceHandle table;
        // Each "text" child names an XML resource whose table is handed to the text manager; its
        // handle is released straight after.
        AssignXmlByName(table, GetXmlAttribute(text, "name", "").c_str());
        cTextManager::Instance()->LoadTexts(table);
        table.Release();
    }
}

void ApplyFonts(const XmlNode* fonts) {
    cGraphicsTextBase* textBase = cGraphicsTextBase::Instance();
    for (const XmlNode* font = fonts->firstChild; font; font = font->next) {
        if (!(font->name == "font"))
            continue;
        // atoi turns a missing or non-numeric id into 0, so such fonts all land on id 0.
        const int id = std::atoi(GetXmlAttribute(font, "id", "0").c_str());
        textBase->AddFont(id, GetXmlAttribute(font, "name", ""));
        textBase->SetFontFilter(id, IsTrueAttribute(font, "no_filter"));
    }
}

void ApplyCursors(const XmlNode* cursors) {
    cMouseCursor* cursor = cMouseCursor::Instance();
    for (const XmlNode* entry = cursors->firstChild; entry; entry = entry->next) {
        if (!(entry->name == "cursor"))
            continue;
        const std::string name = GetXmlAttribute(entry, "name", "");
        cursor->AddCursor(name, GetXmlAttribute(entry, "model", ""));
        // The offset is optional. Without it, SetCursorOffset is not called for that cursor.
        const std::string offsetText = GetXmlAttribute(entry, "offset", "");
        if (offsetText.empty())
            continue;
        cVector3 offset{0.0f, 0.0f, 0.0f};
        // Up to three numbers are read, and any that are missing stay 0. For example, "4 8" gives
        // (4, 8, 0).
        std::sscanf(offsetText.c_str(), "%f %f %f", &offset.x, &offset.y, &offset.z);
        cursor->SetCursorOffset(name, offset);
    }
}

// Writes one source into a packed file of the output folder; the file is emptied first, so a shorter pack
// leaves none of an older one behind.
bool WritePack(const std::string& source, const std::string& path, int mode) {
    cFileStream file(path, 2, 6, 2);
    if (!file.HasFile()) {
        KLOG(kLogError, "The packed file %s could not be made", path.c_str());
        return false;
    }
    file.SetSize(0);
    // Writing starts from the beginning of the file that was just emptied.
    file.Seek(0, cStream::kSeekBegin);
    cResourceManager::Instance()->SavePack(source, file, mode);
    return true;
}

// Folders and files of the current folder whose names begin with the prefix.
std::vector<std::string> EntriesStartingWith(const std::string& prefix) {
    cDirectory listing(prefix + "*");
    // Folders come first in the result, then files, both matched by the prefix wildcard.
    std::vector<std::string> names = listing.GetFolders();
    for (const cPathParts& file : listing.GetFiles())
        names.push_back(file.path);
    return names;
}

} // namespace

void ReadGameConfig() {
    cResourceHandle config;
    AssignXmlByName(config, "game_config");
    if (!config) {
        KLOG(kLogFatal, "game_config.xml is missing!");
        return;
    }
    // The whole configuration is applied from the resource's document root before the handle is
    // released.
    ApplyGameConfig(config.GetAs<cXmlResource>()->GetDocument().GetRoot());
    KLOG(kLogInfo, "Engine is initialized.");
    config.Release();
}

void ApplyGameConfig(const XmlNode& root) {
    // Elements are applied one after another, so a later element of the same kind overrides an
    // earlier one, such as a second "config".
    for (const XmlNode* element = root.firstChild; element; element = element->next) {
        if (element->name == "texts") {
            ApplyTexts(element);
        } else if (element->name == "config") {
            // A "config" element without these attributes turns both switches off.
            cGraphicsTextBase::Instance()->SetMirror(IsTrueAttribute(element, "invert_horizontal"));
            cGraphicsTextBase::Instance()->SetNoWrap(IsTrueAttribute(element, "skip_wrap"));
        } else if (element->name == "appstore") {
            KLOG(kLogInfo, "Setting AppStore vars...");
            cSettings* settings = cSettings::Instance();
            // The store values are kept as text settings. "enabled" and "visible" default to the
            // text "false".
            settings->SetTextValue("app_link", GetXmlAttribute(element, "link", ""));
            settings->SetTextValue("app_enabled", GetXmlAttribute(element, "enabled", "false"));
            settings->SetTextValue("app_visible", GetXmlAttribute(element, "visible", "false"));
        } else if (element->name == "fonts") {
            ApplyFonts(element);
        } else if (element->name == "cursors") {
            ApplyCursors(element);
        }
    }
}

void AddEditorResources() {
    // Listed rather than opened: a normal start has no such file, and opening it would log an error.
    if (!cDirectory("use_editor").GetFiles().empty())
        cResourceManager::Instance()->AddSource("..\\resources\\editor");
}

bool ProcessPackCommandLine(const std::string& commandLine, int& exitCode) {
    std::vector<std::string> arguments;
    SplitCommandLine(arguments, commandLine.c_str());
    // "-pack" is searched for as a substring of the whole line, not as a separate argument.
    if (commandLine.find("-pack") == std::string::npos) {
        // Each "-loc X" pair adds the source "localization.X". A trailing "-loc" with no value is
        // ignored.
        for (size_t i = 0; i + 1 < arguments.size(); ++i)
            if (arguments[i] == "-loc")
                cResourceManager::Instance()->AddSource("localization." + arguments[i + 1]);
        return true;
    }
    // Both switches are substring tests on the whole line, like "-pack".
    const bool compress = commandLine.find("-no_compress") == std::string::npos;
    const bool reorder = commandLine.find("-reorder") != std::string::npos;
    std::string output = "../data";
    // The first argument not beginning with '-' names the output folder. Without one, the packs go
    // to "../data".
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument[0] != '-') {
            output = argument;
            break;
        }
    exitCode = BuildResourcePack(output, compress, reorder) ? 0 : 1;
    return false;
}

bool BuildResourcePack(const std::string& outputFolder, bool compress, bool reorder) {
    // The reorder flag is stored in g_bigEndian before any pack is written.
    g_bigEndian = reorder;
    if (!CreateFolderPath(outputFolder)) {
        KLOG(kLogError, "The pack folder %s could not be made", outputFolder.c_str());
        return false;
    }
    cResourceManager* resources = cResourceManager::Instance();
    // Mode 0 is used when compressing, mode 2 otherwise. The audio packs below always use 2,
    // whatever the switch.
    const int mode = compress ? 0 : 2;
    bool ok = WritePack("data", outputFolder + "/data", mode);
    // After the data pack, the general localization source is removed. Each "localization*" entry
    // is then added alone, written and removed again, so each pack holds only its own source.
    resources->RemoveSource("localization");
    for (const std::string& name : EntriesStartingWith("localization")) {
        resources->AddSource(name);
        // WritePack comes before "&& ok", so every pack is still attempted after a failure, and
        // the result is false if any one failed.
        ok = WritePack(name, outputFolder + "/" + name, mode) && ok;
        resources->RemoveSource(name);
    }
    for (const std::string& name : EntriesStartingWith("dataAudio")) {
        resources->AddSource(name);
        ok = WritePack(name, outputFolder + "/" + name, 2) && ok;
        resources->RemoveSource(name);
    }
    return ok;
}
