// Data-set step: the sound effects. Every sound is built from a few physical sketches (filtered noise bursts,
// falling thumps, ringing metal, pulse-train engines), each drawn from a generator seeded by the sound's id, so
// the build writes the same bytes every time.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Build.h"
#include "world/Equipment.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The sounds' own generator (xorshift32): nothing here touches the game's dice.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Uni() { return float(Next() >> 8) / 8388608.0f - 1.0f; }  // -1..1
    float U01() { return float(Next() >> 8) / 16777216.0f; }        // 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * U01(); }
};

// Zero-delay state-variable filter; stable at any cutoff below Nyquist, so cutoffs may glide.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
    void Step(float in, float cutoff, float q, float rate) {
        cutoff = std::clamp(cutoff, 10.0f, rate * 0.45f);
        const float g = std::tan(kPi * cutoff / rate);
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = in - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = in - k * v1 - v2;
    }
};

enum class Pass { Low, Band, High };

struct Sketch {
    float rate;
    std::vector<float> x;
    Noise rng;
    Sketch(int rateHz, float seconds, uint32_t seed)
        : rate(float(rateHz)), x(size_t(seconds * float(rateHz)), 0.0f), rng(seed) {}
    int At(float t) const { return int(t * rate); }
    int Size() const { return int(x.size()); }
    float Dur() const { return float(x.size()) / rate; }

    // Noise through a filter whose cutoff glides exponentially from fc0 to fc1, under an attack and an
    // exponential decay.
    void Burst(float t0, float dur, float attack, float tau, float fc0, float fc1, float q, Pass pass, float amp) {
        Svf f;
        const int start = At(t0), n = At(dur);
        for (int i = 0; i < n && start + i < Size(); i++) {
            if (start + i < 0) continue;
            const float t = float(i) / rate;
            const float fc = fc0 * std::pow(fc1 / fc0, std::min(1.0f, t / dur));
            f.Step(rng.Uni(), fc, q, rate);
            const float v = pass == Pass::Low ? f.low : pass == Pass::Band ? f.band : f.high;
            const float env = (attack > 0 && t < attack ? t / attack : 1.0f) * std::exp(-t / tau);
            x[size_t(start + i)] += amp * env * v;
        }
    }
    // A sine falling exponentially from f0 to f1 with a decay: the body of a blast or a shot.
    void Thump(float t0, float f0, float f1, float glide, float tau, float amp) {
        const int start = At(t0), n = At(tau * 6);
        float phase = 0;
        for (int i = 0; i < n && start + i < Size(); i++) {
            const float t = float(i) / rate;
            const float f = f1 + (f0 - f1) * std::exp(-t / glide);
            phase += 2 * kPi * f / rate;
            const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / tau);
            x[size_t(start + i)] += amp * env * std::sin(phase);
        }
    }
    // Inharmonic decaying partials: struck metal, wood or a bell-like ring.
    void Ring(float t0, const std::vector<float>& freqs, float tau, float amp) {
        const int start = At(t0), n = At(tau * 6);
        for (size_t k = 0; k < freqs.size(); k++) {
            const float f = freqs[k];
            if (f > rate * 0.45f) continue;
            const float a = amp / float(k + 1) * rng.Range(0.7f, 1.0f);
            const float taun = tau * rng.Range(0.6f, 1.0f);
            for (int i = 0; i < n && start + i < Size(); i++) {
                const float t = float(i) / rate;
                x[size_t(start + i)] += a * std::exp(-t / taun) * std::sin(2 * kPi * f * t);
            }
        }
    }
    // A tone gliding from f0 to f1 (whistles, ricochets, bubbles), with a rise and a fall.
    void Glide(float t0, float dur, float f0, float f1, float rise, float amp, float vibrato = 0) {
        const int start = At(t0), n = At(dur);
        float phase = 0;
        for (int i = 0; i < n && start + i < Size(); i++) {
            const float t = float(i) / rate, u = t / dur;
            const float f = f0 * std::pow(f1 / f0, u) * (1 + vibrato * std::sin(2 * kPi * 6 * t));
            phase += 2 * kPi * f / rate;
            const float env = std::min(1.0f, u / rise) * std::min(1.0f, (1 - u) / 0.15f);
            x[size_t(start + i)] += amp * env * std::sin(phase);
        }
    }
    // Sparse sharp clicks whose density falls off: debris, crackle, gravel.
    void Crackle(float t0, float dur, float perSecond, float fc, float amp) {
        const int start = At(t0), n = At(dur);
        Svf f;
        for (int i = 0; i < n && start + i < Size(); i++) {
            const float t = float(i) / rate;
            const float density = perSecond * std::exp(-2.5f * t / dur) / rate;
            const float impulse = rng.U01() < density ? rng.Uni() * 4 : 0.0f;
            f.Step(impulse, fc, 1.5f, rate);
            x[size_t(start + i)] += amp * f.band;
        }
    }
    void Fade(float inSec, float outSec) {
        const int in = At(inSec), out = At(outSec);
        for (int i = 0; i < in && i < Size(); i++) x[size_t(i)] *= float(i) / float(in);
        for (int i = 0; i < out && i < Size(); i++) x[size_t(Size() - 1 - i)] *= float(i) / float(out);
    }
};

