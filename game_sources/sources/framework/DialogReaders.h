// The dialogue data: lines by group and dialogue name, read from the "dialogs" group of the "strings" text file
// (lines with their own text) and from the "dialogs" file (lines with a text id and a speaker animation).
#pragma once

#include <map>
#include <string>
#include <vector>

class XmlNode;

struct DialogLine {
    // The speaker key, trimmed of blanks and control characters at both ends.
    std::string speaker;
    std::u16string text;
    // Base name of the speaker's animation; may be empty.
    std::string anim;
};

using DialogList = std::vector<DialogLine>;
// Group name to dialogue name to lines.
using DialogTable = std::map<std::string, std::map<std::string, DialogList>>;

// Appends the dialogues of the root's "group" / "group" name="dialogs" element; the same dialogue met twice gets
// the lines of both. False, with nothing read, when there is no such group.
bool ReadStringsDialogs(const XmlNode& root, DialogTable& dialogs);
// Reads every group below the root; a dialogue found here replaces the lines it had. The texts come from the
// text tables through each line's "text_id".
void ReadDialogsFile(const XmlNode& root, DialogTable& dialogs);
