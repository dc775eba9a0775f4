/*
 * Draws the game's effects, voices and music loops in code and stores them in the clip fields of a
 * SoundManager. Each fill call runs make, which walks kBank in order, skips the fields that
 * already hold a clip and calls the recipe for the others. A recipe creates a Synth of a fixed
 * length, layers tones, noise, bells, plucks or speech on it at given seconds, and hands it to
 * done, which sets the level and takes the named clip. The fields themselves are the only record
 * of progress, so filling can be spread over many calls. fillFirst has to come before fillMore,
 * which starts past the opening entries.
 */
#include "audio/SoundBank.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/Synth.h"

namespace {

using Env = Synth::Envelope;
using Wave = Synth::Wave;
using Clip = platform::ClipRef;

// Semitones above D3: the key of the tomb's music.
float note(int semitones) {
    // Twelve semitones double the frequency: note(12) is 293.66 Hz and note(-12) about 73.4 Hz.
    // Negative and large values both work, as nothing here is tied to a single octave.
    return 146.83f * std::pow(2.f, static_cast<float>(semitones) / 12.f);
}
// Hijaz on D (D Eb F# G A Bb C): the scale steps 0..6 by degree, any octave.
int hijaz(int degree) {
    // Semitone offsets within one octave, so hijaz turns a scale degree into the semitone count
    // that note expects. Passing a degree straight to note would play a different pitch.
    static const int steps[7] = {0, 1, 4, 5, 7, 8, 10};
    // Integer division truncates toward zero, so negative degrees need their own branch to round
    // down. Degree -1 gives octave -1 and index 6, thus 10 - 12 = -2, the C just below D; degree
    // -7 gives exactly -12. The index into steps therefore stays within 0..6 for negative degrees
    // too.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return steps[degree - octave * 7] + 12 * octave;
}

// The last step of each recipe. Normalizing here means that the amplitudes inside a recipe count
// only relative to one another; the loudness of the finished clip is set by peak. It must follow
// the last layer or echo, since anything added later would not be counted in the peak.
Clip done(Synth& s, const char* name, float peak = 0.8f) {
    s.normalize(peak);
    return s.take(name);
}

// ---- percussion ---------------------------------------------------------------------------------
void dum(Synth& s, float t, float amp) {
    // The pitch falls from 120 to 55 Hz under a very short burst of noise that marks the stroke.
    // Both layers scale with amp, so a soft stroke keeps the same balance as a loud one.
    s.tone(t, 0.28f, 120, 55, amp, Env{0.001f, 0.09f, 0.05f});
    s.noise(t, 0.04f, 0.3f * amp, 1200, 100, Env{0.001f, 0.012f, 0.01f});
}
void tek(Synth& s, float t, float amp) {
    s.noise(t, 0.06f, amp, 7000, 1800, Env{0.0005f, 0.018f, 0.01f});
    s.tone(t, 0.05f, 520, 480, 0.3f * amp, Env{0.0005f, 0.015f, 0.01f});
}
void jingle(Synth& s, float t, float amp) {
    s.noise(t, 0.14f, amp, 0, 5000, Env{0.002f, 0.05f, 0.03f});
    // The list is written in pairs, a frequency ratio followed by a level, as in the other bell
    // calls here, so it needs an even number of values. Ratios such as 1.37 that are not whole
    // numbers give the metallic colour.
    s.bell(t, 0.12f, 3900, 0.15f * amp, 0.05f, {1, 1, 1.37f, 0.7f});
}
void tick(Synth& s, float t, float amp) {
    s.noise(t, 0.012f, amp, 8000, 2500, Env{0.0003f, 0.003f, 0.003f});
    s.tone(t, 0.02f, 2600, 2400, 0.4f * amp, Env{0.0003f, 0.005f, 0.005f});
}
void clink(Synth& s, float t, float freq, float amp) {
    s.bell(t, 0.18f, freq, amp, 0.06f, {1, 1, 2.71f, 0.5f, 5.1f, 0.25f});
}
// A pattern over eighth notes: 'D' dum, 'd' soft dum, 'T' tek, 't' soft tek, 'j' jingle, '.' rest.
void drums(Synth& s, float beat, const char* pattern, int bars) {
    const float eighth = beat / 2;
    // The pattern's own length is taken as the length of a bar. The four-beat bars used below need
    // exactly eight characters; one more or one fewer would shift each later bar against the
    // melody. An empty pattern adds nothing.
    int steps = 0;
    while (pattern[steps]) ++steps;
    for (int b = 0; b < bars; ++b)
        for (int i = 0; i < steps; ++i) {
            // Time is computed from the step number rather than added up, so rounding errors don't
            // pile up over the bars. At a beat of 0.5 s, step 2 of the second bar falls at (8 + 2)
            // * 0.25 = 2.5 s.
            const float t = (b * steps + i) * eighth;
            switch (pattern[i]) {
                case 'D':
                    dum(s, t, 0.9f);
                    break;
                case 'd':
                    dum(s, t, 0.5f);
                    break;
                case 'T':
                    tek(s, t, 0.5f);
                    break;
                case 't':
                    tek(s, t, 0.25f);
                    break;
                case 'j':
                    jingle(s, t, 0.3f);
                    break;
                // Rests land here, and so does any letter without a case: it is silent but still
                // takes up its eighth.
                default:
                    break;
            }
        }
}

// ---- effects --------------------------------------------------------------------------------------
Clip click() {
    Synth s(0.06f);
    s.noise(0, 0.012f, 0.6f, 6000, 1500, Env{0.0005f, 0.004f, 0.003f});
    s.tone(0, 0.04f, 1800, 1200, 0.4f, Env{0.001f, 0.012f, 0.01f});
    return done(s, "buttonClickSound", 0.6f);
}

Clip levelSuccess() {
    Synth s(1.7f);
    // The numbers count from C3, while note counts from D3 two semitones higher, hence the - 2 in
    // the calls below: 12 becomes note(10), about 261.6 Hz, which is middle C.
    const int arp[] = {12, 16, 19, 24};  // C major, rising
    for (int i = 0; i < 4; ++i)
        s.harmonics(0.12f * i, 0.3f, note(arp[i] - 2), 0.5f, {1, 0.5f, 0.33f, 0.2f}, Env{0.01f, 0.2f, 0.05f});
    // The same four notes again, now all at once. The chord enters at 0.5 s, after the last
    // arpeggio note has started at 0.36 s, and ends at 1.65 s, inside the 1.7 s clip.
    for (int n : {12, 16, 19, 24})
        s.harmonics(0.5f, 1.15f, note(n - 2), 0.3f, {1, 0.45f, 0.3f, 0.15f}, Env{0.02f, 0.7f, 0.3f}, 5,
                    0.006f);
    s.bell(0.5f, 1.2f, note(34), 0.25f, 0.4f, {1, 1, 2.0f, 0.4f, 3.0f, 0.2f});
    s.echo(0.16f, 0.3f, 2);
    return done(s, "levelSuccessSound");
}

Clip levelFail() {
    Synth s(1.9f);
    // Three falling semitones, G, F# and F, each starting 0.36 s after the one before. The next
    // would be due at 1.08 s, which is where the sliding tones below take over.
    const int fall[] = {5, 4, 3};
    for (int i = 0; i < 3; ++i)
        s.harmonics(0.36f * i, 0.34f, note(fall[i] - 12), 0.5f, {1, 0.7f, 0.5f, 0.35f, 0.2f},
                    Env{0.02f, 0.4f, 0.06f});
    // Continues the descent by gliding from E to D, about 82 to 73 Hz. The triangle tone below
    // makes the same glide an octave lower, so the start, length and envelope of the two should
    // change together.
    s.tone(1.08f, 0.8f, note(2 - 12), note(-12), 0.5f, Env{0.02f, 0.6f, 0.3f}, Wave::Saw, 6, 0.02f);
    s.tone(1.08f, 0.8f, note(2 - 24), note(-24), 0.3f, Env{0.02f, 0.6f, 0.3f}, Wave::Triangle);
    return done(s, "levelFailSound");
}

Clip weaponHit1() {
    // The seeds passed to Synth in this bank are literals, a different one for each clip that
    // passes one. Keep a new clip's seed distinct too if its noise shouldn't resemble another's.
    Synth s(0.5f, false, 11);
    // The swish starts before the blow. The noise and the bell both enter at 0.08 s, so that
    // moment has to be moved in both calls.
    s.sweep(0, 0.12f, 0.5f, 3000, 900, 2, Env{0.01f, 0.f, 0.03f});
    s.noise(0.08f, 0.05f, 0.6f, 6000, 800, Env{0.0005f, 0.015f, 0.01f});
    s.bell(0.08f, 0.42f, 1250, 0.5f, 0.12f, {1, 1, 2.76f, 0.6f, 5.4f, 0.4f, 8.93f, 0.2f});
    return done(s, "weaponHitSound1");
}

Clip weaponHit2() {
    Synth s(0.55f, false, 12);
    s.sweep(0, 0.1f, 0.4f, 1800, 500, 2, Env{0.01f, 0.f, 0.02f});
    s.tone(0.06f, 0.16f, 120, 50, 0.8f, Env{0.001f, 0.05f, 0.03f});
    s.noise(0.06f, 0.08f, 0.5f, 2000, 300, Env{0.0005f, 0.025f, 0.02f});
    s.bell(0.06f, 0.48f, 620, 0.4f, 0.15f, {1, 1, 1.5f, 0.5f, 2.7f, 0.4f, 4.1f, 0.2f});
    return done(s, "weaponHitSound2");
}

// Two different punches come from one recipe. The body falls from `from` to 35 percent of it, 160
// to 56 Hz for the first; slap sets both the level and the colour of the contact noise.
Clip punch(const char* name, float from, float slap, uint32_t seed) {
    Synth s(0.25f, false, seed);
    s.tone(0, 0.18f, from, from * 0.35f, 0.9f, Env{0.001f, 0.05f, 0.03f});
    // The threshold of 0.55 separates the two callers: 0.5 gets the dull 1800/200 band and 0.7 the
    // bright 4000/800 one. Changing a slap value across it therefore alters the timbre as well as
    // the loudness.
    s.noise(0, 0.05f, slap, slap > 0.55f ? 4000.f : 1800.f, slap > 0.55f ? 800.f : 200.f,
            Env{0.0005f, 0.015f, 0.01f});
    return done(s, name, 0.9f);
}

// One-off vocal cries that need no Speaker. The callers pass 1 for pitch and write the intended
// frequencies straight into the syllables, unlike the spoken lines, where a speaker's pitch is
// shared. The length is also given by hand and must leave room for the syllables.
Clip cry(const char* name, float seconds, float pitch, float formant, float breath, float rough,
         std::initializer_list<Synth::Syllable> syllables, uint32_t seed) {
    Synth s(seconds, false, seed);
    s.speak(0, pitch, formant, breath, rough, syllables);
    return done(s, name);
}

Clip creatureDeath(const char* name, float rough, float f0, uint32_t seed) {
    Synth s(1.3f, false, seed);
    // The second syllable starts at the frequency where the first ends, so the voice slides
    // without a jump: with f0 at 95 it goes 95, 104.5, then down to 47.5 Hz.
    s.speak(0, 1, 0.75f, 0.25f, rough,
            {{'o', 0.35f, f0, f0 * 1.1f, 1, 'g'}, {'a', 0.8f, f0 * 1.1f, f0 * 0.5f, 0.9f}});
    s.noise(0.1f, 1.1f, 0.25f, 400, 40, Env{0.1f, 0.5f, 0.2f});
    return done(s, name);
}

Clip witchDeath() {
    Synth s(1.1f, false, 22);
    s.speak(0, 1, 1.25f, 0.3f, 0.3f, {{'i', 0.35f, 520, 600, 1, 'h'}, {'a', 0.6f, 600, 210, 0.9f}});
    s.sweep(0.3f, 0.7f, 0.2f, 2500, 400, 3, Env{0.05f, 0.3f, 0.2f});
    return done(s, "enemyDeathSound02");
}

// Gems and treasure: a rising shower of bright bells.
Clip treasure() {
    Synth s(1.3f, false, 15);
    // An E major chord spread over two octaves, E5 G#5 B5 E6 G#6. The loop bound is written out,
    // so it must follow the size of this array; wheelSuccess2 uses the first four of these notes.
    const int arp[] = {26, 30, 33, 38, 42};
    for (int i = 0; i < 5; ++i)
        s.bell(0.07f * i, 0.9f, note(arp[i]), 0.4f, 0.3f, {1, 1, 2.0f, 0.3f, 3.0f, 0.15f});
    s.noise(0.05f, 1.1f, 0.15f, 0, 6000, Env{0.05f, 0.4f, 0.3f});
    s.echo(0.11f, 0.35f, 3);
    return done(s, "treasureCollectionSound");
}

// Two steps on sand and stone in one loop: at pitch 1 a run, slowed to 0.4 a walk.
Clip footsteps() {
    Synth s(0.6f, true, 16);
    for (int i = 0; i < 2; ++i) {
        // The steps sit at 0 and 0.3 s of a 0.6 s clip, so the gap across the loop point equals
        // the one inside it. At pitch 0.4 the loop lasts 1.5 s with a step every 0.75 s. The
        // second foot is softer and slightly lower, which keeps the pair from sounding like one
        // repeated step.
        const float t = 0.3f * i, a = i ? 0.85f : 1.f;
        s.noise(t, 0.09f, 0.8f * a, 900, 60, Env{0.002f, 0.025f, 0.02f});
        s.tone(t, 0.07f, 95 - 8 * i, 55, 0.5f * a, Env{0.001f, 0.02f, 0.02f});
        s.noise(t + 0.012f, 0.06f, 0.22f * a, 5000, 2000, Env{0.001f, 0.015f, 0.01f});
    }
    return done(s, "footStepSound", 0.7f);
}

Clip coffinCrash() {
    Synth s(1.5f, false, 17);
    s.noise(0, 1.3f, 1.0f, 3000, 80, Env{0.001f, 0.25f, 0.1f});
    s.tone(0, 0.6f, 70, 32, 0.9f, Env{0.001f, 0.2f, 0.1f});
    s.creak(0.02f, 0.25f, 0.5f, 320, 3, 1600, 5);
    // Start times of the falling debris. Each piece is quieter than the last, from 0.35 down to
    // 0.125. With more than fourteen pieces this formula would reach zero and then go negative.
    const float bits[] = {0.18f, 0.27f, 0.33f, 0.41f, 0.52f, 0.6f, 0.74f, 0.86f, 1.02f, 1.2f};
    for (int i = 0; i < 10; ++i)
        s.noise(bits[i], 0.04f, 0.35f - 0.025f * i, 5000, 900 + 150 * i, Env{0.0005f, 0.012f, 0.01f});
    return done(s, "coffinDestroySound", 0.9f);
}

Clip coffinStandOpen() {
    Synth s(1.3f, false, 18);
    s.creak(0, 1.1f, 0.9f, 180, 0.8f, 900, 6);
    s.creak(0.25f, 0.7f, 0.5f, 260, 1.3f, 1400, 8);
    // The lid comes to rest as the first creak ends: 0 + 1.1 s. The thud and its noise share that
    // time, so a longer creak needs both moved.
    s.tone(1.1f, 0.18f, 110, 60, 0.6f, Env{0.001f, 0.05f, 0.05f});
    s.noise(1.1f, 0.1f, 0.3f, 1500, 100, Env{0.001f, 0.03f, 0.03f});
    return done(s, "coffinStandOpenSound");
}

Clip coffinDownOpen() {
    Synth s(1.4f, false, 19);
    s.noise(0, 1.2f, 0.6f, 600, 60, Env{0.1f, 0.f, 0.2f});
    s.creak(0, 1.2f, 0.6f, 70, 0.5f, 420, 4);
    s.tone(1.15f, 0.22f, 90, 45, 0.8f, Env{0.001f, 0.06f, 0.06f});
    s.noise(1.15f, 0.15f, 0.4f, 1200, 80, Env{0.001f, 0.04f, 0.04f});
    return done(s, "coffinDownOpenSound");
}

Clip coin() {
    Synth s(0.5f);
    s.bell(0, 0.1f, 987.8f, 0.5f, 0.08f, {1, 1, 2.0f, 0.3f, 3.0f, 0.15f});
    // The second, higher bell enters while the first still sounds and lasts much longer.
    // coinsReduced starts on this same 1318.5 Hz and goes down instead.
    s.bell(0.07f, 0.43f, 1318.5f, 0.6f, 0.22f, {1, 1, 2.0f, 0.3f, 3.0f, 0.15f});
    return done(s, "coinPickSound", 0.7f);
}

Clip hammer() {
    Synth s(0.55f, false, 21);
    s.tone(0, 0.22f, 90, 40, 1.0f, Env{0.001f, 0.06f, 0.04f});
    s.noise(0, 0.1f, 0.7f, 1500, 100, Env{0.001f, 0.03f, 0.02f});
    s.bell(0, 0.45f, 430, 0.35f, 0.1f, {1, 1, 2.3f, 0.6f, 3.9f, 0.3f});
    return done(s, "hammerHitSound", 0.9f);
}

Clip healthPick() {
    Synth s(0.6f);
    s.tone(0, 0.38f, 350, 1050, 0.6f, Env{0.01f, 0.f, 0.1f}, Wave::Sine, 6, 0.02f);
    // Doubles the glide an octave higher, so both ends must stay at twice those of the line above.
    // The bell follows at 0.33 s, just before the glides finish at 0.38 s.
    s.tone(0, 0.38f, 700, 2100, 0.2f, Env{0.01f, 0.f, 0.1f});
    s.bell(0.33f, 0.27f, 1400, 0.35f, 0.12f, {1, 1, 2.0f, 0.3f});
    return done(s, "healthItemPickSound", 0.7f);
}

Clip visibilityPick() {
    Synth s(1.0f, false, 23);
    s.sweep(0, 0.85f, 0.5f, 400, 3300, 6, Env{0.05f, 0.f, 0.3f});
    s.tone(0, 0.85f, 600, 1200, 0.25f, Env{0.05f, 0.f, 0.3f}, Wave::Sine, 7, 0.03f);
    // Slightly detuned from the tone above. The two beat against each other at 607 - 600 = 7 times
    // a second, rising to 14 as they glide up, which makes the sound shimmer.
    s.tone(0, 0.85f, 607, 1214, 0.25f, Env{0.05f, 0.f, 0.3f}, Wave::Sine, 7, 0.03f);
    for (int i = 0; i < 4; ++i)
        s.bell(0.3f + 0.12f * i, 0.5f, 2000 + 350 * i, 0.15f, 0.15f, {1, 1, 2.4f, 0.4f});
    return done(s, "visibilityPickSound", 0.7f);
}

Clip itemsDropped() {
    Synth s(0.9f, false, 24);
    // Times and pitches are read by the same index, so both arrays and the loop bound of 7 must
    // keep the same size.
    const float at[] = {0, 0.07f, 0.15f, 0.22f, 0.34f, 0.45f, 0.6f};
    const float hz[] = {1700, 2300, 1500, 2800, 2000, 1800, 2500};
    for (int i = 0; i < 7; ++i) {
        clink(s, at[i], hz[i], 0.5f - 0.05f * i);
        s.noise(at[i], 0.03f, 0.2f, 1200, 150, Env{0.001f, 0.01f, 0.01f});
    }
    return done(s, "itemsDroppedSound", 0.7f);
}

Clip thunder() {
    Synth s(2.6f, false, 25);
    s.noise(0, 0.18f, 1.0f, 6000, 500, Env{0.001f, 0.05f, 0.05f});
    // The rumble starts under the tail of the initial crack and carries almost all of the clip's
    // 2.6 s.
    s.noise(0.05f, 2.5f, 0.9f, 250, 20, Env{0.05f, 0.8f, 0.4f});
    s.tone(0.05f, 2.0f, 45, 35, 0.4f, Env{0.1f, 0.7f, 0.4f});
    return done(s, "thunderStormSound", 0.9f);
}

Clip swordOut() {
    Synth s(0.65f, false, 26);
    s.sweep(0, 0.45f, 0.6f, 1800, 3300, 8, Env{0.01f, 0.f, 0.1f});
    s.bell(0.06f, 0.58f, 2200, 0.3f, 0.25f, {1, 1, 2.4f, 0.5f, 3.9f, 0.25f});
    return done(s, "swordOutSound", 0.7f);
}

Clip playerAppears() {
    Synth s(1.1f, false, 27);
    s.sweep(0, 0.6f, 0.6f, 300, 2500, 2, Env{0.1f, 0.f, 0.2f});
    for (int n : {0, 7, 12})
        s.harmonics(0.3f, 0.8f, note(n), 0.22f, {1, 0.4f, 0.2f}, Env{0.2f, 0.f, 0.3f}, 5, 0.005f);
    return done(s, "menuPlayerAppearenceSound", 0.7f);
}

Clip loadingGong() {
    Synth s(1.6f, false, 31);
    s.bell(0, 1.6f, 110, 0.8f, 0.6f, {1, 1, 2.1f, 0.5f, 2.9f, 0.35f, 4.2f, 0.2f});
    s.noise(0, 0.3f, 0.1f, 800, 100, Env{0.001f, 0.1f, 0.1f});
    return done(s, "loadingSceneSound", 0.7f);
}

Clip coinsReduced() {
    Synth s(0.55f);
    const float hz[] = {1318.5f, 1174.7f, 987.8f, 880.f};
    for (int i = 0; i < 4; ++i) s.bell(0.08f * i, 0.22f, hz[i], 0.5f, 0.07f, {1, 1, 2.0f, 0.3f});
    return done(s, "coinsReducedSound", 0.7f);
}

Clip coinsDropping() {
    Synth s(1.1f, false, 33);
    for (int i = 0; i < 14; ++i) {
        // Bunches the coins toward the end: the power curve starts steeply and flattens. The first
        // gap is about 0.10 s and the last about 0.03 s, with the fourteenth coin at roughly 0.89
        // s.
        const float t = 0.9f * (1.f - std::pow(1.f - i / 14.f, 1.6f));
        // Multiplying by 5 modulo 11 scatters the pitches without a random source. The first coins
        // get 1400, 2085, 2770 and 1948 Hz; the first eleven are all different, then the order
        // starts over.
        clink(s, t, 1400 + 137 * ((i * 5) % 11), 0.45f - 0.02f * i);
    }
    return done(s, "coinsDroppingSound", 0.7f);
}

// The wheel's pegs tick past ever more slowly over its four seconds.
Clip wheelSpin() {
    Synth s(4.1f, false, 34);
    const float total = 1845, seconds = 4;
    // A peg passes every 22.5 of the total 1845, which is 82 steps. The strict comparison leaves
    // out the last one, so there are 81 ticks and the value under the square root below stays
    // above zero.
    for (int k = 1; 22.5f * k < total; ++k) {
        // Solves even braking for time: the distance covered is total * (1 - (1 - t / seconds)^2).
        // The first peg passes at about 0.02 s and the last at about 3.56 s, some 0.18 s after the
        // one before it. To match a different spin, change total and seconds, not the formula.
        const float t = seconds * (1.f - std::sqrt(1.f - 22.5f * k / total));
        tick(s, t, k % 2 ? 0.8f : 0.6f);
    }
    return done(s, "spiningSound", 0.6f);
}

Clip wheelFail1() {
    Synth s(0.9f);
    s.harmonics(0, 0.75f, 300, 0.5f, {1, 0.6f, 0.4f, 0.25f}, Env{0.01f, 0.4f, 0.2f}, 5, 0.015f);
    s.tone(0, 0.75f, 300, 150, 0.4f, Env{0.01f, 0.4f, 0.2f}, Wave::Saw);
    return done(s, "spingingFailed1Sound", 0.7f);
}

Clip wheelFail2() {
    Synth s(1.1f);
    s.tone(0, 0.4f, 262, 247, 0.45f, Env{0.01f, 0.f, 0.08f}, Wave::Saw, 5, 0.01f);
    s.tone(0.45f, 0.6f, 233, 196, 0.45f, Env{0.01f, 0.f, 0.25f}, Wave::Saw, 5, 0.02f);
    // One low tone under both falling notes; its 1.05 s is the second note's start plus its
    // length, 0.45 + 0.6.
    s.tone(0, 1.05f, 65, 49, 0.3f, Env{0.01f, 0.f, 0.25f}, Wave::Triangle);
    return done(s, "spingingFailed2Sound", 0.7f);
}

Clip wheelSuccess1() {
    Synth s(1.3f);
    // G, C, E and G form a C major fanfare. The first three are short and the fourth is held for
    // 1.1 s, with the bell entering beside it at 0.3 s an octave higher.
    const int fan[] = {5, 10, 14, 17};
    for (int i = 0; i < 4; ++i)
        s.harmonics(0.1f * i, i == 3 ? 1.1f : 0.2f, note(fan[i]), 0.45f, {1, 0.6f, 0.4f, 0.25f},
                    Env{0.01f, i == 3 ? 0.6f : 0.15f, 0.05f}, 5, 0.005f);
    s.bell(0.3f, 0.9f, note(29), 0.2f, 0.3f, {1, 1, 2.0f, 0.4f});
    return done(s, "spingingSuccess1Sound");
}

Clip wheelSuccess2() {
    Synth s(1.2f, false, 38);
    const int arp[] = {26, 30, 33, 38};
    for (int i = 0; i < 4; ++i)
        s.bell(0.09f * i, 0.8f, note(arp[i]), 0.45f, 0.3f, {1, 1, 2.4f, 0.3f, 4.1f, 0.12f});
    s.noise(0.2f, 0.9f, 0.12f, 0, 7000, Env{0.02f, 0.3f, 0.3f});
    return done(s, "spingingSuccess2Sound");
}

// ---- music ----------------------------------------------------------------------------------------
// Menu: a slow, mysterious ney melody in Hijaz over swelling drones and a hand drum.
Clip menuTheme() {
    const float beat = 60.f / 84;
    // Sixteen beats, four bars of four, is the length of each of the five themes. Every layer has
    // to fill those sixteen beats exactly for the loop to repeat in time; here that is about 11.4
    // s.
    Synth s(16 * beat, true, 41);
    for (int bar = 0; bar < 4; ++bar) {
        const int root = bar == 2 ? 5 : 0;  // D, D, G, D
        // Each drone lasts 4.6 beats in a bar of four and fades over the last 0.6, so neighbouring
        // bars cross over instead of leaving a hole. The last one reaches past the clip's sixteen
        // beats. The second layer is seven semitones, a fifth, above this one.
        s.harmonics(bar * 4 * beat, 4.6f * beat, note(root - 24), 0.18f, {1, 0.5f, 0.3f, 0.15f},
                    Env{0.5f, 0.f, 0.6f * beat});
        s.harmonics(bar * 4 * beat, 4.6f * beat, note(root - 17), 0.1f, {1, 0.4f},
                    Env{0.5f, 0.f, 0.6f * beat});
    }
    drums(s, beat, "d.tTd.t.", 4);
    // Scale degrees, one per eighth note, 32 in all to fill sixteen beats. Here -1 marks a slot
    // with no new note, so the melody can't use the real degree -1 that hijaz would accept.
    const int melody[] = {4, 5, 4, 3, 2, 1, 2, -1, 4, 5, 6, 7, 6, 5,  4,  -1,
                          7, 6, 5, 6, 4, 3, 2, 3,  2, 1, 0, 1, 0, -1, -1, -1};
    for (int i = 0; i < 32; ++i) {
        if (melody[i] < 0) continue;
        // A note also takes the -1 slots after it, up to three eighths in total; a longer run
        // leaves silence. The final 0 is followed by three such slots, holds through two of them
        // and rests on the last. The bound on i + len keeps the look-ahead inside the array.
        int len = 1;
        while (i + len < 32 && melody[i + len] < 0 && len < 3) ++len;
        // The conversion goes degree, semitone, then an octave up: degree 4 is 7 semitones, plus
        // 12 is 19, thus 440 Hz. The extra 0.05 s lets each note overlap the next a little, as a
        // breath instrument would.
        s.harmonics(i * beat / 2, len * beat / 2 + 0.05f, note(hijaz(melody[i]) + 12), 0.4f,
                    {1, 0.35f, 0.12f}, Env{0.04f, 0.f, 0.08f}, 5.5f, 0.008f);
        s.noise(i * beat / 2, len * beat / 2, 0.03f, 3000, 900, Env{0.04f, 0.f, 0.08f});
    }
    s.echo(0.33f, 0.3f, 2);
    return done(s, "menuMusic", 0.7f);
}

// Gameplay, first mood: tension. A pulsing low ostinato that creeps chromatically, a frame drum on
// every beat and a high, uneasy string.
Clip tensionTheme() {
    const float beat = 60.f / 100;
    Synth s(16 * beat, true, 42);
    // Semitones above the root, not Hijaz degrees: they go to note without passing through hijaz.
    // Eight eighths make one bar, which is played four times.
    const int bass[] = {0, 0, 1, 0, 0, 0, 4, 1};
    for (int i = 0; i < 32; ++i)
        s.tone(i * beat / 2, beat / 2 * 0.9f, note(bass[i % 8] - 24), note(bass[i % 8] - 24), 0.45f,
               Env{0.005f, 0.12f, 0.05f}, Wave::Triangle);
    for (int i = 0; i < 16; ++i) dum(s, i * beat, i % 4 == 0 ? 0.9f : 0.5f);
    // A soft stroke on the last offbeat of each bar, 3.5 beats in, leading into the strong dum on
    // the next downbeat.
    for (int i = 0; i < 16; i += 4) tek(s, (i + 3.5f) * beat, 0.35f);
    // The string holds Eb for eight beats, a semitone above the root, then the next call lets it
    // settle on D. The extra 0.3 s makes the two notes overlap.
    s.harmonics(0, 8 * beat + 0.3f, note(13), 0.22f, {1, 0.5f, 0.3f}, Env{1.0f, 0.f, 1.0f}, 4, 0.01f);
    s.harmonics(8 * beat, 8 * beat + 0.3f, note(12), 0.22f, {1, 0.5f, 0.3f}, Env{1.0f, 0.f, 1.0f}, 4, 0.01f);
    return done(s, "gamePlayMusic01", 0.7f);
}

// Gameplay, second mood: adventure. A quick oud riff over a busy drum pattern and a walking bass.
Clip adventureTheme() {
    const float beat = 60.f / 120;
    Synth s(16 * beat, true, 43);
    drums(s, beat, "D.TtD.Tt", 4);
    // Scale degrees in sixteenths, sixteen to a bar, played over four bars.
    const int riff[] = {0, 1, 4, 5, 4, 1, 0, 1, 4, 5, 7, 5, 4, 2, 1, 0};
    for (int i = 0; i < 64; ++i) {
        // The third bar, i from 32 to 47, is moved up two degrees rather than two semitones, so it
        // stays in the scale: the top degree 7 becomes 9, which hijaz turns into 16 semitones.
        const int degree = riff[i % 16] + (i >= 32 && i < 48 ? 2 : 0);
        s.pluck(i * beat / 4, note(hijaz(degree)), i % 4 == 0 ? 0.55f : 0.35f, beat / 2, 0.6f);
    }
    // These are degrees as well, one for every two beats, and go through hijaz before the drop of
    // two octaves.
    const int bass[] = {0, 0, 4, 0, 3, 3, 2, 1};
    for (int i = 0; i < 8; ++i)
        s.tone(i * 2 * beat, 2 * beat * 0.95f, note(hijaz(bass[i]) - 24), note(hijaz(bass[i]) - 24), 0.4f,
               Env{0.01f, 0.6f, 0.1f}, Wave::Triangle);
    return done(s, "gamePlayMusic02", 0.7f);
}

// Gameplay, third mood: dark ambience. Wind through the corridors, a deep bell every two bars and a
// few slow plucks over a beating low drone.
Clip darkTheme() {
    const float beat = 60.f / 70;
    Synth s(16 * beat, true, 44);
    s.sweep(0, 8 * beat + 1, 0.25f, 200, 900, 4, Env{1.5f, 0.f, 1.5f});
    // Brings the wind back down. It starts at the halfway point while the first sweep still has a
    // second to run, so their slow fades cross.
    s.sweep(8 * beat, 8 * beat + 1, 0.25f, 900, 250, 4, Env{1.5f, 0.f, 1.5f});
    for (int i = 0; i < 2; ++i) {
        s.tone(i * 8 * beat, 8 * beat + 0.8f, note(-24), note(-24), 0.3f, Env{0.8f, 0.f, 0.8f});
        // The same low D raised by 0.6 percent. At about 36.7 Hz that is a difference of 0.22 Hz,
        // so the pair swells and fades roughly once every 4.5 s.
        s.tone(i * 8 * beat, 8 * beat + 0.8f, note(-24) * 1.006f, note(-24) * 1.006f, 0.3f,
               Env{0.8f, 0.f, 0.8f});
        s.bell(i * 8 * beat, 4.5f, note(-12), 0.45f, 1.2f, {1, 1, 2.1f, 0.5f, 2.9f, 0.3f, 4.2f, 0.15f});
    }
    const int notes[] = {8, 7, 4, 1};
    // One pluck on the fourth beat of each bar, at beats 3, 7, 11 and 15 counted from zero. The
    // notes are plain semitones and fall from Bb to Eb.
    for (int i = 0; i < 4; ++i) s.pluck((3 + 4 * i) * beat, note(notes[i]), 0.3f, 1.5f, 0.35f);
    s.echo(0.45f, 0.35f, 3);
    return done(s, "gamePlayMusic03", 0.7f);
}

// The store, the pause and the merchant: a bright bazaar tune in D mixolydian with tambourine.
Clip bazaarTheme() {
    const float beat = 60.f / 110;
    Synth s(16 * beat, true, 45);
    drums(s, beat, "DjTjdjTj", 4);
    // Semitones, not degrees, in eighths: sixteen of them last two bars, so the tune is heard
    // twice.
    const int tune[] = {12, 14, 16, 19, 17, 16, 14, 12, 10, 12, 14, 16, 14, 12, 10, 7};
    for (int i = 0; i < 32; ++i) {
        // Varies the repeat: in the second pass the last of each four notes is raised by two
        // semitones, so the 19 at i = 3 returns as 21 at i = 19.
        const int n = tune[i % 16] + (i >= 16 && i % 4 == 3 ? 2 : 0);
        s.pluck(i * beat / 2, note(n), 0.5f, beat * 0.9f, 0.75f);
    }
    const int bass[] = {0, 7, 5, 7, 0, 7, 10, 7};
    for (int i = 0; i < 16; ++i)
        s.tone(i * beat, beat * 0.8f, note(bass[i % 8] - 24), note(bass[i % 8] - 24), 0.4f,
               Env{0.005f, 0.2f, 0.05f}, Wave::Triangle);
    return done(s, "otherMenuMusic", 0.7f);
}

// ---- voices ---------------------------------------------------------------------------------------
struct Speaker {
    float pitch, formant, breath, rough;
};
constexpr Speaker kMan{1.0f, 1.0f, 0.1f, 0};
// The men's and women's lines write their syllables in the same range, roughly 95 to 190, and
// leave the difference in voice to these values. Changing a speaker therefore alters all of that
// speaker's lines at once.
constexpr Speaker kWoman{1.85f, 1.17f, 0.14f, 0};
constexpr Speaker kMerchant{1.1f, 0.95f, 0.12f, 0.05f};

// Builds a spoken line for a given speaker, working out the clip length from the syllables, so a
// line can be reworded without adjusting a duration by hand.
Clip line(const Speaker& who, const char* name, std::initializer_list<Synth::Syllable> syllables,
          uint32_t seed) {
    float length = 0.1f;
    // Allows 0.07 s per syllable beyond its own length, on top of the 0.1 s that covers the 0.02 s
    // lead-in and the tail. A single 0.35 s syllable gives a clip of 0.52 s.
    for (const auto& s : syllables) length += s.length + 0.07f;
    Synth s(length, false, seed);
    s.speak(0.02f, who.pitch, who.formant, who.breath, who.rough, syllables);
    return done(s, name, 0.75f);
}

// The bank in the order it is made: first what the home scene plays as it opens (its music, then the
// explorers' entrance half a second in), then the rest: the effects and voices, the music loops last.
struct Entry {
    // A pointer to member names the field without needing a SoundManager, so the table can be
    // constant and is applied to whichever manager make receives.
    Clip SoundManager::*field;
    // A plain function pointer. The lambdas in the table capture nothing, which is what lets them
    // convert to it; a recipe's arguments are therefore written inside its lambda.
    Clip (*make)();
};
// Order matters here: the opening entries belong to fillFirst and the rest are made from top to
// bottom. The text name inside a recipe and the field beside it are tied together only by hand, so
// renaming one means changing the other. A new sound needs a row here to be made at all.
const Entry kBank[] = {
    {&SoundManager::menuPlayerAppearenceSound, [] { return playerAppears(); }},
    {&SoundManager::menuMusic, [] { return menuTheme(); }},
    {&SoundManager::buttonClickSound, [] { return click(); }},
    {&SoundManager::levelSuccessSound, [] { return levelSuccess(); }},
    {&SoundManager::levelFailSound, [] { return levelFail(); }},
    {&SoundManager::weaponHitSound1, [] { return weaponHit1(); }},
    {&SoundManager::weaponHitSound2, [] { return weaponHit2(); }},
    {&SoundManager::punchHitSound1, [] { return punch("punchHitSound1", 160, 0.5f, 5); }},
    {&SoundManager::punchHitSound2, [] { return punch("punchHitSound2", 210, 0.7f, 6); }},
    {&SoundManager::gotHitFemaleSound,
     [] {
         return cry("gotHitFemaleSound", 0.4f, 1, 1.17f, 0.2f, 0, {{'a', 0.3f, 330, 240, 1, 'h'}}, 7);
     }},
    {&SoundManager::gotHitSound,
     [] {
         return cry("gotHitSound", 0.35f, 1, 1.0f, 0.2f, 0.2f, {{'u', 0.26f, 140, 100, 1, 'h'}}, 8);
     }},
    {&SoundManager::maleDeathSound,
     [] {
         return cry("maleDeathSound", 1.3f, 1, 1.0f, 0.15f, 0.1f,
                    {{'a', 0.25f, 150, 165, 1, 'h'}, {'o', 0.9f, 165, 70, 0.9f}}, 9);
     }},
    {&SoundManager::femaleDeathSound,
     [] {
         return cry("femaleDeathSound", 1.3f, 1, 1.17f, 0.18f, 0,
                    {{'a', 0.3f, 360, 390, 1, 'h'}, {'a', 0.85f, 390, 170, 0.9f}}, 10);
     }},
    {&SoundManager::enemyDeathSound01, [] { return creatureDeath("enemyDeathSound01", 0.7f, 95, 111); }},
    {&SoundManager::enemyDeathSound02, [] { return witchDeath(); }},
    {&SoundManager::enemyDeathSound03, [] { return creatureDeath("enemyDeathSound03", 1.0f, 70, 113); }},
    {&SoundManager::treasureCollectionSound, [] { return treasure(); }},
    {&SoundManager::footStepSound, [] { return footsteps(); }},
    {&SoundManager::coffinDestroySound, [] { return coffinCrash(); }},
    {&SoundManager::coffinStandOpenSound, [] { return coffinStandOpen(); }},
    {&SoundManager::coffinDownOpenSound, [] { return coffinDownOpen(); }},
    {&SoundManager::coinPickSound, [] { return coin(); }},
    {&SoundManager::hammerHitSound, [] { return hammer(); }},
    {&SoundManager::healthItemPickSound, [] { return healthPick(); }},
    {&SoundManager::visibilityPickSound, [] { return visibilityPick(); }},
    {&SoundManager::itemsDroppedSound, [] { return itemsDropped(); }},
    {&SoundManager::thunderStormSound, [] { return thunder(); }},
    {&SoundManager::swordOutSound, [] { return swordOut(); }},
    {&SoundManager::loadingSceneSound, [] { return loadingGong(); }},
    {&SoundManager::coinsReducedSound, [] { return coinsReduced(); }},
    {&SoundManager::coinsDroppingSound, [] { return coinsDropping(); }},
    // The explorers: picking something up, getting hurt, talking to themselves while idle.
    {&SoundManager::PickItem01VO,
     [] {
         return line(kMan, "PickItem01VO", {{'o', 0.18f, 120, 150, 1, 'g'}, {'i', 0.22f, 150, 110, 1, 't'}},
                     51);
     }},
    {&SoundManager::PickItem02VO,
     [] {
         return line(kMan, "PickItem02VO", {{'a', 0.3f, 115, 160, 1, 'n'}, {'i', 0.18f, 150, 120, 0.8f, 's'}},
                     52);
     }},
    {&SoundManager::PickItem03VO,
     [] {
         return line(kMan, "PickItem03VO",
                     {{'a', 0.2f, 125, 140, 1, 'm'},
                      {'i', 0.15f, 140, 130, 0.9f, 'n'},
                      {'a', 0.3f, 150, 105, 1, 'n'}},
                     53);
     }},
    {&SoundManager::PlayerHurt01VO,
     [] {
         return line(kMan, "PlayerHurt01VO", {{'u', 0.22f, 150, 110, 1, 'g'}}, 54);
     }},
    {&SoundManager::PlayerHurt02VO,
     [] {
         return line(kMan, "PlayerHurt02VO", {{'a', 0.28f, 170, 120, 1, 'h'}}, 55);
     }},
    {&SoundManager::PlayerHurt03VO,
     [] {
         return line(kMan, "PlayerHurt03VO", {{'o', 0.16f, 140, 130, 1}, {'u', 0.14f, 125, 100, 0.7f, 'h'}},
                     56);
     }},
    {&SoundManager::PlayerHurt04VO,
     [] {
         return line(kMan, "PlayerHurt04VO", {{'a', 0.35f, 180, 100, 1, 'r'}}, 57);
     }},
    {&SoundManager::PlayerIdle01VO,
     [] {
         return line(
             kMan, "PlayerIdle01VO",
             {{'u', 0.3f, 115, 125, 0.8f, 'h'}, {'e', 0.2f, 125, 140, 1, 'w'}, {'u', 0.3f, 140, 160, 1, 't'}},
             58);
     }},
    {&SoundManager::PlayerIdle02VO,
     [] {
         return line(
             kMan, "PlayerIdle02VO",
             {{'o', 0.2f, 120, 125, 1, 's'}, {'a', 0.25f, 125, 110, 1, 't'}, {'a', 0.3f, 110, 95, 0.8f, 'k'}},
             59);
     }},
    {&SoundManager::PlayerIdle03VO,
     [] {
         return line(kMan, "PlayerIdle03VO", {{'e', 0.18f, 120, 130, 1, 'n'}, {'u', 0.3f, 135, 115, 1, 'm'}},
                     60);
     }},
    {&SoundManager::PickItemFemale01VO,
     [] {
         return line(kWoman, "PickItemFemale01VO",
                     {{'o', 0.18f, 120, 150, 1, 'g'}, {'i', 0.22f, 150, 115, 1, 't'}}, 61);
     }},
    {&SoundManager::PickItemFemale02VO,
     [] {
         return line(kWoman, "PickItemFemale02VO",
                     {{'a', 0.3f, 115, 165, 1, 'n'}, {'i', 0.18f, 155, 125, 0.8f, 's'}}, 62);
     }},
    {&SoundManager::PickItemFemale03VO,
     [] {
         return line(kWoman, "PickItemFemale03VO",
                     {{'e', 0.18f, 125, 145, 1, 'h'}, {'a', 0.32f, 150, 110, 1, 's'}}, 63);
     }},
    {&SoundManager::PlayerHurtFemale01VO,
     [] {
         return line(kWoman, "PlayerHurtFemale01VO", {{'a', 0.22f, 165, 120, 1, 'h'}}, 64);
     }},
    {&SoundManager::PlayerHurtFemale02VO,
     [] {
         return line(kWoman, "PlayerHurtFemale02VO", {{'i', 0.25f, 180, 130, 1}}, 65);
     }},
    {&SoundManager::PlayerHurtFemale03VO,
     [] {
         return line(kWoman, "PlayerHurtFemale03VO",
                     {{'o', 0.15f, 150, 140, 1}, {'u', 0.14f, 130, 105, 0.7f, 'h'}}, 66);
     }},
    {&SoundManager::PlayerHurtFemale04VO,
     [] {
         return line(kWoman, "PlayerHurtFemale04VO", {{'a', 0.35f, 190, 105, 1, 'r'}}, 67);
     }},
    {&SoundManager::PlayerIdleFemale01VO,
     [] {
         return line(
             kWoman, "PlayerIdleFemale01VO",
             {{'u', 0.3f, 115, 125, 0.8f, 'h'}, {'e', 0.2f, 125, 145, 1, 'w'}, {'u', 0.3f, 145, 165, 1, 't'}},
             68);
     }},
    {&SoundManager::PlayerIdleFemale02VO,
     [] {
         return line(kWoman, "PlayerIdleFemale02VO",
                     {{'o', 0.2f, 125, 130, 1, 's'},
                      {'a', 0.25f, 130, 115, 1, 't'},
                      {'a', 0.3f, 115, 100, 0.8f, 'k'}},
                     69);
     }},
    {&SoundManager::PlayerIdleFemale03VO,
     [] {
         return line(kWoman, "PlayerIdleFemale03VO",
                     {{'e', 0.18f, 125, 135, 1, 'n'}, {'u', 0.3f, 140, 118, 1, 'm'}}, 70);
     }},
    // The merchant greets the explorer, a different way each time.
    {&SoundManager::Merchant01VO,
     [] {
         return line(kMerchant, "Merchant01VO",
                     {{'e', 0.16f, 130, 140, 1, 'w'},
                      {'o', 0.14f, 140, 125, 0.9f, 'k'},
                      {'a', 0.32f, 150, 105, 1, 'm'}},
                     71);
     }},
    {&SoundManager::Merchant02VO,
     [] {
         return line(kMerchant, "Merchant02VO",
                     {{'a', 0.15f, 120, 135, 1, 'h'},
                      {'a', 0.2f, 140, 160, 1, 'r'},
                      {'i', 0.15f, 150, 140, 0.9f, 's'},
                      {'o', 0.35f, 140, 100, 1, 't'}},
                     72);
     }},
    {&SoundManager::Merchant03VO,
     [] {
         return line(
             kMerchant, "Merchant03VO",
             {{'i', 0.14f, 135, 150, 1, 'k'}, {'a', 0.2f, 150, 130, 1, 'm'}, {'e', 0.3f, 125, 110, 1, 'n'}},
             73);
     }},
    {&SoundManager::Merchant04VO,
     [] {
         return line(kMerchant, "Merchant04VO",
                     {{'o', 0.2f, 110, 125, 1, 'g'},
                      {'u', 0.12f, 125, 120, 0.8f, 'd'},
                      {'a', 0.18f, 140, 155, 1, 'w'},
                      {'e', 0.32f, 150, 100, 1, 'r'}},
                     74);
     }},
    {&SoundManager::Merchant05VO,
     [] {
         return line(kMerchant, "Merchant05VO",
                     {{'a', 0.25f, 125, 150, 1, 'h'},
                      {'a', 0.25f, 150, 115, 1, 'h'},
                      {'i', 0.25f, 145, 105, 0.9f, 's'}},
                     75);
     }},
    // Attack cries: a mummy's moan, a witch's cackle, a creature's roar, a hissing snarl.
    {&SoundManager::Enemy01AttackVO,
     [] {
         // The four enemies use speakers written in place, as each serves a single line. The pitch
         // and roughness do much of the work: the second is set to 2.6 times the base pitch, this
         // one to 0.55.
         return line(Speaker{0.55f, 0.8f, 0.3f, 0.8f}, "Enemy01AttackVO",
                     {{'o', 0.35f, 110, 130, 1, 'h'}, {'u', 0.45f, 130, 85, 0.9f}}, 81);
     }},
    {&SoundManager::Enemy02AttackVO,
     [] {
         return line(Speaker{2.6f, 1.25f, 0.35f, 0.2f}, "Enemy02AttackVO",
                     {{'e', 0.1f, 150, 160, 1, 'h'},
                      {'e', 0.1f, 160, 150, 0.9f, 'h'},
                      {'e', 0.1f, 165, 150, 0.9f, 'h'},
                      {'i', 0.3f, 175, 120, 1, 'h'}},
                     82);
     }},
    {&SoundManager::Enemy03AttackVO,
     [] {
         return line(Speaker{0.5f, 0.7f, 0.35f, 1.0f}, "Enemy03AttackVO", {{'a', 0.6f, 120, 95, 1, 'r'}}, 83);
     }},
    {&SoundManager::Enemy04AttackVO,
     [] {
         return line(Speaker{0.8f, 0.9f, 0.6f, 0.6f}, "Enemy04AttackVO",
                     {{'i', 0.15f, 100, 110, 0.6f, 's'}, {'a', 0.35f, 110, 80, 1, 'k'}}, 84);
     }},
    {&SoundManager::spiningSound, [] { return wheelSpin(); }},
    {&SoundManager::spingingFailed1Sound, [] { return wheelFail1(); }},
    {&SoundManager::spingingFailed2Sound, [] { return wheelFail2(); }},
    {&SoundManager::spingingSuccess1Sound, [] { return wheelSuccess1(); }},
    {&SoundManager::spingingSuccess2Sound, [] { return wheelSuccess2(); }},
    {&SoundManager::gamePlayMusic01, [] { return tensionTheme(); }},
    {&SoundManager::gamePlayMusic02, [] { return adventureTheme(); }},
    {&SoundManager::gamePlayMusic03, [] { return darkTheme(); }},
    {&SoundManager::otherMenuMusic, [] { return bazaarTheme(); }},
};
// Must match the number of opening rows in kBank. fillMore starts at this index, so an opening row
// added without raising it would be left to fillMore.
constexpr int kFirst = 2;  // the entries fillFirst makes

// Makes the entries from `from` on that are not made yet, at most `count` of them; returns whether any
// is left after them.
bool make(SoundManager& m, bool heard, int from, int count) {
    // Kept in an optional so that the Silence object exists only when heard is false and then
    // lasts for the whole loop. It is released on either return.
    std::optional<Synth::Silence> silence;
    if (!heard) silence.emplace();
    for (int i = from; i < static_cast<int>(std::size(kBank)); ++i) {
        Clip& clip = m.*(kBank[i].field);
        // Makes repeated calls cheap and lets work resume where it stopped. It also means that a
        // clip already made is kept even if a later call passes a different heard; the field has
        // to be emptied for it to be made again.
        if (clip) continue;
        // Checked only at an entry that still needs making, so true means that real work remains
        // and finished entries don't use up the count. With a count of 2 and all fields empty,
        // entries 0 and 1 are made and entry 2 returns true. A count of 0 makes nothing and simply
        // tells whether something is missing.
        if (count-- == 0) return true;
        // If a recipe returns an empty clip the loop goes on, and the entry is tried again on the
        // next call that reaches it.
        clip = kBank[i].make();
    }
    return false;
}

}  // namespace

// Makes whatever is missing in a single call. The count equals the size of the table, so the limit
// can't stop it early and the result needs no check.
void SoundBank::fill(SoundManager& m, bool heard) {
    make(m, heard, 0, static_cast<int>(std::size(kBank)));
}

// On an empty manager this makes just the two opening clips, so the caller doesn't wait for the
// rest of the bank.
void SoundBank::fillFirst(SoundManager& m, bool heard) {
    make(m, heard, 0, kFirst);
}

// Meant to be called repeatedly with a small count until it returns false, spreading the work out.
// It looks only at entries from kFirst on, so false says nothing about the opening clips.
bool SoundBank::fillMore(SoundManager& m, bool heard, int count) {
    return make(m, heard, kFirst, count);
}