// An engine: a pulse per firing, each pulse a short noisy knock, through a resonant low-pass (the exhaust and
// body). `rpm` gives the firing rate in Hz along the sound; `rough` is the jitter of the knocks.
void Engine(Sketch& s, float t0, float dur, float (*rpm)(float u), float fire, float resonance, float rough,
            float knock, float amp) {
    Svf body, air;
    const int start = s.At(t0), n = s.At(dur);
    float phase = 0, since = 1, pulse = 1;
    for (int i = 0; i < n && start + i < s.Size(); i++) {
        const float u = float(i) / float(n);
        phase += fire * rpm(u) / s.rate;
        since += 1 / s.rate;
        if (phase >= 1) {
            phase -= 1;
            since = 0;
            pulse = 1 + rough * s.rng.Uni();
        }
        const float k = pulse * std::exp(-since / knock) * (0.7f + 0.3f * s.rng.Uni());
        body.Step(k, resonance * (0.8f + 0.4f * rpm(u)), 2.5f, s.rate);
        air.Step(s.rng.Uni(), resonance * 3, 0.7f, s.rate);
        const float env = std::min(1.0f, u / 0.08f) * std::min(1.0f, (1 - u) / 0.12f);
        s.x[size_t(start + i)] += amp * env * (body.low + 0.25f * body.band + 0.06f * air.low);
    }
}

// A propeller aircraft passing: a buzzing harmonic tone with blade beats, a Doppler fall and a swell.
void Propeller(Sketch& s, float f0, int engines, float beat, float amp) {
    const int n = s.Size();
    std::vector<float> phase(size_t(engines) * 8, 0.0f);
    Svf wind;
    for (int i = 0; i < n; i++) {
        const float u = float(i) / float(n);
        const float doppler = 1.05f - 0.1f / (1 + std::exp(-(u - 0.5f) * 10));
        const float swell = std::exp(-std::pow((u - 0.45f) / 0.32f, 2.0f));
        float v = 0;
        for (int e = 0; e < engines; e++) {
            const float f = f0 * doppler * (1 + beat * float(e));
            for (int h = 1; h <= 8; h++) {
                float& p = phase[size_t(e * 8 + h - 1)];
                p += 2 * kPi * f * float(h) / s.rate;
                v += std::sin(p) / float(h) * (h % 3 == 0 ? 1.4f : 1.0f);
            }
        }
        wind.Step(s.rng.Uni(), 900 * doppler, 0.6f, s.rate);
        s.x[size_t(i)] += amp * swell * (v / float(engines) * 0.5f + 0.35f * wind.band);
    }
}

void Explosion(Sketch& s, float t0, float size) {
    s.Burst(t0, 0.006f, 0, 0.002f, 6000, 4000, 0.7f, Pass::High, 0.6f);
    s.Burst(t0, 1.6f, 0.002f, 0.08f + 0.35f * size, 2500 + 3500 * size, 120, 0.8f, Pass::Low, 2.4f);
    s.Burst(t0, 0.4f, 0.001f, 0.03f + 0.06f * size, 3000, 800, 0.7f, Pass::Band, 1.2f);
    s.Thump(t0, 90, 28 - 6 * size, 0.05f + 0.1f * size, 0.1f + 0.25f * size, 0.35f + 0.25f * size);
    s.Crackle(t0 + 0.03f, 0.25f + 0.6f * size, 60 + 60 * size, 2200, 0.12f);
}

void Gunshot(Sketch& s, float t0, float calibre, float amp) {
    s.Burst(t0, 0.03f, 0, 0.002f + 0.004f * calibre, 4500, 2500, 0.9f, Pass::High, 0.9f * amp);
    s.Burst(t0, 0.5f, 0.001f, 0.02f + 0.12f * calibre, 3000, 300, 0.8f, Pass::Low, 0.9f * amp);
    if (calibre > 0.15f) s.Thump(t0, 160 - 80 * calibre, 38, 0.03f, 0.04f + 0.25f * calibre, calibre * amp);
    if (calibre > 0.3f) s.Burst(t0 + 0.09f, 1.0f, 0.03f, 0.25f * calibre, 500, 180, 0.7f, Pass::Low, 0.3f * amp);
}

