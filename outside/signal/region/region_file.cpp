// Reading and writing a region set's regions by format text.
#include "outside/signal/region/region_files.hpp"

namespace velmsig {

namespace {

// The track a format text names, -1 for none; false when it names one that
// cannot be had.
bool named_track(RegionSet &set, const RegionFormatText &format, int *track)
{
    *track = format.track.empty() ? -1 : set.track_number(format.track);
    return format.track.empty() || *track >= 0;
}

// What a file's first bytes say it holds.  SubRip has no mark of its own,
// and a WebVTT file without its header is refused as one: the name tells
// them from label text.
RegionFormat format_of_file(const char *path, std::string_view head)
{
    const RegionFormat kind = format_from_contents(head);
    const RegionFormat named = format_from_name(path);
    if (kind == RegionFormat::Labels && (named == RegionFormat::SubRip || named == RegionFormat::WebVtt))
        return named;
    return kind;
}

int read_content(const char *path, RegionFormat kind, RegionFileContent *content)
{
    if (kind == RegionFormat::Auto) {
        std::string head;
        if (const int error = read_head(path, 16, &head)) return error;
        kind = format_of_file(path, head);
    }
    if (kind == RegionFormat::Wave) return read_wave_cues(path, content);
    std::string text;
    if (const int error = read_text_file(path, &text)) return error;
    switch (kind) {
    case RegionFormat::Own: return read_own(text, content);
    case RegionFormat::SubRip: return read_srt(text, content);
    case RegionFormat::WebVtt: return read_vtt(text, content);
    default: return read_labels(text, content);
    }
}

std::string text_of(RegionFormat kind, const RegionFileContent &content)
{
    switch (kind) {
    case RegionFormat::Own: return write_own(content);
    case RegionFormat::SubRip: return write_srt(content);
    case RegionFormat::WebVtt: return write_vtt(content);
    default: return write_labels(content);
    }
}

}  // namespace

int read_region_file(RegionSet &set, const char *path, const char *format,
                     std::vector<std::string> *problems)
{
    RegionFormatText parsed;
    if (!path || !*path) return AUDIO_ERROR_BAD_ARGUMENT;
    if (!parse_region_format(format, &parsed)) return AUDIO_ERROR_BAD_FORMAT_STRING;
    int track = -1;
    if (!named_track(set, parsed, &track)) return AUDIO_ERROR_BAD_ARGUMENT;

    RegionFileContent content;
    const int error = read_content(path, parsed.kind, &content);
    problems->insert(problems->end(), content.problems.begin(), content.problems.end());
    if (error) return error;
    // Nothing usable at all is a broken file, not an empty one.
    if (content.regions.empty() && !content.problems.empty()) return AUDIO_ERROR_CORRUPT_DATA;
    set.import_content(content, track, problems);
    return AUDIO_ERROR_NONE;
}

int write_region_file(RegionSet &set, const char *path, const char *format)
{
    RegionFormatText parsed;
    if (!path || !*path) return AUDIO_ERROR_BAD_ARGUMENT;
    if (!parse_region_format(format, &parsed)) return AUDIO_ERROR_BAD_FORMAT_STRING;
    int track = -1;
    if (!named_track(set, parsed, &track)) return AUDIO_ERROR_BAD_ARGUMENT;

    // An existing file is written as what it holds, as reading took it: a
    // WAV file under another name keeps its audio.  A new or empty one goes
    // by its name.
    std::string head;
    const bool existing = read_head(path, 16, &head) == AUDIO_ERROR_NONE && !head.empty();
    RegionFormat kind = parsed.kind;
    if (kind == RegionFormat::Auto) kind = existing ? format_of_file(path, head) : format_from_name(path);
    // Text never replaces a file that is not text (audio, most likely).
    if (kind != RegionFormat::Wave && existing && head.find('\0') != std::string::npos)
        return AUDIO_ERROR_UNSUPPORTED_FORMAT;

    const RegionFileContent content = set.export_content(track);
    int error;
    if (kind == RegionFormat::Wave)
        error = write_wave_cues(path, content);
    else
        error = write_file_atomically(path, text_of(kind, content));
    if (!error) set.clear_changed(track);
    return error;
}

}  // namespace velmsig
