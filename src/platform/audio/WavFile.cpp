/*
 * Converts between WAV bytes and AudioClip, in memory or through a file. Reading walks the RIFF
 * chunks: the format chunk is parsed and checked first, then the data chunk is decoded sample by
 * sample to float and handed to AudioClip::create. Writing goes the other way, scaling the clip's
 * PCM to float, then encoding it behind a fixed 44-byte header. Failed reads come back as text in
 * the result's error, while a shortened data chunk still decodes and sets a warning.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace hf
{
namespace
{
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Marks a format chunk whose real encoding sits in its extension; parseFormat swaps it for that
// inner tag, so checkFormat rejects it if it is still there.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, lowest first as WAV stores it, so neither the host's byte
// order nor the pointer's alignment matters. The caller checks that the bytes exist.
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The zero defaults do not pass checkFormat, so a Format is usable only after parseFormat has
// returned an empty string.
struct Format
{
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

std::string describeTag(uint16_t tag)
{
    switch (tag)
    {
    case 2: return "Microsoft ADPCM";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MP3";
    default: return "format tag " + std::to_string(tag);
    }
}

// Empty when the format is one we decode.
std::string checkFormat(const Format& f)
{
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported WAV encoding (" + describeTag(f.tag) + "); use integer PCM or 32-bit float";
    if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return "unsupported PCM sample size of " + std::to_string(f.bits) + " bits";
    if (f.tag == kFormatFloat && f.bits != 32)
        return "unsupported float sample size of " + std::to_string(f.bits) + " bits; only 32-bit float is read";
    if (f.channels != 1 && f.channels != 2)
        return "unsupported channel count " + std::to_string(f.channels) + "; only mono and stereo are read";
    if (f.sampleRate <= 0)
        return "invalid sample rate " + std::to_string(f.sampleRate);
    // decodeWav relies on this equality: it divides by blockAlign to count frames but steps by
    // bits / 8 per sample. With the checks above it also keeps blockAlign at 1 or more. 16-bit
    // stereo must give 2 * 2 = 4.
    if (f.blockAlign != f.channels * (f.bits / 8))
        return "inconsistent block alignment " + std::to_string(f.blockAlign);
    return {};
}

// Fills f from the chunk body and returns checkFormat's verdict, empty on success. The caller must
// have made sure that size bytes are really present.
std::string parseFormat(const uint8_t* p, uint32_t size, Format& f)
{
    if (size < 16)
        return "format chunk too short";
    f.tag = readU16(p);
    f.channels = readU16(p + 2);
    // A stored rate of 2^31 or more turns negative here and is then refused by checkFormat.
    f.sampleRate = int(readU32(p + 4));
    f.blockAlign = readU16(p + 12);
    f.bits = readU16(p + 14);
    if (f.tag == kFormatExtensible)
    {
        // The inner format lies past the 16 basic bytes, so the longer length has to be checked
        // before reading at offset 24.
        if (size < 40)
            return "extensible format chunk too short";
        // The sub-format GUID starts with the plain format tag.
        f.tag = readU16(p + 24);
    }
    return checkFormat(f);
}

float decodeSample(const uint8_t* p, const Format& f)
{
    switch (f.bits)
    {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // about 0.992.
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(readU16(p))) / 32768.0f;
    case 24:
    {
        // Loads the three bytes into the top of the word so that the shift back down copies the
        // sign bit. Bytes 00 00 80 become 0x80000000, then -8388608, which decodes to -1.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) / 8388608.0f;
    }
    default:
        if (f.tag == kFormatFloat)
        {
            uint32_t bitsValue = readU32(p);
            float v;
            std::memcpy(&v, &bitsValue, sizeof v);
            // Infinities and NaNs become silence, so they do not reach the clip. Finite values
            // beyond [-1, 1] pass unchanged.
            return std::isfinite(v) ? v : 0.0f;
        }
        return float(double(int32_t(readU32(p))) / 2147483648.0);
    }
}

// Writes the low 16 bits, lowest byte first; higher bits are dropped, which lets putU32 pass its
// upper half after a shift.
void putU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

int bitsOf(WavSampleFormat format)
{
    switch (format)
    {
    case WavSampleFormat::UInt8: return 8;
    case WavSampleFormat::Int16: return 16;
    case WavSampleFormat::Int24: return 24;
    default: return 32;
    }
}

void encodeSample(std::vector<uint8_t>& out, float s, WavSampleFormat format)
{
    double v = std::clamp(double(s), -1.0, 1.0);
    switch (format)
    {
    case WavSampleFormat::UInt8: out.push_back(uint8_t(std::lround(std::min(v * 128.0 + 128.0, 255.0)))); break;
    case WavSampleFormat::Int16: putU16(out, uint16_t(int16_t(std::lround(std::min(v * 32768.0, 32767.0))))); break;
    case WavSampleFormat::Int24:
    {
        uint32_t u = uint32_t(int32_t(std::lround(std::min(v * 8388608.0, 8388607.0))));
        out.push_back(uint8_t(u));
        out.push_back(uint8_t(u >> 8));
        out.push_back(uint8_t(u >> 16));
        break;
    }
    case WavSampleFormat::Int32:
        putU32(out, uint32_t(int32_t(std::llround(std::min(v * 2147483648.0, 2147483647.0)))));
        break;
    case WavSampleFormat::Float32:
    {
        float f = float(v);
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        putU32(out, u);
        break;
    }
    }
}
} // namespace

// Stops at the first data chunk, which must follow a format chunk; other chunks are skipped by
// their declared size. The size in the RIFF header itself is not consulted.
WavLoadResult decodeWav(std::span<const uint8_t> bytes, std::string clipName)
{
    WavLoadResult result;
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE"))
    {
        result.error = "not a RIFF/WAVE file";
        return result;
    }
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint8_t* header = bytes.data() + at;
        // Held in 64 bits so that adding a declared size near 4 GiB to the offset below cannot
        // wrap.
        uint64_t declared = readU32(header + 4);
        std::size_t bodyAt = at + 8;
        uint64_t available = bytes.size() - bodyAt;
        if (tagIs(header, "fmt "))
        {
            if (declared > available)
            {
                result.error = "file truncated inside the format chunk";
                return result;
            }
            result.error = parseFormat(bytes.data() + bodyAt, uint32_t(declared), format);
            if (!result.error.empty())
                return result;
            haveFormat = true;
        }
        else if (tagIs(header, "data"))
        {
            if (!haveFormat)
            {
                result.error = "data chunk comes before the format chunk";
                return result;
            }
            // A cut-off recording is still worth having, so the size shrinks to what is present
            // and only a warning is set.
            uint64_t size = declared;
            if (size > available)
            {
                size = available;
                result.warning = "file truncated: the data chunk declares " + std::to_string(declared) +
                                 " bytes but only " + std::to_string(available) + " are present";
            }
            // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 10 / 4 =
            // 2 frames, and the last 2 bytes are ignored.
            std::size_t frames = std::size_t(size / uint64_t(format.blockAlign));
            std::size_t bytesPerSample = std::size_t(format.bits / 8);
            std::vector<float> samples(frames * std::size_t(format.channels));
            const uint8_t* p = bytes.data() + bodyAt;
            for (std::size_t i = 0; i < samples.size(); ++i, p += bytesPerSample)
                samples[i] = decodeSample(p, format);
            result.clip =
                AudioClip::create(std::move(clipName), format.channels, format.sampleRate, std::move(samples));
            if (!result.clip)
                result.error = "the decoded samples do not make a valid clip";
            return result;
        }
        // Chunks are padded to an even size.
        uint64_t next = uint64_t(bodyAt) + declared + (declared & 1);
        // Keeps the offset within the buffer, so the subtraction for the available bytes cannot go
        // below zero.
        if (next > bytes.size())
            break;
        at = std::size_t(next);
    }
    result.error = haveFormat ? "no data chunk (file truncated?)" : "no format chunk (file truncated?)";
    return result;
}

// Reads the whole file into memory before decoding. The clip is named after the file without
// folder or extension, so "sounds/rain.wav" gives "rain".
WavLoadResult loadWavFile(const std::string& path)
{
    WavLoadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        result.error = "cannot open the file";
        return result;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        result.error = "cannot read the file";
        return result;
    }
    return decodeWav(bytes, std::filesystem::path(path).stem().string());
}

std::vector<uint8_t> encodeWav(const AudioClip& clip, WavSampleFormat format)
{
    const int bits = bitsOf(format);
    const uint32_t blockAlign = uint32_t(clip.channels() * bits / 8);
    const uint32_t dataSize = uint32_t(clip.frames()) * blockAlign;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + 1);
    putTag(out, "RIFF");
    // The RIFF size covers everything after its own 8 bytes, including the pad byte: three frames
    // of 8-bit mono give 36 + 3 + 1 = 40 in a 48-byte file.
    putU32(out, 36 + dataSize + (dataSize & 1));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, format == WavSampleFormat::Float32 ? kFormatFloat : kFormatPcm);
    putU16(out, uint32_t(clip.channels()));
    putU32(out, uint32_t(clip.sampleRate()));
    putU32(out, uint32_t(clip.sampleRate()) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, uint32_t(bits));
    putTag(out, "data");
    // The data size leaves out the pad byte, so a reader does not take it for a sample.
    putU32(out, dataSize);
    const std::size_t count = clip.frames() * std::size_t(clip.channels());
    for (std::size_t i = 0; i < count; ++i)
        encodeSample(out, float(clip.pcm()[i]) / AudioClip::kFullScale, format);
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

// Replaces whatever the file held. The error text is optional: a null pointer is accepted and only
// the return value reports the failure.
bool saveWavFile(const std::string& path, const AudioClip& clip, WavSampleFormat format, std::string* error)
{
    std::vector<uint8_t> bytes = encodeWav(clip, format);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Catches both a failed open and a failed write, since either leaves the stream in a failed
    // state.
    if (!out)
    {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace hf
