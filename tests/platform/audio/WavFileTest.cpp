/*
 * Checks that WAV data survives encoding and decoding, and that damaged or unsupported data ends
 * in a warning or an error text instead of a bad clip. encodeWav yields bytes that the tests
 * decode as they are, or first cut, extend or patch at fixed header offsets. decodeWav reports
 * through its result, while AudioClip::load adds the file access and writes problems to the log.
 * The offsets assume the 44-byte header that encodeWav writes for PCM: 12 bytes of RIFF header, 24
 * of format chunk and 8 of data chunk header.
 */
#include "platform/audio/WavFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace hf;

namespace
{
// Fills interleaved frames with a sine, shifted by one radian for each channel so that swapped
// channels would show. The peak of 0.9 stays within full scale, so integer formats need not clip.
AudioClipRef rampClip(int channels, int rate, int frames)
{
    std::vector<float> s(std::size_t(channels * frames));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[std::size_t(i * channels + c)] = std::sin(0.05f * float(i) + float(c)) * 0.9f;
    return AudioClip::create("ramp", channels, rate, std::move(s));
}

// Writes the value with its lowest byte first, as RIFF does: 258 becomes 2, 1, 0, 0. The four
// bytes must already exist in the buffer.
void putU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = uint8_t(v >> (8 * i));
}

std::filesystem::path tempPath(const std::string& name)
{
    // The process id in the directory name keeps test runs at the same time from touching each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("hf_wav_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}
} // namespace

TEST(WavFile, EncodedClipsDecodeToTheSameSamples)
{
    struct Case
    {
        WavSampleFormat format;
        float tolerance;
    };
    // The tolerances follow the sample width: one 8-bit step is about 1/128 and one 16-bit step
    // about 1/32768, while floats must come back exactly.
    const Case cases[] = {
        {WavSampleFormat::UInt8, 1.0f / 100.0f}, {WavSampleFormat::Int16, 1.0f / 30000.0f},
        {WavSampleFormat::Int24, 1e-6f},         {WavSampleFormat::Int32, 1e-6f},
        {WavSampleFormat::Float32, 0.0f},
    };
    for (int channels : {1, 2})
        for (const Case& c : cases)
        {
            // In mono, 301 frames make 301 bytes at 8 bits and 903 at 24, both odd. The stereo
            // sizes are even.
            AudioClipRef original = rampClip(channels, 22050, 301); // odd length: padded data chunk
            WavLoadResult loaded = decodeWav(encodeWav(*original, c.format), "copy");
            ASSERT_TRUE(loaded.clip) << loaded.error;
            EXPECT_TRUE(loaded.warning.empty());
            EXPECT_EQ(loaded.clip->channels(), channels);
            EXPECT_EQ(loaded.clip->sampleRate(), 22050);
            ASSERT_EQ(loaded.clip->frames(), original->frames());
            EXPECT_NEAR(loaded.clip->length(), 301.0f / 22050.0f, 1e-7f);
            // Keeps the largest error over all samples, so a bad format gives one failure instead
            // of hundreds.
            float worst = 0.0f;
            for (std::size_t f = 0; f < original->frames(); ++f)
                for (int ch = 0; ch < channels; ++ch)
                    worst = std::max(worst, std::fabs(loaded.clip->sample(f, ch) - original->sample(f, ch)));
            EXPECT_LE(worst, c.tolerance) << "format " << int(c.format) << ", " << channels << " channel(s)";
        }
}

TEST(WavFile, FileRoundTripNamesTheClipAfterTheFile)
{
    auto path = tempPath("footstep.wav");
    AudioClipRef original = rampClip(2, 48000, 4800);
    ASSERT_TRUE(saveWavFile(path.string(), *original, WavSampleFormat::Int16));
    LogCapture log;
    AudioClipRef loaded = AudioClip::load(path.string());
    // Removed before the assertions, since a failing ASSERT leaves the test and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "footstep");
    EXPECT_EQ(loaded->frames(), 4800u);
    EXPECT_NEAR(loaded->length(), 0.1f, 1e-6f);
    EXPECT_EQ(log.errors() + log.warnings(), 0);
}

