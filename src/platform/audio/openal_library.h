#pragma once
// OpenAL Soft, opened at run time by the device backends only: headless runs and
// silent-audio tests never load it (nor the sound servers it pulls in).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

namespace bl::audio_detail {

// Every OpenAL function the backends call. Add a name here to call it as oal().name.
#define BL_OPENAL_FUNCTIONS(X) \
  X(alBufferData) \
  X(alDeleteBuffers) X(alDeleteSources) X(alDistanceModel) X(alDopplerFactor) X(alGenBuffers) X(alGenSources) \
      X(alGetError) X(alGetSourcef) X(alGetSourcei) X(alListenerf) X(alSource3f) X(alSourcePause) \
          X(alSourcePlay) X(alSourceRewind) X(alSourceStop) X(alSourcef) X(alSourcei) X(alcCloseDevice) \
              X(alcCreateContext) X(alcDestroyContext) X(alcGetCurrentContext) X(alcGetIntegerv) \
                  X(alcGetProcAddress) X(alcIsExtensionPresent) X(alcMakeContextCurrent) X(alcOpenDevice)

/// OpenAL's functions under their own names.
struct OpenAlApi {
#define BL_OPENAL_POINTER(name) decltype(&::name) name;
  BL_OPENAL_FUNCTIONS(BL_OPENAL_POINTER)
#undef BL_OPENAL_POINTER
};

/// Opens OpenAL on first use; null when it cannot (the reason is logged once).
const OpenAlApi* loadOpenAl();
/// The loaded functions; only for code running after loadOpenAl() succeeded.
const OpenAlApi& oal();

}  // namespace bl::audio_detail
