// A small kit for building the game's sounds in code (there are no audio files): tones read from one
// sine table, noise, resonant filters, bells, a plucked string and a speech-like voice, all mixed into
// one mono buffer that becomes a clip. A looping buffer wraps what runs past its end to its start, so
// music and footsteps loop without a seam.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// Linear attack, then exponential decay (1/e after `decay` seconds; 0 holds the level), and a
// linear release over the last `release` seconds of the note.
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.f;
    float release = 0.02f;
};
// One syllable of a voice line: a vowel ('a', 'e', 'i', 'o', 'u') with its pitch contour, and an
// optional consonant before it ('s', 'h', 't', 'k', 'd', 'g', 'm', 'n', 'r', 'w').
struct SynthSyllable {
    char vowel;
    float length;
    float pitchFrom;
    float pitchTo;
    float loud = 1.f;
    char onset = 0;
};

class Synth {
  public:
    static constexpr int kRate = 22050;
    enum class Wave { Sine, Triangle, Square, Saw };
    using Envelope = SynthEnvelope;
    using Syllable = SynthSyllable;

    explicit Synth(float seconds, bool loop = false, uint32_t seed = 1);

    // While one of these lives, a new synth on this thread only measures out its buffer: its clip has
    // the length it would have, in silence. For a game that nobody hears (no output device), where a
    // clip's length still times what waits on it.
    class Silence {
      public:
        Silence();
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

      private:
        bool was_;
    };

    float seconds() const { return static_cast<float>(samples_.size()) / kRate; }

    // A tone gliding (exponentially) from `from` to `to` Hz; vibrato depth is a fraction of the pitch.
    void tone(float start, float length, float from, float to, float amp, Envelope env = {},
              Wave wave = Wave::Sine, float vibratoHz = 0, float vibratoDepth = 0);
    // A tone with a few harmonics (ratio, level), for organ-like drones and reeds.
    void harmonics(float start, float length, float freq, float amp, std::initializer_list<float> levels,
                   Envelope env = {}, float vibratoHz = 0, float vibratoDepth = 0);
    // Inharmonic partials (ratio, level), each decaying faster the higher it is: bells, chimes, metal.
    void bell(float start, float length, float freq, float amp, float decay,
              std::initializer_list<float> ratiosAndLevels);
    // Noise through a low-pass and a high-pass (0 switches a filter off).
    void noise(float start, float length, float amp, float lowPassHz, float highPassHz, Envelope env = {});
    // Noise through a resonant band-pass whose centre moves from `fromHz` to `toHz`: whooshes, scrapes.
    void sweep(float start, float length, float amp, float fromHz, float toHz, float q, Envelope env = {});
    // A rough, slowly wavering buzz through a band-pass: creaking wood and grinding stone.
    void creak(float start, float length, float amp, float baseHz, float wobbleHz, float bandHz, float q);
    // A plucked string (a delay line with a damped average).
    void pluck(float start, float freq, float amp, float length, float brightness = 0.5f);
    // A speech-like phrase: a pulse source shaped by three vowel formants. `pitchScale` and
    // `formantScale` set the speaker (a man, a woman, a creature); `breath` mixes in noise and
    // `roughness` growls.
    void speak(float start, float pitchScale, float formantScale, float breath, float roughness,
               std::initializer_list<Syllable> syllables);
    // Repeats of the whole buffer, each `delay` later and `feedback` quieter: the tomb's echo.
    void echo(float delay, float feedback, int repeats);
    // Scales the buffer so that its loudest sample is `peak`.
    void normalize(float peak);

    // Hands the samples over to a new clip; the synth is empty afterwards.
    platform::ClipRef take(std::string name);

  private:
    size_t index(float seconds) const;
    void add(size_t i, float v) {
        if (i < samples_.size())
            samples_[i] += v;
        else if (loop_ && !samples_.empty())
            samples_[i % samples_.size()] += v;
    }
    float white();

    std::vector<float> samples_;
    bool loop_;
    bool silent_;
    uint32_t noise_;
};
