// Music loops: chords on a pad, a bass line, an arpeggio or comping part, soft
// drums and, in the second half, a melody. Every note is written into the loop
// with wrap-around, so tails ring on past the loop point and the join is seamless.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "sounds/clip_makers.h"
#include "platform/audio/synth.h"

namespace bl::clip_makers {

namespace {

using synth::Partial;
using synth::Timbre;

// Intervals are pitch classes more than exact heights: voiceChord folds each tone into a fixed
// range and sorts the result, so a 14 may sound below the chord's root.
struct Chord {
  int root;                    // semitones above the key's tonic
  std::vector<int> intervals;  // semitones above the chord root
};

// For an arpeggio, value indexes the sorted notes from voiceChord, not Chord::intervals, so 0 is
// the lowest sounding tone and not necessarily the root.
struct Step {
  int at;      // sixteenth within the bar
  int length;  // sixteenths
  int value;   // bass: semitones above the root; arpeggio: chord tone index
};

enum class Voice { Bell, EPiano, Pluck, Flute, Brass };

// The three drum strings must hold at least 16 characters, since renderSong reads indices 0 to 15
// unchecked. A part is left out by an empty step list; its voice and gain then have no effect.
struct Song {
  float bpm;
  int tonic;                  // MIDI note of the key's tonic, around middle C
  std::vector<Chord> chords;  // one a bar, played twice: plain, then with melody
  Voice arpVoice;
  std::vector<Step> arp;  // chord tones; empty: none
  std::vector<int> comp;  // sixteenths where the whole chord is struck (short)
  Voice compVoice;
  std::vector<Step> bass;
  const char* kick;  // 16 steps: 'x' full, 'o' soft, '.' rest
  const char* snare;
  const char* hat;
  Voice melodyVoice;
  float padGain, arpGain, compGain, bassGain, drumGain, melodyGain;
  float echo;  // wet level of a dotted-eighth echo (0 = none)
  // Seeds two generators in renderSong: one for the hat lengths and melody choices, the other for
  // the drum noise. Changing it gives a different melody over the same chords.
  uint32_t seed;
};

// These vectors are built during static initialisation, so a song must not be made from another
// source file's static initialiser, where they could still be empty.
const std::vector<int> kMaj = {0, 4, 7}, kMin = {0, 3, 7}, kMaj7 = {0, 4, 7, 11}, kMin7 = {0, 3, 7, 10},
                       kDom7 = {0, 4, 7, 10}, kAdd9 = {0, 4, 7, 14}, kSix = {0, 4, 7, 9}, kSus2 = {0, 2, 7};

// Partial levels fall roughly with the square of k: 1 for the first, 1 / 2.8 or about 0.36 for the
// second, 1 / 22 or about 0.05 for the sixth. The slow attack and long release let each bar's
// chord fade in under the tail of the one before.
Timbre padTimbre() {
  Timbre t;
  for (int k = 1; k <= 6; ++k) t.partials.push_back({float(k), 1.0f / (k * k * 0.6f + 0.4f), 0});
  t.attack = 0.45f;
  t.decay = 0.6f;
  t.sustain = 0.8f;
  t.release = 0.9f;
  t.detuneCents = 9.0f;
  return t;
}

Timbre voiceTimbre(Voice v) {
  Timbre t;
  switch (v) {
    case Voice::Bell:
      t.partials = {
          {1, 1, 1.2f}, {2, 0.45f, 2.0f}, {3, 0.18f, 3.5f}, {4.07f, 0.12f, 5.0f}, {5.43f, 0.05f, 7.0f}};
      t.attack = 0.004f, t.decay = 1.0f, t.sustain = 0.35f, t.release = 0.9f;
      break;
    case Voice::EPiano:
      t.partials = {{1, 1, 1.4f}, {2, 0.35f, 3.0f}, {3, 0.12f, 5.0f}, {7, 0.03f, 18.0f}};
      t.attack = 0.005f, t.decay = 0.7f, t.sustain = 0.45f, t.release = 0.35f;
      break;
    case Voice::Pluck:
      t.partials = {{1, 1, 4}, {2, 0.5f, 6}, {3, 0.28f, 8}, {4, 0.16f, 10}, {5, 0.1f, 12}};
      t.attack = 0.003f, t.decay = 0.25f, t.sustain = 0.25f, t.release = 0.15f;
      break;
    case Voice::Flute:
      t.partials = {{1, 1, 0}, {2, 0.22f, 0}, {3, 0.07f, 0}};
      t.attack = 0.06f, t.decay = 0.2f, t.sustain = 0.8f, t.release = 0.2f;
      t.vibratoDepth = 0.12f, t.vibratoRate = 5.0f;
      break;
    case Voice::Brass:
      for (int k = 1; k <= 7; ++k) t.partials.push_back({float(k), 1.0f / k, 0.4f * k});
      t.attack = 0.04f, t.decay = 0.2f, t.sustain = 0.75f, t.release = 0.2f;
      t.detuneCents = 6.0f;
      break;
  }
  return t;
}

Timbre bassTimbre() {
  Timbre t;
  t.partials = {{1, 1, 0.8f}, {2, 0.35f, 2.0f}, {3, 0.1f, 3.0f}};
  t.attack = 0.008f, t.decay = 0.3f, t.sustain = 0.65f, t.release = 0.09f;
  return t;
}

// Chord tones placed near middle C, the nearest octave for each, lowest first.
std::vector<int> voiceChord(const Song& song, const Chord& c) {
  std::vector<int> notes;
  for (int iv : c.intervals) {
    // The range 56 to 70 is wider than an octave, so folding by 12 ends inside it. In Winter
    // (tonic 62) the chord {9, kMin7} starts as 71, 74, 78, 81 and becomes 59, 62, 66, 69.
    int n = song.tonic + c.root + iv;
    while (n > 70) n -= 12;
    while (n < 56) n += 12;
    notes.push_back(n);
  }
  std::sort(notes.begin(), notes.end());
  // Tones an octave apart can fold onto one note, which would then be struck twice as loud. unique
  // removes only neighbours, so the sort has to come first.
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return notes;
}

// The range 36 to 47 holds exactly twelve notes, so each pitch class has one possible root
// whatever octave the tonic is in. Summer's {9, kMin7} gives 69 + 9 - 24 = 54, lowered to 42. The
// bass pattern's offsets are added afterwards and may go above 47.
int bassRoot(const Song& song, const Chord& c) {
  int n = song.tonic + c.root - 24;
  while (n < 36) n += 12;
  while (n > 47) n -= 12;
  return n;
}

// Loops repeat the same notes many times; each distinct note is rendered once.
class NoteCache {
 public:
  // The timbre itself is not part of the key, so within one cache a timbreKey must always stand
  // for the same timbre, or the first one rendered would be reused for both. Gain is left out
  // because it is applied while mixing.
  void add(std::vector<float>& mix, double start, double duration, int midi, const Timbre& timbre,
           int timbreKey, float gain) {
    // The length is rounded to whole samples so that equal note lengths match as keys despite
    // floating-point error. A 0.375 s note gives 16537.5, stored as 16538 samples.
    long length = std::lround(duration * kRate);
    auto key = std::make_tuple(timbreKey, midi, length);
    auto it = notes_.find(key);
    if (it == notes_.end())
      it = notes_
               .emplace(key, synth::renderNote(kRate, static_cast<double>(length) / kRate,
                                               synth::midiToHz(float(midi)), timbre))
               .first;
    synth::mixAt(mix, it->second, std::lround(start * kRate), gain, true);
  }

