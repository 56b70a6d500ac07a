// libavformat, libavcodec and libavutil, opened when an Ogg Vorbis file is
// first read (see outside/base/lazylib_internal.h): together they bring in
// about a hundred shared objects no other feature needs.
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Each macro binds VELM_LAZY to one library's soname, so the macro a wrapper uses tells which
// shared object supplies the function.
#define FORMAT(fn) VELM_LAZY(VELM_SONAME_AVFORMAT, fn)
#define CODEC(fn) VELM_LAZY(VELM_SONAME_AVCODEC, fn)
#define UTIL(fn) VELM_LAZY(VELM_SONAME_AVUTIL, fn)

// Each wrapper has the signature its header declares and passes every argument through unchanged,
// returning the library function's result. These definitions sit outside the extern "C" block, but
// they still get C linkage because each one redeclares a function the headers declared inside it.
AVIOContext *avio_alloc_context(unsigned char *a, int b, int c, void *d, int (*e)(void *, uint8_t *, int), int (*f)(void *, uint8_t *, int), int64_t (*g)(void *, int64_t, int)) { return FORMAT(avio_alloc_context)(a, b, c, d, e, f, g); }
void avio_context_free(AVIOContext **a) { FORMAT(avio_context_free)(a); }
AVFormatContext *avformat_alloc_context(void) { return FORMAT(avformat_alloc_context)(); }
const AVInputFormat *av_find_input_format(const char *a) { return FORMAT(av_find_input_format)(a); }
int avformat_open_input(AVFormatContext **a, const char *b, const AVInputFormat *c, AVDictionary **d) { return FORMAT(avformat_open_input)(a, b, c, d); }
void avformat_close_input(AVFormatContext **a) { FORMAT(avformat_close_input)(a); }
int av_read_frame(AVFormatContext *a, AVPacket *b) { return FORMAT(av_read_frame)(a, b); }
int av_seek_frame(AVFormatContext *a, int b, int64_t c, int d) { return FORMAT(av_seek_frame)(a, b, c, d); }

// The decoder calls and the packet calls both belong to libavcodec, so they all use CODEC.
const AVCodec *avcodec_find_decoder(enum AVCodecID a) { return CODEC(avcodec_find_decoder)(a); }
AVCodecContext *avcodec_alloc_context3(const AVCodec *a) { return CODEC(avcodec_alloc_context3)(a); }
void avcodec_free_context(AVCodecContext **a) { CODEC(avcodec_free_context)(a); }
int avcodec_parameters_to_context(AVCodecContext *a, const AVCodecParameters *b) { return CODEC(avcodec_parameters_to_context)(a, b); }
int avcodec_open2(AVCodecContext *a, const AVCodec *b, AVDictionary **c) { return CODEC(avcodec_open2)(a, b, c); }
int avcodec_send_packet(AVCodecContext *a, const AVPacket *b) { return CODEC(avcodec_send_packet)(a, b); }
int avcodec_receive_frame(AVCodecContext *a, AVFrame *b) { return CODEC(avcodec_receive_frame)(a, b); }
void avcodec_flush_buffers(AVCodecContext *a) { CODEC(avcodec_flush_buffers)(a); }
AVPacket *av_packet_alloc(void) { return CODEC(av_packet_alloc)(); }
void av_packet_unref(AVPacket *a) { CODEC(av_packet_unref)(a); }
void av_packet_free(AVPacket **a) { CODEC(av_packet_free)(a); }

// Memory, frame, channel-layout and logging helpers belong to libavutil, which the other two
// libraries also rely on.
void *av_malloc(size_t a) { return UTIL(av_malloc)(a); }
void av_free(void *a) { UTIL(av_free)(a); }
void av_freep(void *a) { UTIL(av_freep)(a); }
AVFrame *av_frame_alloc(void) { return UTIL(av_frame_alloc)(); }
void av_frame_unref(AVFrame *a) { UTIL(av_frame_unref)(a); }
void av_frame_free(AVFrame **a) { UTIL(av_frame_free)(a); }
int av_channel_layout_index_from_channel(const AVChannelLayout *a, enum AVChannel b) { return UTIL(av_channel_layout_index_from_channel)(a, b); }
void av_log_set_level(int a) { UTIL(av_log_set_level)(a); }
