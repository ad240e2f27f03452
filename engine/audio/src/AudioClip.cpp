/*
 * Turns WAV or Ogg Vorbis bytes, or samples made in code, into clips of interleaved 16-bit PCM.
 * decode() looks at the first four bytes and hands the whole buffer to one of two decoders. The
 * WAV path walks the chunks, checks the format and converts sample by sample; the Ogg path lets
 * libvorbisfile pull bytes through memory callbacks and collects the decoded blocks. Both decoders
 * check channels, rate and length before they build a clip, and on failure return null with a
 * message that starts with the path.
 */
#include <ash/audio/AudioClip.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Ogg Vorbis through libvorbisfile: fuzzed for years, where stb_vorbis crashed on broken headers.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

namespace ash::audio {

namespace {

// Shared upper limit for the three builders; it also keeps a WAV's unsigned 32-bit rate within int
// when it is stored.
constexpr int kMaxRate = 384000;


// Little-endian read that works at any alignment. Each byte is widened to unsigned first, since
// shifting a promoted int by 24 could reach the sign bit. The caller must have four readable
// bytes.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The last dot ends the name, so "sfx/step.left.wav" gives "step.left"; a name without a dot is
// kept whole.
std::string stem(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Reads bits / 8 bytes at p, or four for a float, so the caller must have checked the bit depth
// and the remaining length.
std::int16_t toS16(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // clamp lets NaN through and lround has no defined result for it, so NaN becomes silence,
        // and so do infinities.
        if (!std::isfinite(f)) f = 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        case 8: return static_cast<std::int16_t>((int(p[0]) - 128) * 256);
        case 16: return static_cast<std::int16_t>(u16(p));
        // Bytes are stored lowest first, so skipping one leaves the upper 16 of the 24 bits.
        case 24: return static_cast<std::int16_t>(u16(p + 1));
        default: return static_cast<std::int16_t>(u16(p + 2));  // 32-bit: the high half
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
    // Checked first because the modulo below would divide by zero with no channels. This builder
    // has no error text; null is the only sign of refusal.
    if (channels < 1 || channels > 2 || sampleRate <= 0 || sampleRate > kMaxRate) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels;
    c->sampleRate = sampleRate;
    // Drops an incomplete last frame: five stereo samples become four.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    c->samples = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> b, const std::string& path, std::string& error,
                                              double maxSeconds) {
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: {}", path, why);
        return std::shared_ptr<AudioClip>();
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFmt = false;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0, blockAlign = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // The condition guarantees a full eight-byte chunk header, so the subtraction for avail cannot
    // wrap below zero.
    while (pos + 8 <= b.size()) {
        const std::uint8_t* h = b.data() + pos;
        std::uint32_t size = u32(h + 4);
        std::size_t body = pos + 8;
        std::size_t avail = b.size() - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return fail("the format chunk is too short");
            const std::uint8_t* f = b.data() + body;
            format = u16(f);
            channels = u16(f + 2);
            rate = u32(f + 4);
            blockAlign = u16(f + 12);
            bits = u16(f + 14);
            if (format == 0xFFFE) {  // extensible: the real format is the sub-format's first two bytes
                if (size < 40 || avail < 40) return fail("the extensible format chunk is too short");
                format = u16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = std::min<std::size_t>(size, avail);  // a cut-off file keeps what it has
            // The walk ends at the first data chunk, so a format chunk placed after it is not seen
            // and the file is refused.
            break;
        }
        // RIFF pads chunks to an even length: a chunk of size 5 takes 6 bytes. The check below
        // ends the walk if the sum wrapped round or points past the buffer, so pos always moves
        // forward.
        std::size_t next = body + static_cast<std::size_t>(size) + (size & 1u);
        if (next <= pos || next > b.size()) break;
        pos = next;
    }
    if (!haveFmt) return fail("no format chunk before the data");
    if (!data) return fail("no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return fail(fmt::format("unsupported sample format {} (PCM or 32-bit float only)", format));
    if (isFloat && bits != 32) return fail(fmt::format("{}-bit float samples are not supported", bits));
    if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(fmt::format("{}-bit samples are not supported", bits));
    if (channels < 1 || channels > 2) return fail(fmt::format("{} channels (mono or stereo only)", channels));
    if (rate == 0 || rate > kMaxRate) return fail(fmt::format("bad sample rate {}", rate));
    std::size_t bytesPer = static_cast<std::size_t>(bits / 8);
    std::size_t frameBytes = bytesPer * static_cast<std::size_t>(channels);
    // The conversion loop steps by bytesPer with no gaps, so padded frames would be misread. The
    // bits and channels checks above make frameBytes at least 1, which the division below needs.
    if (blockAlign != frameBytes) return fail("the block size does not match the sample size");

    // Rounds down to whole frames: 1001 bytes of 16-bit mono give 500. The length test comes
    // before the allocation; at 44100 Hz the default limit is 52,920,000 frames.
    std::size_t frames = dataSize / frameBytes;
    if (double(frames) > maxSeconds * rate) return fail(fmt::format("longer than {} s", maxSeconds));
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = stem(path);
    clip->channels = channels;
    clip->sampleRate = static_cast<int>(rate);
    clip->samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = toS16(data + i * bytesPer, bits, isFloat);
    return clip;
}

namespace {

// libvorbisfile reads the bytes through these callbacks.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    // Stays within 0..bytes.size(), which the subtraction in readMemory relies on.
    std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& f = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Counts whole items as fread does: with 10 bytes left and items of 4, a request for 5 copies
    // 8 bytes and returns 2. Zero means the end.
    const std::size_t n = std::min(count, (f.bytes.size() - f.at) / size);
    std::memcpy(out, f.bytes.data() + f.at, n * size);
    f.at += n * size;
    return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(f.bytes.size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? ogg_int64_t(f.at) + offset : size + offset;
    // The position just past the last byte is allowed, as seeking to the end is how the library
    // finds the stream's length. A refused seek leaves the position unchanged.
    if (to < 0 || to > size) return -1;
    f.at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromOgg(std::span<const std::uint8_t> b, const std::string& path, std::string& error,
                                              double maxSeconds) {
    MemoryFile file{b, 0};
    OggVorbis_File vf;
    // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
    // close.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        error = path + ": not a readable Ogg Vorbis file";
        return nullptr;
    }
    // Made only after a successful open, because a failed one cleans up after itself. From here
    // every return releases the decoder state.
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> guard(&vf, &ov_clear);
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    if (channels < 1 || channels > 2) {
        error = fmt::format("{}: {} channels (mono or stereo only)", path, channels);
        return nullptr;
    }
    if (rate <= 0 || rate > kMaxRate) {
        error = fmt::format("{}: bad sample rate {}", path, rate);
        return nullptr;
    }
    // Decoded in blocks, so the length is checked as it grows, not after.
    const std::size_t maxSamples = static_cast<std::size_t>(maxSeconds * rate) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples;
    std::vector<char> block(16384);
    for (;;) {
        int section = 0;
        // Asks for little-endian signed 16-bit samples. The result is a byte count, often less
        // than the block, and section receives the index of the logical stream it came from.
        const long n = ov_read(&vf, block.data(), static_cast<int>(block.size()), 0, 2, 1, &section);
        if (n == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
        if (n < 0) {
            error = path + ": the Ogg Vorbis stream is damaged";
            return nullptr;
        }
        if (n == 0) break;
        // One stream only: a chained file changing its format part way is not played.
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels || now->rate != info->rate) {
            error = path + ": the Ogg Vorbis stream changes its format";
            return nullptr;
        }
        const std::size_t count = static_cast<std::size_t>(n) / 2;
        // Tested before the append, so the vector never grows past the limit. The limit counts
        // samples, not frames: 1200 s of 44100 Hz stereo is 105,840,000.
        if (samples.size() + count > maxSamples) {
            error = fmt::format("{}: longer than {} s", path, maxSeconds);
            return nullptr;
        }
        const std::size_t old = samples.size();
        samples.resize(old + count);
        std::memcpy(samples.data() + old, block.data(), count * 2);
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = stem(path);
    clip->channels = channels;
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::decode(std::span<const std::uint8_t> b, const std::string& path, std::string& error) {
    if (b.size() >= 4 && std::memcmp(b.data(), "RIFF", 4) == 0) return fromWav(b, path, error);
    // "OggS" marks only the container; a file holding another codec gets this far and is refused
    // when fromOgg opens it.
    if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return fromOgg(b, path, error);
    error = path + ": neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

}  // namespace ash::audio