void Splash(Sketch& s, float t0, float size) {
    s.Burst(t0, 1.2f, 0.04f, 0.12f + 0.3f * size, 2200, 500, 0.8f, Pass::Band, 1.0f);
    s.Burst(t0 + 0.05f, 1.0f, 0.1f, 0.2f + 0.3f * size, 700, 250, 0.7f, Pass::Low, 0.6f * size);
    const int drops = 10 + int(20 * size);
    for (int d = 0; d < drops; d++) {
        const float t = t0 + 0.08f + s.rng.Range(0, 0.3f + 0.4f * size);
        s.Glide(t, 0.025f, s.rng.Range(900, 2200), s.rng.Range(2400, 3600), 0.2f, 0.05f);
    }
}

void Clank(Sketch& s, float t0, float pitch, float amp) {
    s.Burst(t0, 0.02f, 0, 0.004f, 3500, 2000, 1.2f, Pass::Band, 0.7f * amp);
    s.Ring(t0, {640 * pitch, 1130 * pitch, 1790 * pitch, 2410 * pitch, 3580 * pitch}, 0.025f, amp);
}

void Step(Sketch& s, float t0, float amp) {
    s.Thump(t0, 140, 70, 0.01f, 0.02f, 0.5f * amp);
    s.Burst(t0, 0.09f, 0.004f, 0.025f, 1400, 600, 0.8f, Pass::Band, 1.2f * amp);
    s.Crackle(t0, 0.06f, 900, 3000, 0.3f * amp);
}

void Hoof(Sketch& s, float t0, float amp) {
    s.Ring(t0, {520, 1210, 1870}, 0.018f, 0.8f * amp);
    s.Thump(t0, 180, 90, 0.01f, 0.02f, 0.5f * amp);
    s.Burst(t0, 0.05f, 0, 0.01f, 2500, 1500, 1.0f, Pass::Band, 0.4f * amp);
}

float Steady(float) { return 1.0f; }
float RevUp(float u) { return 0.85f + 0.3f * u; }
float Pulling(float u) { return 0.9f + 0.15f * std::sin(u * 3.0f); }
float Slow(float u) { return 0.95f + 0.05f * u; }

SynthSample Finish(Sketch& s, float peak, int randomSpread = 0) {
    // Block the offset that one-sided pulses leave (it would waste headroom and thump at the ends).
    const float pole = 1.0f - 2 * kPi * 20.0f / s.rate;
    float lastIn = 0, lastOut = 0;
    for (float& v : s.x) {
        const float out = v - lastIn + pole * lastOut;
        lastIn = v;
        lastOut = out;
        v = out;
    }
    s.Fade(0.002f, 0.06f);
    float top = 0;
    for (float v : s.x) top = std::max(top, std::fabs(v));
    SynthSample out;
    const int rate = int(s.rate);
    if (randomSpread > 0) {
        out.rate = -1;
        out.randLow = rate - randomSpread;
        out.randHigh = rate + randomSpread;
    } else {
        out.rate = rate;
    }
    const float gain = top > 0 ? peak * 32767.0f / top : 0.0f;
    out.pcm.reserve(s.x.size());
    for (float v : s.x) out.pcm.push_back(int16_t(std::lround(std::clamp(v * gain, -32767.0f, 32767.0f))));
    return out;
}

// Peak levels by loudness class: small sounds stay below big ones, nothing reaches full scale (the mixer sums).
constexpr float kClickPeak = 0.30f, kQuietPeak = 0.45f, kEnginePeak = 0.55f, kSmallArmsPeak = 0.70f, kGunPeak = 0.82f,
                kBlastPeak = 0.90f;

