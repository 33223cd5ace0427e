// Sound effects, made from tones, noise and filters. One-shots fade in and out
// over a few milliseconds; loops are built from whole cycles or folded ends.
#include <algorithm>
#include <cmath>

#include "platform/core/math_constants.h"
#include "sounds/clip_makers.h"
#include "platform/audio/synth.h"

namespace bl::clip_makers {

namespace {

using synth::Noise;
using synth::Svf;
using synth::Timbre;

std::vector<float> silence(double seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

Timbre beep(float decay) {
  Timbre t;
  t.partials = {{1.0f, 1.0f, decay}, {2.0f, 0.25f, decay * 2.0f}, {3.0f, 0.08f, decay * 3.0f}};
  t.attack = 0.003f;
  t.decay = 0.05f;
  t.sustain = 0.8f;
  t.release = 0.04f;
  return t;
}

Timbre chime() {
  Timbre t;
  t.partials = {{1.0f, 1.0f, 2.5f}, {2.0f, 0.35f, 4.0f}, {3.01f, 0.2f, 6.0f}, {4.2f, 0.08f, 9.0f}};
  t.attack = 0.004f;
  t.decay = 0.3f;
  t.sustain = 0.6f;
  t.release = 0.4f;
  return t;
}

std::vector<float> countdownTick() {
  auto s = silence(0.2);
  synth::addNote(s, kRate, 0.0, 0.1, 880.0f, beep(18.0f), 0.8f, false);
  return s;
}

std::vector<float> startSound() {
  auto s = silence(0.75);
  synth::addNote(s, kRate, 0.0, 0.45, 1318.5f, beep(5.0f), 0.5f, false);
  synth::addNote(s, kRate, 0.0, 0.45, 1760.0f, beep(5.0f), 0.5f, false);
  return s;
}

// An engine at idle: a firing pulse of 60 Hz made of whole cycles over 0.5 s,
// so the loop repeats exactly; the game bends its pitch with the revs.
std::vector<float> engineLoop() {
  const double length = 0.5;
  auto s = silence(length);
  const double f0 = 60.0;
  struct H {
    double ratio, amp, phase;
  };
  const H harmonics[] = {{0.5, 0.35, 0.0}, {1, 1.0, 0.3},  {2, 0.6, 1.1},  {3, 0.45, 2.0}, {4, 0.3, 0.7},
                         {5, 0.2, 2.9},    {6, 0.14, 1.6}, {8, 0.08, 0.4}, {10, 0.05, 2.2}};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // A slow lope at 4 Hz (two whole cycles per loop) so it sounds alive.
    double lope = 1.0 + 0.12 * std::sin(kTwoPiDouble * 4.0 * t);
    double v = 0.0;
    for (const H& h : harmonics) v += h.amp * std::sin(kTwoPiDouble * f0 * h.ratio * t + h.phase);
    s[i] = static_cast<float>(v * lope);
  }
  synth::normalize(s, 0.6f);
  return s;
}

// Tyre squeal: a wobbling tone over band-passed hiss; the ends are folded together.
std::vector<float> skid() {
  const double length = 1.0, overhang = 0.1;
  auto s = silence(length + overhang);
  Noise noise(7);
  Svf band;
  band.set(1800.0f, 2.0f, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 920.0 + 35.0 * std::sin(kTwoPiDouble * 6.0 * t) + 20.0 * std::sin(kTwoPiDouble * 2.3 * t);
    phase += kTwoPiDouble * f / kRate;
    float tone = static_cast<float>(0.45 * std::sin(phase) + 0.15 * std::sin(2.0 * phase));
    s[i] = tone + 0.9f * band.process(noise.next()).band;
  }
  synth::foldLoop(s, static_cast<size_t>(overhang * kRate));
  synth::normalize(s, 0.5f);
  return s;
}

// Noise through a low-pass whose cutoff falls from `from` to `to` Hz; `decay` in 1/s.
void addFilteredBurst(std::vector<float>& s, double start, double seconds, float from, float to, float decay,
                      float gain, uint32_t seed) {
  Noise noise(seed);
  Svf filter;
  size_t begin = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count && begin + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = t / seconds;
    filter.set(static_cast<float>(from * std::pow(to / from, x)), 0.8f, kRate);
    double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
    s[begin + i] += static_cast<float>(gain * env) * filter.process(noise.next()).low;
  }
}

// A falling sine thump from `from` to `to` Hz.
void addThump(std::vector<float>& s, double start, double seconds, double from, double to, double decay,
              float gain) {
  size_t begin = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(seconds * kRate);
  double phase = 0.0;
  for (size_t i = 0; i < count && begin + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    phase += kTwoPiDouble * (to + (from - to) * std::exp(-t * 12.0)) / kRate;
    double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
    s[begin + i] += static_cast<float>(gain * env * std::sin(phase));
  }
}

std::vector<float> crash() {
  auto s = silence(1.0);
  addFilteredBurst(s, 0.0, 0.95, 6000.0f, 500.0f, 6.0f, 1.0f, 11);
  addThump(s, 0.0, 0.6, 140.0, 50.0, 8.0, 0.8f);
  // Metal panels ringing briefly.
  Timbre metal;
  metal.partials = {{1.0f, 1.0f, 9.0f}, {2.76f, 0.6f, 12.0f}, {5.4f, 0.4f, 16.0f}};
  metal.attack = 0.002f;
  metal.release = 0.2f;
  synth::addNote(s, kRate, 0.01, 0.3, 410.0f, metal, 0.25f, false);
  synth::addNote(s, kRate, 0.03, 0.3, 655.0f, metal, 0.18f, false);
  return s;
}

std::vector<float> boxPickup() {
  auto s = silence(0.45);
  Timbre blip = beep(10.0f);
  const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i)
    synth::addNote(s, kRate, 0.06 * i, 0.08, synth::midiToHz(notes[i]), blip, 0.45f, false);
  return s;
}

