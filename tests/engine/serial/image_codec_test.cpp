/*
 * Checks the PNG and JPEG codec on small generated images. Pictures go through the encoder and,
 * for PNG, back through the decoder, where each byte must survive. The rest feeds in images whose
 * size and pixels disagree, cut or altered files and headers that announce too much; there the
 * answer is an empty result, or at least an image whose pixel buffer fits its size.
 */
#include "engine/serial/image_codec.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using eng::RgbaImage;

// The i / 7 term shifts the sequence slowly, so the bytes do not simply repeat every 256 and a
// swapped row or channel shows. Byte 7, for example, is 259 + 1 = 260, which is kept as 4.
RgbaImage Pattern(int w, int h) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 7) & 0xFF);
  return image;
}

TEST(ImageCodec, PngRoundTripIsExact) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{17, 5}, std::pair{64, 64}}) {
    const RgbaImage image = Pattern(w, h);
    const auto png = eng::EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(png[1], 'P');
    auto back = eng::DecodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, image.pixels);
  }
}

TEST(ImageCodec, TransparentFogKeepsAlpha) {
  RgbaImage fog;
  fog.width = 3;
  fog.height = 2;
  // The fourth pixel has colour 10, 20, 30 under an alpha of 0. It must come back as it went in,
  // so the codec may neither premultiply nor blank the colour of invisible pixels.
  fog.pixels = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128, 10, 20, 30, 0, 0, 0, 0, 255, 1, 2, 3, 4};
  auto back = eng::DecodePng(eng::EncodePng(fog));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, fog.pixels);
}

TEST(ImageCodec, JpegEncodesADecodableImage) {
  const RgbaImage image = Pattern(40, 30);
  const auto jpeg = eng::EncodeJpeg(image, 85);
  // Keeps the reads from the end below in range. A JPEG starts with the marker FF D8 and ends with
  // FF D9.
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
  EXPECT_FALSE(eng::EncodeJpeg(image, -5).empty()) << "quality is clamped";
  EXPECT_FALSE(eng::EncodeJpeg(image, 500).empty());
}

TEST(ImageCodec, InconsistentImagesEncodeToNothing) {
  RgbaImage bad = Pattern(4, 4);
  // One byte short: 63 where 4 x 4 pixels need 64.
  bad.pixels.pop_back();
  EXPECT_TRUE(eng::EncodePng(bad).empty());
  EXPECT_TRUE(eng::EncodeJpeg(bad).empty());
  EXPECT_TRUE(eng::EncodePng(RgbaImage{}).empty());
  RgbaImage huge;
  huge.width = eng::kMaxImageSide + 1;
  huge.height = 1;
  EXPECT_TRUE(eng::EncodePng(huge).empty());
}

TEST(ImageCodec, MalformedPngsDecodeToNothing) {
  EXPECT_FALSE(eng::DecodePng({}));
  const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_FALSE(eng::DecodePng(garbage));
  const auto png = eng::EncodePng(Pattern(16, 16));
  // A cut file may be refused or still give an image, but then the buffer must have its full 1024
  // bytes.
  for (std::size_t n = 0; n < png.size(); n += 3) {
    std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(n));
    auto image = eng::DecodePng(cut);
    if (image) {
      EXPECT_EQ(image->pixels.size(), 16u * 16u * 4u);
    }
  }
  // The fixed seed repeats the same 500 changes on each run. A change may hit the header, so the
  // buffer is measured against the size that was decoded, not against 16 x 16.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    auto bad = png;
    bad[rng() % bad.size()] = static_cast<std::uint8_t>(rng());
    auto image = eng::DecodePng(bad);
    if (image) {
      EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height * 4);
    }
  }
}

TEST(ImageCodec, OversizedHeadersAreRefusedBeforeDecoding) {
  // A valid PNG header announcing 100000 x 100000 pixels, with no data behind it.
  auto png = eng::EncodePng(Pattern(2, 2));
  auto setBigEndian = [&](std::size_t at, std::uint32_t v) {
    png[at] = static_cast<std::uint8_t>(v >> 24);
    png[at + 1] = static_cast<std::uint8_t>(v >> 16);
    png[at + 2] = static_cast<std::uint8_t>(v >> 8);
    png[at + 3] = static_cast<std::uint8_t>(v);
  };
  // Width and height are big-endian at bytes 16 and 20, after the 8-byte signature and the length
  // and type of the first chunk.
  setBigEndian(16, 100000);
  setBigEndian(20, 100000);
  EXPECT_FALSE(eng::DecodePng(png));
  // A caller's own, smaller bound (a fog texture's saved size).
  const auto small = eng::EncodePng(Pattern(32, 8));
  // The bound applies to the longer side and includes its own value: a width of 32 passes 32 and
  // fails 31.
  EXPECT_TRUE(eng::DecodePng(small, 32));
  EXPECT_FALSE(eng::DecodePng(small, 31));
}

}  // namespace