SynthSample Move(int n) {
    switch (n) {
        case 1: {  // infantry marching on a road, with gear rattling
            Sketch s(11025, 0.9f, 1001);
            for (int k = 0; k < 6; k++) {
                const float t = 0.03f + 0.15f * float(k) + s.rng.Range(-0.008f, 0.008f);
                Step(s, t, k % 2 ? 0.8f : 1.0f);
                Step(s, t + s.rng.Range(0.02f, 0.05f), 0.5f);
                s.Crackle(t + 0.03f, 0.05f, 300, 4500, 0.15f);
            }
            return Finish(s, kQuietPeak, 1200);
        }
        case 2: {  // tank: a heavy engine and the tracks clanking link by link
            Sketch s(11025, 0.9f, 1002);
            Engine(s, 0, s.Dur(), RevUp, 32, 260, 0.25f, 0.006f, 1.0f);
            for (float t = 0.04f; t < 1.1f; t += 0.085f + s.rng.Range(-0.01f, 0.01f))
                Clank(s, t, s.rng.Range(0.9f, 1.1f), 0.22f);
            s.Burst(0, s.Dur(), 0.2f, 5, 3200, 2600, 6, Pass::Band, 0.04f);  // track squeal
            return Finish(s, kEnginePeak);
        }
        case 3: {  // armoured car: a higher engine, tyres on gravel
            Sketch s(8000, 0.9f, 1003);
            Engine(s, 0, s.Dur(), RevUp, 48, 380, 0.15f, 0.004f, 1.0f);
            s.Burst(0, s.Dur(), 0.1f, 3, 1200, 900, 0.7f, Pass::Band, 0.12f);
            s.Crackle(0.05f, 0.9f, 120, 2500, 0.08f);
            return Finish(s, kEnginePeak);
        }
        case 4: {  // anti-tank gun on a half-track tow: engine and light, quick clanks
            Sketch s(11025, 0.9f, 1004);
            Engine(s, 0, s.Dur(), Pulling, 40, 320, 0.2f, 0.005f, 1.0f);
            for (float t = 0.05f; t < 0.95f; t += 0.07f) Clank(s, t, 1.25f, 0.12f);
            return Finish(s, kEnginePeak);
        }
        case 5: {  // anti-aircraft gun on its lorry: petrol engine, gear change
            Sketch s(8000, 0.9f, 1005);
            Engine(s, 0, 0.5f, RevUp, 44, 360, 0.15f, 0.004f, 1.0f);
            Engine(s, 0.45f, 0.55f, RevUp, 36, 340, 0.15f, 0.004f, 1.0f);
            s.Crackle(0.1f, 0.8f, 40, 1800, 0.1f);  // load rattling
            return Finish(s, kEnginePeak);
        }
        case 6: {  // fortress turret traversing: an electric motor and its gear teeth
            Sketch s(11025, 0.8f, 1006);
            for (int i = 0; i < s.Size(); i++) {
                const float t = float(i) / s.rate, u = t / 0.9f;
                const float f = 110 + 30 * std::min(1.0f, u * 4);
                const float env = std::min(1.0f, u / 0.1f) * std::min(1.0f, (1 - u) / 0.15f);
                s.x[size_t(i)] +=
                    0.4f * env *
                    (std::sin(2 * kPi * f * t) + 0.5f * std::sin(4 * kPi * f * t) + 0.3f * std::sin(6 * kPi * f * t));
            }
            for (float t = 0.08f; t < 0.8f; t += 0.045f) s.Ring(t, {900, 2300}, 0.01f, 0.15f);
            Clank(s, 0.82f, 0.7f, 0.5f);  // the stop
            return Finish(s, kQuietPeak);
        }
        case 7: {  // lorry: petrol engine pulling away
            Sketch s(8000, 0.9f, 1007);
            Engine(s, 0, s.Dur(), RevUp, 42, 420, 0.12f, 0.004f, 1.0f);
            s.Burst(0, s.Dur(), 0.2f, 3, 700, 600, 0.6f, Pass::Low, 0.1f);
            return Finish(s, kEnginePeak);
        }
        case 8: {  // horse-drawn gun: hooves at a trot and wheels rumbling
            Sketch s(11025, 0.9f, 1008);
            for (int k = 0; k < 8; k++) {
                const float t = 0.03f + 0.12f * float(k) + (k % 2 ? 0.03f : 0.0f) + s.rng.Range(-0.006f, 0.006f);
                Hoof(s, t, k % 2 ? 0.7f : 1.0f);
            }
            s.Burst(0, s.Dur(), 0.15f, 3, 250, 200, 0.7f, Pass::Low, 0.5f);
            s.Crackle(0, 1.0f, 50, 1500, 0.1f);  // harness and wheels
            return Finish(s, kQuietPeak, 900);
        }
        case 9: {  // fighter: a single engine roaring past
            Sketch s(8000, 1.1f, 1009);
            Propeller(s, 95, 1, 0, 1.0f);
            return Finish(s, kEnginePeak);
        }
        case 10: {  // dive bomber: engine with the dive's rising scream
            Sketch s(8000, 1.1f, 1010);
            Propeller(s, 80, 1, 0, 1.0f);
            s.Glide(0.1f, 1.05f, 700, 1150, 0.6f, 0.12f, 0.004f);
            return Finish(s, kEnginePeak);
        }
        case 11: {  // heavy bomber: four engines droning out of step
            Sketch s(8000, 1.1f, 1011);
            Propeller(s, 58, 4, 0.012f, 1.0f);
            return Finish(s, kEnginePeak);
        }
        case 12: {  // transport plane: two engines, steadier
            Sketch s(8000, 1.0f, 1012);
            Propeller(s, 70, 2, 0.018f, 1.0f);
            return Finish(s, kEnginePeak);
        }
        case 13: {  // submarine: diesel throb under water, bubbles
            Sketch s(8000, 1.0f, 1013);
            Engine(s, 0, s.Dur(), Slow, 14, 160, 0.1f, 0.012f, 1.0f);
            for (int b = 0; b < 24; b++)
                s.Glide(s.rng.Range(0.05f, 1.0f), 0.04f, s.rng.Range(300, 700), s.rng.Range(900, 1500), 0.3f, 0.06f);
            return Finish(s, kQuietPeak);
        }
        case 14: {  // destroyer or cruiser: turbines and the bow wave
            Sketch s(8000, 1.1f, 1014);
            Engine(s, 0, s.Dur(), Steady, 60, 200, 0.05f, 0.003f, 0.6f);
            for (int i = 0; i < s.Size(); i++) {
                const float t = float(i) / s.rate;
                s.x[size_t(i)] += 0.04f * std::sin(2 * kPi * 880 * t) * std::min(1.0f, t / 0.2f);  // turbine whine
            }
            s.Burst(0, s.Dur(), 0.3f, 4, 900, 600, 0.6f, Pass::Low, 0.9f);
            return Finish(s, kQuietPeak);
        }
        case 15: {  // capital ship: deep slow engines and a heavy wake
            Sketch s(8000, 1.1f, 1015);
            Engine(s, 0, s.Dur(), Steady, 22, 130, 0.08f, 0.01f, 1.0f);
            s.Burst(0, s.Dur(), 0.35f, 4, 600, 400, 0.6f, Pass::Low, 1.0f);
            return Finish(s, kQuietPeak);
        }
        case 16: {  // merchant ship: a blast of the horn over the steam engine
            Sketch s(8000, 1.1f, 1016);
            for (int i = 0; i < s.At(0.75f); i++) {
                const float t = float(i) / s.rate;
                const float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (0.75f - t) / 0.12f);
                float v = 0;
                for (int h = 1; h <= 6; h++) v += std::sin(2 * kPi * 98 * float(h) * t) / float(h);
                s.x[size_t(i)] += 0.5f * env * v;
            }
            Engine(s, 0, s.Dur(), Steady, 3.5f, 180, 0.1f, 0.05f, 1.2f);
            s.Burst(0, s.Dur(), 0.5f, 4, 700, 500, 0.6f, Pass::Low, 0.8f);  // the wake
            return Finish(s, kEnginePeak);
        }
        default: {  // an engine shaped by the number
            Sketch s(11025, 1.0f, uint32_t(1000 + n));
            Engine(s, 0, s.Dur(), RevUp, 20 + float(n % 16) * 3, 200 + float(n % 7) * 40, 0.15f, 0.005f, 1.0f);
            return Finish(s, kEnginePeak);
        }
    }
}