// Four rounds in 0.48 s; each round has died away before the next, so the loop
// joins in near silence.
std::vector<float> machineGunLoop() {
  auto s = silence(0.48);
  for (int i = 0; i < 4; ++i) {
    double at = 0.12 * i;
    addFilteredBurst(s, at, 0.1, 7000.0f, 1200.0f, 45.0f, 0.9f, 21 + i);
    addThump(s, at, 0.1, 220.0, 90.0, 40.0, 0.7f);
  }
  for (size_t i = 0; i < s.size(); ++i) {
    // Every round tapers to true silence over its last 30 ms.
    double t = std::fmod(static_cast<double>(i) / kRate, 0.12);
    if (t > 0.07)
      s[i] *= static_cast<float>(t >= 0.1 ? 0.0 : 0.5 + 0.5 * std::cos((t - 0.07) / 0.03 * kPiDouble));
  }
  synth::normalize(s, 0.8f);
  return s;
}

// Whoosh: noise through a band-pass sweeping from `from` to `to` Hz.
void addSweep(std::vector<float>& s, double seconds, float from, float to, float gain, uint32_t seed,
              bool swell) {
  Noise noise(seed);
  Svf band;
  size_t count = std::min(s.size(), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / count;
    band.set(static_cast<float>(from * std::pow(to / from, x)), 1.5f, kRate);
    double env = swell ? std::sin(x * kPiDouble) : std::min(1.0, x * 20.0) * (1.0 - x);
    s[i] += static_cast<float>(gain * env) * band.process(noise.next()).band;
  }
}

std::vector<float> rocketLaunch() {
  auto s = silence(1.2);
  addSweep(s, 1.2, 2500.0f, 400.0f, 1.2f, 31, false);
  addThump(s, 0.0, 0.5, 120.0, 60.0, 6.0, 0.5f);
  return s;
}

std::vector<float> explosion() {
  auto s = silence(1.8);
  addThump(s, 0.0, 1.5, 90.0, 32.0, 2.8, 1.0f);
  addFilteredBurst(s, 0.0, 1.75, 4000.0f, 200.0f, 2.5f, 1.0f, 41);
  return s;
}

std::vector<float> nitro() {
  auto s = silence(1.0);
  addSweep(s, 1.0, 500.0f, 4000.0f, 1.0f, 51, true);
  Timbre rise;
  rise.partials = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 0.0f}};
  rise.attack = 0.15f;
  rise.release = 0.3f;
  rise.vibratoDepth = 0.3f;
  rise.vibratoRate = 9.0f;
  synth::addNote(s, kRate, 0.0, 0.6, 330.0f, rise, 0.25f, false);
  return s;
}

std::vector<float> finishSound() {
  auto s = silence(1.8);
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i)
    synth::addNote(s, kRate, 0.09 * i, 0.9 - 0.09 * i, synth::midiToHz(notes[i]), chime(), 0.4f, false);
  return s;
}

}  // namespace

AudioClip makeEffect(ClipId id) {
  AudioClip c;
  c.sampleRate = kRate;
  switch (id) {
    case ClipId::CountdownTick: c.samples = countdownTick(); break;
    case ClipId::StartSound: c.samples = startSound(); break;
    case ClipId::EngineLoop:
      c.samples = engineLoop();
      c.loopable = true;
      break;
    case ClipId::Skid:
      c.samples = skid();
      c.loopable = true;
      break;
    case ClipId::Crash: c.samples = crash(); break;
    case ClipId::BoxPickup: c.samples = boxPickup(); break;
    case ClipId::MachineGunLoop:
      c.samples = machineGunLoop();
      c.loopable = true;
      break;
    case ClipId::RocketLaunch: c.samples = rocketLaunch(); break;
    case ClipId::Explosion: c.samples = explosion(); break;
    case ClipId::Nitro: c.samples = nitro(); break;
    case ClipId::FinishSound: c.samples = finishSound(); break;
    default: break;
  }
  if (!c.loopable) {
    synth::normalize(c.samples, 0.85f);
    synth::fadeEdges(c.samples, kRate, 0.002f, 0.01f);
  }
  return c;
}

AudioClip makeEffectOutline(ClipId id) {
  // Lengths as the makers above leave them (the skid loses its folded overhang).
  double seconds = 0.0;
  size_t trimmed = 0;
  bool loopable = false;
  switch (id) {
    case ClipId::CountdownTick: seconds = 0.2; break;
    case ClipId::StartSound: seconds = 0.75; break;
    case ClipId::EngineLoop:
      seconds = 0.5;
      loopable = true;
      break;
    case ClipId::Skid:
      seconds = 1.1;
      trimmed = static_cast<size_t>(0.1 * kRate);
      loopable = true;
      break;
    case ClipId::Crash: seconds = 1.0; break;
    case ClipId::BoxPickup: seconds = 0.45; break;
    case ClipId::MachineGunLoop:
      seconds = 0.48;
      loopable = true;
      break;
    case ClipId::RocketLaunch: seconds = 1.2; break;
    case ClipId::Explosion: seconds = 1.8; break;
    case ClipId::Nitro: seconds = 1.0; break;
    case ClipId::FinishSound: seconds = 1.8; break;
    default: break;
  }
  // The length alone, to the sample, as the made clip has it: nobody hears
  // these, so they hold no samples.
  const size_t frames = static_cast<size_t>(seconds * kRate);
  AudioClip c;
  c.sampleRate = kRate;
  c.silentLength = static_cast<double>(frames - std::min(trimmed, frames)) / kRate;
  c.loopable = loopable;
  return c;
}

}  // namespace bl::clip_makers
