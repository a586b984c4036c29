// The recipe of the demo's sounds and music loops: one line per sound, one "music" line per track followed by
// its "bar" lines.
#pragma once

#include <string>
#include <vector>

enum class Waveform { Sine, Square, Triangle, Noise };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    // Level held after the decay, relative to the peak.
    float sustain = 0.6f;
    float release = 0.05f;
};

struct SoundRecipe {
    std::string name;
    // "wav" (16-bit PCM) or "ogg".
    std::string format = "ogg";
    float seconds = 0.5f;
    Waveform wave = Waveform::Sine;
    // Frequency at the start and at the end, swept exponentially.
    float startHz = 440.0f;
    float endHz = 440.0f;
    Envelope envelope;
    // Extra voices as frequency ratios of the base (a chord); the base voice is always there.
    std::vector<float> chord;
    float gain = 0.5f;
};

// One beat of a bar: a note name ("C4", "F#3", "Bb2") or "-" for a rest.
struct MusicBar {
    std::vector<std::string> melody;
    // Notes held for the whole bar under the melody.
    std::vector<std::string> chord;
};

struct MusicRecipe {
    std::string name;
    float bpm = 96.0f;
    int beatsPerBar = 4;
    Waveform wave = Waveform::Triangle;
    Envelope envelope;
    float gain = 0.4f;
    std::vector<MusicBar> bars;
};

struct SoundBook {
    std::vector<SoundRecipe> sounds;
    std::vector<MusicRecipe> music;
};

// Parses the recipe text; false with a message naming the line for anything it does not understand.
bool ParseSoundBook(const std::string& text, SoundBook& book, std::string& error);
// Frequency of a note name such as "A4" (440 Hz); 0 for a rest or an unknown name.
float NoteFrequency(const std::string& note);
