// What the fuzz harnesses share: the bytes as a stream or a resource source, a silent log, the resource manager
// with the game's types registered, the software device, and declaration documents read from the bytes.
#pragma once

#include "framework/cMemoryStream.h"
#include "resource_man/cResourceSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class XmlNode;
class cSoundFormatReader;

namespace fuzz {

// Once per process: log lines go nowhere (a harness runs millions of inputs), the resource manager exists and
// knows the game's resource types.
void Init();
// Init, and a software device as the graphics code's device, made once and kept.
void InitDevice();

// The bytes in a memory stream at position 0.
cMemoryStream StreamOf(const uint8_t* data, size_t size);
// The bytes as a pack entry stored unchanged; with a path, as the loose file of that name (text forms are read
// from loose files).
cResourceSource SourceOf(const uint8_t* data, size_t size, const std::string& path = std::string());
// Loads the bytes as an image-file texture resource ("texture": every format the loaders know) and unloads it.
void LoadTextureResource(const uint8_t* data, size_t size);
// Makes a sound reader over the bytes and reads it to its end through one-second buffers, once plain and once
// looping (a few buffers: a looping read never ends by itself), as the channels read it.
using SoundReaderFactory = std::unique_ptr<cSoundFormatReader> (*)(std::unique_ptr<cStream>& stream);
void ReadSound(SoundReaderFactory create, const uint8_t* data, size_t size);
// Reads the bytes as a declaration document, as the game reads a ".resource" file, and hands each top element
// to visit.
void ForEachDeclared(const uint8_t* data, size_t size, const std::function<void(const XmlNode&)>& visit);
// A folder of this process's own, removed when it ends.
std::string ScratchFolderPath();
// Writes the bytes into a file of that name in a scratch folder of this process and returns its path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

} // namespace fuzz
