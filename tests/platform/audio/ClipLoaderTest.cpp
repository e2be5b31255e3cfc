/*
 * Tests the decoding of sound files to float samples and the error texts for files that cannot be
 * decoded. WAV input is assembled in memory by the small byte writers below, so a test can choose
 * any header field or damage the result at a known offset. The Ogg test reads a real file from the
 * test data folder and judges the sound by its length, peak and pitch, because lossy coding does
 * not return exact samples.
 */
#include "platform/audio/AudioClipLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV stores its numbers: 0x01020304 is appended as 04 03 02 01.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Appends exactly four characters without the terminating zero, so the text must have at least
// four.
void Tag(Bytes& b, const char* t) {
    // Byte by byte: GCC 12 at -O2 warns (falsely) on a ranged insert of a string literal here.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(t[i]));
}

// A WAV file with the given format fields and raw sample bytes.
Bytes Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          const Bytes& data) {
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    Put32(b, static_cast<std::uint32_t>(36 + data.size()));
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame. For 44100 Hz, 16-bit stereo these are 176400 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    Tag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Each format gets the same four levels in its own scale: zero, half, lowest and highest. One list
// of expected floats then serves all five files.
TEST(ClipLoader, DecodesEveryWavSampleFormatToTheSameValues) {
    Bytes pcm16, pcm8, pcm24, pcm32, f32;
    for (std::int16_t v : {0, 16384, -32768, 32767})
        Put16(pcm16, static_cast<std::uint16_t>(v));
    // 8-bit WAV samples are unsigned with silence at 128: 192 is (192 - 128) / 128 = 0.5, and 255
    // gives about 0.992, which is why the comparison below allows 0.01.
    for (std::uint8_t v : {128, 192, 0, 255})
        pcm8.push_back(v);
    // The low three bytes of the two's complement value are kept, so 4194304 becomes 00 00 40 and
    // -8388608 becomes 00 00 80.
    for (std::int32_t v : {0, 4194304, -8388608, 8388607})
        for (int i = 0; i < 3; ++i)
            pcm24.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    for (std::int64_t v : {0LL, 1073741824LL, -2147483648LL, 2147483647LL})
        Put32(pcm32, static_cast<std::uint32_t>(v));
    for (float v : {0.0f, 0.5f, -1.0f, 1.0f}) {
        std::uint32_t raw;
        // Copies the bit pattern; a cast would convert the value to an integer instead.
        std::memcpy(&raw, &v, 4);
        Put32(f32, raw);
    }
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {{"pcm16", Wav(1, 1, 22050, 16, pcm16)},
                          {"pcm8", Wav(1, 1, 22050, 8, pcm8)},
                          {"pcm24", Wav(1, 1, 22050, 24, pcm24)},
                          {"pcm32", Wav(1, 1, 22050, 32, pcm32)},
                          {"float", Wav(3, 1, 22050, 32, f32)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::AudioClipPtr clip = audio::LoadClip(c.file, "Sound/test.wav");
        ASSERT_EQ(clip->samples(), 4);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        const float expected[] = {0.0f, 0.5f, -1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(clip->data()[static_cast<std::size_t>(i)], expected[i], 0.01f) << i;
    }
    // The same 8 bytes read as stereo are two frames of two samples. The clip counts frames, so
    // samples() is 2 and the length is 2 / 44100 s.
    const engine::AudioClipPtr stereo = audio::LoadWav(Wav(1, 2, 44100, 16, pcm16), "stereo.wav");
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), 2);
    EXPECT_NEAR(stereo->length(), 2.0f / 44100.0f, 1e-7f);
}

TEST(ClipLoader, BrokenFilesFailWithTheFileNameAndTheReason) {
    Bytes pcm(8, 0);
    Bytes noData = Wav(1, 1, 22050, 16, pcm);
    // Offset 36 is where the "data" tag starts in a file made by Wav, so the samples end up in a
    // chunk of another name.
    std::memcpy(noData.data() + 36, "junk", 4);
    Bytes cut = Wav(1, 1, 22050, 16, pcm);
    // The header still promises 8 bytes while 5 are left.
    cut.resize(cut.size() - 3);
    struct Case {
        Bytes file;
        const char* message;
    };
    // The content picks the decoder, not the name: a file called bad.wav that starts with "OggS"
    // is reported as a broken Ogg stream.
    const Case cases[] = {
        {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
         "Sound/bad.wav: not a WAV file (no RIFF/WAVE header)"},
        {noData, "Sound/bad.wav: WAV data chunk missing"},
        {cut, "Sound/bad.wav: WAV data chunk is cut off (5 of 8 bytes)"},
        {Wav(2, 1, 22050, 4, pcm), "Sound/bad.wav: unsupported WAV encoding 2 (PCM or float only)"},
        {Wav(1, 1, 22050, 12, pcm), "Sound/bad.wav: unsupported WAV sample size 12 bits"},
        {Wav(1, 6, 22050, 16, Bytes(12, 0)), "Sound/bad.wav: 6 channels (mono or stereo only)"},
        {Wav(1, 1, 0, 16, pcm), "Sound/bad.wav: WAV sample rate 0"},
        {Bytes{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5}, "Sound/bad.wav: not a readable Ogg Vorbis stream"},
        {Bytes{'I', 'D', '3', 4}, "Sound/bad.wav: not a WAV or Ogg file"},
    };
    for (const Case& c : cases) {
        try {
            audio::LoadClip(c.file, "Sound/bad.wav");
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const audio::AudioLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    try {
        audio::LoadClipFile("/nonexistent/Sound/missing.ogg");
        ADD_FAILURE() << "no error for a missing file";
    } catch (const audio::AudioLoadError& e) {
        // rfind with position 0 tests for a prefix, which leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/Sound/missing.ogg: cannot open", 0), 0u)
            << e.what();
    }
}

TEST(ClipLoader, DecodesOggVorbis) {
    // A quarter second of a 440 Hz sine at half scale, 22050 Hz mono, made with sox.
    const engine::AudioClipPtr clip = audio::LoadClipFile(std::string(GR_AUDIO_TEST_DATA) + "/tone.ogg");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    EXPECT_NEAR(clip->peak(), 0.5f, 0.05f);
    // Zero crossings upwards: 440 a second.
    int crossings = 0;
    for (std::size_t i = 1; i < clip->data().size(); ++i)
        crossings += clip->data()[i - 1] < 0.0f && clip->data()[i] >= 0.0f;
    // 440 crossings a second over a quarter second make 110, with 2 to spare for the clip's ends.
    EXPECT_NEAR(crossings, 110, 2);
}

} // namespace
