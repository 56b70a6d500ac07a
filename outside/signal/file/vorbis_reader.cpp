// Ogg Vorbis through libavformat and libavcodec, whose decoder takes about
// half the time of libvorbis; both are opened on first use
// (outside/signal/lazy/lazy_avcodec.cpp).
#include "outside/signal/file/vorbis_reader_internal.hpp"

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "outside/signal/file/formats_internal.hpp"
#include "outside/signal/file/lasterror_internal.hpp"
#include "outside/signal/file/sndfile_reader_internal.hpp"
#include "outside/signal/file/unique_fd_internal.hpp"

namespace velmsig {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// A seek lands this many frames early at least, so that the decoder has
// settled (and the page the demuxer finds is before the frame) when the
// wanted frame comes.
constexpr int64_t kSeekLead = 8192;

// The file as libavformat reads it: pread at our own position, so another
// reader may share the descriptor.
struct FdInput {
    int fd = -1;
    int64_t size = 0;
    int64_t pos = 0;
    bool failed = false;

    static int read(void *opaque, uint8_t *buf, int n) {
        auto *in = static_cast<FdInput *>(opaque);
        ssize_t got;
        do got = pread(in->fd, buf, size_t(n), in->pos); while (got < 0 && errno == EINTR);
        if (got < 0) {
            in->failed = true;
            return AVERROR(EIO);
        }
        if (got == 0) return AVERROR_EOF;
        in->pos += got;
        return int(got);
    }
    static int64_t seek(void *opaque, int64_t offset, int whence) {
        auto *in = static_cast<FdInput *>(opaque);
        if (whence & AVSEEK_SIZE) return in->size;
        whence &= ~AVSEEK_FORCE;
        int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? in->pos + offset
                                                 : whence == SEEK_END ? in->size + offset : -1;
        if (to < 0) return AVERROR(EINVAL);
        in->pos = to;
        return to;
    }
};

// What the pages at the end of the file say: the granule position of the
// page before the last one (the frames the stream holds before its last
// page; 0 when the tail shows no such page) and the last page's stream.
struct Tail {
    int64_t before_last = 0;
    uint32_t serial = 0;
    bool found = false;
};

Tail read_tail(int fd, int64_t size) {
    constexpr int64_t kMaxPage = 27 + 255 + 255 * 255;
    const int64_t from = std::max<int64_t>(0, size - 2 * kMaxPage);
    std::vector<unsigned char> bytes(static_cast<size_t>(size - from));
    ssize_t got;
    do got = pread(fd, bytes.data(), bytes.size(), from); while (got < 0 && errno == EINTR);
    Tail tail;
    int64_t last = 0;
    for (ssize_t i = 0; i + 27 <= got; ++i) {
        const unsigned char *page = &bytes[size_t(i)];
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) continue;
        int64_t granule;
        std::memcpy(&granule, page + 6, 8);  // little-endian, as the host
        if (granule < 0) continue;  // no packet ends on the page
        std::memcpy(&tail.serial, page + 14, 4);
        tail.found = true;
        tail.before_last = last;
        last = granule;
    }
    return tail;
}

// The decoder's planes hold channels in its own order; frames go out in
// the stream's (Vorbis) order, which names these positions.
std::vector<int> planes_in_vorbis_order(const AVChannelLayout &layout, int channels) {
    static const AVChannel kOrder[8][8] = {
        {AV_CHAN_FRONT_CENTER},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_RIGHT},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_CENTER, AV_CHAN_FRONT_RIGHT},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_RIGHT, AV_CHAN_BACK_LEFT, AV_CHAN_BACK_RIGHT},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_CENTER, AV_CHAN_FRONT_RIGHT, AV_CHAN_BACK_LEFT, AV_CHAN_BACK_RIGHT},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_CENTER, AV_CHAN_FRONT_RIGHT, AV_CHAN_BACK_LEFT, AV_CHAN_BACK_RIGHT,
         AV_CHAN_LOW_FREQUENCY},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_CENTER, AV_CHAN_FRONT_RIGHT, AV_CHAN_SIDE_LEFT, AV_CHAN_SIDE_RIGHT,
         AV_CHAN_BACK_CENTER, AV_CHAN_LOW_FREQUENCY},
        {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_CENTER, AV_CHAN_FRONT_RIGHT, AV_CHAN_SIDE_LEFT, AV_CHAN_SIDE_RIGHT,
         AV_CHAN_BACK_LEFT, AV_CHAN_BACK_RIGHT, AV_CHAN_LOW_FREQUENCY},
    };
    std::vector<int> planes(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        int plane = channels <= 8 ? av_channel_layout_index_from_channel(&layout, kOrder[channels - 1][c]) : -1;
        planes[size_t(c)] = plane >= 0 ? plane : c;
    }
    return planes;
}