TEST(WavFile, SkipsUnknownChunksIncludingOddSizedOnes)
{
    AudioClipRef original = rampClip(1, 8000, 10);
    std::vector<uint8_t> wav = encodeWav(*original, WavSampleFormat::Int16);
    // Insert a 3-byte "LIST" chunk (padded to 4) between fmt and data.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    // The RIFF size at byte 4 counts what follows the first 8 bytes, so it must grow with the
    // inserted chunk.
    putU32(wav, 4, uint32_t(wav.size() - 8));
    WavLoadResult loaded = decodeWav(wav, "x");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    EXPECT_EQ(loaded.clip->frames(), 10u);
}

TEST(WavFile, TruncatedDataKeepsTheWholeFramesAndWarns)
{
    AudioClipRef original = rampClip(2, 44100, 1000);
    std::vector<uint8_t> wav = encodeWav(*original, WavSampleFormat::Int24);
    // Cut in the middle of a frame (6 bytes a frame).
    wav.resize(44 + 6 * 400 + 5);
    WavLoadResult loaded = decodeWav(wav, "cut");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    // The 5 bytes left over are one short of a frame and are dropped.
    EXPECT_EQ(loaded.clip->frames(), 400u);
    EXPECT_NE(loaded.warning.find("truncated"), std::string::npos);

    // Through the file loader the damage is logged as a warning.
    auto path = tempPath("cut.wav");
    {
        // The inner block closes the stream, so the data is written out before the loader opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    }
    LogCapture log;
    EXPECT_TRUE(AudioClip::load(path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("truncated"));
}

TEST(WavFile, UnusableFilesGiveAClearErrorAndNoClip)
{
    std::vector<uint8_t> good = encodeWav(*rampClip(1, 8000, 50), WavSampleFormat::Int16);
    auto withFormat = [&](uint16_t tag, uint16_t bits, uint16_t channels) {
        // Each call patches its own copy of the good file, so the cases do not affect one another.
        std::vector<uint8_t> w = good;
        w[20] = uint8_t(tag);
        w[21] = uint8_t(tag >> 8);
        // Writing the low byte is enough for the channels, block align and bits used here, all
        // below 256. Six 16-bit channels give a block align of 12.
        w[22] = uint8_t(channels);
        w[32] = uint8_t(channels * bits / 8); // block align
        w[34] = uint8_t(bits);
        return w;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Thirty bytes end 10 bytes into the 16-byte format chunk; 36 bytes end exactly after it,
    // where the data chunk should begin.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 30);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"cut in the format chunk", headerOnly, "truncated"},
        {"cut before data", noData, "no data chunk"},
        {"ADPCM", withFormat(2, 4, 1), "ADPCM"},
        {"64-bit float", withFormat(3, 64, 1), "64 bits"},
        {"12-bit PCM", withFormat(1, 12, 1), "12 bits"},
        {"six channels", withFormat(1, 16, 6), "channel count 6"},
    };
    for (const Case& c : cases)
    {
        WavLoadResult r = decodeWav(c.bytes, "bad");
        EXPECT_FALSE(r.clip) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(WavFile, EveryCutOfAFileIsHandled)
{
    // No crash, no read past the end, whatever the length.
    std::vector<uint8_t> wav = encodeWav(*rampClip(2, 8000, 20), WavSampleFormat::Float32);
    // Runs from no bytes at all to the complete file, so cuts fall inside every header field and
    // every sample.
    for (std::size_t n = 0; n <= wav.size(); ++n)
    {
        WavLoadResult r = decodeWav(std::span<const uint8_t>(wav.data(), n), "cut");
        // A cut may still give a shorter clip, but a result with neither clip nor error is not
        // allowed.
        EXPECT_TRUE(r.clip || !r.error.empty()) << n;
    }
}

TEST(WavFile, MissingFileIsLoggedAsAnError)
{
    LogCapture log;
    EXPECT_FALSE(AudioClip::load("/nonexistent/dir/none.wav"));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("cannot open"));
}
