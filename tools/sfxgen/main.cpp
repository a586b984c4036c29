// sfxgen: makes the demo's sounds and music loops from a recipe file.
// Usage: sfxgen <recipe> <data folder>; sounds go to <data>/sound, music to <data>/music.
#include "SoundRecipe.h"
#include "SoundSynth.h"
#include "SoundWriters.h"
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kRate = 22050;
// Lowest-but-one region of the -0.1 .. 1 VBR quality range.
constexpr float kQuality = 0.0f;

// A serial number from the name, so every file has its own and each run gives the same bytes.
int SerialFor(const std::string& name) {
    // Each byte of the name is mixed in by xor then multiply; masking to 31 bits keeps the int
    // non-negative.
    unsigned hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash & 0x7FFFFFFF);
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // A failure is reported and returned, and the caller still goes on with the remaining files.
    if (!tools::WriteFileIfChanged(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("sfxgen: %s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples, const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!EncodeOggVorbis(samples, kRate, kQuality, SerialFor(name), bytes)) {
        std::fprintf(stderr, "sfxgen: the Vorbis encoder refused %s\n", name.c_str());
        return false;
    }
    return WriteFile(path, bytes);
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage; 1 for an unreadable or unparsable recipe or any failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen <recipe> <data folder>\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], text)) {
        std::fprintf(stderr, "sfxgen: cannot read the recipe %s\n", argv[1]);
        return 1;
    }
    SoundBook book;
    std::string error;
    if (!ParseSoundBook(text, book, error)) {
        std::fprintf(stderr, "sfxgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }

    const std::filesystem::path data = argv[2];
    bool ok = true;
    for (const SoundRecipe& sound : book.sounds) {
        const std::vector<float> samples = RenderSound(sound, kRate);
        // Any format other than "wav" is written as Ogg.
        if (sound.format == "wav")
            ok = WriteFile(data / "sound" / (sound.name + ".wav"), WriteWav16(samples, kRate)) && ok;
        else
            ok = WriteOgg(data / "sound" / (sound.name + ".ogg"), samples, sound.name) && ok;
    }
    // Music is always Ogg and goes to the music folder.
    for (const MusicRecipe& music : book.music)
        ok = WriteOgg(data / "music" / (music.name + ".ogg"), RenderMusic(music, kRate), music.name) && ok;
    return ok ? 0 : 1;
}
