// Reading the sound recipe text.
#include "SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// The whole text must be consumed. from_chars accepts no leading whitespace or '+', so " 1", "+1",
// "1.5x" and the empty string all fail.
bool ParseFloat(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits the text on commas and parses each part. An empty part such as the middle of "1,,2"
// fails. A single trailing comma is accepted, because getline reads nothing after it, so "1,2,"
// gives {1, 2}. An empty result is refused.
bool ParseFloats(const std::string& text, std::vector<float>& values) {
    std::stringstream parts(text);
    std::string part;
    values.clear();
    while (std::getline(parts, part, ',')) {
        float v = 0.0f;
        if (!ParseFloat(part, v))
            return false;
        values.push_back(v);
    }
    return !values.empty();
}

bool ParseWave(const std::string& text, Waveform& wave) {
    // The waveform names are matched exactly and are case-sensitive.
    if (text == "sine")
        wave = Waveform::Sine;
    else if (text == "square")
        wave = Waveform::Square;
    else if (text == "triangle")
        wave = Waveform::Triangle;
    else if (text == "noise")
        wave = Waveform::Noise;
    else
        return false;
    return true;
}

bool ParseEnvelope(const std::string& text, Envelope& envelope) {
    std::vector<float> v;
    // Needs exactly four numbers, which are stored in the envelope in the order given.
    if (!ParseFloats(text, v) || v.size() != 4)
        return false;
    envelope = {v[0], v[1], v[2], v[3]};
    return true;
}

// Applies one key=value to a sound; false for an unknown key or a bad value.
bool ApplySoundKey(SoundRecipe& sound, const std::string& key, const std::string& value) {
    if (key == "seconds")
        return ParseFloat(value, sound.seconds) && sound.seconds > 0.0f && sound.seconds <= 60.0f;
    if (key == "wave")
        return ParseWave(value, sound.wave);
    if (key == "freq") {
        std::vector<float> v;
        // Colons become commas, so "440:880" gives a start and an end frequency, and a single
        // value such as "440" gives the same value for both. More than two values are refused.
        // ParseFloats already rejects an empty list, so v[0] always exists.
        std::string list = value;
        for (char& c : list)
            if (c == ':')
                c = ',';
        if (!ParseFloats(list, v) || v.size() > 2)
            return false;
        sound.startHz = v[0];
        sound.endHz = v.size() == 2 ? v[1] : v[0];
        return sound.startHz > 0.0f && sound.endHz > 0.0f;
    }
    if (key == "adsr")
        return ParseEnvelope(value, sound.envelope);
    if (key == "chord")
        return ParseFloats(value, sound.chord);
    if (key == "gain")
        return ParseFloat(value, sound.gain);
    return false;
}

bool ApplyMusicKey(MusicRecipe& music, const std::string& key, const std::string& value) {
    if (key == "bpm")
        return ParseFloat(value, music.bpm) && music.bpm >= 20.0f && music.bpm <= 400.0f;
    if (key == "beats") {
        // A fractional beat count passes the 1..16 check and is then truncated: "4.5" gives 4
        // beats.
        float beats = 0.0f;
        if (!ParseFloat(value, beats) || beats < 1.0f || beats > 16.0f)
            return false;
        music.beatsPerBar = static_cast<int>(beats);
        return true;
    }
    if (key == "wave")
        return ParseWave(value, music.wave);
    if (key == "adsr")
        return ParseEnvelope(value, music.envelope);
    if (key == "gain")
        return ParseFloat(value, music.gain);
    return false;
}

} // namespace

// Accepts a letter A to G, an optional '#' or 'b', and one octave digit from 0 to 8, with nothing
// after it; anything else gives 0. The semitone count from C is turned into a distance from A4.
// For "C4" that is 0 - 9 = -9, giving 440 * 2^(-9/12), about 261.6 Hz. For "F#4" it is 6 - 9 = -3,
// about 370 Hz.
float NoteFrequency(const std::string& note) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        return 0.0f;
    int semitone = kSemitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // i + 1 must equal the length, so exactly one character, the octave digit, may remain.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8')
        return 0.0f;
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

// Sounds and music are appended to the book, which is not cleared, and entries read before a
// failing line stay in it. A bar line always belongs to the most recent music line.
bool ParseSoundBook(const std::string& text, SoundBook& book, std::string& error) {
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment starts with a "#" at the start of a word; inside a word it is a sharp ("F#4").
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        }
        std::stringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (kind == "sound" || kind == "music") {
            std::string name;
            if (!(words >> name))
                return fail("a name is missing");
            std::string word;
            if (kind == "sound") {
                SoundRecipe sound;
                sound.name = name;
                // The format word must come directly after the name and before any key=value
                // settings.
                if (!(words >> sound.format) || (sound.format != "wav" && sound.format != "ogg"))
                    return fail("the format must be wav or ogg");
                while (words >> word) {
                    const size_t eq = word.find('=');
                    if (eq == std::string::npos || !ApplySoundKey(sound, word.substr(0, eq), word.substr(eq + 1)))
                        return fail("cannot use \"" + word + "\"");
                }
                book.sounds.push_back(sound);
            } else {
                MusicRecipe music;
                music.name = name;
                while (words >> word) {
                    const size_t eq = word.find('=');
                    if (eq == std::string::npos || !ApplyMusicKey(music, word.substr(0, eq), word.substr(eq + 1)))
                        return fail("cannot use \"" + word + "\"");
                }
                book.music.push_back(music);
            }
        } else if (kind == "bar") {
            if (book.music.empty())
                return fail("a bar before any music line");
            MusicBar bar;
            bool underChord = false;
            std::string word;
            while (words >> word) {
                // Words before "/" are the melody and words after it are the chord. "-" is a rest,
                // and every other word must be a valid note.
                if (word == "/") {
                    underChord = true;
                    continue;
                }
                if (word != "-" && NoteFrequency(word) <= 0.0f)
                    return fail("unknown note \"" + word + "\"");
                (underChord ? bar.chord : bar.melody).push_back(word);
            }
            // Only the melody is counted: it must have exactly beatsPerBar entries. The chord may
            // have any number of notes.
            if (static_cast<int>(bar.melody.size()) != book.music.back().beatsPerBar)
                return fail("a bar needs one note or rest per beat");
            book.music.back().bars.push_back(bar);
        } else {
            return fail("unknown line \"" + kind + "\"");
        }
    }
    // The check runs after all lines are read, so its message names the music rather than a line
    // number.
    for (const MusicRecipe& music : book.music)
        if (music.bars.empty()) {
            error = "music " + music.name + " has no bars";
            return false;
        }
    return true;
}
