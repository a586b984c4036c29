// The synthesiser behind sfxgen: deterministic for a given recipe (the noise has a fixed seed per name).
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small fixed generator, so the same recipe always gives the same noise.
struct NoiseSource {
    // Noise state; it is set from the recipe's name and then advanced by three xor-shifts per
    // call.
    uint32_t state;
    // Folds each byte of the seed into the state by xor and then multiply, so one name always
    // gives the same noise and different names give different noise.
    explicit NoiseSource(const std::string& seed) : state(2166136261u) {
        for (char c : seed)
            state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
        // A zero state would stay zero under the xor-shifts in Next and give a constant -1, so it
        // is moved to 1.
        if (state == 0)
            state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto [-1, 1): a state of 0 gives -1, and 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Oscillator(Waveform wave, double phase, NoiseSource& noise) {
    // Phase counts cycles, not radians, so only its fractional part matters; noise ignores the
    // phase and just draws its next value.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * cycle));
    case Waveform::Square:
        return cycle < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Rises from -1 at cycle 0 to 1 at cycle 0.5 and falls back, so cycle 0.25 and cycle 0.75
        // both give 0.
        return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case Waveform::Noise:
        return noise.Next();
    }
    return 0.0f;
}

// Level of the envelope at time t of a note that is held for `held` seconds before its release.
float EnvelopeLevel(const Envelope& e, float t, float held) {
    // While held the level ramps linearly from 0 to 1 over the attack, falls linearly to sustain
    // over the decay, then stays flat; with attack 0.005, at 0.0025 gives 0.5, and a zero attack
    // starts at 1.
    auto sustained = [&](float at) {
        if (at < e.attack)
            return e.attack > 0.0f ? at / e.attack : 1.0f;
        if (at < e.attack + e.decay)
            return 1.0f - (1.0f - e.sustain) * (at - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < held)
        return sustained(t);
    if (e.release <= 0.0f || t >= held + e.release)
        return 0.0f;
    // The release fades linearly from whatever level the note had reached at release, so held 0.4,
    // release 0.1 and t 0.45 give half of sustained(0.4).
    return sustained(held) * (1.0f - (t - held) / e.release);
}

// Adds one note of a music loop into the loop buffer, wrapping around its end.
void AddNote(std::vector<float>& loop, int rate, double start, float held, float hz, float gain,
             const MusicRecipe& music, NoiseSource& noise) {
    // A note sounds for its held time plus the release tail: held 0.5 s and release 0.05 s at
    // 22050 Hz give ceil(12127.5) = 12128 samples.
    const int total = static_cast<int>(std::ceil((held + music.envelope.release) * rate));
    const int first = static_cast<int>(std::lround(start * rate));
    const int size = static_cast<int>(loop.size());
    for (int i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float level = EnvelopeLevel(music.envelope, t, held);
        // The modulo wraps a tail that runs past the loop's end onto its start; size is nonzero
        // because RenderMusic returns early on an empty loop. The phase is hz * t counted from the
        // note's own onset.
        loop[(first + i) % size] += gain * level * Oscillator(music.wave, hz * t, noise);
    }
}

// Keeps the peak at 0.9 at most.
void Limit(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    // Only scales down, by one factor for every sample: a peak of 1.8 halves them all, and quieter
    // buffers are left as they are.
    if (peak > 0.9f)
        for (float& s : samples)
            s *= 0.9f / peak;
}

} // namespace

std::vector<float> RenderSound(const SoundRecipe& sound, int rate) {
    const int count = static_cast<int>(std::lround(sound.seconds * rate));
    std::vector<float> samples(static_cast<size_t>(count));
    NoiseSource noise(sound.name);
    std::vector<float> ratios = {1.0f};
    ratios.insert(ratios.end(), sound.chord.begin(), sound.chord.end());
    std::vector<double> phases(ratios.size(), 0.0);
    // Held time is chosen so the release ends exactly at the sound's end; a sound shorter than its
    // release gets held 0 and starts releasing at once.
    const float held = std::max(0.0f, sound.seconds - sound.envelope.release);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        // Exponential sweep from the start to the end frequency over the sound's length.
        const double hz = sound.startHz * std::pow(double(sound.endHz) / sound.startHz, double(t) / sound.seconds);
        float value = 0.0f;
        for (size_t v = 0; v < ratios.size(); ++v) {
            value += Oscillator(sound.wave, phases[v], noise);
            // Phases are accumulated from the current frequency instead of computed as hz * t, so
            // a sweep stays continuous; each chord voice advances ratio times as fast as the base.
            phases[v] += hz * ratios[v] / rate;
        }
        samples[static_cast<size_t>(i)] =
            sound.gain * EnvelopeLevel(sound.envelope, t, held) * value / static_cast<float>(ratios.size());
    }
    Limit(samples);
    return samples;
}

float MusicLength(const MusicRecipe& music) {
    // For example 4 bars of 4 beats at 96 bpm give 16 * 60 / 96 = 10 seconds.
    return static_cast<float>(music.bars.size()) * static_cast<float>(music.beatsPerBar) * 60.0f / music.bpm;
}

std::vector<float> RenderMusic(const MusicRecipe& music, int rate) {
    const double beat = 60.0 / music.bpm;
    std::vector<float> loop(static_cast<size_t>(std::lround(MusicLength(music) * rate)));
    if (loop.empty())
        return loop;
    // All notes share this source, so the noise a note gets depends on the order in which notes
    // are added.
    NoiseSource noise(music.name);
    for (size_t b = 0; b < music.bars.size(); ++b) {
        const MusicBar& bar = music.bars[b];
        const double barStart = static_cast<double>(b) * music.beatsPerBar * beat;
        for (size_t n = 0; n < bar.melody.size(); ++n) {
            const float hz = NoteFrequency(bar.melody[n]);
            if (hz > 0.0f)
                AddNote(loop, rate, barStart + n * beat, static_cast<float>(beat * 0.8), hz, music.gain, music, noise);
        }
        for (const std::string& note : bar.chord) {
            const float hz = NoteFrequency(note);
            if (hz > 0.0f)
                AddNote(loop, rate, barStart, static_cast<float>(beat * music.beatsPerBar * 0.95), hz,
                        music.gain * 0.35f, music, noise);
        }
    }
    // Limiting after every note has been added scales overlapping notes together.
    Limit(loop);
    return loop;
}
