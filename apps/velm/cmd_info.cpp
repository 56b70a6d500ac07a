// velm info: what a sound is and how loud each channel is.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/velm/progress.hpp"
#include "apps/velm/tool.hpp"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "edit/velmselection.h"
#include "outside/signal/audiometadata.h"
#include "outside/signal/audiosignal.h"

namespace {

// -1 marks an option that was not given, and the code tests for values of 0 or more to see whether
// one was.
struct InfoArgs {
    const char *file = nullptr;
    double from = -1.0;
    double to = -1.0;
};

velmtool::Took take(InfoArgs *args, const char *option, const char *value)
{
    using velmtool::Took;
    using velmtool::value_if;
    // The only word taken is FILE; without it, the demo sound is measured.
    if (option[0] != '-') return velmtool::word_into(&args->file, option);
    if (!value) return Took::Nothing;
    if (std::strcmp(option, "--from") == 0) return value_if(velmtool::parse_seconds(value, &args->from));
    if (std::strcmp(option, "--to") == 0) return value_if(velmtool::parse_seconds(value, &args->to));
    return Took::Nothing;
}

void print_tag(const char *name, const char *value)
{
    if (value && *value) std::printf("%-10s %s\n", name, value);
}

// Silence is -200 dB, as in the statistics record.
double to_dbfs(double amplitude)
{
    // 0.5 gives about -6.02 dBFS. Amplitudes at or below 1e-10, which would be -200 dB or less,
    // report -200.
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

void print_channel(int channel, double peak, double rms, double mean)
{
    std::printf("channel %d: peak %.4f (%.2f dBFS), RMS %.4f (%.2f dBFS), DC offset %+.6f\n", channel + 1, peak,
                to_dbfs(peak), rms, to_dbfs(rms), mean);
}

// Peak, RMS and DC offset of every channel over the `count` frames measured,
// from the blocks' extremes and sums: only partial blocks are read.
bool print_channels(VELMAUDIO doc, int64_t count)
{
    // Dividing by 1 when no frames were measured avoids a division by zero in the RMS and the
    // mean.
    const double n = count > 0 ? static_cast<double>(count) : 1.0;
    for (int c = 0; c < VELMAUDIO_NumChannels(doc); ++c) {
        float min = 0.0f, max = 0.0f;
        // With no frames, min and max stay 0, so the peak prints as 0, and the min/max query is
        // not made at all.
        if (count > 0 && !VELMAUDIO_GetChannelMinMax(doc, c, &min, &max)) return false;
        // The peak is the larger magnitude of min and max: -0.8 and 0.5 give 0.8. RMS is the
        // square root of the sum of squares over n, and the DC offset is the plain mean.
        print_channel(c, std::fmax(std::fabs(min), std::fabs(max)), std::sqrt(VELMAUDIO_GetChannelSamplesSum2(doc, c) / n),
                      VELMAUDIO_GetChannelSamplesSum(doc, c) / n);
    }
    return true;
}

void print_loudness(const AUDIOSIGNAL_LOUDNESS &l)
{
    std::printf("loudness: integrated %.1f LUFS, range %.1f LU, short-term max %.1f LUFS, true peak %.1f dBTP\n",
                l.integrated, l.range, l.shortterm_max, l.true_peak);
}

// What both paths print first.
struct Header {
    // Null or empty text fields leave their line out, because print_tag skips them.
    const char *file, *format;
    int rate, channels;
    int64_t samples;
    double seconds;
    const char *title, *artist, *album, *genre;
};

void print_header(const Header &h)
{
    print_tag("file", h.file);
    print_tag("format", h.format);
    std::printf("%-10s %d Hz\n", "rate", h.rate);
    std::printf("%-10s %d\n", "channels", h.channels);
    // Cast to long long so that it matches %lld whatever type int64_t is.
    std::printf("%-10s %lld samples (%.3f s)\n", "length", static_cast<long long>(h.samples), h.seconds);
    print_tag("title", h.title);
    print_tag("artist", h.artist);
    print_tag("album", h.album);
    print_tag("genre", h.genre);
}

void print_range(double begin, double end)
{
    std::printf("%-10s %.3f s .. %.3f s\n", "range", begin, end);
}

int no_samples()
{
    std::fprintf(stderr, "velm: the range holds no samples\n");
    return 1;
}

// The demo sound, measured as a document.
int info_of_demo(const InfoArgs &args)
{
    VELMAUDIO doc = velmtool::open_input(nullptr);
    if (!doc) return 1;
    const int64_t samples = VELMAUDIO_NumSamples(doc);
    print_header({"(built-in demo sound)", VELMAUDIO_GetFileFormatLabel(doc), VELMAUDIO_SampleRate(doc),
                  VELMAUDIO_NumChannels(doc), samples, VELMAUDIO_Duration(doc), VELMAUDIO_GetTitle(doc),
                  VELMAUDIO_GetArtist(doc), VELMAUDIO_GetAlbumName(doc), VELMAUDIO_GetGenre(doc)});
    // Without --from or --to, the whole sound is measured and no range line is printed.
    int64_t begin = 0, end = samples;
    if (args.from >= 0 || args.to >= 0) {
        // When sample_range or the selection refuses the range, the document is closed and "no
        // samples" is reported.
        if (!velmtool::sample_range(doc, args.from, args.to, &begin, &end) || !VELMAUDIO_SelectAudio(doc, begin, end)) {
            VELMAUDIO_Close(doc);
            return no_samples();
        }
        print_range(VELMAUDIO_SampleToTime(doc, begin), VELMAUDIO_SampleToTime(doc, end));
    }
    AUDIOSIGNAL_LOUDNESS loudness{};
    // Loudness is read only when every channel printed, because && stops at the first failure.
    const bool ok = print_channels(doc, end - begin) && VELMAUDIO_GetLoudness(doc, &loudness);
    if (ok) print_loudness(loudness);
    VELMAUDIO_Close(doc);
    return ok ? 0 : 1;
}

// The file's rate from its header, for a range given in seconds.
int header_rate(const char *file)
{
    // Returns 0 when the header cannot be read.
    AUDIO_FILE *f = AUDIO_LoadFile(file, "AUTO");
    if (!f) return 0;
    const int rate = AUDIO_GetAudioFileFormat(f).sampleRate;
    AUDIO_CloseFile(f);
    return rate;
}

// A file, measured as it is read: no document is made.
int info_of_file(const InfoArgs &args)
{
    int64_t first = 0, count = -1;
    AUDIO_FORMAT rate_only{};
    if (args.from >= 0 || args.to >= 0) {
        rate_only.sampleRate = header_rate(args.file);
        first = args.from >= 0 ? AUDIO_Time2Sample(&rate_only, args.from) : 0;
        // A --to at or before --from gives a count of 0 rather than a negative one.
        if (args.to >= 0) count = std::max<int64_t>(AUDIO_Time2Sample(&rate_only, args.to) - first, 0);
    }
    AUDIOSIGNAL_FILEMEASURE m{};
    // A negative first sample fails like an unreadable file, without measuring anything.
    if (first < 0 || !velmtool::with_progress([&] {
            return AUDIOSIGNAL_MeasureFile(args.file, "AUTO", first, count, &m);
        })) {
        std::fprintf(stderr, "velm: cannot open '%s': %s\n", args.file,
                     velmtool::why(args.file, false, AUDIOSIGNAL_GetLastError()).c_str());
        return 1;
    }
    char label[256];
    // When there is no label, the format line is left out.
    const bool labelled = AUDIODEF_FormatLabel(&m.format, label, int(sizeof label));
    print_header({args.file, labelled ? label : nullptr, m.format.sampleRate, m.format.numChannels,
                  m.numSamples, AUDIO_Sample2Time(&m.format, m.numSamples), AUDIOMETADATA_GetTitle(m.metadata),
                  AUDIOMETADATA_GetArtist(m.metadata), AUDIOMETADATA_GetAlbumName(m.metadata),
                  AUDIOMETADATA_GetGenre(m.metadata)});
    // Released right after the header, which is the last use of the tags.
    AUDIOMETADATA_Destroy(m.metadata);
    if (args.from >= 0 || args.to >= 0) {
        // When a range was asked for and no frames were measured, this fails with a message.
        if (m.count <= 0) return no_samples();
        print_range(AUDIO_Sample2Time(&m.format, m.first), AUDIO_Sample2Time(&m.format, m.first + m.count));
    }
    const double n = m.count > 0 ? static_cast<double>(m.count) : 1.0;
    for (int c = 0; c < m.format.numChannels; ++c) {
        // The peak is 0 when nothing was measured, since min and max then hold no samples.
        const double peak = m.count > 0 ? std::fmax(std::fabs(m.min[c]), std::fabs(m.max[c])) : 0.0;
        print_channel(c, peak, std::sqrt(m.sum2[c] / n), m.sum[c] / n);
    }
    print_loudness(m.loudness);
    return 0;
}

} // namespace

namespace velmtool {

int run_info(int argc, char **argv)
{
    static const char usage[] = "usage: velm info [FILE] [--from SECONDS] [--to SECONDS]\n";
    InfoArgs args;
    const char *bad = nullptr;
    const auto option = [&args](const char *text, const char *value) { return take(&args, text, value); };
    if (!walk_arguments(argc, argv, option, &bad)) return decline(argc, argv, bad, usage);
    // Both paths print their own message and return 1 when they fail.
    return args.file ? info_of_file(args) : info_of_demo(args);
}

} // namespace velmtool
