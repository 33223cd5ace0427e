// Every clip the game plays: made, audible, not clipped, and loops that join cleanly.
#include "platform/core/application.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "sounds/game_clips.h"
#include "sounds/clip_makers.h"

namespace bl {
namespace {

// Checks the synthesized clips as plain sample buffers: level, ends, loop seams, lengths, and
// their 16-bit and WAV forms. Tests get a clip either through clip(), which hands out a shared
// cached object, or through synthesizeClip(), which builds a fresh one to compare against. The
// headless flag is process-wide, so the headless tests switch it off again before asking for
// audible samples. The loop list here is kept by hand and compared with each clip's own flag, so a
// new looping clip must be added to it.
bool isLoop(ClipId id) {
  switch (id) {
    case ClipId::EngineLoop:
    case ClipId::Skid:
    case ClipId::MachineGunLoop:
    case ClipId::FinishMusic:
    case ClipId::MenuMusic:
    case ClipId::LevelMusicWinter:
    case ClipId::LevelMusicAutumn:
    case ClipId::LevelMusicSpring:
    case ClipId::LevelMusicSummer: return true;
    default: return false;
  }
}

// Covers the half-open range [from, to). Starting at from + 1 keeps both samples of each pair
// inside it; a range of fewer than two samples gives 0.
float largestStep(const std::vector<float>& s, size_t from, size_t to) {
  float top = 0.0f;
  for (size_t i = from + 1; i < to; ++i) top = std::max(top, std::fabs(s[i] - s[i - 1]));
  return top;
}

class EveryClip : public ::testing::TestWithParam<int> {};

TEST_P(EveryClip, IsAudibleNotClippedAndJoinsWithoutAClick) {
  const ClipId id = static_cast<ClipId>(GetParam());
  auto c = clip(id);
  ASSERT_TRUE(c);
  const auto& s = c->samples;
  SCOPED_TRACE(c->name);
  EXPECT_EQ(c->name, clipName(id));
  EXPECT_EQ(c->sampleRate, 44100);
  // Fatal, because the division by the size, front(), back() and the 64-sample windows below all
  // need samples.
  ASSERT_GT(s.size(), 1000u);
  EXPECT_EQ(c->loopable, isLoop(id));

  double sum = 0.0;
  float peak = 0.0f;
  for (float v : s) {
    // std::max would pass over a NaN and leave the peak looking fine, so each sample is checked
    // first.
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  const double rms = std::sqrt(sum / s.size());
  EXPECT_LT(peak, 0.95f) << "clips at full scale";
  EXPECT_GT(rms, 0.02) << "too quiet to hear";

  if (c->loopable) {
    // A click is a step at the join much larger than the steps on either side of it.
    const size_t n = s.size(), near = 64;
    // The step playback makes when it wraps from the last sample to the first.
    const float jump = std::fabs(s[n - 1] - s[0]);
    const float around = std::max(largestStep(s, 0, near), largestStep(s, n - near, n));
    // With neighbouring steps up to 0.01 the join may jump 0.022; the constant leaves some slack
    // where the join is nearly silent.
    EXPECT_LE(jump, 2.0f * around + 0.002f) << "jump " << jump << " local " << around;
  } else {
    // A one-shot starts from silence and ends in it, so a first or last sample far from zero would
    // itself click.
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
  }
}

// Range leaves out its end, so the ids run from 0 to kClipCount - 1.
INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::Range(0, kClipCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                           // The clip name becomes part of the test name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(clipName(ClipId(p.param)));
                         });

TEST(ClipCache, SecondRequestSharesTheFirstClip) {
  EXPECT_EQ(clip(ClipId::CountdownTick).get(), clip(ClipId::CountdownTick).get());
  EXPECT_NE(clip(ClipId::CountdownTick).get(), clip(ClipId::StartSound).get());
}

// Bypasses the cache, since clip() would compare one object with itself.
TEST(ClipCache, SynthesisIsReproducible) {
  auto a = synthesizeClip(ClipId::Skid), b = synthesizeClip(ClipId::Skid);
  EXPECT_EQ(a->samples, b->samples);
}

TEST(ClipCache, MusicLoopsLastLongEnoughNotToGrate) {
  for (ClipId id : {ClipId::MenuMusic, ClipId::LevelMusicWinter, ClipId::LevelMusicAutumn,
                    ClipId::LevelMusicSpring, ClipId::LevelMusicSummer})
    EXPECT_GE(clip(id)->length(), 30.0) << clipName(id);
}

TEST(LevelMusic, FollowsTheGroundName) {
  // Letter case is ignored, and an unknown or empty name falls back to Winter.
  const std::pair<const char*, ClipId> cases[] = {
      {"Winter", ClipId::LevelMusicWinter}, {"autumn", ClipId::LevelMusicAutumn},
      {"SPRING", ClipId::LevelMusicSpring}, {"Summer", ClipId::LevelMusicSummer},
      {"Moon", ClipId::LevelMusicWinter},   {"", ClipId::LevelMusicWinter}};
  for (auto [name, want] : cases) EXPECT_EQ(levelMusicFor(name), want) << name;
}

TEST(Pcm16, ClampsOutOfRangeSamples) {
  AudioClip c;
  c.samples = {0.0f, 1.0f, -1.0f, 2.5f, -7.0f, 0.5f};
  // Full scale is 32767 both ways, so -1 gives -32767, not -32768. 0.5 gives 16383.5, which rounds
  // to 16384.
  EXPECT_EQ(c.toPcm16(), (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
}

TEST(WavFile, HasAHeaderAndEverySample) {
  const std::string path = ::testing::TempDir() + "bl_tick.wav";
  auto tick = clip(ClipId::CountdownTick);
  ASSERT_TRUE(writeWavFile(*tick, path));
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at the end, so tellg() is the file size: a 44-byte header plus two bytes per sample.
  EXPECT_EQ(static_cast<size_t>(in.tellg()), 44 + 2 * tick->samples.size());
  in.seekg(0);
  char riff[4], wave[4];
  in.read(riff, 4);
  in.seekg(8);
  in.read(wave, 4);
  EXPECT_EQ(std::string(riff, 4), "RIFF");
  EXPECT_EQ(std::string(wave, 4), "WAVE");
  std::remove(path.c_str());
}

TEST(WavFile, UnwritablePathFailsCleanly) {
  EXPECT_FALSE(writeWavFile(*clip(ClipId::CountdownTick), "/nonexistent-dir/x/tick.wav"));
}

TEST(HeadlessClips, MusicKeepsItsExactLengthWithoutSamples) {
  // Headless runs time music (one-shots end, loops wrap) but never hear it.
  Application::setHeadless(true);
  auto outline = clip(ClipId::FinishMusic);
  auto effect = clip(ClipId::CountdownTick);
  Application::setHeadless(false);
  auto real = synthesizeClip(ClipId::FinishMusic);
  EXPECT_TRUE(outline->samples.empty());
  EXPECT_DOUBLE_EQ(outline->length(), real->length());
  EXPECT_TRUE(outline->loopable);
  EXPECT_EQ(effect->frameCount(), 0u);
  // The sampleless outline must not stay behind as the cached clip.
  EXPECT_FALSE(clip(ClipId::FinishMusic)->samples.empty());
}

}  // namespace

TEST(HeadlessClips, EffectsKeepTheirExactLengthAndLoopFlagWithoutSamples) {
  // Headless one-shots must end and loops wrap exactly when the heard ones do.
  for (int i = 0; i < kClipCount; ++i) {
    const ClipId id = static_cast<ClipId>(i);
    if (clip_makers::isMusic(id)) continue;
    SCOPED_TRACE(clipName(id));
    // Set again on each pass, because the loop body turns it off to build the real clip.
    Application::setHeadless(true);
    auto outline = clip(id);
    Application::setHeadless(false);
    auto real = synthesizeClip(id);
    EXPECT_EQ(outline->frameCount(), 0u) << "nobody hears it: no samples are held";
    EXPECT_EQ(outline->length(), real->length()) << "to the sample";
    EXPECT_EQ(outline->loopable, real->loopable);
    EXPECT_EQ(outline->sampleRate, real->sampleRate);
    EXPECT_EQ(outline->name, real->name);
    // The heard clip is not replaced by the silent one once headless ends.
    EXPECT_EQ(clip(id)->samples, real->samples);
  }
}

}  // namespace bl
