// Subtitle files: SubRip (.srt) and WebVTT (.vtt).  A cue is a region: its
// times (to the millisecond) and its text, line breaks kept, as the label.
// Reading is strict: one malformed cue refuses the whole file, so that a
// broken file never leaves half its regions behind.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outside/signal/region/region_files.hpp"

namespace velmsig {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Line {
    size_t number;
    std::string_view text;
};

bool blank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The file's lines without their CR or LF, grouped into blocks that blank
// lines separate.
std::vector<std::vector<Line>> blocks_of(std::string_view text)
{
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    std::vector<std::vector<Line>> blocks(1);
    size_t number = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (!blank(line)) blocks.back().push_back({number, line});
        else if (!blocks.back().empty()) blocks.emplace_back();
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

bool valid_utf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || c == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

// A run of 1..max decimal digits at the front of text, taken off it.
bool take_number(std::string_view &text, size_t min_digits, size_t max_digits, long long *value)
{
    size_t n = 0;
    *value = 0;
    while (n < text.size() && n < max_digits && std::isdigit(static_cast<unsigned char>(text[n])))
        *value = *value * 10 + (text[n++] - '0');
    text.remove_prefix(n);
    return n >= min_digits;
}

bool take(std::string_view &text, char c)
{
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// SubRip's comma; a full stop, which some programs write, is taken as well.
bool take_separator(std::string_view &text, char separator)
{
    return take(text, separator) || (separator == ',' && take(text, '.'));
}

// "[hh:]mm:ss<sep>mmm" at the front of text.  SubRip writes hours always
// and a comma; WebVTT may leave out the hours and writes a full stop.
bool take_time(std::string_view &text, char separator, bool hours_optional, double *seconds)
{
    long long a = 0, b = 0, c = 0, ms = 0;
    if (!take_number(text, 2, 9, &a) || !take(text, ':') || !take_number(text, 2, 2, &b)) return false;
    const bool three = take(text, ':');
    if (three && !take_number(text, 2, 2, &c)) return false;
    if (!three && !hours_optional) return false;
    const long long h = three ? a : 0, m = three ? b : a, s = three ? c : b;
    if (m > 59 || s > 59 || !take_separator(text, separator) || !take_number(text, 3, 3, &ms)) return false;
    *seconds = double(((h * 60 + m) * 60 + s) * 1000 + ms) / 1000.0;
    return true;
}

std::string_view skip_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// "begin --> end" and what follows (cue settings, which regions do not keep).
bool parse_timing(std::string_view line, char separator, bool hours_optional, RegionRecord *rec)
{
    double end = 0.0;
    line = skip_blanks(line);
    if (!take_time(line, separator, hours_optional, &rec->begin)) return false;
    line = skip_blanks(line);
    if (line.substr(0, 3) != "-->") return false;
    line = skip_blanks(line.substr(3));
    if (!take_time(line, separator, hours_optional, &end) || end < rec->begin) return false;
    if (!line.empty() && line.front() != ' ' && line.front() != '\t') return false;
    rec->length = end - rec->begin;
    return true;
}

std::string note(size_t line, const char *what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// Cue text as WebVTT writes it: tags dropped, the usual entities decoded.
std::string plain_vtt_text(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", "\xC2\xA0"}, {"&lrm;", "\xE2\x80\x8E"},
        {"&rlm;", "\xE2\x80\x8F"}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            i = close == std::string_view::npos ? text.size() : close + 1;
            continue;
        }
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                          [&](const auto &e) { return text.substr(i, e.first.size()) == e.first; });
        if (text[i] == '&' && entity != std::end(entities)) {
            out += entity->second;
            i += entity->first.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// WebVTT blocks that are no cues: NOTE comments, STYLE and REGION blocks.
bool is_comment_or_style(std::string_view head)
{
    const std::string_view word = head.substr(0, head.find_first_of(" \t"));
    return head.find("-->") == std::string_view::npos && (word == "NOTE" || word == "STYLE" || word == "REGION");
}

// Reads the cues of the blocks from `first` on.  A line before the times
// names the cue: a number in SubRip, any text in WebVTT.
int read_cues(const std::vector<std::vector<Line>> &blocks, size_t first, bool vtt, RegionFileContent *out)
{
    for (size_t b = first; b < blocks.size(); ++b) {
        const std::vector<Line> &block = blocks[b];
        const std::string_view head = block[0].text;
        if (vtt && is_comment_or_style(head)) continue;
        size_t at = head.find("-->") == std::string_view::npos ? 1 : 0;
        long long number = 0;
        std::string_view id = head;
        if (at == 1 && !vtt && (!take_number(id, 1, 18, &number) || !blank(id))) {
            out->problems.push_back(note(block[0].number, "expected a cue number"));
            return AUDIO_ERROR_CORRUPT_DATA;
        }
        RegionRecord rec;
        if (at >= block.size() || !parse_timing(block[at].text, vtt ? '.' : ',', vtt, &rec)) {
            out->problems.push_back(note(block[std::min(at, block.size() - 1)].number, "expected cue times"));
            return AUDIO_ERROR_CORRUPT_DATA;
        }
        if (out->regions.size() >= RegionSet::kMaxRegions) {
            out->problems.push_back(note(block[0].number, "too many cues"));
            return AUDIO_ERROR_CORRUPT_DATA;
        }
        std::string text;
        for (size_t i = at + 1; i < block.size(); ++i) {
            if (i > at + 1) text += '\n';
            text += block[i].text;
        }
        rec.label = vtt ? plain_vtt_text(text) : text;
        out->regions.push_back(std::move(rec));
    }
    return AUDIO_ERROR_NONE;
}

int read_subtitles(std::string_view text, bool vtt, RegionFileContent *out)
{
    if (!valid_utf8(text)) {
        out->problems.push_back("not UTF-8 text");
        return AUDIO_ERROR_CORRUPT_DATA;
    }
    const std::vector<std::vector<Line>> blocks = blocks_of(text);
    if (!vtt) return read_cues(blocks, 0, false, out);
    // The header: "WEBVTT", alone or followed by a blank and any text.
    const std::string_view head = blocks.empty() ? std::string_view() : blocks[0][0].text;
    if (head.substr(0, 6) != "WEBVTT" || (head.size() > 6 && !blank(head.substr(6, 1)))) {
        out->problems.push_back(note(1, "no WEBVTT header"));
        return AUDIO_ERROR_CORRUPT_DATA;
    }
    return read_cues(blocks, 1, true, out);
}

std::string time_text(double seconds, char separator)
{
    const long long ms = std::llround(std::max(seconds, 0.0) * 1000.0);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld%c%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, separator, ms % 1000);
    return buffer;
}

// A label as cue text: CR dropped and no empty line, which would end the
// cue; WebVTT also escapes what it would read as markup.
std::string cue_text(const std::optional<std::string> &label, bool vtt)
{
    std::string out;
    for (char c : label.value_or("")) {
        if (c == '\r' || (c == '\n' && (out.empty() || out.back() == '\n'))) continue;
        if (vtt && c == '&') out += "&amp;";
        else if (vtt && c == '<') out += "&lt;";
        else if (vtt && c == '>') out += "&gt;";
        else out += c;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string write_subtitles(const RegionFileContent &content, bool vtt)
{
    std::vector<const RegionRecord *> cues;
    for (const RegionRecord &rec : content.regions) cues.push_back(&rec);
    std::stable_sort(cues.begin(), cues.end(), [](const RegionRecord *a, const RegionRecord *b) {
        return a->begin < b->begin;
    });
    const char separator = vtt ? '.' : ',';
    std::string out = vtt ? "WEBVTT\n\n" : "";
    int number = 0;
    for (const RegionRecord *rec : cues) {
        if (!vtt) out += std::to_string(++number) + "\n";
        out += time_text(rec->begin, separator) + " --> " + time_text(rec->begin + rec->length, separator) + "\n";
        const std::string text = cue_text(rec->label, vtt);
        if (!text.empty()) out += text + "\n";
        out += "\n";
    }
    return out;
}

}  // namespace

int read_srt(std::string_view text, RegionFileContent *out)
{
    return read_subtitles(text, false, out);
}

int read_vtt(std::string_view text, RegionFileContent *out)
{
    return read_subtitles(text, true, out);
}

std::string write_srt(const RegionFileContent &content)
{
    return write_subtitles(content, false);
}

std::string write_vtt(const RegionFileContent &content)
{
    return write_subtitles(content, true);
}

}  // namespace velmsig