SynthSample Fire(int n) {
    switch (n) {
        case 1: {  // rifle volley, ragged
            Sketch s(16000, 0.6f, 2001);
            for (int k = 0; k < 4; k++) Gunshot(s, 0.01f + float(k) * 0.11f + s.rng.Range(0, 0.03f), 0.08f, 1.0f);
            return Finish(s, kSmallArmsPeak, 800);
        }
        case 2: {  // tank gun
            Sketch s(16000, 0.8f, 2002);
            Gunshot(s, 0.005f, 0.6f, 1.0f);
            s.Ring(0.01f, {310, 745, 1290}, 0.06f, 0.1f);  // the hull rings
            return Finish(s, kGunPeak);
        }
        case 3: {  // machine gun burst
            Sketch s(16000, 0.65f, 2003);
            for (int k = 0; k < 9; k++) Gunshot(s, 0.01f + float(k) * 0.065f, 0.1f, 0.85f + 0.15f * s.rng.U01());
            return Finish(s, kSmallArmsPeak, 600);
        }
        case 4: {  // anti-tank gun: a hard high-velocity crack
            Sketch s(16000, 0.6f, 2004);
            s.Burst(0.005f, 0.02f, 0, 0.003f, 7000, 5000, 0.8f, Pass::High, 1.0f);
            Gunshot(s, 0.005f, 0.4f, 1.0f);
            return Finish(s, kGunPeak);
        }
        case 5: {  // automatic anti-aircraft cannon
            Sketch s(16000, 0.8f, 2005);
            for (int k = 0; k < 5; k++) Gunshot(s, 0.01f + float(k) * 0.16f, 0.3f, 1.0f);
            return Finish(s, kGunPeak);
        }
        case 6: {  // fortress gun: heavy, echoing off the works
            Sketch s(11025, 1.0f, 2006);
            Gunshot(s, 0.005f, 0.85f, 1.0f);
            Gunshot(s, 0.3f, 0.6f, 0.25f);
            return Finish(s, kGunPeak);
        }
        case 7: {  // lorry crew: a few carbine shots
            Sketch s(16000, 0.45f, 2007);
            Gunshot(s, 0.01f, 0.06f, 1.0f);
            Gunshot(s, 0.18f, 0.06f, 0.8f);
            Gunshot(s, 0.29f, 0.06f, 0.9f);
            return Finish(s, kSmallArmsPeak);
        }
        case 8: {  // field artillery: a deep boom rolling away
            Sketch s(8000, 1.1f, 2008);
            Gunshot(s, 0.005f, 1.0f, 1.0f);
            s.Burst(0.15f, 1.0f, 0.1f, 0.3f, 400, 120, 0.7f, Pass::Low, 0.35f);
            return Finish(s, kGunPeak);
        }
        case 9: {  // fighter's guns: a fast bright burst
            Sketch s(16000, 0.6f, 2009);
            for (int k = 0; k < 12; k++) Gunshot(s, 0.01f + float(k) * 0.045f, 0.12f, 0.8f + 0.2f * s.rng.U01());
            return Finish(s, kSmallArmsPeak);
        }
        case 10: {  // dive bomber's bomb whistling down
            Sketch s(11025, 0.9f, 2010);
            s.Glide(0.0f, 0.88f, 1900, 650, 0.25f, 0.8f, 0.003f);
            s.Burst(0, s.Dur(), 0.3f, 2, 1500, 700, 2.5f, Pass::Band, 0.2f);
            return Finish(s, kQuietPeak);
        }
        case 11: {  // a stick of bombs falling
            Sketch s(11025, 1.0f, 2011);
            for (int k = 0; k < 3; k++)
                s.Glide(0.1f * float(k), 1.0f - 0.1f * float(k), 1600 - 120 * float(k), 520, 0.3f, 0.5f, 0.003f);
            s.Burst(0, s.Dur(), 0.4f, 2, 1200, 600, 2.0f, Pass::Band, 0.2f);
            return Finish(s, kQuietPeak);
        }
        case 12: {  // transport's door gun: a short rattle
            Sketch s(16000, 0.45f, 2012);
            for (int k = 0; k < 5; k++) Gunshot(s, 0.01f + float(k) * 0.08f, 0.08f, 0.9f);
            return Finish(s, kSmallArmsPeak);
        }
        case 13: {  // torpedo: the launch's compressed air and its propeller running off
            Sketch s(11025, 0.9f, 2013);
            s.Thump(0.01f, 110, 50, 0.03f, 0.08f, 0.9f);
            s.Burst(0.01f, 0.5f, 0.01f, 0.12f, 2500, 500, 0.7f, Pass::Band, 1.0f);
            for (int i = s.At(0.15f); i < s.Size(); i++) {
                const float t = float(i) / s.rate;
                const float env = std::min(1.0f, (t - 0.15f) / 0.1f) * std::exp(-(t - 0.15f) / 0.5f);
                s.x[size_t(i)] += 0.2f * env * std::sin(2 * kPi * 180 * t) * (0.6f + 0.4f * std::sin(2 * kPi * 24 * t));
            }
            return Finish(s, kGunPeak);
        }
        case 14: {  // naval guns: a two-gun salvo
            Sketch s(11025, 1.0f, 2014);
            Gunshot(s, 0.005f, 0.7f, 1.0f);
            Gunshot(s, 0.11f, 0.7f, 0.85f);
            return Finish(s, kGunPeak);
        }
        case 15: {  // battleship's main battery: the biggest boom
            Sketch s(8000, 1.1f, 2015);
            Gunshot(s, 0.005f, 1.0f, 1.0f);
            Gunshot(s, 0.06f, 1.0f, 0.8f);
            s.Burst(0.2f, 1.0f, 0.1f, 0.4f, 300, 90, 0.7f, Pass::Low, 0.5f);
            return Finish(s, kGunPeak);
        }
        case 16: {  // merchant's deck gun: a single light pop
            Sketch s(16000, 0.5f, 2016);
            Gunshot(s, 0.005f, 0.3f, 1.0f);
            return Finish(s, kGunPeak);
        }
        default: {
            Sketch s(16000, 0.8f, uint32_t(2000 + n));
            Gunshot(s, 0.005f, float(n % 10) / 10.0f, 1.0f);
            return Finish(s, kGunPeak);
        }
    }
}

