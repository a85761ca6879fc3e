#pragma once
// RIFF/WAVE reading and writing. Reads integer PCM of 8, 16, 24 and 32 bits
// and 32-bit float, mono or stereo, at any rate (plain or extensible format
// header). A data chunk cut short by a truncated file keeps the whole frames
// that are there and says so in `warning`; anything unusable is an `error`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hf
{

struct WavLoadResult
{
    AudioClipRef clip;   // none when the data could not be used
    std::string error;   // why not, when clip is none
    std::string warning; // set when the clip loaded but the file was damaged
};

enum class WavSampleFormat
{
    UInt8,
    Int16,
    Int24,
    Int32,
    Float32
};

WavLoadResult decodeWav(std::span<const uint8_t> bytes, std::string clipName);
WavLoadResult loadWavFile(const std::string& path);

std::vector<uint8_t> encodeWav(const AudioClip& clip, WavSampleFormat format);
// [out] error, when given, says why the file could not be written.
bool saveWavFile(const std::string& path, const AudioClip& clip, WavSampleFormat format, std::string* error = nullptr);

} // namespace hf
