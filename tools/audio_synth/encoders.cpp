/*
 * Turns interleaved float samples into complete sound files in memory. The WAVE path writes a
 * fixed header and then the clamped samples. The Ogg path runs a pipeline: samples go into the
 * Vorbis analyser, blocks come out as packets, packets are gathered into Ogg pages, and finished
 * pages are appended to the result.
 */
#include "tools/audio_synth/encoders.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// RIFF numbers are little-endian: Put32 of 0x12345678 gives the bytes 78 56 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Copies at once, because the page points into memory the stream reuses on later calls.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate) {
  std::vector<std::uint8_t> b;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  PutTag(b, "RIFF");
  // The size counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the
  // data chunk's header, then the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<std::uint32_t>(channels));
  Put32(b, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: 44100 Hz mono gives 88200 and 2.
  Put32(b, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(b, static_cast<std::uint32_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : samples) {
    // Scaling by 32767 keeps both sides symmetric, so -1 becomes -32767 and -32768 never occurs.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  }
  return b;
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality,
                                    std::string& error) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Testing the channel count first also protects the division by it further down.
  if (channels < 1 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    error = "the Vorbis encoder refuses " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "ashblade audio-synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x61736862);  // a fixed serial number keeps the files identical per build

  ogg_packet header, headerComment, headerCode;
  // A decoder needs these three packets before any sound. Flushing them afterwards makes the audio
  // start on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Samples left over from an incomplete last frame are ignored.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  const std::size_t chunk = 4096;
  std::size_t done = 0;
  bool ended = false;
  while (!ended) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0.
    std::size_t n = std::min(chunk, frames - done);
    if (n == 0) {
      // Writing zero frames tells the encoder that the input is over, so it releases its last
      // blocks and marks the final packet.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Pushes out a partly filled page and guarantees the loop ends even if no end-of-stream page
    // appeared.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
      ended = true;
    }
  }
  // Torn down in reverse order of setup, since the analyser state still refers to the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace synth