class VorbisReader final : public FileReader {
public:
    VorbisReader(UniqueFd fd, int64_t size) : fd_(std::move(fd)) {
        input_.fd = fd_.get();
        input_.size = size;
    }
    ~VorbisReader() override {
        close();
        AUDIOMETADATA_Destroy(meta_);
    }

    // False when the file is not a single Vorbis stream this reader takes.
    bool open() {
        frame_first_ = 0;
        used_ = 0;
        auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
        if (!buffer) return false;
        io_ = avio_alloc_context(buffer, kIoBufferBytes, 0, &input_, &FdInput::read, nullptr, &FdInput::seek);
        demuxer_ = avformat_alloc_context();
        if (!io_ || !demuxer_) {
            if (!io_) av_free(buffer);
            return false;
        }
        demuxer_->pb = io_;
        demuxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
        const AVInputFormat *ogg = av_find_input_format("ogg");
        if (!ogg || avformat_open_input(&demuxer_, nullptr, ogg, nullptr) < 0) return false;  // frees demuxer_
        if (demuxer_->nb_streams != 1) return false;
        const AVStream *stream = demuxer_->streams[0];
        const AVCodecParameters *par = stream->codecpar;
        const int channels = par->ch_layout.nb_channels;
        if (par->codec_id != AV_CODEC_ID_VORBIS || channels < 1 || channels > AUDIO_MAX_CHANNELS ||
            par->sample_rate < 1 || par->sample_rate > AUDIO_MAX_SAMPLE_RATE || stream->duration <= 0 ||
            stream->time_base.num != 1 || stream->time_base.den != par->sample_rate)
            return false;
        const AVCodec *decoder = avcodec_find_decoder(AV_CODEC_ID_VORBIS);
        codec_ = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec_ || avcodec_parameters_to_context(codec_, par) < 0 || avcodec_open2(codec_, decoder, nullptr) < 0 ||
            codec_->sample_fmt != AV_SAMPLE_FMT_FLTP)
            return false;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_) return false;
        // Opened again to start over: other threads read the length and the
        // format unlocked, so they stay as they are, and must still hold.
        if (frames_) return stream->duration == frames_ && channels == format_.numChannels;
        start_ = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        frames_ = stream->duration;
        // Streams chained one after another are left to libsndfile, which
        // reads the first: the demuxer would time them as one.
        const Tail tail = read_tail(input_.fd, input_.size);
        uint32_t serial = 0;
        if (!tail.found || pread(input_.fd, &serial, 4, 14) != 4 || serial != tail.serial) return false;
        last_page_ = std::max<int64_t>(0, tail.before_last - start_);
        planes_ = planes_in_vorbis_order(codec_->ch_layout, channels);
        format_.sampleRate = par->sample_rate;
        format_.numChannels = static_cast<int16_t>(channels);
        format_.bitsPerSample = static_cast<int16_t>(bits_of_coding(AUDIO_FORMAT_VORBIS));
        format_.containerKind = AUDIO_CONTAINER_OGG;
        format_.audioFormatKind = AUDIO_FORMAT_VORBIS;
        return true;
    }

    // Whether a stream held in one page decodes to the length its page
    // claims: the demuxer's trimming of a page that both starts and ends the
    // stream can come out short, and such a file is better left to
    // libsndfile.  One page decodes in no time; longer streams are trusted.
    bool decodes_to_its_length() {
        if (last_page_ > 0) return true;
        while (next_frame()) {}
        const bool whole = !failed_ && frame_first_ >= frames_;
        close();
        return whole && open();
    }

    const _audio_format &format() const override { return format_; }
    int64_t frames() const override { return frames_; }
    bool random_access() const override { return false; }
    const char *format_name() const override { return format_name_for(AUDIO_CONTAINER_OGG, AUDIO_FORMAT_VORBIS); }

    // The comments as libsndfile names them, read only when asked for.
    AUDIOMETADATA *metadata() override {
        std::lock_guard lock(mutex_);
        if (!meta_read_) {
            meta_read_ = true;
            UniqueFd again(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
            auto reader = again ? open_sndfile_reader(std::move(again), input_.size, ParsedFormat{}) : nullptr;
            if (reader && reader->metadata()) meta_ = AUDIOMETADATA_Duplicate(reader->metadata());
        }
        return meta_;
    }

    std::unique_ptr<FileReader> another() const override {
        UniqueFd again(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
        if (!again) return nullptr;
        auto reader = std::make_unique<VorbisReader>(std::move(again), input_.size);
        if (!reader->open()) return nullptr;
        return reader;
    }

    int64_t read(int64_t first, float *out, int64_t count) override {
        const int channels = format_.numChannels;
        if (!out || first < 0 || count < 0 || count > INT64_MAX / channels) {
            set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
            return -1;
        }
        // The last page's granule ends the stream, whatever the last packet
        // decodes to.
        if (first >= frames_) return 0;
        count = std::min(count, frames_ - first);
        std::lock_guard lock(mutex_);
        if (count == 0) return 0;
        if (!frame_) {  // a restart failed to open the file again
            set_last_error(AUDIO_ERROR_READ);
            return -1;
        }
        if (first != position() && !(near_ahead(first) && forward_to(first)) && !seek(first)) return fail();
        int64_t done = 0;
        while (done < count) {
            if (used_ == frame_->nb_samples && !next_frame()) {
                if (failed_) return fail();
                break;
            }
            const int64_t n = std::min<int64_t>(count - done, frame_->nb_samples - used_);
            float *to = out + done * channels;
            for (int c = 0; c < channels; ++c) {
                const float *from = reinterpret_cast<const float *>(frame_->extended_data[planes_[size_t(c)]]) + used_;
                for (int64_t i = 0; i < n; ++i) to[i * channels + c] = from[i];
            }
            used_ += int(n);
            done += n;
        }
        return done;
    }

private:
    int64_t position() const { return frame_first_ + used_; }

    // A little way ahead decoding on costs less than a seek and its lead.
    bool near_ahead(int64_t first) const {
        return frame_first_ >= 0 && first > position() && first - position() <= 2 * kSeekLead;
    }

    void close() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&demuxer_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
        input_.pos = 0;
        input_.failed = false;
    }

    int64_t fail() {
        set_last_error(input_.failed ? AUDIO_ERROR_READ : AUDIO_ERROR_CORRUPT_DATA);
        // Unknown state: the next read seeks afresh.
        frame_first_ = -1;
        used_ = 0;
        if (frame_) av_frame_unref(frame_);
        return -1;
    }

    // The next decoded frame into frame_; false at the end of the stream or
    // on an error (failed_ set).  Frames are counted from the stream's start.
    bool next_frame() {
        failed_ = false;
        frame_first_ += frame_->nb_samples;
        used_ = 0;
        av_frame_unref(frame_);
        for (;;) {
            int r = avcodec_receive_frame(codec_, frame_);
            if (r == 0) {
                if (frame_->nb_samples > 0) return true;
                av_frame_unref(frame_);
                continue;
            }
            if (r == AVERROR_EOF) return ended_short();
            if (r != AVERROR(EAGAIN)) return failed_ = true, false;
            r = av_read_frame(demuxer_, packet_);
            if (r == AVERROR_EOF) {
                avcodec_send_packet(codec_, nullptr);  // drains what the decoder holds
                continue;
            }
            if (r < 0) return failed_ = true, false;
            if (packet_->stream_index != 0) {  // a stream chained after ours
                av_packet_unref(packet_);
                continue;
            }
            r = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (r < 0 && r != AVERROR(EAGAIN)) return failed_ = true, false;
        }
    }

    // The stream ended: short of the length its last page claims only when
    // the file lost data.
    bool ended_short() {
        failed_ = frame_first_ < frames_ || input_.failed;
        return false;
    }

    // Decoding restarts a little before `first` and runs forward to it; the
    // first frame's timestamp tells where the decoder is.  The demuxer times
    // the packets of the last page back from its trimmed end, so a seek there
    // names later frames than it decodes: seeks land before the last page
    // and count forward.  Near the start, and when the demuxer cannot place
    // the decoder, decoding starts over as the stream was opened.
    bool seek(int64_t first) {
        const int64_t target = std::min(first, last_page_) - kSeekLead;
        if (target > kSeekLead && av_seek_frame(demuxer_, 0, start_ + target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(codec_);
            av_frame_unref(frame_);
            used_ = 0;
            if (next_frame() && frame_->pts != AV_NOPTS_VALUE && frame_->pts - start_ <= first) {
                frame_first_ = frame_->pts - start_;
                return forward_to(first);
            }
        }
        close();
        if (!open()) return false;
        return next_frame() ? forward_to(first) : finish_at(first);
    }

    // Decodes on from the frame in frame_ to `first`; false on an error.
    bool forward_to(int64_t first) {
        while (frame_first_ + frame_->nb_samples <= first)
            if (!next_frame()) return finish_at(first);
        if (frame_first_ > first) return false;
        used_ = int(first - frame_first_);
        return true;
    }

    // The stream ended before `first`: reads there find nothing, or fail
    // when the file lost data.
    bool finish_at(int64_t first) {
        if (failed_) return false;
        frame_first_ = first;
        return true;
    }

    UniqueFd fd_;
    FdInput input_;
    AVIOContext *io_ = nullptr;
    AVFormatContext *demuxer_ = nullptr;
    AVCodecContext *codec_ = nullptr;
    AVPacket *packet_ = nullptr;
    AVFrame *frame_ = nullptr;
    std::vector<int> planes_;  // the decoder's plane of each channel in stream order
    _audio_format format_{};
    int64_t start_ = 0;        // the stream's first timestamp
    int64_t frames_ = 0;
    int64_t last_page_ = 0;    // the frame the stream's last page starts at
    int64_t frame_first_ = 0;  // the frame frame_ starts at
    int used_ = 0;             // frames of frame_ already handed out
    bool failed_ = false;
    bool meta_read_ = false;
    AUDIOMETADATA *meta_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

bool is_ogg_vorbis(int fd) {
    unsigned char page[27 + 255 + 7];
    ssize_t got;
    do got = pread(fd, page, sizeof page, 0); while (got < 0 && errno == EINTR);
    if (got < 27 || std::memcmp(page, "OggS", 4) != 0 || !(page[5] & 2)) return false;
    const ssize_t packet = 27 + page[26];
    return got >= packet + 7 && std::memcmp(page + packet, "\x01vorbis", 7) == 0;
}

std::unique_ptr<FileReader> open_vorbis_reader(int fd, int64_t size) {
    UniqueFd again(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!again) return nullptr;
    static std::once_flag quiet;
    // Failures reach callers as the last error; the library's log would
    // write them on stderr.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    auto reader = std::make_unique<VorbisReader>(std::move(again), size);
    if (!reader->open() || !reader->decodes_to_its_length()) return nullptr;
    return reader;
}

}  // namespace velmsig
