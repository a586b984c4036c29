// The start-up front-end of resources: the read-only "game_config" resource (texts, text layout switches, store
// link, fonts, cursors), the editor's resource folder, and the pack builder that "-pack" turns the program into.
#pragma once

#include <string>

class XmlNode;

// Reads "game_config" and applies it; a missing one is fatal.
void ReadGameConfig();
// Applies the elements of a configuration's root in document order; unknown elements and children are skipped.
void ApplyGameConfig(const XmlNode& root);
// Adds the editor's resource folder when the flag file "use_editor" exists in the current folder.
void AddEditorResources();
// True: start-up goes on (any "-loc" sources added). False: "-pack" built the packed files (exitCode 0) or could
// not (exitCode 1), and the program ends.
bool ProcessPackCommandLine(const std::string& commandLine, int& exitCode);
// Writes "data", the "localization*" and the "dataAudio*" sources as packed files into the folder; false (logged)
// when the folder or a file cannot be made.
bool BuildResourcePack(const std::string& outputFolder, bool compress, bool reorder);
