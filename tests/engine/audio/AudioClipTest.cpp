/*
 * Feeds WAV and Ogg bytes to the AudioClip loaders and checks the 16-bit samples, shape and error
 * text that come back. Small WAV files are described by a WavLayout, turned into bytes by wav()
 * and passed to the decoder, so a case differs from a valid file in just the fields it sets.
 * Sample files on disk go through a World's assets instead, which lets the same sound be compared
 * in both formats. Loaders report failure by an empty result plus a message in the error string,
 * so the tests check the result before they use a clip.
 */
#include "AudioKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace audiotest {
namespace {

// Takes ints so that a case can mix character and hex literals; the cast keeps the low 8 bits of
// each.
std::vector<std::uint8_t> bytes(std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
}
std::vector<std::uint8_t> floats(std::initializer_list<float> v) {
    std::vector<std::uint8_t> out;
    for (float f : v) {
        // Copies the bit pattern, since a 32-bit float WAV stores the float's own bits; a cast
        // would turn 0.5 into the integer 0.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(out, u);
    }
    return out;
}

struct DecodeCase {
    const char* what;
    WavLayout layout;
    std::vector<std::int16_t> samples;
};

// Narrower and wider samples are scaled to the 16-bit range. An 8-bit value is centred on 128, so
// 255 gives (255 - 128) * 256 = 32512. 24-bit and 32-bit values keep their top 16 bits: bytes FF
// FF 7F are 0x7FFFFF and give 0x7FFF. Floats are scaled by 32767, so 0.5 gives 16383.5, rounded to
// 16384, and 2.0 is limited to 32767.
TEST(AudioWav, DecodesEverySupportedSampleFormatTo16Bits) {
    WavLayout u8;
    u8.bits = 8;
    u8.data = bytes({0, 128, 255});
    WavLayout s16;
    s16.data = bytes({0x2E, 0xFB, 0xFF, 0x7F});  // -1234, 32767
    WavLayout s24;
    s24.bits = 24;
    s24.data = bytes({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F});
    WavLayout s32;
    s32.bits = 32;
    s32.data = bytes({0, 0, 0x34, 0x12});
    WavLayout f32;
    f32.format = 3;
    f32.bits = 32;
    f32.data = floats({0.5f, -1.0f, 2.0f});
    WavLayout stereo;
    stereo.channels = 2;
    stereo.data = bytes({1, 0, 2, 0, 3, 0, 4, 0});
    // This and the next two variants copy s16 after its data is set, so they must decode to the
    // same two samples.
    WavLayout ext = s16;
    ext.extensible = true;
    WavLayout padded = s16;
    padded.oddChunkFirst = true;
    WavLayout cut = s16;
    cut.dataSizeField = 1000;  // claims more than the file holds: keeps what is there
    const DecodeCase cases[] = {
        {"8-bit unsigned", u8, {-32768, 0, 32512}},
        {"16-bit", s16, {-1234, 32767}},
        {"24-bit", s24, {-32768, 32767}},
        {"32-bit", s32, {0x1234}},
        {"32-bit float, clamped", f32, {16384, -32767, 32767}},
        {"stereo", stereo, {1, 2, 3, 4}},
        {"extensible", ext, {-1234, 32767}},
        {"odd chunk before fmt", padded, {-1234, 32767}},
        {"cut-off data", cut, {-1234, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::fromWav(wav(c.layout), "s/x.wav", error);
        // Ends the whole test on failure, not just this case, because the lines below dereference
        // the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->samples, c.samples);
        EXPECT_EQ(clip->channels, c.layout.channels);
        EXPECT_EQ(clip->sampleRate, 8000);
        // The length counts frames, not samples: the stereo case has 4 samples in 2 channels, so 2
        // frames and 2 / 8000 s.
        EXPECT_FLOAT_EQ(clip->length(), float(c.samples.size() / c.layout.channels) / 8000.0f);
        // The clip is named after the file, without folder or extension.
        EXPECT_EQ(clip->name, "x");
    }
}

struct BadCase {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* error;
};

TEST(AudioWav, RefusesBrokenOrUnsupportedFiles) {
    // Starts from a fresh valid mono layout for each case, so the edit is the one thing wrong with
    // the file and the expected error can't come from a leftover of another case.
    auto make = [](auto edit) {
        WavLayout s;
        s.data = bytes({1, 0, 2, 0});
        edit(s);
        return wav(s);
    };
    std::vector<std::uint8_t> notWave = make([](WavLayout&) {});
    // Offset 8 is the first letter of the WAVE tag, after the RIFF tag and the 4-byte size.
    notWave[8] = 'X';
    std::vector<std::uint8_t> truncatedFmt = make([](WavLayout&) {});
    // 30 bytes leave the 12-byte RIFF header, the 8-byte chunk header and 10 of the format's 16
    // bytes.
    truncatedFmt.resize(30);
    // The last column is a part of the message, enough to tell one reason for refusal from
    // another.
    const BadCase cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not WAVE", notWave, "not a RIFF/WAVE file"},
        {"format chunk cut off", truncatedFmt, "format chunk is too short"},
        {"short format chunk", make([](WavLayout& s) { s.fmtSize = 12; }), "format chunk is too short"},
        {"no format", make([](WavLayout& s) { s.withFmt = false; }), "no format chunk"},
        {"no data", make([](WavLayout& s) { s.withData = false; }), "no data chunk"},
        {"ADPCM", make([](WavLayout& s) { s.format = 2; }), "unsupported sample format 2"},
        {"12-bit", make([](WavLayout& s) { s.bits = 12; }), "12-bit samples"},
        {"64-bit float", make([](WavLayout& s) { s.format = 3; s.bits = 64; }), "64-bit float"},
        {"three channels", make([](WavLayout& s) { s.channels = 3; }), "3 channels"},
        {"no channels", make([](WavLayout& s) { s.channels = 0; }), "0 channels"},
        {"rate 0", make([](WavLayout& s) { s.rate = 0; }), "bad sample rate"},
        {"block size", make([](WavLayout& s) { s.blockAlign = 3; }), "block size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(c.file, "s/bad.wav", error));
        // The message has to name the file as well as the reason.
        EXPECT_NE(error.find("s/bad.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AudioClipFile, SampleSoundsLoadThroughTheAssets) {
    World w;
    std::string error;
    auto wavClip = w.rt.assets().load<AudioClip>("samples/sounds/hum-loop.wav", &error);
    ASSERT_TRUE(wavClip) << error;
    EXPECT_EQ(wavClip->channels, 1);
    EXPECT_EQ(wavClip->sampleRate, 11025);
    EXPECT_NEAR(wavClip->length(), 0.4f, 1e-4f);

    auto ogg = w.rt.assets().load<AudioClip>("samples/sounds/hum-loop.ogg", &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_EQ(ogg->channels, 1);
    EXPECT_EQ(ogg->sampleRate, 11025);
    // Looser than the WAV check: 0.01 s is about 110 frames at 11025 Hz.
    EXPECT_NEAR(ogg->length(), 0.4f, 0.01f);
    // Same sound: the decoded Vorbis stays close to the PCM it was made from.
    double diff = 0, energy = 0;
    // The two decoders may differ by some frames, so only the common part is compared.
    std::size_t n = std::min(ogg->samples.size(), wavClip->samples.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The samples are promoted to int before the subtraction, so even -32768 against 32767
        // doesn't overflow.
        diff += std::abs(ogg->samples[i] - wavClip->samples[i]);
        energy += std::abs(wavClip->samples[i]);
    }
    // Vorbis is lossy, so the summed error may reach up to a quarter of the summed amplitude.
    EXPECT_LT(diff, 0.25 * energy);
    EXPECT_GT(energy, 0);

    EXPECT_FALSE(w.rt.assets().load<AudioClip>("samples/sounds/none.wav", &error));
    EXPECT_FALSE(error.empty());
}

// A clip longer than the limit is refused whole, Ogg while it is being decoded.
TEST(AudioClipFile, ClipsLongerThanTheLimitAreRefused) {
    World w;
    for (const char* file : {"samples/sounds/hum-loop.wav", "samples/sounds/hum-loop.ogg"}) {
        SCOPED_TRACE(file);
        std::string error;
        auto bytes = w.rt.assets().readFile(file, &error);
        ASSERT_TRUE(bytes) << error;
        // The span doesn't own the data; bytes must stay alive while decode is in use.
        std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        const bool ogg = std::string_view(file).ends_with(".ogg");
        auto decode = [&](double limit) {
            return ogg ? AudioClip::fromOgg(view, file, error, limit) : AudioClip::fromWav(view, file, error, limit);
        };
        // The sounds last about 0.4 s, so a limit of 0.5 s lets them through and 0.2 s doesn't.
        EXPECT_TRUE(decode(0.5)) << error;
        EXPECT_FALSE(decode(0.2));
        EXPECT_EQ(error, std::string(file) + ": longer than 0.2 s");
    }
}

TEST(AudioClipFile, DecodeSniffsTheFormatAndRefusesOthers) {
    std::string error;
    // Begins with the Ogg page signature but holds no valid stream, so the refusal has to come
    // from the Ogg decoder.
    std::vector<std::uint8_t> junk = bytes({'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3});
    EXPECT_FALSE(AudioClip::decode(junk, "s/junk.ogg", error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos);
    EXPECT_FALSE(AudioClip::decode(bytes({'I', 'D', '3', 4}), "s/song.mp3", error));
    EXPECT_NE(error.find("neither"), std::string::npos);
    WavLayout s;
    s.data = bytes({1, 0});
    EXPECT_TRUE(AudioClip::decode(wav(s), "s/ok.wav", error));
}

TEST(AudioClipFile, MadeInCodeChecksItsShape) {
    EXPECT_FALSE(AudioClip::fromSamples("x", 3, 8000, {}));
    EXPECT_FALSE(AudioClip::fromSamples("x", 1, 0, {}));
    auto c = AudioClip::fromSamples("x", 2, 4, {1, 2, 3});  // half a frame is dropped
    ASSERT_TRUE(c);
    // 3 samples / 2 channels gives 1 whole frame, and 1 frame at 4 Hz lasts 0.25 s.
    EXPECT_EQ(c->frames(), 1u);
    EXPECT_FLOAT_EQ(c->length(), 0.25f);
}

}  // namespace
}  // namespace audiotest
