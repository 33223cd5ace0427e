/*
 * Renders mono sound in code and mixes it into buffers the caller owns. Notes are summed sines
 * under an envelope, drum hits are a swept sine or filtered noise, and both reach the mix through
 * mixAt, which adds to what is there. The echo, fold, fade and level helpers then change a
 * finished buffer in place. Snare and hat draw from the caller's Noise, so the order of hits
 * changes their samples.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math_constants.h"

namespace bl::synth {

namespace {

// Release scales whatever level the earlier stages give at that moment, so a note that ends during
// its attack fades from there. With attack 0.01, decay 0.2 and sustain 0.7, the level at 0.11 s is
// 0.85.
float envelopeAt(const Timbre& t, double time, double duration) {
  double level;
  if (time < t.attack) {
    level = time / std::max(t.attack, 1e-4f);
  } else if (time < t.attack + t.decay) {
    double d = (time - t.attack) / std::max(t.decay, 1e-4f);
    level = 1.0 + (t.sustain - 1.0) * d;
  } else {
    level = t.sustain;
  }
  if (time > duration) {
    double r = (time - duration) / std::max(t.release, 1e-4f);
    // Smooth release to exact zero, so the note leaves no step behind.
    level *= r >= 1.0 ? 0.0 : 0.5 * (1.0 + std::cos(r * kPiDouble));
  }
  return static_cast<float>(level);
}
}  // namespace

float Noise::next() {
  // Zero would map to itself for good; the constructor excludes it, and these steps never turn a
  // nonzero state into zero.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// Changes only the coefficients and keeps the running state, so the cutoff can move in mid-sound.
void Svf::set(float cutoffHz, float q, int rate) {
  // The tangent below grows without bound at half the sample rate, so the cutoff stops at 0.45 of
  // it: 21600 Hz at 48000.
  float fc = std::clamp(cutoffHz, 10.0f, 0.45f * static_cast<float>(rate));
  g_ = std::tan(kPi * fc / static_cast<float>(rate));
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Svf::Out Svf::process(float x) {
  float v3 = x - ic2_;
  float v1 = a1_ * ic1_ + a2_ * v3;
  float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both states update only after v1 and v2 are known, since each of those reads the old values.
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

std::vector<float> renderNote(int rate, double duration, float freq, const Timbre& timbre) {
  const double total = duration + timbre.release;
  const size_t count = static_cast<size_t>(total * rate);
  std::vector<float> note(count, 0.0f);
  // Partials at or above this limit are skipped, as they would approach or pass half the rate and
  // fold back as false tones.
  const double nyquist = 0.45 * rate;
  const int copies = timbre.detuneCents > 0.0f ? 2 : 1;
  // Oscillators side by side, stepped together: independent chains run in parallel.
  std::vector<double> k, s0, s1, level, decayStep, ratio;
  for (int c = 0; c < copies; ++c) {
    // The copies sit evenly around the pitch: 10 cents of detune on 440 Hz gives about 438.7 and
    // 441.3 Hz.
    double cents = copies == 2 ? (c == 0 ? -0.5 : 0.5) * timbre.detuneCents : 0.0;
    double base = freq * std::pow(2.0, cents / 1200.0);
    for (const Partial& p : timbre.partials) {
      double f = base * p.ratio;
      if (f >= nyquist) continue;
      double w = kTwoPiDouble * f / rate;
      k.push_back(2.0 * std::cos(w));
      // The recurrence needs the sine at sample 0 and one step before it. The 0.3 offset keeps the
      // second copy from starting in phase with the first.
      s0.push_back(std::sin(0.3 * c));
      s1.push_back(std::sin(-w + 0.3 * c));
      level.push_back(p.amp / copies);
      decayStep.push_back(std::exp(-static_cast<double>(p.decay) / rate));
      ratio.push_back(f);
    }
  }
  const size_t n = k.size();
  if (timbre.vibratoDepth > 0.0f) {
    std::vector<double> phase(n, 0.0);
    for (size_t i = 0; i < count; ++i) {
      double t = static_cast<double>(i) / rate;
      double depth = timbre.vibratoDepth * std::min(1.0, t / 0.3);  // vibrato eases in
      double bend = std::exp2(depth * std::sin(kTwoPiDouble * timbre.vibratoRate * t) / 12.0);
      double v = 0.0;
      for (size_t j = 0; j < n; ++j) {
        // Phase is accumulated because the frequency changes at each sample; computing it from the
        // time alone would make the wave jump.
        phase[j] += kTwoPiDouble * ratio[j] * bend / rate;
        v += level[j] * std::sin(phase[j]);
        level[j] *= decayStep[j];
      }
      note[i] = static_cast<float>(v);
    }
  } else {
    // Two-term recurrence: one multiply per sample instead of a sin call.
    for (size_t i = 0; i < count; ++i) {
      double v = 0.0;
      for (size_t j = 0; j < n; ++j) {
        v += level[j] * s0[j];
        // Uses sin(a + w) = 2 cos(w) sin(a) - sin(a - w); s1 must take the old s0 before s0 is
        // replaced.
        double s2 = k[j] * s0[j] - s1[j];
        s1[j] = s0[j];
        s0[j] = s2;
        level[j] *= decayStep[j];
      }
      note[i] = static_cast<float>(v);
    }
  }
  for (size_t i = 0; i < count; ++i) note[i] *= envelopeAt(timbre, static_cast<double>(i) / rate, duration);
  return note;
}

void mixAt(std::vector<float>& mix, const std::vector<float>& sound, long at, float gain, bool wrap) {
  const long n = static_cast<long>(mix.size());
  if (n == 0) return;
  for (size_t i = 0; i < sound.size(); ++i) {
    long j = at + static_cast<long>(i);
    if (wrap) {
      // The remainder keeps the sign of j, so -3 in a mix of 10 stays -3 and needs n added to land
      // on 7. A sound longer than the mix laps over itself.
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    mix[static_cast<size_t>(j)] += gain * sound[i];
  }
}

void addNote(std::vector<float>& mix, int rate, double start, double duration, float freq, const Timbre& timbre,
             float gain, bool wrap) {
  mixAt(mix, renderNote(rate, duration, freq, timbre), static_cast<long>(std::lround(start * rate)), gain,
        wrap);
}

void addKick(std::vector<float>& mix, int rate, double start, float gain, bool wrap) {
  const size_t count = static_cast<size_t>(0.35 * rate);
  std::vector<float> hit(count);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = 45.0 + 75.0 * std::exp(-t * 30.0);  // the thump drops from 120 Hz to 45 Hz
    phase += kTwoPiDouble * f / rate;
    // A 2 ms rise avoids a click at the start, and the last factor brings the level to zero at
    // 0.35 s, where the buffer ends.
    double env = std::min(1.0, t / 0.002) * std::exp(-t * 9.0) * (1.0 - t / 0.35);
    hit[i] = static_cast<float>(gain * env * std::sin(phase));
  }
  mixAt(mix, hit, static_cast<long>(std::lround(start * rate)), 1.0f, wrap);
}

void addSnare(std::vector<float>& mix, int rate, double start, float gain, bool wrap, Noise& noise,
              float tone) {
  const size_t count = static_cast<size_t>(0.25 * rate);
  std::vector<float> hit(count);
  Svf band;
  band.set(2500.0f, 0.7f, rate);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::min(1.0, t / 0.002) * (1.0 - t / 0.25);
    float body = tone * static_cast<float>(std::sin(kTwoPiDouble * 185.0 * t) * std::exp(-t * 30.0));
    // The filter is new for each hit, so no ringing carries over; tone scales only the 185 Hz
    // body, not this noise.
    float rattle = band.process(noise.next()).band * static_cast<float>(std::exp(-t * 18.0));
    hit[i] = static_cast<float>(gain * env) * (body + rattle);
  }
  mixAt(mix, hit, static_cast<long>(std::lround(start * rate)), 1.0f, wrap);
}

void addHat(std::vector<float>& mix, int rate, double start, float gain, bool wrap, Noise& noise,
            float length) {
  // Three decay times plus 10 ms: the default length of 0.05 gives 0.16 s. The exponential is then
  // small, and the linear factor takes it to zero.
  const size_t count = static_cast<size_t>((length * 3.0f + 0.01f) * rate);
  std::vector<float> hit(count);
  Svf high;
  high.set(7500.0f, 0.8f, rate);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::min(1.0, t / 0.001) * std::exp(-t / length) * (1.0 - static_cast<double>(i) / count);
    hit[i] = static_cast<float>(gain * env) * high.process(noise.next()).high;
  }
  mixAt(mix, hit, static_cast<long>(std::lround(start * rate)), 1.0f, wrap);
}

void addCircularEcho(std::vector<float>& mix, int rate, double delaySeconds, float feedback, float wet) {
  const size_t n = mix.size();
  const size_t d = static_cast<size_t>(delaySeconds * rate);
  // A zero delay would make each sample feed itself, and one as long as the loop has no earlier
  // place to read, so the mix stays dry.
  if (n == 0 || d == 0 || d >= n) return;
  std::vector<float> echo(n, 0.0f);
  // A few passes let the feedback settle all round the loop.
  for (int pass = 0; pass < 4; ++pass)
    for (size_t i = 0; i < n; ++i) {
      size_t from = (i + n - d) % n;
      // Later passes start with the echoes the previous one left at the loop's end. Feedback must
      // stay below 1 in size, or the repeats grow.
      echo[i] = mix[from] + feedback * echo[from];
    }
  // Soften the repeats a little, circularly, so they sit behind the dry sound.
  float prev = echo[n - 1];
  // The second pass starts from an already smoothed last sample, which hides the seam left by the
  // first.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) prev = echo[i] = prev + 0.35f * (echo[i] - prev);
  for (size_t i = 0; i < n; ++i) mix[i] += wet * echo[i];
}

void foldLoop(std::vector<float>& samples, size_t overhang) {
  // Requiring more than twice the overhang keeps the blended start apart from the tail it reads.
  // With 1000 samples and 100 overhang, 900 to 999 blend into 0 to 99 and 900 remain.
  if (overhang == 0 || samples.size() <= 2 * overhang) return;
  const size_t length = samples.size() - overhang;
  for (size_t i = 0; i < overhang; ++i) {
    double x = (static_cast<double>(i) + 0.5) / overhang;
    // Sine and cosine weights have squares that sum to 1, which holds the loudness of unrelated
    // noise steady through the crossfade.
    float in = static_cast<float>(std::sin(x * kHalfPiDouble));
    float out = static_cast<float>(std::cos(x * kHalfPiDouble));
    samples[i] = samples[i] * in + samples[length + i] * out;
  }
  samples.resize(length);
}

void fadeEdges(std::vector<float>& samples, int rate, float fadeInSeconds, float fadeOutSeconds) {
  const size_t n = samples.size();
  size_t in = std::min(n, static_cast<size_t>(fadeInSeconds * rate));
  size_t out = std::min(n, static_cast<size_t>(fadeOutSeconds * rate));
  // The first sample becomes exactly zero, as does the last one below. Fades longer than the clip
  // are cut to its length, and where they overlap both gains apply.
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

void normalize(std::vector<float>& samples, float peak) {
  float top = 0.0f;
  for (float s : samples) top = std::max(top, std::fabs(s));
  // Near-silent buffers are left alone, since dividing by such a peak would give a huge or
  // infinite gain.
  if (top < 1e-9f) return;
  float k = peak / top;
  for (float& s : samples) s *= k;
}

}  // namespace bl::synth