 private:
  // Belongs to a single renderSong call. The arpeggio, comping and melody keys mean different
  // voices in different songs, so the cache must not be shared between songs.
  std::map<std::tuple<int, int, long>, std::vector<float>> notes_;
};

// One key for each part rather than each voice: a bell arpeggio and a bell melody are cached
// separately, which keeps a key valid if one part's timbre changes.
enum TimbreKey { kPadKey = 100, kBassKey = 101, kArpKey = 102, kCompKey = 103, kMelodyKey = 104 };

// Any character other than 'x' and 'o' is a rest. The zero result also makes the caller's if skip
// the hit.
float hitGain(char c) { return c == 'x' ? 1.0f : c == 'o' ? 0.5f : 0.0f; }

// A melody on the major pentatonic of the key: chord tones on strong beats,
// stepwise motion between, each two-bar phrase ending on a long chord tone.
void addMelody(std::vector<float>& mix, const Song& song, int firstBar, double bar, synth::Noise& rng,
               NoteCache& notes) {
  const double step = bar / 16.0;
  const int pent[] = {0, 2, 4, 7, 9};
  std::vector<int> scale;
  // Gives 15 notes in rising order, from an octave below the tonic to 21 semitones above it. Index
  // 7, the start, is four semitones above the tonic.
  for (int oct = 0; oct < 3; ++oct)
    for (int p : pent) scale.push_back(song.tonic + 12 * oct - 12 + p);
  // Rhythms per bar (start, length in sixteenths): call, then answer.
  const std::vector<std::vector<std::pair<int, int>>> calls = {{{0, 4}, {4, 2}, {6, 2}, {8, 6}},
                                                               {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}},
                                                               {{2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}}};
  const std::vector<std::vector<std::pair<int, int>>> answers = {
      {{0, 4}, {4, 4}, {8, 8}}, {{0, 2}, {2, 2}, {4, 12}}, {{0, 6}, {6, 10}}};
  Timbre voice = voiceTimbre(song.melodyVoice);
  int index = static_cast<int>(scale.size()) / 2;
  for (int b = 0; b < static_cast<int>(song.chords.size()); ++b) {
    const auto& chord = song.chords[b];
    bool answer = b % 2 == 1;
    // The factor 2.99 instead of 3 keeps the index at 2 even if uniform returns exactly 1; each
    // list holds three patterns.
    const auto& pattern = answer ? answers[int(rng.uniform() * 2.99f)] : calls[int(rng.uniform() * 2.99f)];
    for (size_t k = 0; k < pattern.size(); ++k) {
      auto [at, len] = pattern[k];
      // Strong notes are those starting on sixteenth 0 or 8, plus the last note of an answer. In
      // the answer {0, 6}, {6, 10} the second note starts off the beat but still lands on a chord
      // tone.
      bool strong = at % 8 == 0 || (answer && k + 1 == pattern.size());
      int move = static_cast<int>(std::lround(rng.next() * 2.0f));
      // The index carries over from note to note and bar to bar, which keeps the line moving in
      // small steps. The limits, 4 and 12 for 15 notes, keep it between 3 semitones below the
      // tonic and 16 above.
      index = std::clamp(index + move, 4, static_cast<int>(scale.size()) - 3);
      int note = scale[index];
      if (strong) {  // snap to the nearest chord tone
        int best = note, dist = 99;
        for (int iv : chord.intervals)
          for (int oct = -2; oct <= 2; ++oct) {
            int n = song.tonic + chord.root + iv + 12 * oct;
            // The strict comparison keeps the first tone found on a tie. In Winter, note 64 over
            // {9, kMin7} is 2 away from both 62 and 66; interval 3 is tried before 7, so 62 wins.
            // Only note changes, not index, so the next step starts from the unsnapped position.
            if (std::abs(n - note) < dist) dist = std::abs(n - note), best = n;
          }
        note = best;
      }
      note += 12;
      while (note < 67) note += 12;  // by octaves, so the note stays in the key
      while (note > 86) note -= 12;
      double start = (firstBar + b) * bar + at * step;
      // Sounding for 92% of the step length leaves a small gap, so a repeated note is heard as a
      // new one.
      notes.add(mix, start, len * step * 0.92, note, voice, kMelodyKey, song.melodyGain);
    }
  }
}

double songLength(const Song& song) {
  const double bar = 4.0 * 60.0 / song.bpm;
  const int bars = static_cast<int>(song.chords.size()) * 2;
  return static_cast<double>(std::lround(bars * bar * kRate)) / kRate;
}

std::vector<float> renderSong(const Song& song) {
  const double bar = 4.0 * 60.0 / song.bpm;
  const double step = bar / 16.0;
  const int bars = static_cast<int>(song.chords.size()) * 2;
  std::vector<float> mix(static_cast<size_t>(std::lround(bars * bar * kRate)), 0.0f);
  synth::Noise rng(song.seed), drumNoise(song.seed * 7 + 1);
  // The rendered notes go before the echo makes its own copy of the song.
  {
    NoteCache notes;
    const Timbre pad = padTimbre(), bass = bassTimbre(), arp = voiceTimbre(song.arpVoice),
                 comp = voiceTimbre(song.compVoice);

    for (int b = 0; b < bars; ++b) {
      const Chord& chord = song.chords[b % song.chords.size()];
      const double t0 = b * bar;
      const std::vector<int> tones = voiceChord(song, chord);
      const bool second = b >= bars / 2;
      for (int n : tones) notes.add(mix, t0, bar, n, pad, kPadKey, song.padGain);
      for (const Step& s : song.arp) {
        int count = static_cast<int>(tones.size());
        int n = tones[s.value % count] + 12 * (1 + s.value / count);
        notes.add(mix, t0 + s.at * step, s.length * step, n, arp, kArpKey, song.arpGain);
      }
      for (int at : song.comp)
        for (int n : tones) notes.add(mix, t0 + at * step, 1.5 * step, n, comp, kCompKey, song.compGain);
      const int root = bassRoot(song, chord);
      for (const Step& s : song.bass)
        notes.add(mix, t0 + s.at * step, s.length * step * 0.9, root + s.value, bass, kBassKey, song.bassGain);
      // Drums come in soft and fill out in the second half.
      const float drums = song.drumGain * (second ? 1.0f : 0.7f);
      for (int i = 0; i < 16; ++i) {
        double at = t0 + i * step;
        if (float g = hitGain(song.kick[i])) synth::addKick(mix, kRate, at, drums * g, true);
        if (float g = hitGain(song.snare[i]); g && second)
          synth::addSnare(mix, kRate, at, 0.6f * drums * g, true, drumNoise);
        if (float g = hitGain(song.hat[i]))
          synth::addHat(mix, kRate, at, 0.35f * drums * g, true, drumNoise, 0.03f + 0.02f * rng.uniform());
      }
    }
    addMelody(mix, song, bars / 2, bar, rng, notes);
  }
  if (song.echo > 0.0f) synth::addCircularEcho(mix, kRate, 0.75 * 60.0 / song.bpm, 0.35f, song.echo);
  synth::normalize(mix, 0.7f);
  return mix;
}

// Long by design: the score sheets of all six songs, side by side, so one
// can be tuned against the others.
Song songFor(ClipId id) {
  // Holds the root through the bar, then plays the fifth above it on the last two sixteenths as a
  // lead into the next bar. In Winter's first bar that is 38, 38, then 45.
  const std::vector<Step> rootHalves = {{0, 8, 0}, {8, 6, 0}, {14, 2, 7}};
  const std::vector<Step> rollingArp = {{0, 2, 0}, {2, 2, 1},  {4, 2, 2},  {6, 2, 3},
                                        {8, 2, 2}, {10, 2, 1}, {12, 2, 0}, {14, 2, 1}};
  switch (id) {
    case ClipId::LevelMusicWinter:  // calm and crisp: bells over a slow pad, D major
      return Song{
          .bpm = 80,
          .tonic = 62,
          .chords =
              {{0, kMaj7}, {9, kMin7}, {5, kMaj7}, {7, kAdd9}, {2, kMin7}, {5, kMaj7}, {9, kMin7}, {7, kSus2}},
          .arpVoice = Voice::Bell,
          .arp = rollingArp,
          .comp = {},
          .compVoice = Voice::Bell,
          .bass = rootHalves,
          .kick = "x.........o.....",
          .snare = "....o.......o...",
          .hat = "..o...o...o...o.",
          .melodyVoice = Voice::Bell,
          .padGain = 0.10f,
          .arpGain = 0.12f,
          .compGain = 0.0f,
          .bassGain = 0.30f,
          .drumGain = 0.45f,
          .melodyGain = 0.20f,
          .echo = 0.25f,
          .seed = 11};
    case ClipId::LevelMusicAutumn:  // warm: electric piano comping, walking bass, F major
      return Song{
          .bpm = 88,
          .tonic = 65,
          .chords =
              {{0, kMaj7}, {4, kMin7}, {5, kMaj7}, {7, kSix}, {9, kMin7}, {2, kMin7}, {5, kMaj7}, {7, kDom7}},
          .arpVoice = Voice::EPiano,
          .arp = {},
          .comp = {4, 10, 12},
          .compVoice = Voice::EPiano,
          .bass = {{0, 4, 0}, {4, 4, 7}, {8, 4, 12}, {12, 4, 10}},
          .kick = "x.......x.......",
          .snare = "....o.......o...",
          .hat = "o.o.o.o.o.o.o.o.",
          .melodyVoice = Voice::Flute,
          .padGain = 0.09f,
          .arpGain = 0.0f,
          .compGain = 0.09f,
          .bassGain = 0.32f,
          .drumGain = 0.45f,
          .melodyGain = 0.18f,
          .echo = 0.12f,
          .seed = 23};
    case ClipId::LevelMusicSpring:  // bright: plucked arpeggios and a flute, G major
      return Song{
          .bpm = 108,
          .tonic = 67,
          .chords =
              {{0, kMaj}, {7, kMaj}, {9, kMin7}, {5, kAdd9}, {2, kMin7}, {7, kMaj}, {5, kMaj7}, {7, kSus2}},
          .arpVoice = Voice::Pluck,
          .arp = rollingArp,
          .comp = {},
          .compVoice = Voice::Pluck,
          .bass = {{0, 2, 0}, {4, 2, 12}, {6, 2, 0}, {8, 2, 0}, {12, 2, 12}, {14, 2, 7}},
          .kick = "x.......x.......",
          .snare = "....x.......x...",
          .hat = "x.x.x.x.x.x.x.x.",
          .melodyVoice = Voice::Flute,
          .padGain = 0.08f,
          .arpGain = 0.14f,
          .compGain = 0.0f,
          .bassGain = 0.30f,
          .drumGain = 0.5f,
          .melodyGain = 0.20f,
          .echo = 0.15f,
          .seed = 37};
    case ClipId::LevelMusicSummer:  // upbeat: off-beat stabs, octave bass, A major
      // The octave of this tonic is audible: 57 and 69 both lie within voiceChord's range, so the
      // pad would keep a 57 an octave lower instead of folding it to 69.
      return Song{
          .bpm = 120,
          .tonic = 57 + 12,
          .chords = {{0, kMaj}, {7, kMaj}, {9, kMin7}, {5, kMaj}, {0, kMaj}, {7, kMaj}, {5, kAdd9}, {7, kDom7}},
          .arpVoice = Voice::Pluck,
          .arp = {},
          .comp = {2, 6, 10, 14},
          .compVoice = Voice::Pluck,
          .bass = {{0, 2, 0}, {2, 2, 12}, {6, 2, 0}, {8, 2, 12}, {10, 2, 0}, {12, 2, 7}, {14, 2, 12}},
          .kick = "x...x...x...x...",
          .snare = "....x.......x...",
          .hat = "..x...x...x...x.",
          .melodyVoice = Voice::Pluck,
          .padGain = 0.06f,
          .arpGain = 0.0f,
          .compGain = 0.13f,
          .bassGain = 0.30f,
          .drumGain = 0.5f,
          .melodyGain = 0.22f,
          .echo = 0.10f,
          .seed = 41};
    case ClipId::FinishMusic:  // a short brass fanfare that loops, B flat major
      // Four chords played twice make 8 bars, so the melody has just two call-and-answer phrases.
      return Song{.bpm = 116,
                  .tonic = 58,
                  .chords = {{0, kMaj}, {5, kMaj}, {7, kMaj}, {0, kMaj}},
                  .arpVoice = Voice::Brass,
                  .arp = {},
                  .comp = {0, 6, 8},
                  .compVoice = Voice::Brass,
                  .bass = {{0, 4, 0}, {6, 2, 7}, {8, 4, 12}, {12, 4, 7}},
                  .kick = "x.......x.......",
                  .snare = "....x.......x.xo",
                  .hat = "x.x.x.x.x.x.x.x.",
                  .melodyVoice = Voice::Brass,
                  .padGain = 0.07f,
                  .arpGain = 0.0f,
                  .compGain = 0.08f,
                  .bassGain = 0.30f,
                  .drumGain = 0.5f,
                  .melodyGain = 0.22f,
                  .echo = 0.10f,
                  .seed = 53};
    // An id that isMusic accepts but that has no case above would play this song.
    case ClipId::MenuMusic:
    default:  // relaxed: pad, electric piano arpeggio, bells in the second half, C major
      return Song{
          .bpm = 96,
          .tonic = 60,
          .chords =
              {{0, kAdd9}, {9, kMin7}, {5, kMaj7}, {7, kMaj}, {4, kMin7}, {9, kMin7}, {2, kMin7}, {7, kSus2}},
          .arpVoice = Voice::EPiano,
          .arp = rollingArp,
          .comp = {},
          .compVoice = Voice::EPiano,
          .bass = rootHalves,
          .kick = "x.......x.......",
          .snare = "....o.......o...",
          .hat = "..o...o...o...o.",
          .melodyVoice = Voice::Bell,
          .padGain = 0.10f,
          .arpGain = 0.11f,
          .compGain = 0.0f,
          .bassGain = 0.30f,
          .drumGain = 0.4f,
          .melodyGain = 0.20f,
          .echo = 0.18f,
          .seed = 67};
  }
}

}  // namespace

// Decides which makers registerGameClips binds to an id. A song missing here would go to
// makeEffect, which has no case for it and leaves its samples empty.
bool isMusic(ClipId id) {
  switch (id) {
    case ClipId::FinishMusic:
    case ClipId::MenuMusic:
    case ClipId::LevelMusicWinter:
    case ClipId::LevelMusicAutumn:
    case ClipId::LevelMusicSpring:
    case ClipId::LevelMusicSummer: return true;
    default: return false;
  }
}

// The edges are not faded, unlike the one-shot effects: the tails already wrap round, and a fade
// would leave a dip at each repeat.
AudioClip makeMusic(ClipId id) {
  AudioClip c;
  c.sampleRate = kRate;
  c.samples = renderSong(songFor(id));
  c.loopable = true;
  return c;
}

// Works out the length from tempo and chord count without rendering a note, and leaves samples
// empty; silentLength carries the duration instead.
AudioClip makeMusicOutline(ClipId id) {
  AudioClip c;
  c.sampleRate = kRate;
  c.silentLength = songLength(songFor(id));
  c.loopable = true;
  return c;
}

}  // namespace bl::clip_makers
