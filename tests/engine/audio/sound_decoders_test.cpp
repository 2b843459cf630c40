/*
 * Builds WAVE and Ogg Vorbis data in memory, decodes it and compares the samples, length and error
 * text, then loads clips by path through the asset system. WAVE input is put together chunk by
 * chunk, so a test can bend a single field, while Ogg input comes from the synth encoder and is
 * judged by properties that survive lossy coding. A decoder's result holds either a clip or an
 * error that says why there is none, and the tests read one or the other.
 */
#include "engine/audio/sound_decoders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "tests/engine/audio/wav_bytes.hpp"
#include "tests/support/headless_world.hpp"
#include "tools/audio_synth/encoders.hpp"

namespace {

using wav_bytes::DataChunk;
using wav_bytes::FmtChunk;
using wav_bytes::Format;
using wav_bytes::Put;
using wav_bytes::Riff;

// One encoding with the bytes of a single frame and the 16-bit samples they must become, one for
// each channel.
struct PcmCase {
  const char* what;
  Format format;
  std::vector<std::uint8_t> payload;  // one frame
  std::vector<std::int16_t> expected;
};

TEST(SoundDecoders, WavEncodingsDecodeToSixteenBitSamples) {
  auto f = [](int code, int channels, int bits, int subCode = 1) {
    Format x;
    x.code = code;
    x.channels = channels;
    x.bits = bits;
    x.subCode = subCode;
    return x;
  };
  const float half = 0.5f;
  std::vector<std::uint8_t> floatBytes(4);
  std::memcpy(floatBytes.data(), &half, 4);
  // Samples are little-endian and scaled to 16 bits. An 8-bit sample is centred on 128, so 0xC0
  // gives (192 - 128) * 256 = 16384; the 24-bit bytes FF 34 12 are 0x1234FF, whose low byte is
  // dropped; the float 0.5 becomes 0.5 * 32768 = 16384. 0xEDCC is -0x1234 in two's complement.
  const PcmCase cases[] = {
      {"8-bit unsigned", f(1, 1, 8), {0xC0}, {16384}},
      {"16-bit stereo", f(1, 2, 16), {0x34, 0x12, 0xCC, 0xED}, {0x1234, -0x1234}},
      {"24-bit keeps the top bits", f(1, 1, 24), {0xFF, 0x34, 0x12}, {0x1234}},
      {"32-bit integer", f(1, 1, 32), {0x00, 0x00, 0x00, 0x80}, {-32768}},
      {"32-bit float", f(3, 1, 32), floatBytes, {16384}},
      {"extensible PCM", f(0xFFFE, 1, 16, 1), {0x10, 0x00}, {16}},
  };
  for (const auto& c : cases) {
    auto bytes = Riff({FmtChunk(c.format), DataChunk(c.payload)});
    auto result = eng::DecodeWav(bytes, "clip");
    ASSERT_TRUE(result.clip) << c.what << ": " << result.error;
    EXPECT_EQ(result.clip->channels(), c.format.channels) << c.what;
    EXPECT_EQ(result.clip->sampleRate(), 8000) << c.what;
    EXPECT_EQ(result.clip->samples(), c.expected) << c.what;
    EXPECT_EQ(result.clip->name, "clip");
  }
}

TEST(SoundDecoders, WavLengthAndUnknownChunks) {
  Format f;
  f.rate = 4000;
  // The chunk declares 3 bytes but takes up 4, since RIFF pads odd chunks to an even length. A
  // decoder that skips only 3 would miss the format chunk that follows.
  std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
  std::vector<std::uint8_t> payload(4000 * 2 * 3 / 2, 0);                               // 1.5 s
  auto result = eng::DecodeWav(Riff({list, FmtChunk(f), DataChunk(payload)}), "x");
  ASSERT_TRUE(result.clip) << result.error;
  // 12000 bytes at 2 bytes a frame are 6000 frames, which at 4000 frames a second last 1.5 s.
  EXPECT_EQ(result.clip->frames(), 6000u);
  EXPECT_FLOAT_EQ(result.clip->length(), 1.5f);
}

struct BadCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* error;
};

TEST(SoundDecoders, BrokenWavFilesAreRefusedWithAReason) {
  // Changes one field of an otherwise valid file, so the error can only come from that field.
  auto withFormat = [](auto change) {
    Format f;
    change(f);
    return Riff({FmtChunk(f), DataChunk({0, 0, 0, 0})});
  };
  auto good = Riff({FmtChunk(Format{}), DataChunk({0, 0, 0, 0})});
  // The data chunk still declares 4 bytes while only one is left, so its end lies outside the
  // file.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> shortFmt = {'f', 'm', 't', ' ', 4, 0, 0, 0, 1, 0, 1, 0};
  const BadCase cases[] = {
      {"empty", {}, "not a RIFF WAVE"},
      {"another RIFF kind", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
      {"truncated data", truncated, "past the end"},
      {"no format", Riff({DataChunk({0, 0})}), "no format chunk"},
      {"no data", Riff({FmtChunk(Format{})}), "no data chunk"},
      {"short format", Riff({shortFmt, DataChunk({0, 0})}), "too short"},
      {"no channels", withFormat([](Format& f) { f.channels = 0; }), "channel count"},
      {"nine channels", withFormat([](Format& f) { f.channels = 9; }), "channel count"},
      {"12-bit", withFormat([](Format& f) { f.bits = 12; }), "unsupported encoding"},
      {"compressed", withFormat([](Format& f) { f.code = 2; }), "unsupported encoding"},
      {"rate 0", withFormat([](Format& f) { f.rate = 0; }), "sample rate"},
      {"wrong alignment", withFormat([](Format& f) { f.blockAlign = 3; }), "block alignment"},
  };
  for (const auto& c : cases) {
    auto result = eng::DecodeWav(c.bytes, "bad");
    EXPECT_FALSE(result.clip) << c.what;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
  }
  // DecodeSound gets no file extension and has to go by the leading bytes: "OggS" with nonsense
  // after it must give some error, while an "ID3" start matches no known format and is refused as
  // such.
  EXPECT_NE(eng::DecodeSound(std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3}, "x").error, "");
  EXPECT_NE(eng::DecodeSound(std::vector<std::uint8_t>{'I', 'D', '3', 4}, "x").error.find("neither"),
            std::string::npos);
}

