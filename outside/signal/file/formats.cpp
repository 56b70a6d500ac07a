// Format names, descriptors, labels and format filter masks.
#include "outside/signal/file/formats_internal.hpp"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "outside/signal/audioformat.h"
#include "outside/signal/file/text_internal.hpp"

namespace velmsig {

namespace {

// Maps format names to a container and coding pair, builds one table of container descriptors with
// their entries and capability flags, and turns an _audio_format into a filter mask to test
// against those flags. descrs() builds the table once, on first use, and asks libsndfile at that
// moment whether it can encode Vorbis and MP3; every later lookup sees that same answer. Lookups
// by container, by name and by index all read this one table. When a coding is not among a
// container's entries, the lookups fall back to entry 0. The C entry points below wrap these
// helpers and also convert between seconds and sample positions. Each name here is matched without
// regard to case; a coding of 0 means the container's first entry, and "AUTO" has container 0,
// which AUDIO_GetFormatDescrByName refuses.
constexpr FormatName kNames[] = {
    {"AUTO", 0, 0},
    {"WAVE", AUDIO_CONTAINER_WAVE, 0},
    {"WAV", AUDIO_CONTAINER_WAVE, 0},
    {"WAVPCM", AUDIO_CONTAINER_WAVE, 0},
    {"WAVFLOAT", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT},
    {"RF64", AUDIO_CONTAINER_RF64, 0},
    {"W64", AUDIO_CONTAINER_W64, 0},
    {"AIFF", AUDIO_CONTAINER_AIFF, 0},
    {"AIF", AUDIO_CONTAINER_AIFF, 0},
    {"AIFFFLOAT", AUDIO_CONTAINER_AIFF, AUDIO_FORMAT_FLOAT},
    {"CAF", AUDIO_CONTAINER_CAF, 0},
    {"CAFFLOAT", AUDIO_CONTAINER_CAF, AUDIO_FORMAT_FLOAT},
    {"RAW", AUDIO_CONTAINER_RAW, 0},
    {"RAWFLOAT", AUDIO_CONTAINER_RAW, AUDIO_FORMAT_FLOAT},
    {"FLAC", AUDIO_CONTAINER_FLAC, AUDIO_FORMAT_FLAC},
    {"OGG", AUDIO_CONTAINER_OGG, AUDIO_FORMAT_VORBIS},
    {"VORBIS", AUDIO_CONTAINER_OGG, AUDIO_FORMAT_VORBIS},
    {"OPUS", AUDIO_CONTAINER_OGG, AUDIO_FORMAT_OPUS},
    {"MP3", AUDIO_CONTAINER_MPEG, AUDIO_FORMAT_MP3},
    {"LINK", AUDIO_CONTAINER_LINK, 0},
};

constexpr uint32_t kAllChannels = AUDIO_FILTER_MONO | AUDIO_FILTER_STEREO | AUDIO_FILTER_MULTICHANNEL;
constexpr uint32_t kAllIntBits = AUDIO_FILTER_8BIT | AUDIO_FILTER_16BIT | AUDIO_FILTER_24BIT | AUDIO_FILTER_32BIT;
constexpr uint32_t kAllBits = kAllIntBits | AUDIO_FILTER_FLOAT | AUDIO_FILTER_DOUBLE;
// Uncompressed containers take every rate, channel count and depth, and their samples can be
// reached at any position.
constexpr uint32_t kPcmFile = AUDIO_FILTER_ANY_RATE | kAllChannels | kAllBits | AUDIO_DESCR_READ |
                              AUDIO_DESCR_WRITE | AUDIO_DESCR_RANDOM_ACCESS;
// Lossy codings store any bit depth: the samples are re-encoded anyway.
constexpr uint32_t kLossy = kAllBits | AUDIO_DESCR_READ | AUDIO_DESCR_LOSSY;

// Entry 0 is what lookups fall back to, so it names the container's default. The float entries
// carry the name "WAVFLOAT", so format_name_for(WAVE, FLOAT) yields a name that find_format_name
// maps back to the same container and coding.
constexpr AUDIO_FORMAT_ENTRY kWaveEntries[] = {
    {"WAVE", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"WAVE", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"WAVE", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"WAVE", "PCM 8-bit", AUDIO_FORMAT_PCM_U8, 8},
    {"WAVFLOAT", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"WAVFLOAT", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
    {"WAVE", "u-Law", AUDIO_FORMAT_ULAW, 16},
    {"WAVE", "A-Law", AUDIO_FORMAT_ALAW, 16},
};
constexpr AUDIO_FORMAT_ENTRY kRf64Entries[] = {
    {"RF64", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"RF64", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"RF64", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"RF64", "PCM 8-bit", AUDIO_FORMAT_PCM_U8, 8},
    {"RF64", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"RF64", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
};
constexpr AUDIO_FORMAT_ENTRY kW64Entries[] = {
    {"W64", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"W64", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"W64", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"W64", "PCM 8-bit", AUDIO_FORMAT_PCM_U8, 8},
    {"W64", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"W64", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
};
// 8-bit AIFF is the signed coding, as pcm_coding_for_bits chooses for every container outside the
// WAVE family.
constexpr AUDIO_FORMAT_ENTRY kAiffEntries[] = {
    {"AIFF", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"AIFF", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"AIFF", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"AIFF", "PCM 8-bit", AUDIO_FORMAT_PCM_S8, 8},
    {"AIFFFLOAT", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"AIFFFLOAT", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
    {"AIFF", "u-Law", AUDIO_FORMAT_ULAW, 16},
    {"AIFF", "A-Law", AUDIO_FORMAT_ALAW, 16},
};
constexpr AUDIO_FORMAT_ENTRY kCafEntries[] = {
    {"CAF", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"CAF", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"CAF", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"CAF", "PCM 8-bit", AUDIO_FORMAT_PCM_S8, 8},
    {"CAFFLOAT", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"CAFFLOAT", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
};
constexpr AUDIO_FORMAT_ENTRY kRawEntries[] = {
    {"RAW", "PCM 16-bit", AUDIO_FORMAT_PCM_16, 16},
    {"RAW", "PCM 24-bit", AUDIO_FORMAT_PCM_24, 24},
    {"RAW", "PCM 32-bit", AUDIO_FORMAT_PCM_32, 32},
    {"RAW", "PCM 8-bit", AUDIO_FORMAT_PCM_S8, 8},
    {"RAWFLOAT", "Float 32-bit", AUDIO_FORMAT_FLOAT, 32},
    {"RAWFLOAT", "Float 64-bit", AUDIO_FORMAT_DOUBLE, 64},
};
// The 16 is a nominal depth; the FLAC descriptor's flags allow 8, 16 and 24 bits.
constexpr AUDIO_FORMAT_ENTRY kFlacEntries[] = {
    {"FLAC", "FLAC", AUDIO_FORMAT_FLAC, 16},
};
// Vorbis and Opus share the Ogg container and differ only by coding, so "OPUS" resolves to entry
// 1.
constexpr AUDIO_FORMAT_ENTRY kOggEntries[] = {
    {"OGG", "Vorbis", AUDIO_FORMAT_VORBIS, 16},
    {"OPUS", "Opus", AUDIO_FORMAT_OPUS, 16},
};
constexpr AUDIO_FORMAT_ENTRY kMpegEntries[] = {
    {"MP3", "MPEG Layer III", AUDIO_FORMAT_MP3, 16},
};
// A link document carries no samples: no coding and a depth of 0.
constexpr AUDIO_FORMAT_ENTRY kLinkEntries[] = {
    {"LINK", "Link", AUDIO_FORMAT_NONE, 0},
};

// N comes from the array itself, so the entry count in a descriptor always matches its entries.
template <size_t N>
constexpr AUDIO_FORMAT_DESCR descr(const char *name, const char *label, const char *ext, int container,
                                   uint32_t flags, const AUDIO_FORMAT_ENTRY (&entries)[N]) {
    return {name, label, ext, static_cast<uint16_t>(container), flags, static_cast<int>(N), entries};
}

// Whether the installed libsndfile encodes a lossy coding is known at run
// time only.
uint32_t write_flag_if_encodes(int sf_format) {
    // A stereo 48000 Hz probe of the coding; if libsndfile refuses it, the descriptor lacks
    // AUDIO_DESCR_WRITE and stays read-only.
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = sf_format;
    return sf_format_check(&info) ? AUDIO_DESCR_WRITE : 0;
}

// FLAC holds 8 channels of up to 24-bit integers; MP3 and Opus at most two
// channels at their own rates.  Opus also encodes 12000 and 24000 Hz, which
// fall under "other rates".
std::vector<AUDIO_FORMAT_DESCR> make_descrs() {
    // The order here is the order AUDIO_GetFormatDescrByIndex exposes, and descr_of_container
    // returns the first descriptor of a container.
    return {
        descr("WAVE", "Microsoft WAVE", "wav", AUDIO_CONTAINER_WAVE, kPcmFile, kWaveEntries),
        descr("RF64", "RF64 WAVE", "rf64", AUDIO_CONTAINER_RF64, kPcmFile, kRf64Entries),
        descr("W64", "Sony Wave64", "w64", AUDIO_CONTAINER_W64, kPcmFile, kW64Entries),
        descr("AIFF", "Apple AIFF", "aif,aiff,aifc", AUDIO_CONTAINER_AIFF, kPcmFile, kAiffEntries),
        descr("CAF", "Apple Core Audio", "caf", AUDIO_CONTAINER_CAF, kPcmFile, kCafEntries),
        descr("RAW", "Headerless", "raw,pcm", AUDIO_CONTAINER_RAW, kPcmFile, kRawEntries),
        descr("FLAC", "FLAC", "flac", AUDIO_CONTAINER_FLAC,
              AUDIO_FILTER_ANY_RATE | kAllChannels | AUDIO_FILTER_8BIT | AUDIO_FILTER_16BIT | AUDIO_FILTER_24BIT |
                  AUDIO_DESCR_READ | AUDIO_DESCR_WRITE,
              kFlacEntries),
        descr("OGG", "Ogg", "ogg,oga,opus", AUDIO_CONTAINER_OGG,
              AUDIO_FILTER_ANY_RATE | kAllChannels | kLossy | write_flag_if_encodes(SF_FORMAT_OGG | SF_FORMAT_VORBIS),
              kOggEntries),
        descr("MP3", "MPEG Audio", "mp3", AUDIO_CONTAINER_MPEG,
              AUDIO_FILTER_RATE_48000 | AUDIO_FILTER_RATE_44100 | AUDIO_FILTER_RATE_32000 | AUDIO_FILTER_RATE_22050 |
                  AUDIO_FILTER_RATE_16000 | AUDIO_FILTER_RATE_11025 | AUDIO_FILTER_RATE_8000 | AUDIO_FILTER_MONO |
                  AUDIO_FILTER_STEREO | kLossy | write_flag_if_encodes(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III),
              kMpegEntries),
        descr("LINK", "Link document", "velmlink", AUDIO_CONTAINER_LINK,
              AUDIO_FILTER_ALL | AUDIO_DESCR_READ | AUDIO_DESCR_WRITE, kLinkEntries),
    };
}

const std::vector<AUDIO_FORMAT_DESCR> &descrs() {
    // Built once in a function-local static, so the libsndfile probes run on the first call and
    // not at load time.
    static const std::vector<AUDIO_FORMAT_DESCR> table = make_descrs();
    return table;
}

struct RateBit {
    int rate;
    uint32_t bit;
};
// Rates with a bit of their own; any other rate maps to AUDIO_FILTER_RATE_OTHER.
constexpr RateBit kRateBits[] = {
    {96000, AUDIO_FILTER_RATE_96000}, {48000, AUDIO_FILTER_RATE_48000}, {44100, AUDIO_FILTER_RATE_44100},
    {32000, AUDIO_FILTER_RATE_32000}, {22050, AUDIO_FILTER_RATE_22050}, {16000, AUDIO_FILTER_RATE_16000},
    {11025, AUDIO_FILTER_RATE_11025}, {8000, AUDIO_FILTER_RATE_8000},   {6000, AUDIO_FILTER_RATE_6000},
};

// Null when no descriptor has the container.
const AUDIO_FORMAT_DESCR *descr_of_container(int container) {
    for (const auto &d : descrs())
        if (d.containerKind == container) return &d;
    return nullptr;
}

// -1 when the coding is not listed; every caller turns that into 0.
int entry_index(const AUDIO_FORMAT_DESCR &d, int coding) {
    for (int i = 0; i < d.numEntries; ++i)
        if (d.entries[i].audioFormatKind == coding) return i;
    return -1;
}

bool is_float_coding(int coding) { return coding == AUDIO_FORMAT_FLOAT || coding == AUDIO_FORMAT_DOUBLE; }

}  // namespace

// The first name that matches wins; for example "wav" finds the WAV entry, and an unknown name
// gives null.
const FormatName *find_format_name(std::string_view name) {
    for (const auto &n : kNames)
        if (equals_nocase(name, n.name)) return &n;
    return nullptr;
}

// Returns 0 for any container and depth that has no uncompressed coding. For example (WAVE, 8)
// gives PCM_U8, (AIFF, 8) gives PCM_S8, (FLAC, 24, integer) gives FLAC, while (FLAC, 32) and every
// compressed container give 0.
int pcm_coding_for_bits(int container, int bits, bool floating) {
    switch (container) {
        case AUDIO_CONTAINER_WAVE: case AUDIO_CONTAINER_RF64: case AUDIO_CONTAINER_W64:
        case AUDIO_CONTAINER_AIFF: case AUDIO_CONTAINER_CAF: case AUDIO_CONTAINER_RAW:
            break;
        case AUDIO_CONTAINER_FLAC:
            return (!floating && (bits == 8 || bits == 16 || bits == 24)) ? AUDIO_FORMAT_FLAC : 0;
        default:
            return 0;
    }
    // Float data needs 32 or 64 bits; any other depth gives 0.
    if (floating) return bits == 32 ? AUDIO_FORMAT_FLOAT : bits == 64 ? AUDIO_FORMAT_DOUBLE : 0;
    switch (bits) {
        case 8: {
            // WAVE-family files store 8-bit samples unsigned, the others signed.
            bool wave = container == AUDIO_CONTAINER_WAVE || container == AUDIO_CONTAINER_RF64 ||
                        container == AUDIO_CONTAINER_W64;
            return wave ? AUDIO_FORMAT_PCM_U8 : AUDIO_FORMAT_PCM_S8;
        }
        case 16: return AUDIO_FORMAT_PCM_16;
        case 24: return AUDIO_FORMAT_PCM_24;
        case 32: return AUDIO_FORMAT_PCM_32;
        default: return 0;
    }
}

// Every coding not named here, u-Law, A-Law and the compressed ones included, counts as 16 bits,
// the depth their entries list.
int bits_of_coding(int coding) {
    switch (coding) {
        case AUDIO_FORMAT_PCM_U8: case AUDIO_FORMAT_PCM_S8: return 8;
        case AUDIO_FORMAT_PCM_24: return 24;
        case AUDIO_FORMAT_PCM_32: case AUDIO_FORMAT_FLOAT: return 32;
        case AUDIO_FORMAT_DOUBLE: return 64;
        default: return 16;
    }
}

// Only the uncompressed and companded codings have a fixed size per sample; compressed and unknown
// codings give false.
bool coding_is_random_access(int coding) {
    switch (coding) {
        case AUDIO_FORMAT_PCM_U8: case AUDIO_FORMAT_PCM_S8: case AUDIO_FORMAT_PCM_16: case AUDIO_FORMAT_PCM_24:
        case AUDIO_FORMAT_PCM_32: case AUDIO_FORMAT_FLOAT: case AUDIO_FORMAT_DOUBLE: case AUDIO_FORMAT_ULAW:
        case AUDIO_FORMAT_ALAW:
            return true;
        default:
            return false;
    }
}

const char *format_name_for(int container, int coding) {
    const AUDIO_FORMAT_DESCR *d = descr_of_container(container);
    if (!d) return nullptr;
    int i = entry_index(*d, coding);
    // An unlisted coding gives the default name: (WAVE, ULAW) gives "WAVE", while (WAVE, DOUBLE)
    // gives "WAVFLOAT".
    return d->entries[i < 0 ? 0 : i].name;
}

}  // namespace velmsig

using namespace velmsig;

extern "C" {

// 32 bits picks float, not 32-bit integers; other depths follow the headerless rules, so 8 gives
// PCM_S8 and a depth such as 12 leaves the coding 0. The container stays 0.
AUDIO_API _audio_format AUDIO_InitFormat(int sampleRate, int numChannels, int bitsPerSample) {
    _audio_format f{};
    f.sampleRate = sampleRate;
    f.numChannels = static_cast<int16_t>(numChannels);
    f.bitsPerSample = static_cast<int16_t>(bitsPerSample);
    f.audioFormatKind = static_cast<uint16_t>(
        bitsPerSample == 32 ? AUDIO_FORMAT_FLOAT : pcm_coding_for_bits(AUDIO_CONTAINER_RAW, bitsPerSample, false));
    return f;
}

AUDIO_API _audio_format AUDIO_NullFormat(void) { return _audio_format{}; }

AUDIO_API int AUDIO_IsValidFormat(const _audio_format *f) {
    // A depth of 0 passes, so a format with no sample size still counts as valid.
    return f && f->sampleRate > 0 && f->sampleRate <= AUDIO_MAX_SAMPLE_RATE && f->numChannels > 0 &&
           f->numChannels <= AUDIO_MAX_CHANNELS && f->bitsPerSample >= 0 && f->bitsPerSample <= 64;
}

AUDIO_API const char *AUDIO_ComposeFormatString(const _audio_format *f) {
    // The text lives in a per-thread buffer; the pointer holds until the same thread calls again.
    thread_local char text[64];
    if (!AUDIO_IsValidFormat(f)) return "invalid";
    std::snprintf(text, sizeof text, "sr=%d,nc=%d,nbits=%d", f->sampleRate, f->numChannels, f->bitsPerSample);
    return text;
}

AUDIO_API const AUDIO_FORMAT_DESCR *AUDIO_GetFormatDescr(const _audio_format *f, int *index) {
    if (!f) return nullptr;
    const AUDIO_FORMAT_DESCR *d = descr_of_container(f->containerKind);
    if (!d) return nullptr;
    if (index) {
        // An unlisted coding still sets index 0 rather than failing.
        int i = entry_index(*d, f->audioFormatKind);
        *index = i < 0 ? 0 : i;
    }
    return d;
}

AUDIO_API const AUDIO_FORMAT_DESCR *AUDIO_GetFormatDescrByName(const char *name, int *index) {
    const FormatName *n = name ? find_format_name(name) : nullptr;
    // Null name, unknown name and "AUTO" all give null; a name without a coding selects entry 0.
    if (!n || n->container == 0) return nullptr;
    const AUDIO_FORMAT_DESCR *d = descr_of_container(n->container);
    if (d && index) {
        int i = n->coding ? entry_index(*d, n->coding) : 0;
        *index = i < 0 ? 0 : i;
    }
    return d;
}

AUDIO_API int AUDIO_NumFormatDescrs(void) { return static_cast<int>(descrs().size()); }

AUDIO_API const AUDIO_FORMAT_DESCR *AUDIO_GetFormatDescrByIndex(int i) {
    return (i >= 0 && i < AUDIO_NumFormatDescrs()) ? &descrs()[static_cast<size_t>(i)] : nullptr;
}

AUDIO_API uint32_t AUDIO_FormatFilterMaskFromAudioFormat(const _audio_format *f) {
    if (!AUDIO_IsValidFormat(f)) return 0;
    // A listed rate replaces the "other" bit rather than adding to it: 44100 Hz gives
    // AUDIO_FILTER_RATE_44100 alone.
    uint32_t mask = AUDIO_FILTER_RATE_OTHER;
    for (const auto &r : kRateBits)
        if (r.rate == f->sampleRate) mask = r.bit;
    mask |= f->numChannels == 1 ? AUDIO_FILTER_MONO : f->numChannels == 2 ? AUDIO_FILTER_STEREO
                                                                         : AUDIO_FILTER_MULTICHANNEL;
    bool floating = is_float_coding(f->audioFormatKind);
    switch (f->bitsPerSample) {
        case 8: mask |= AUDIO_FILTER_8BIT; break;
        case 16: mask |= AUDIO_FILTER_16BIT; break;
        case 24: mask |= AUDIO_FILTER_24BIT; break;
        // 32 bits is the float flag only when the coding is float or double; otherwise it counts
        // as 32-bit integers.
        case 32: mask |= floating ? AUDIO_FILTER_FLOAT : AUDIO_FILTER_32BIT; break;
        case 64: mask |= AUDIO_FILTER_DOUBLE; break;
        default: break;  // other depths are stored widened: no constraint
    }
    return mask;
}

AUDIO_API int AUDIO_IsCompatible(const _audio_format *f, uint32_t mask) {
    uint32_t need = AUDIO_FormatFilterMaskFromAudioFormat(f);
    // need is 0 only for an invalid format, which is never compatible; otherwise every bit of need
    // must be in mask. For 48000 Hz stereo 16-bit, need is RATE_48000|STEREO|16BIT, all in the MP3
    // flags, while 96000 Hz needs RATE_96000, which MP3 lacks.
    return need != 0 && (need & mask) == need;
}

AUDIO_API const char *AUDIODEF_ContainerString(int container) {
    const AUDIO_FORMAT_DESCR *d = descr_of_container(container);
    return d ? d->label : nullptr;
}

AUDIO_API int AUDIODEF_FormatLabel(const _audio_format *format, char *label, int size) {
    if (!format || !label || size < 1) return 0;
    const char *container = AUDIODEF_ContainerString(format->containerKind);
    const char *coding = AUDIODEF_AudioFormatString(format->audioFormatKind);
    // An unknown coding gives 0 and leaves label untouched; an unknown container gives the coding
    // alone, truncated by snprintf to size.
    if (!coding) return 0;
    if (container)
        std::snprintf(label, size_t(size), "%s / %s", container, coding);
    else
        std::snprintf(label, size_t(size), "%s", coding);
    return 1;
}

AUDIO_API const char *AUDIODEF_AudioFormatString(int coding) {
    switch (coding) {
        case AUDIO_FORMAT_PCM_U8: return "PCM 8-bit unsigned";
        case AUDIO_FORMAT_PCM_S8: return "PCM 8-bit";
        case AUDIO_FORMAT_PCM_16: return "PCM 16-bit";
        case AUDIO_FORMAT_PCM_24: return "PCM 24-bit";
        case AUDIO_FORMAT_PCM_32: return "PCM 32-bit";
        case AUDIO_FORMAT_FLOAT: return "Float 32-bit";
        case AUDIO_FORMAT_DOUBLE: return "Float 64-bit";
        case AUDIO_FORMAT_ULAW: return "u-Law";
        case AUDIO_FORMAT_ALAW: return "A-Law";
        case AUDIO_FORMAT_FLAC: return "FLAC";
        case AUDIO_FORMAT_VORBIS: return "Vorbis";
        case AUDIO_FORMAT_OPUS: return "Opus";
        case AUDIO_FORMAT_MP3: return "MPEG Layer III";
        default: return nullptr;
    }
}

AUDIO_API int64_t AUDIO_Time2Sample(const _audio_format *f, double seconds) {
    // Null format, a rate of 0 or below, NaN and infinity all give -1.
    if (!f || f->sampleRate <= 0 || !std::isfinite(seconds)) return -1;
    double s = seconds * f->sampleRate;
    // Beyond what 64-bit positions hold: clamp instead of overflowing.
    if (s >= 9.2e18) return INT64_MAX;
    if (s <= -9.2e18) return INT64_MIN;
    return std::llround(s);
}

AUDIO_API double AUDIO_Sample2Time(const _audio_format *f, int64_t sample) {
    if (!f || f->sampleRate <= 0) return -1.0;
    // No rounding: 66150 at 44100 Hz gives exactly 1.5, and 1 sample gives 1/44100 s.
    return static_cast<double>(sample) / f->sampleRate;
}

}  // extern "C"