SynthSample Hit(int n) {
    switch (n) {
        case 1: {  // bullets striking, one whining off
            Sketch s(16000, 0.55f, 3001);
            for (int k = 0; k < 4; k++) {
                const float t = 0.01f + 0.09f * float(k) + s.rng.Range(0, 0.03f);
                s.Burst(t, 0.05f, 0, 0.008f, 3000, 1500, 0.9f, Pass::Band, 0.8f);
                s.Crackle(t, 0.05f, 800, 4000, 0.3f);
            }
            s.Glide(0.12f, 0.35f, 3200, 1500, 0.1f, 0.25f, 0.01f);
            return Finish(s, kSmallArmsPeak, 800);
        }
        case 2: {  // armour struck: clang and blast
            Sketch s(11025, 0.9f, 3002);
            Explosion(s, 0.005f, 0.45f);
            s.Ring(0.005f, {420, 1030, 1680, 2590, 3770}, 0.09f, 0.5f);
            return Finish(s, kBlastPeak);
        }
        case 3: {  // a light vehicle blowing up
            Sketch s(11025, 0.8f, 3003);
            Explosion(s, 0.005f, 0.35f);
            return Finish(s, kBlastPeak);
        }
        case 4: {  // armour-piercing shot: a sharp clang
            Sketch s(11025, 0.7f, 3004);
            s.Ring(0.005f, {530, 1240, 2020, 3150, 4400}, 0.12f, 0.8f);
            Explosion(s, 0.02f, 0.2f);
            return Finish(s, kBlastPeak);
        }
        case 5: {  // flak bursting in the air
            Sketch s(11025, 0.8f, 3005);
            for (int k = 0; k < 4; k++) {
                const float t = 0.01f + 0.17f * float(k) + s.rng.Range(0, 0.04f);
                s.Burst(t, 0.3f, 0.001f, 0.05f, 4000, 600, 0.8f, Pass::Low, 1.0f);
                s.Thump(t, 160, 70, 0.02f, 0.05f, 0.4f);
            }
            return Finish(s, kBlastPeak);
        }
        case 6: {  // a heavy shell on concrete
            Sketch s(8000, 1.0f, 3006);
            Explosion(s, 0.005f, 0.8f);
            s.Crackle(0.15f, 0.8f, 90, 1200, 0.2f);  // falling rubble
            return Finish(s, kBlastPeak);
        }
        case 7: {  // a lorry hit: small blast and debris
            Sketch s(11025, 0.8f, 3007);
            Explosion(s, 0.005f, 0.3f);
            s.Crackle(0.1f, 0.7f, 120, 2500, 0.2f);
            return Finish(s, kBlastPeak);
        }
        case 8: {  // artillery shell: a large blast
            Sketch s(8000, 1.0f, 3008);
            Explosion(s, 0.005f, 0.75f);
            return Finish(s, kBlastPeak);
        }
        case 9: {  // cannon shells raking
            Sketch s(11025, 0.6f, 3009);
            for (int k = 0; k < 6; k++) Explosion(s, 0.01f + 0.08f * float(k), 0.05f);
            return Finish(s, kBlastPeak);
        }
        case 10: {  // a bomb
            Sketch s(8000, 1.0f, 3010);
            Explosion(s, 0.005f, 0.9f);
            return Finish(s, kBlastPeak);
        }
        case 11: {  // a carpet of bombs
            Sketch s(8000, 1.1f, 3011);
            Explosion(s, 0.005f, 0.7f);
            Explosion(s, 0.22f, 0.6f);
            Explosion(s, 0.41f, 0.8f);
            return Finish(s, kBlastPeak);
        }
        case 12: {  // an aircraft hit in the air
            Sketch s(11025, 0.9f, 3012);
            Explosion(s, 0.005f, 0.4f);
            s.Glide(0.1f, 0.85f, 600, 240, 0.2f, 0.15f);  // going down
            return Finish(s, kBlastPeak);
        }
        case 13: {  // torpedo hit: a deep blast under water and the column falling back
            Sketch s(8000, 1.1f, 3013);
            s.Thump(0.005f, 70, 24, 0.08f, 0.35f, 1.0f);
            s.Burst(0.005f, 0.6f, 0.01f, 0.15f, 600, 150, 0.7f, Pass::Low, 0.6f);
            Splash(s, 0.25f, 1.0f);
            return Finish(s, kBlastPeak);
        }
        case 14: {  // naval shell: a blast and a splash
            Sketch s(11025, 1.0f, 3014);
            Explosion(s, 0.005f, 0.5f);
            Splash(s, 0.12f, 0.7f);
            return Finish(s, kBlastPeak);
        }
        case 15: {  // heavy naval shell: a huge blast and water column
            Sketch s(8000, 1.1f, 3015);
            Explosion(s, 0.005f, 1.0f);
            Splash(s, 0.18f, 1.0f);
            return Finish(s, kBlastPeak);
        }
        case 16: {  // a light shell falling short: a splash
            Sketch s(11025, 0.8f, 3016);
            Splash(s, 0.01f, 0.5f);
            s.Thump(0.01f, 120, 60, 0.02f, 0.05f, 0.3f);
            return Finish(s, kGunPeak);
        }
        default: {
            Sketch s(11025, 1.0f, uint32_t(3000 + n));
            Explosion(s, 0.005f, float(n % 10) / 10.0f);
            return Finish(s, kBlastPeak);
        }
    }
}

