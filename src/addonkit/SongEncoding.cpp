/*
 * Turns interleaved 16-bit stereo samples into a complete Ogg Vorbis or FLAC file held in memory.
 * EncodeSongNow picks the encoder by format. Both encoders walk the samples in blocks of at most
 * BlockFrames frames and append the library's output to a byte buffer as it appears. A refused
 * format, or a FLAC encode that fails midway, becomes a KitFailure once the library's objects are
 * released.
 */
#include "addonkit/SongEncoding.h"

#include "addonkit/KitFailure.h"

#include <FLAC/stream_encoder.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <vector>

namespace zev::addons {

namespace {

constexpr int Channels = 2;
// Frames handed to an encoder at a time: large enough that the calls cost nothing, small enough
// that the float copy stays in the cache.
constexpr std::size_t BlockFrames = 4096;

// Header and body are separate buffers that belong to the stream and may be reused by its next
// call, so both are copied right away.
void AppendPage(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

Bytes EncodeVorbis(std::span<const std::int16_t> frames, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // 0.5 is the VBR quality, not a bit rate. On refusal only info has been set up, so nothing
    // else needs clearing.
    if (vorbis_encode_init_vbr(&info, Channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        throw KitFailure("the Vorbis encoder refuses " + std::to_string(rate) + " Hz stereo");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "ZEV2");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5a455632); // any serial number will do for a file of one stream

    Bytes out;
    out.reserve(frames.size() / 8);
    ogg_packet header, headerComment, headerCodebooks;
    // A Vorbis decoder needs these three packets before any audio, in exactly this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCodebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCodebooks);
    ogg_page page;
    // Flushing, unlike pageout, also emits a page that is not yet full, so the headers end their
    // own page and the audio starts on a fresh one.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // Moves all that is ready from the encoder to the output: blocks become packets, packets
    // become pages. Only pages that have filled up come out here; the rest waits in the stream for
    // the final flush.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    };
    const std::size_t total = frames.size() / Channels;
    for (std::size_t at = 0; at < total; at += BlockFrames) {
        // With 10000 frames the passes take 4096, 4096 and 1808. n is never 0 here, which matters
        // because a count of 0 tells the encoder that the stream ends.
        const std::size_t n = std::min(BlockFrames, total - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        const std::int16_t* in = frames.data() + at * Channels;
        for (std::size_t i = 0; i < n; ++i) {
            // Scales to the range from -1 up to just below 1: -32768 gives -1.0 and 16384 gives
            // 0.5.
            buffer[0][i] = static_cast<float>(in[2 * i]) / 32768.0f;
            buffer[1][i] = static_cast<float>(in[2 * i + 1]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Announces the end, so that the encoder releases its last blocks and marks the final packet.
    // The drain and flush after it are needed to get them into the file.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // Released in the reverse order of setup, since the block refers to dsp and dsp refers to
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

FLAC__StreamEncoderWriteStatus WriteFlac(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                         uint32_t, uint32_t, void* context)
{
    auto& out = *static_cast<Bytes*>(context);
    // Called by the encoder whenever it has bytes ready; context is the buffer given at init,
    // which must live until the encoder has finished.
    out.insert(out.end(), buffer, buffer + bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// Without a seek callback the encoder cannot go back to the stream's header, so the header is
// written right from the start: the total sample count is known before the first frame.
Bytes EncodeFlac(std::span<const std::int16_t> frames, int rate)
{
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    if (encoder == nullptr)
        throw std::bad_alloc();
    const std::size_t total = frames.size() / Channels;
    // The encoder accepts these settings only before it is initialised.
    FLAC__stream_encoder_set_channels(encoder, Channels);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, static_cast<uint32_t>(rate));
    FLAC__stream_encoder_set_compression_level(encoder, 5);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, total);
    Bytes out;
    out.reserve(frames.size());
    if (FLAC__stream_encoder_init_stream(encoder, WriteFlac, nullptr, nullptr, nullptr, &out) !=
        FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        FLAC__stream_encoder_delete(encoder);
        throw KitFailure("the FLAC encoder refuses " + std::to_string(rate) + " Hz stereo");
    }
    // libFLAC takes each sample as a 32-bit integer whatever its depth, so every block is widened
    // into this reused buffer.
    std::vector<FLAC__int32> wide(BlockFrames * Channels);
    bool ok = true;
    for (std::size_t at = 0; at < total && ok; at += BlockFrames) {
        const std::size_t n = std::min(BlockFrames, total - at);
        std::copy_n(frames.data() + at * Channels, n * Channels, wide.begin());
        ok = FLAC__stream_encoder_process_interleaved(encoder, wide.data(), static_cast<uint32_t>(n)) != 0;
    }
    // finish stands first so that it runs even after a failed block. It also writes out the
    // samples still held back, so out is complete only after it.
    ok = FLAC__stream_encoder_finish(encoder) != 0 && ok;
    FLAC__stream_encoder_delete(encoder);
    if (!ok)
        throw KitFailure("the FLAC encoder failed");
    return out;
}

} // namespace

Bytes EncodeSongNow(std::span<const std::int16_t> interleavedStereo, int rate, SongFormat format)
{
    return format == SongFormat::Ogg ? EncodeVorbis(interleavedStereo, rate) : EncodeFlac(interleavedStereo, rate);
}

} // namespace zev::addons
