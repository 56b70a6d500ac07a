#include "outside/signal/file/flac_writer_internal.hpp"

#include <FLAC/stream_encoder.h>
#include <emmintrin.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "outside/signal/file/flac_frames_internal.hpp"
#include "outside/signal/file/lasterror_internal.hpp"
#include "outside/signal/file/md5_internal.hpp"
#include "outside/signal/file/metadata_internal.hpp"
#include "outside/signal/file/temp_target_internal.hpp"

// libFLAC exports this call (its command-line tool uses it) without
// declaring it in the installed headers: the writer makes the digest of the
// whole stream itself, so the pieces' encoders need not.
extern "C" FLAC_API FLAC__bool FLAC__stream_encoder_set_do_md5(FLAC__StreamEncoder *encoder, FLAC__bool value);

namespace velmsig {
namespace {

// Compression level 5 with blocks of 4096 frames, as libsndfile encodes;
// a piece is 32 blocks, a few seconds of sound.
constexpr int kCompressionLevel = 5;
constexpr int kBlockFrames = 4096;
constexpr int64_t kPieceFrames = int64_t{kBlockFrames} * 32;

// The encoder's frames as it makes them, numbered from 0.
struct Made {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> frame_sizes;
};

// One piece of the stream and what it becomes: its frames, numbered in the
// stream, and its samples as the stream's digest takes them.  Pieces are
// used again and again, so their buffers keep their room.
struct Piece {
    std::vector<float> floats;
    uint32_t first_frame = 0;
    std::vector<FLAC__int32> samples;
    Made made;
    std::vector<uint8_t> frames;
    std::vector<uint8_t> digested;
    uint32_t min_frame_bytes = 0, max_frame_bytes = 0;
    bool ok = false;
    bool done = false;
};

struct EncoderDeleter {
    void operator()(FLAC__StreamEncoder *e) const { FLAC__stream_encoder_delete(e); }
};

FLAC__StreamEncoderWriteStatus keep_frame(const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t bytes,
                                          uint32_t samples, uint32_t, void *client)
{
    // The encoder's own header is left out: the writer makes the stream's.
    if (samples == 0) return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    auto *made = static_cast<Made *>(client);
    made->bytes.insert(made->bytes.end(), buffer, buffer + bytes);
    made->frame_sizes.push_back(uint32_t(bytes));
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// An encoder set up for the stream, not yet started; null when FLAC
// refuses the format.
std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> make_encoder(const flac::StreamInfo &info)
{
    std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> e(FLAC__stream_encoder_new());
    if (!e) return nullptr;
    const bool subset = FLAC__format_sample_rate_is_subset(uint32_t(info.rate));
    const bool set = FLAC__stream_encoder_set_channels(e.get(), uint32_t(info.channels)) &&
                     FLAC__stream_encoder_set_bits_per_sample(e.get(), uint32_t(info.bits)) &&
                     FLAC__stream_encoder_set_sample_rate(e.get(), uint32_t(info.rate)) &&
                     FLAC__stream_encoder_set_compression_level(e.get(), kCompressionLevel) &&
                     FLAC__stream_encoder_set_blocksize(e.get(), kBlockFrames) &&
                     FLAC__stream_encoder_set_streamable_subset(e.get(), subset) &&
                     FLAC__stream_encoder_set_do_md5(e.get(), false);
    return set ? std::move(e) : nullptr;
}

// libsndfile's conversion with clipping: full scale is 2^(bits-1), the top
// code is one below, and the rest rounds to the nearest (ties to even),
// four samples at a time; NaN (which has no sample value) becomes silence.
void to_samples(const float *in, FLAC__int32 *out, size_t count, float scale)
{
    const __m128 factor = _mm_set1_ps(scale), low = _mm_set1_ps(-scale), high = _mm_set1_ps(scale - 1);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128 v = _mm_mul_ps(_mm_loadu_ps(in + i), factor);
        v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
        v = _mm_min_ps(_mm_max_ps(v, low), high);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_cvtps_epi32(v));
    }
    for (; i < count; ++i) {
        const float v = in[i] * scale;
        out[i] = std::isnan(v) ? 0 : FLAC__int32(std::lrint(std::clamp(v, -scale, scale - 1)));
    }
}

// The samples as the stream's digest takes them: little-endian integers of
// their byte width.
void to_digested(const FLAC__int32 *samples, size_t count, int width, uint8_t *out)
{
    if (width == 2) {
        for (size_t i = 0; i < count; ++i) {
            const auto v = uint16_t(samples[i]);
            out[2 * i] = uint8_t(v);
            out[2 * i + 1] = uint8_t(v >> 8);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i)
        for (int b = 0; b < width; ++b) *out++ = uint8_t(uint32_t(samples[i]) >> (8 * b));
}

// Encodes samples (false when FLAC refuses the format or fails).
bool encode_samples(const flac::StreamInfo &info, const std::vector<FLAC__int32> &samples, Made *made)
{
    auto e = make_encoder(info);
    if (!e || FLAC__stream_encoder_init_stream(e.get(), keep_frame, nullptr, nullptr, nullptr, made) !=
                  FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        return false;
    const auto frames = uint32_t(samples.size() / size_t(info.channels));
    return FLAC__stream_encoder_process_interleaved(e.get(), samples.data(), frames) &&
           FLAC__stream_encoder_finish(e.get());
}

// Everything a piece needs but the order of the stream, done on a thread of
// its own: the samples to integers, their bytes for the digest (little-endian
// integers of their byte width), the frames and their numbers.
void encode_piece(const flac::StreamInfo &info, Piece *piece)
{
    const int width = info.bits / 8;
    const size_t count = piece->floats.size();
    piece->samples.resize(count);
    piece->digested.resize(count * size_t(width));
    to_samples(piece->floats.data(), piece->samples.data(), count, float(1 << (info.bits - 1)));
    to_digested(piece->samples.data(), count, width, piece->digested.data());
    piece->made.bytes.clear();
    piece->made.frame_sizes.clear();
    piece->frames.clear();
    piece->min_frame_bytes = piece->max_frame_bytes = 0;
    piece->ok = false;
    if (!encode_samples(info, piece->samples, &piece->made)) return;
    const uint8_t *frame = piece->made.bytes.data();
    uint32_t number = piece->first_frame;
    for (const uint32_t size : piece->made.frame_sizes) {
        const size_t before = piece->frames.size();
        if (!flac::append_renumbered(frame, size, number++, &piece->frames)) return;
        const auto renumbered = uint32_t(piece->frames.size() - before);
        piece->min_frame_bytes = piece->min_frame_bytes ? std::min(piece->min_frame_bytes, renumbered) : renumbered;
        piece->max_frame_bytes = std::max(piece->max_frame_bytes, renumbered);
        frame += size;
    }
    piece->ok = true;
}

bool write_all(int fd, const uint8_t *bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

class FlacWriter final : public TargetWriter {
public:
    FlacWriter(std::string target, std::string temp, UniqueFd fd, int container, const flac::StreamInfo &info)
        : TargetWriter(std::move(target), std::move(temp), std::move(fd), container), info_(info),
          filling_(std::make_unique<Piece>())
    {
        const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
        in_flight_ = workers + 1;
        // Without a thread to be had the pieces encode on the writing thread.
        try {
            for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
        }
    }

    ~FlacWriter() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        for (std::thread &t : workers_) t.join();
    }

    bool start(const AUDIOMETADATA *meta)
    {
        const std::vector<uint8_t> header =
            flac::stream_header(info_, FLAC__VENDOR_STRING, metadata_to_comments(meta));
        return write_all(file_.fd(), header.data(), header.size()) || fail();
    }

    bool write(const float *interleaved, int64_t frames) override
    {
        if (failed_ || !interleaved || frames < 0) {
            set_last_error(failed_ ? AUDIO_ERROR_WRITE : AUDIO_ERROR_BAD_ARGUMENT);
            return false;
        }
        const size_t channels = size_t(info_.channels);
        while (frames > 0) {
            std::vector<float> &floats = filling_->floats;
            const int64_t room = kPieceFrames - int64_t(floats.size() / channels);
            const int64_t take = std::min(room, frames);
            const size_t count = size_t(take) * channels;
            floats.insert(floats.end(), interleaved, interleaved + count);
            interleaved += count;
            frames -= take;
            info_.frames += uint64_t(take);
            if (take == room && !send_piece()) return false;
        }
        return true;
    }

    bool commit() override
    {
        if (failed_ || (!filling_->floats.empty() && !send_piece())) return fail();
        while (!sent_.empty())
            if (!join_oldest()) return fail();
        // A stream without frames would not open again.
        if (info_.frames == 0) {
            fail();
            set_last_error(AUDIO_ERROR_UNSUPPORTED_FORMAT);
            return false;
        }
        digest_.finish(info_.md5);
        const std::vector<uint8_t> block = flac::stream_info_block(info_);
        if (pwrite(file_.fd(), block.data(), block.size(), flac::kStreamInfoOffset) != ssize_t(block.size()))
            return fail();
        if (!file_.sync()) return fail();
        return replace();
    }

private:
    // A worker encodes the pieces in the order they come until the writer goes.
    void work()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return closing_ || !todo_.empty(); });
            if (closing_) return;
            Piece *piece = todo_.front();
            todo_.pop_front();
            lock.unlock();
            encode_piece(info_, piece);
            lock.lock();
            piece->done = true;
            changed_.notify_all();
        }
    }

    // Hands the full piece to the workers; first waits for the oldest when
    // enough are under way.
    bool send_piece()
    {
        if (sent_.size() >= in_flight_ && !join_oldest()) return false;
        Piece *piece = filling_.get();
        piece->first_frame = uint32_t(sent_frames_ / kBlockFrames);
        piece->done = false;
        sent_frames_ += int64_t(piece->floats.size() / size_t(info_.channels));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.push_back(std::move(filling_));
            if (!workers_.empty()) todo_.push_back(piece);
        }
        changed_.notify_all();
        if (workers_.empty()) {
            encode_piece(info_, piece);
            piece->done = true;
        }
        if (spare_.empty()) {
            filling_ = std::make_unique<Piece>();
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
        filling_->floats.clear();
        return true;
    }

    // Adds the oldest piece to the digest and writes its frames.
    bool join_oldest()
    {
        Piece *piece = sent_.front().get();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [piece] { return piece->done; });
        }
        spare_.push_back(std::move(sent_.front()));
        sent_.pop_front();
        if (!piece->ok) return fail();
        digest_.add(piece->digested.data(), piece->digested.size());
        info_.min_frame_bytes = info_.min_frame_bytes ? std::min(info_.min_frame_bytes, piece->min_frame_bytes)
                                                      : piece->min_frame_bytes;
        info_.max_frame_bytes = std::max(info_.max_frame_bytes, piece->max_frame_bytes);
        return write_all(file_.fd(), piece->frames.data(), piece->frames.size()) || fail();
    }

    flac::StreamInfo info_;  // the workers read only what stays fixed: rate, channels, bits
    size_t in_flight_ = 0;
    std::unique_ptr<Piece> filling_;
    std::deque<std::unique_ptr<Piece>> sent_;  // in the stream's order
    std::vector<std::unique_ptr<Piece>> spare_;
    int64_t sent_frames_ = 0;
    Md5 digest_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece *> todo_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

std::unique_ptr<FileWriter> create_flac_writer(std::string target, std::string temp, UniqueFd fd, int container,
                                               const _audio_format &format, int bits, const AUDIOMETADATA *meta)
{
    flac::StreamInfo info;
    info.block_size = kBlockFrames;
    info.rate = format.sampleRate;
    info.channels = format.numChannels;
    info.bits = bits;
    // An encoder started on no samples tells whether FLAC takes the format.
    Made nothing;
    if ((bits != 8 && bits != 16 && bits != 24) || !encode_samples(info, {}, &nothing)) {
        set_last_error(AUDIO_ERROR_UNSUPPORTED_FORMAT);
        return nullptr;
    }
    auto writer = std::make_unique<FlacWriter>(std::move(target), std::move(temp), std::move(fd), container, info);
    if (!writer->start(meta)) return nullptr;
    return writer;
}

}  // namespace velmsig
