/*
 * Mixes every sound into one mono float buffer, samples_. The generators turn their start and
 * length into sample positions, run an envelope over an oscillator or filtered noise, and sum the
 * result in through add, so sounds overlap freely. echo and normalize work on whatever has been
 * mixed so far, so they belong after the generators, and take comes last because it gives the
 * buffer away. All noise draws on the one state noise_, so the order of calls affects the exact
 * samples. A synth built under a Silence keeps its full-length buffer of zeros, and its generators
 * return at once.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kTableBits = 12;
// Must stay a power of two: sineAt indexes with the top kTableBits bits of the phase, and sine
// wraps with a mask of kTableSize - 1.
constexpr int kTableSize = 1 << kTableBits;

const std::array<float, kTableSize>& sineTable() {
    // Built on the first call and shared from then on; initialising a function-local static is
    // thread-safe.
    static const std::array<float, kTableSize> table = [] {
        std::array<float, kTableSize> t{};
        for (int i = 0; i < kTableSize; ++i) t[i] = std::sin(2 * kPi * static_cast<float>(i) / kTableSize);
        return t;
    }();
    return table;
}

// A phase as a 32-bit fraction of a turn: it wraps by itself, and harmonic k is simply phase * k.
inline float sineAt(const std::array<float, kTableSize>& t, uint32_t phase) {
    // No interpolation, just the top 12 bits: phase 0x40000000 gives entry 1024 of 4096, a quarter
    // turn, where the sine is 1.
    return t[phase >> (32 - kTableBits)];
}
inline uint32_t phaseStep(float hz) {
    // 440 Hz gives about 85.7 million, the share of 2^32 covered in one sample. The sum is done in
    // double because a float holds only 24 significant bits. hz must be non-negative and below
    // kRate for the result to fit.
    return static_cast<uint32_t>(static_cast<double>(hz) / Synth::kRate * 4294967296.0);
}

// Phase in turns (any non-negative value) to the sine of it.
inline float sine(const std::array<float, kTableSize>& t, float phase) {
    // The mask drops whole turns: 1.25 turns is 5120, and 5120 & 4095 is 1024, the same entry as a
    // quarter turn.
    return t[static_cast<uint32_t>(phase * kTableSize) & (kTableSize - 1)];
}

// Steps through an envelope one sample at a time, with no transcendental function per sample.
class EnvelopeRun {
  public:
    EnvelopeRun(const Synth::Envelope& e, size_t length) : n_(length) {
        // At least one sample, so the inverse below stays finite. Even with an attack of 0 the
        // first sample is therefore silent.
        attack_ = std::max<size_t>(1, static_cast<size_t>(e.attack * Synth::kRate));
        const size_t release = std::max<size_t>(1, static_cast<size_t>(e.release * Synth::kRate));
        // A release longer than the note starts at sample 0 and already part-way down: 100 samples
        // with a release of 200 begin at a factor of 0.5.
        releaseFrom_ = length > release ? length - release : 0;
        invAttack_ = 1.f / static_cast<float>(attack_);
        invRelease_ = 1.f / static_cast<float>(release);
        // Multiplying by this once per sample reaches 1/e after decay * kRate samples, 2205 of
        // them for a decay of 0.1 s.
        decayStep_ = e.decay > 0 ? std::exp(-1.f / (e.decay * Synth::kRate)) : 1.f;
        // Past 80 dB down nothing is heard: loops stop there.
        audible_ = e.decay > 0
                       ? std::min(length, attack_ + static_cast<size_t>(9.3f * e.decay * Synth::kRate))
                       : length;
    }
    // The loop bound for callers. After 9.3 time constants the level is e^-9.3, about 0.00009;
    // with no decay the bound is the full length.
    size_t audible() const { return audible_; }
    // Call once per sample with i rising from 0: level_ is carried from call to call, so a skipped
    // or repeated call shifts the decay. i must stay below the length, since n_ - i is unsigned.
    float next(size_t i) {
        float g;
        if (i < attack_) {
            g = static_cast<float>(i) * invAttack_;
        } else {
            g = level_;
            level_ *= decayStep_;
        }
        // The release multiplies whatever attack or decay gave, so the stages may overlap in a
        // short note.
        if (i >= releaseFrom_) g *= static_cast<float>(n_ - i) * invRelease_;
        return g;
    }

  private:
    size_t n_;
    size_t attack_;
    size_t audible_;
    size_t releaseFrom_;
    float invAttack_;
    float invRelease_;
    float decayStep_;
    float level_ = 1.f;
};

// State-variable band-pass; stable well below a sixth of the sample rate.
struct BandPass {
    // low and band are the filter's memory. tune leaves them alone, so the centre can move in
    // mid-sound without a restart.
    float low = 0, band = 0, f = 0, q = 1;
    void tune(float hz, float quality) {
        // The cap is about 3392 Hz. A formant of 2950 Hz scaled by 1.2 would be 3540 and is held
        // there.
        hz = std::min(hz, Synth::kRate / 6.5f);
        f = 2.f * std::sin(kPi * hz / Synth::kRate);
        q = 1.f / quality;
    }
    float run(float x) {
        // The order matters: low takes the previous band, high uses the new low, and band then
        // uses that high.
        low += f * band;
        const float high = x - low - q * band;
        band += f * high;
        return band;
    }
};

struct Formants {
    float f1, f2, f3;
};
// Centre frequencies in Hz before formantScale is applied. An unknown letter falls back to 'a'.
Formants vowel(char v) {
    switch (v) {
        case 'e':
            return {420, 1950, 2550};
        case 'i':
            return {300, 2250, 2950};
        case 'o':
            return {480, 820, 2500};
        case 'u':
            return {330, 720, 2400};
        default:
            return {760, 1220, 2500};  // 'a'
    }
}

}  // namespace

namespace {
thread_local bool silentSynths = false;
}

// The earlier value is kept so that nested silences work: the inner one ending leaves the outer
// one in force.
Synth::Silence::Silence() : was_(silentSynths) {
    silentSynths = true;
}
Synth::Silence::~Silence() {
    silentSynths = was_;
}

// The silence flag is copied here, so a synth stays silent even after the Silence has ended. A
// negative length gives an empty buffer. Seed 0 is replaced because xorshift never leaves zero.
Synth::Synth(float seconds, bool loop, uint32_t seed)
    : samples_(static_cast<size_t>(std::max(0.f, seconds) * kRate + 0.5f), 0.f),
      loop_(loop),
      silent_(silentSynths),
      noise_(seed ? seed : 1) {}

// Serves for positions and lengths alike, rounding to the nearest sample as the constructor does;
// negative times become 0.
size_t Synth::index(float seconds) const {
    return static_cast<size_t>(std::max(0.f, seconds) * kRate + 0.5f);
}

float Synth::white() {
    // xorshift32: cheap, and the same on every standard library.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    // The state is never zero, so this spans roughly -1 to 1.
    return static_cast<float>(noise_) * (2.f / 4294967295.f) - 1.f;
}

void Synth::tone(float start, float length, float from, float to, float amp, Envelope env, Wave w,
                 float vibratoHz, float vibratoDepth) {
    if (silent_) return;
    const auto& t = sineTable();
    const size_t s0 = index(start), n = index(length);
    // The glide is a power of to / from, so both pitches must be positive.
    if (n == 0 || from <= 0 || to <= 0) return;
    // The per-sample factor whose n-th power is to / from. From 220 to 440 Hz the pitch is about
    // 311 Hz half-way, equal musical steps in equal times.
    const float glide = std::pow(to / from, 1.f / static_cast<float>(n));
    // One loop per wave shape, so the shape is not chosen again for every sample.
    auto run = [&](auto shape) {
        EnvelopeRun e(env, n);
        float inc = static_cast<float>(phaseStep(from));
        const uint32_t vibInc = phaseStep(vibratoHz);
        uint32_t phase = 0, vib = 0;
        for (size_t i = 0, end = e.audible(); i < end; ++i) {
            add(s0 + i, amp * e.next(i) * shape(phase));
            if (vibratoDepth != 0) {
                // A depth of 0.02 swings the pitch by 2 percent either way. Above 1 the step could
                // turn negative, which the unsigned cast cannot hold.
                phase += static_cast<uint32_t>(inc * (1.f + vibratoDepth * sineAt(t, vib)));
                vib += vibInc;
            } else {
                phase += static_cast<uint32_t>(inc);
            }
            inc *= glide;
        }
    };
    constexpr float kTurn = 1.f / 4294967296.f;
    switch (w) {
        case Wave::Sine:
            run([&t](uint32_t p) { return sineAt(t, p); });
            break;
        case Wave::Triangle:
            // Starts at its peak: phase 0 gives 1, half a turn gives -1.
            run([](uint32_t p) { return 4.f * std::fabs(p * kTurn - 0.5f) - 1.f; });
            break;
        case Wave::Square:
            run([](uint32_t p) { return p < 0x80000000u ? 1.f : -1.f; });
            break;
        case Wave::Saw:
            run([](uint32_t p) { return 2.f * (p * kTurn) - 1.f; });
            break;
    }
}

void Synth::harmonics(float start, float length, float freq, float amp, std::initializer_list<float> levels,
                      Envelope env, float vibratoHz, float vibratoDepth) {
    if (silent_) return;
    const auto& t = sineTable();
    const size_t s0 = index(start), n = index(length);
    EnvelopeRun e(env, n);
    const uint32_t inc = phaseStep(freq), vibInc = phaseStep(vibratoHz);
    uint32_t phase = 0, vib = 0;
    for (size_t i = 0, end = e.audible(); i < end; ++i) {
        float v = 0;
        uint32_t h = 1;
        // The position in the list is the harmonic number: {1, 0.5} is the fundamental and half as
        // much of its octave. The product may overflow, which only drops whole turns.
        for (float level : levels) v += level * sineAt(t, phase * h++);
        add(s0 + i, amp * e.next(i) * v);
        if (vibratoDepth != 0) {
            phase += static_cast<uint32_t>(static_cast<float>(inc) * (1.f + vibratoDepth * sineAt(t, vib)));
            vib += vibInc;
        } else {
            phase += inc;
        }
    }
}

void Synth::bell(float start, float length, float freq, float amp, float decay,
                 std::initializer_list<float> ratiosAndLevels) {
    if (silent_) return;
    const auto& t = sineTable();
    const size_t s0 = index(start), n = index(length);
    const float* p = ratiosAndLevels.begin();
    // Reads pairs; an odd value left at the end is ignored.
    for (size_t k = 0; k + 1 < ratiosAndLevels.size(); k += 2) {
        const float ratio = p[k], level = p[k + 1];
        const uint32_t inc = phaseStep(freq * ratio);
        if (freq * ratio >= kRate / 2) continue;  // above what the clip can carry
        // Each partial needs its own envelope, since the decay level is state. A ratio of 4 dies
        // away in half the time of a ratio of 1.
        EnvelopeRun e(Envelope{0.002f, decay / std::sqrt(ratio), 0.01f}, n);
        uint32_t phase = 0;
        for (size_t i = 0, end = e.audible(); i < end; ++i) {
            add(s0 + i, amp * level * e.next(i) * sineAt(t, phase));
            phase += inc;
        }
    }
}

void Synth::noise(float start, float length, float amp, float lowPassHz, float highPassHz, Envelope env) {
    if (silent_) return;
    const size_t s0 = index(start), n = index(length);
    EnvelopeRun e(env, n);
    // One-pole smoothing factor, about 0.35 for 1500 Hz. When off it is 1, so low simply equals
    // the noise.
    const float lp = lowPassHz > 0 ? 1.f - std::exp(-2 * kPi * lowPassHz / kRate) : 1.f;
    const float hp = highPassHz > 0 ? 1.f - std::exp(-2 * kPi * highPassHz / kRate) : 0.f;
    float low = 0, slow = 0;
    for (size_t i = 0, end = e.audible(); i < end; ++i) {
        low += lp * (white() - low);
        // slow follows the deep part of the signal, and subtracting it below is the high-pass.
        // With hp at 0 it stays 0 and nothing is removed.
        slow += hp * (low - slow);
        add(s0 + i, amp * e.next(i) * (low - slow));
    }
}

void Synth::sweep(float start, float length, float amp, float fromHz, float toHz, float q, Envelope env) {
    if (silent_) return;
    const size_t s0 = index(start), n = index(length);
    EnvelopeRun e(env, n);
    BandPass bp;
    for (size_t i = 0, end = e.audible(); i < end; ++i) {
        // Retuning costs a pow and a sin, so it is done every 16 samples only.
        if ((i & 15) == 0) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            // Moves by equal ratios: from 400 to 1600 Hz it passes 800 half-way. Both ends must be
            // positive.
            bp.tune(fromHz * std::pow(toHz / fromHz, x), q);
        }
        add(s0 + i, amp * e.next(i) * bp.run(white()));
    }
}

void Synth::creak(float start, float length, float amp, float baseHz, float wobbleHz, float bandHz, float q) {
    if (silent_) return;
    const auto& t = sineTable();
    const size_t s0 = index(start), n = index(length);
    EnvelopeRun e(Envelope{0.05f, 0.f, 0.1f}, n);
    BandPass bp;
    bp.tune(bandHz, q);
    float phase = 0, wob = 0, drift = 0, grip = 1;
    for (size_t i = 0; i < n; ++i) {
        if ((i & 63) == 0) {
            drift += 0.15f * (white() - drift);
            grip = 0.6f + 0.4f * std::fabs(white());  // stick and slip
        }
        // Ranges from 0.45 to 1.55 times baseHz, so with a positive baseHz the phase never runs
        // backwards.
        const float f = baseHz * (1.f + 0.35f * sine(t, wob) + 0.2f * drift);
        phase += f / kRate;
        if (phase >= 1) phase -= 1;
        wob += wobbleHz / kRate;
        if (wob >= 1) wob -= 1;
        // High for 12 percent of the period, with a low level chosen to balance it: 0.12 - 0.88 *
        // 0.14 is about -0.003, so hardly any constant offset enters the filter.
        const float pulse = phase < 0.12f ? 1.f : -0.14f;
        add(s0 + i, amp * e.next(i) * grip * bp.run(pulse + 0.15f * white()));
    }
}

void Synth::pluck(float start, float freq, float amp, float length, float brightness) {
    if (silent_) return;
    const size_t s0 = index(start), n = index(length);
    // One period of the string in samples, 50 for 441 Hz. Two is the least that gives the average
    // a neighbour.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq + 0.5f));
    std::vector<float> line(period);
    float smooth = 0;
    const float b = std::clamp(brightness, 0.05f, 1.f);
    for (auto& x : line) {
        // A low brightness smooths the starting noise more, which makes a duller pluck.
        smooth += b * (white() - smooth);
        x = smooth;
    }
    EnvelopeRun e(Envelope{0.001f, 0.f, 0.03f}, n);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = at + 1 == period ? 0 : at + 1;
        const float y = line[at];
        // line[next] still holds its value from the previous lap. The two halves sum to 0.997, so
        // each lap loses 0.3 percent, and high frequencies fade faster because neighbours are
        // averaged.
        line[at] = 0.4985f * (y + line[next]);
        add(s0 + i, amp * e.next(i) * y);
        at = next;
    }
}

void Synth::speak(float start, float pitchScale, float formantScale, float breath, float roughness,
                  std::initializer_list<Syllable> syllables) {
    if (silent_) return;
    const auto& t = sineTable();
    BandPass b1, b2, b3;
    // Starting from the first syllable's own vowel means there is no glide into it, unless its
    // onset is 'w'.
    Formants prev = vowel(syllables.size() ? syllables.begin()->vowel : 'a');
    float at = start, drift = 0;
    // Kept across syllables, so the pulse train runs on from one to the next without a phase jump.
    uint32_t phase = 0, growl = 0;
    const uint32_t growlStep = phaseStep(31.f);
    for (const Syllable& s : syllables) {
        const Formants target = vowel(s.vowel);
        // The consonant before the vowel.
        float onset = 0;
        // Consonants are mixed in by the other generators, and onset is how far the vowel then
        // starts after them. 's', 'h', 'm' and 'n' overlap the vowel by 10 ms; 't', 'k', 'd' and
        // 'g' leave a 5 ms gap.
        switch (s.onset) {
            case 's':
                noise(at, 0.07f, 0.25f * s.loud, 0, 3500, Envelope{0.01f, 0, 0.02f});
                onset = 0.06f;
                break;
            case 'h':
                sweep(at, 0.06f, 0.5f * s.loud, target.f1 * formantScale, target.f2 * formantScale, 3, {});
                onset = 0.05f;
                break;
            case 't':
                noise(at, 0.02f, 0.45f * s.loud, 0, 2500, Envelope{0.001f, 0.008f, 0.005f});
                onset = 0.025f;
                break;
            case 'k':
                noise(at, 0.03f, 0.4f * s.loud, 3000, 900, Envelope{0.001f, 0.01f, 0.005f});
                onset = 0.035f;
                break;
            case 'd':
            case 'g':
                noise(at, 0.025f, 0.3f * s.loud, 1500, 200, Envelope{0.001f, 0.01f, 0.005f});
                onset = 0.03f;
                break;
            case 'm':
            case 'n':
                tone(at, 0.07f, s.pitchFrom * pitchScale, s.pitchFrom * pitchScale, 0.25f * s.loud,
                     Envelope{0.01f, 0, 0.01f}, Wave::Triangle);
                onset = 0.06f;
                break;
            case 'r':
                // Three 15 ms bursts, 20 ms apart, make the roll; the last one ends just as the
                // vowel starts.
                for (int k = 0; k < 3; ++k)
                    noise(at + 0.02f * k, 0.015f, 0.3f * s.loud, 1500, 150, Envelope{0.002f, 0.005f, 0.005f});
                onset = 0.055f;
                break;
            default:
                break;
        }
        at += onset;
        // A 'w' has no sound of its own: the vowel simply glides out of 'u'.
        const Formants from = s.onset == 'w' ? vowel('u') : prev;
        const size_t s0 = index(at), n = index(s.length);
        // The release takes at most 40 percent of a short syllable: 0.1 s gets 0.04 s.
        EnvelopeRun e(Envelope{0.02f, 0.f, std::min(0.06f, s.length * 0.4f)}, n);
        const float p0 = s.pitchFrom * pitchScale, p1 = s.pitchTo * pitchScale;
        for (size_t i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            if ((i & 31) == 0) {
                // Glide into the vowel over its first third, as a mouth moves.
                const float m = std::min(1.f, x * 3.f);
                // From 300 to 760 Hz, a sixth of the way through the syllable m is 0.5 and the
                // centre is 530 Hz, before scaling.
                b1.tune(formantScale * (from.f1 + m * (target.f1 - from.f1)), 9);
                b2.tune(formantScale * (from.f2 + m * (target.f2 - from.f2)), 11);
                b3.tune(formantScale * (from.f3 + m * (target.f3 - from.f3)), 12);
                drift += 0.1f * (white() - drift);
            }
            float f0 = (p0 + (p1 - p0) * x) * (1.f + 0.015f * drift);
            if (roughness > 0) {
                growl += growlStep;
                f0 *= 1.f + 0.12f * roughness * sineAt(t, growl);
            }
            phase += static_cast<uint32_t>(f0 * (4294967296.f / kRate));
            // The glottis closes abruptly once a period: a falling ramp with a sharp step, rich in the
            // harmonics the formants then shape.
            const float glottal = 1.f - 2.f * static_cast<float>(phase) * (1.f / 4294967296.f);
            float src = (1.f - breath) * glottal + breath * white();
            // Pulses the loudness at twice the growl's rate, between 1 and 1 - roughness, so a
            // roughness of 1 dips to silence.
            if (roughness > 0) src *= 1.f - roughness * 0.5f * (1.f + sineAt(t, growl * 2u));
            const float v = b1.run(src) + 0.7f * b2.run(src) + 0.4f * b3.run(src);
            add(s0 + i, 0.5f * s.loud * e.next(i) * v);
        }
        at += s.length;
        prev = target;
    }
}

void Synth::echo(float delay, float feedback, int repeats) {
    if (silent_) return;
    const size_t d = index(delay);
    if (d == 0 || samples_.empty()) return;
    // The repeats must read an untouched copy: read from samples_, echoes already added would be
    // echoed again.
    const std::vector<float> dry = samples_;
    float g = 1;
    for (int r = 1; r <= repeats; ++r) {
        // With a feedback of 0.5 the repeats come at 0.5, 0.25, 0.125. In a buffer that does not
        // loop, what runs past the end is dropped by add.
        g *= feedback;
        const size_t offset = d * static_cast<size_t>(r);
        for (size_t i = 0; i < dry.size(); ++i) add(i + offset, g * dry[i]);
    }
}

void Synth::normalize(float peak) {
    if (silent_) return;
    // Four running maxima keep the loop from waiting on itself.
    float top[4] = {0, 0, 0, 0};
    // n rounded down to a multiple of four: for 10 samples the main loop covers 8 and the next one
    // the last two.
    const size_t n = samples_.size(), whole = n & ~size_t{3};
    for (size_t i = 0; i < whole; i += 4)
        for (size_t k = 0; k < 4; ++k) top[k] = std::max(top[k], std::fabs(samples_[i + k]));
    for (size_t i = whole; i < n; ++i) top[0] = std::max(top[0], std::fabs(samples_[i]));
    const float loudest = std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
    // An empty or all-zero buffer has no peak to scale by, and the division below would fail.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& v : samples_) v *= k;
}

// The buffer is moved out, so read seconds() before this call and mix nothing in afterwards.
platform::ClipRef Synth::take(std::string name) {
    return platform::AudioClip::create(std::move(name), std::move(samples_), kRate);
}
