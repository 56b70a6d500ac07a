// The text form of a custom track's option flags.
#include "core/velmtrackoptions.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Pairs a flag with its token; tokens carry their bars so that a search matches whole words only.
struct OptionToken {
    uint32_t flag;
    const char *token;
};

// Encoding order; the centre alignments decode to nothing and are never written.
const OptionToken kTokens[] = {
    {VELMTRACK_NOHORZGRID, "|NOHORZGRID|"},
    {VELMTRACK_NOSHOWAUDIOSELECTION, "|NOSHOWAUDIOSELECTION|"},
    {VELMTRACK_RGNSQUARECORNER, "|RGNSQUARECORNER|"},
    {VELMTRACK_SHOWRGNLABEL, "|SHOWRGNLABEL|"},
    {VELMTRACK_SHOWRGNCOMMENT, "|SHOWRGNCOMMENT|"},
    {VELMTRACK_NOOFFSETONRGNMOVE, "|NOOFFSETONRGNMOVE|"},
    {VELMTRACK_NOOFFSETONRGNSELECTION, "|NOOFFSETONRGNSELECTION|"},
    {VELMTRACK_ALIGNLABELLEFT, "|ALIGNLABELLEFT|"},
    {VELMTRACK_ALIGNLABELRIGHT, "|ALIGNLABELRIGHT|"},
    {VELMTRACK_ALIGNCOMMENTLEFT, "|ALIGNCOMMENTLEFT|"},
    {VELMTRACK_ALIGNCOMMENTRIGHT, "|ALIGNCOMMENTRIGHT|"},
    {VELMTRACK_ALLOWPARTIALTEXT, "|ALLOWPARTIALTEXT|"},
    {VELMTRACK_USEPHONETICFONT, "|USEPHONETICFONT|"},
};

} // namespace

uint32_t VELMDEFINES_DecodeCustomTrackOption(const char *text)
{
    if (!text) return 0;
    const long number = std::strtol(text, nullptr, 10);
    // Text that starts with a non-zero decimal number is taken as the flags themselves; 0 or words
    // go on to token matching.
    if (number != 0) return static_cast<uint32_t>(number);
    std::string normal = "|";
    for (const char *p = text; *p; ++p)
        if (*p != ' ' && *p != '_') normal += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    normal += '|';
    uint32_t flags = 0;
    for (const OptionToken &t : kTokens)
        if (normal.find(t.token) != std::string::npos) flags |= t.flag;
    return flags;
}

int VELMDEFINES_EncodeCustomTrackOption(uint32_t flags, char *buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    size_t used = 0;
    for (const OptionToken &t : kTokens) {
        if (!(flags & t.flag)) continue;
        // Tokens are copied whole with their bars, so two flags give "|NOHORZGRID||SHOWRGNLABEL|";
        // characters past size-1 are dropped, and 1 is still returned.
        for (const char *c = t.token; *c && used + 1 < static_cast<size_t>(size); ++c) buffer[used++] = *c;
        buffer[used] = '\0';
    }
    return 1;
}