SynthSample Click() {
    Sketch s(22050, 0.05f, 1);
    s.Ring(0, {2300, 4100, 6700}, 0.006f, 0.8f);
    s.Burst(0, 0.02f, 0, 0.002f, 5000, 3000, 1.0f, Pass::High, 0.5f);
    return Finish(s, kClickPeak);
}

void Put32(std::vector<uint8_t>& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(u >> (8 * i)));
}
}  // namespace

SynthSample SynthesiseSound(int id) {
    if (id >= 1000 && id < 2000) return Move(id - 1000);
    if (id >= 2000 && id < 3000) return Fire(id - 2000);
    if (id >= 3000 && id < 4000) return Hit(id - 3000);
    return Click();
}

std::vector<uint8_t> EncodeSampleFile(const SynthSample& sample) {
    std::vector<uint8_t> out;
    out.reserve(kSoundSampleHeaderBytes + sample.pcm.size() * 2);
    Put32(out, 0);
    Put32(out, sample.rate);
    Put32(out, sample.randHigh);
    Put32(out, sample.randLow);
    Put32(out, 1);
    Put32(out, sample.volumeOffset);
    for (int16_t v : sample.pcm) {
        out.push_back(uint8_t(uint16_t(v) & 0xFF));
        out.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return out;
}

std::vector<uint8_t> EncodeSoundBank(const std::vector<int>& ids) {
    std::vector<uint8_t> out;
    for (int id : ids) {
        Put32(out, id);
        out.resize(out.size() + kSoundBankRecordBytes - 4, 0);
    }
    return out;
}

int64_t SoundBankHeapBytes(size_t bankFileBytes, const std::vector<size_t>& sampleFileBytes) {
    int64_t total = int64_t(kSoundSpareBankRecords) * kSoundBankRecordBytes + int64_t(bankFileBytes);
    for (size_t bytes : sampleFileBytes) total += int64_t(bytes);
    return total;
}

bool WriteSoundEffects(const BuildContext& context, std::vector<int> ids) {
    ids.push_back(1);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::vector<uint8_t>> files;
    std::vector<size_t> sizes;
    for (int id : ids) {
        files.push_back(EncodeSampleFile(SynthesiseSound(id)));
        sizes.push_back(files.back().size());
    }
    const std::vector<uint8_t> bank = EncodeSoundBank(ids);
    const int64_t need = SoundBankHeapBytes(bank.size(), sizes);
    if (need > kSoundHeapBytes) {
        std::fprintf(stderr,
                     "vk_databuild: the sound bank needs %lld bytes of the %d-byte sound heap; shorten the "
                     "sounds\n",
                     static_cast<long long>(need), kSoundHeapBytes);
        return false;
    }
    for (size_t i = 0; i < ids.size(); i++)
        if (!context.WriteFile("sfx/" + std::to_string(ids[i]) + ".yud", files[i])) return false;
    if (!context.WriteFile("sfx/1.bnk", bank)) return false;
    std::printf("vk_databuild: %zu sound effects, %lld of %d heap bytes\n", ids.size(), static_cast<long long>(need),
                kSoundHeapBytes);
    return true;
}

namespace {
// The ids the default equipment plays, read from the table the world step imported.
bool BuildSoundEffects(BuildContext& context) {
    std::set<int> ids;
    for (int i = 1; i < gNumEquipment; i++) {
        const EquipmentRecord& e = gEquipment[i];
        if (!(e.flags & EQUIP_IN_USE)) continue;
        ids.insert(1000 + e.moveSound);
        ids.insert(2000 + e.fireSound);
        ids.insert(3000 + e.hitSound);
    }
    return WriteSoundEffects(context, std::vector<int>(ids.begin(), ids.end()));
}
}  // namespace

VK_BUILD_STEP(soundEffects, 300, BuildSoundEffects);
