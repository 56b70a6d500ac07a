// velm convert: saves a sound in another file type, rate or channel count.
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/velm/progress.hpp"
#include "apps/velm/tool.hpp"
#include "outside/signal/audiosignal.h"

namespace {

const char kUsage[] = "usage: velm convert IN OUT [--format TEXT] [--rate HZ] [--channels N]\n";

// Bounds of what a number on the command line may say; the signal library
// judges the format itself.
constexpr long kMaxRate = 10000000;
constexpr long kMaxChannels = 1024;

struct ConvertArgs {
    const char *in = nullptr;
    const char *out = nullptr;
    const char *format = "AUTO";
    long rate = 0;
    long channels = 0;
};

velmtool::Took take(ConvertArgs *args, const char *option, const char *value)
{
    using velmtool::Took;
    using velmtool::value_if;
    if (option[0] != '-') return velmtool::word_into(args->in ? &args->out : &args->in, option);
    if (!value) return Took::Nothing;
    if (std::strcmp(option, "--format") == 0) {
        args->format = value;
        return value_if(*value != '\0');
    }
    if (std::strcmp(option, "--rate") == 0) return value_if(velmtool::parse_count(value, 1, kMaxRate, &args->rate));
    if (std::strcmp(option, "--channels") == 0)
        return value_if(velmtool::parse_count(value, 1, kMaxChannels, &args->channels));
    return Took::Nothing;
}

// The format stage for the rate and channel count asked for (those not
// asked for stay the input's), and the same in words; empty when neither is.
std::string format_stage(const ConvertArgs &args, std::string *words)
{
    std::string keys;
    if (args.rate) {
        keys = "sr=" + std::to_string(args.rate);
        *words = std::to_string(args.rate) + " Hz";
    }
    if (args.channels) {
        keys += (keys.empty() ? "nc=" : ",nc=") + std::to_string(args.channels);
        *words += (words->empty() ? "" : " with ") + std::to_string(args.channels) + " channels";
    }
    return keys.empty() ? keys : "fmtconv[" + keys + "]";
}

} // namespace

namespace velmtool {

int run_convert(int argc, char **argv)
{
    ConvertArgs args;
    const char *bad = nullptr;
    const auto option = [&args](const char *text, const char *value) { return take(&args, text, value); };
    if (!walk_arguments(argc, argv, option, &bad) || !args.out) return decline(argc, argv, bad, kUsage);
    // One pass from file to file: memory does not grow with the length.
    std::string words;
    const std::string effect = format_stage(args, &words);
    const int done = with_progress([&] { return AUDIOSIGNAL_ConvertFile(args.in, "AUTO", args.out, args.format, effect.c_str()); });
    const int error = AUDIOSIGNAL_GetLastError();
    if (done == AUDIOSIGNAL_CONVERT_BAD_INPUT)
        std::fprintf(stderr, "velm: cannot open '%s': %s\n", args.in, velmtool::why(args.in, false, error).c_str());
    else if (done == AUDIOSIGNAL_CONVERT_BAD_EFFECT)
        std::fprintf(stderr, "velm: cannot convert to %s (error %d)\n", words.c_str(), error);
    else if (done == AUDIOSIGNAL_CONVERT_BAD_OUTPUT)
        std::fprintf(stderr, "velm: cannot write '%s' as %s: %s\n", args.out, args.format,
                     velmtool::why(args.out, true, error).c_str());
    return done == AUDIOSIGNAL_CONVERT_DONE ? 0 : 1;
}

} // namespace velmtool
