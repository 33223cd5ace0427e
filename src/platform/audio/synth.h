#pragma once
// Small synthesis kit for the game's clips: notes made of partials, drum hits,
// noise, a state-variable filter and helpers that keep loops seamless.
// Times in seconds, frequencies in Hz, buffers are mono floats.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bl::synth {

/// Deterministic noise, so every run makes the same clips.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  /// White noise in -1..1.
  float next();
  /// Uniform 0..1.
  float uniform() { return 0.5f * (next() + 1.0f); }

 private:
  uint32_t state_;
};

/// Topology-preserving state-variable filter (low, band and high outputs).
class Svf {
 public:
  void set(float cutoffHz, float q, int rate);
  struct Out {
    float low, band, high;
  };
  Out process(float x);

 private:
  float g_ = 0.1f, k_ = 1.0f, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

/// One partial of a note: frequency ratio, amplitude, own decay (1/s, 0 = none).
struct Partial {
  float ratio = 1.0f;
  float amp = 1.0f;
  float decay = 0.0f;
};

/// How a pitched instrument sounds.
struct Timbre {
  std::vector<Partial> partials;
  float attack = 0.01f;       ///< s
  float decay = 0.2f;         ///< s to reach sustain
  float sustain = 0.7f;       ///< level 0..1
  float release = 0.2f;       ///< s after the note's end
  float detuneCents = 0.0f;   ///< >0: two copies, this far apart
  float vibratoDepth = 0.0f;  ///< semitones
  float vibratoRate = 5.0f;   ///< Hz
};

/// One note (with its release tail), unscaled.
std::vector<float> renderNote(int rate, double duration, float freq, const Timbre& timbre);
/// Adds `gain` * `sound` to `mix` from sample `at`; wraps past the end when `wrap`.
void mixAt(std::vector<float>& mix, const std::vector<float>& sound, long at, float gain, bool wrap);

/// Adds one note to `mix`, wrapping past the end back to the start when `wrap`
/// (for loops), so a note's tail rings on into the next pass of the loop.
void addNote(std::vector<float>& mix, int rate, double start, double duration, float freq, const Timbre& timbre,
             float gain, bool wrap);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

/// Drum hits, added at `start` with `gain`; wrap as in addNote.
void addKick(std::vector<float>& mix, int rate, double start, float gain, bool wrap);
void addSnare(std::vector<float>& mix, int rate, double start, float gain, bool wrap, Noise& noise,
              float tone = 0.35f);
void addHat(std::vector<float>& mix, int rate, double start, float gain, bool wrap, Noise& noise,
            float length = 0.05f);

/// Circular feedback echo: the loop's end feeds its start, so it stays seamless.
void addCircularEcho(std::vector<float>& mix, int rate, double delaySeconds, float feedback, float wet);

/// Crossfades `overhang` extra samples at the end into the start and drops them,
/// so a noisy loop joins without a step. `samples` must hold length + overhang.
void foldLoop(std::vector<float>& samples, size_t overhang);

/// Short fades at both ends (one-shots start and stop without a click).
void fadeEdges(std::vector<float>& samples, int rate, float fadeInSeconds, float fadeOutSeconds);

/// Scales so the peak is `peak` (no-op on silence).
void normalize(std::vector<float>& samples, float peak);

}  // namespace bl::synth