// Samples of a sine at `hz`, interleaved over `channels`.
std::vector<float> Sine(float hz, float seconds, int rate, int channels) {
  std::vector<float> s;
  int frames = static_cast<int>(seconds * static_cast<float>(rate));
  // Each channel gets the same value, so a stereo tone can be checked on its first channel alone.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s.push_back(0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate)));
  return s;
}

TEST(SoundDecoders, OggVorbisDecodesToTheEncodedSound) {
  for (int channels : {1, 2}) {
    std::string error;
    auto ogg = synth::EncodeOgg(Sine(440, 1.0f, 22050, channels), channels, 22050, 0.4f, error);
    ASSERT_FALSE(ogg.empty()) << error;
    auto result = eng::DecodeOgg(ogg, "tone");
    ASSERT_TRUE(result.clip) << result.error;
    const auto& clip = *result.clip;
    EXPECT_EQ(clip.channels(), channels);
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_NEAR(clip.length(), 1.0f, 0.01f);
    // Rising zero crossings of the first channel count the cycles: 440 in one second.
    int crossings = 0;
    // Starts at 1 because each step compares a frame with the one before it. Multiplying by
    // `channels` steps over the interleaved samples, so only the first channel is counted.
    for (std::size_t f = 1; f < clip.frames(); ++f) {
      auto a = clip.samples()[(f - 1) * channels], b = clip.samples()[f * channels];
      if (a < 0 && b >= 0) ++crossings;
    }
    EXPECT_NEAR(crossings, 440, 3) << channels << " channels";
  }
}

TEST(SoundDecoders, DamagedOggNeverCrashes) {
  std::string error;
  auto ogg = synth::EncodeOgg(Sine(300, 0.5f, 22050, 1), 1, 22050, 0.4f, error);
  ASSERT_FALSE(ogg.empty());
  // The cuts leave only the "OggS" mark, a piece of the headers, a third of the file, and all but
  // its last byte.
  for (std::size_t keep : {std::size_t{4}, std::size_t{40}, ogg.size() / 3, ogg.size() - 1}) {
    std::vector<std::uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(keep));
    auto result = eng::DecodeOgg(cut, "cut");
    // Either a shorter sound or a clear refusal; never more than was there.
    if (result.clip)
      EXPECT_LE(result.clip->length(), 0.51f) << keep;
    else
      EXPECT_FALSE(result.error.empty()) << keep;
  }
  std::vector<std::uint8_t> scrambled = ogg;
  // Flips bits in every seventh byte. The first page of a Vorbis stream is 58 bytes long, so
  // starting at 60 leaves it whole and the damage is met further in. The result is ignored:
  // returning at all is what counts.
  for (std::size_t i = 60; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
  (void)eng::DecodeOgg(scrambled, "scrambled");
}

class SoundClipAssets : public testing_support::HeadlessWorld {
 protected:
  // Puts the file under the "content" folder that the test later makes the asset root, so `rel` is
  // also the load path once its extension is removed.
  void Write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    auto file = tempDir / "content" / eng::Paths::FromUtf8(rel);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    eng::Assets::SetRoots({});
    HeadlessWorld::TearDown();
  }
};

TEST_F(SoundClipAssets, LoadByPathPrefersOggAndNamesTheClipAfterItsFile) {
  std::string error;
  // 800 frames at 8000 a second give the 0.1 s expected below. The two Theme files differ on
  // purpose, one second of mono against two of stereo, so the loaded clip shows which file was
  // read.
  Write("Audio/Effects/金币掉落.wav", wav_bytes::Mono16(8000, 800));
  Write("Audio/BGM/Theme.wav", wav_bytes::Mono16(8000, 8000));
  Write("Audio/BGM/Theme.ogg", synth::EncodeOgg(Sine(220, 2.0f, 22050, 2), 2, 22050, 0.3f, error));
  // These six bytes end inside the RIFF size field, so the file is found but cannot be decoded.
  // That is logged as an error, and the load gives no clip, just as for a missing file.
  Write("Audio/Effects/Broken.wav", {'R', 'I', 'F', 'F', 0, 0});
  eng::Assets::SetRoots({tempDir / "content"});

  auto coin = eng::Assets::Load<eng::SoundClip>("Audio/Effects/金币掉落");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->name, "金币掉落");
  EXPECT_FLOAT_EQ(coin->length(), 0.1f);

  auto theme = eng::Assets::Load<eng::SoundClip>("Audio/BGM/Theme");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->channels(), 2);  // the Ogg file, not the WAVE beside it
  EXPECT_NEAR(theme->length(), 2.0f, 0.02f);

  EXPECT_FALSE(eng::Assets::Load<eng::SoundClip>("Audio/Effects/Broken"));
  EXPECT_TRUE(log->HasError("SoundClip: cannot decode \"Audio/Effects/Broken\""));
  EXPECT_FALSE(eng::Assets::Load<eng::SoundClip>("Audio/Effects/Missing"));
}

}  // namespace
