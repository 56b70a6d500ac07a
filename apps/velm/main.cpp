// velm: inspect, convert, edit and draw audio files with libvelm.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "apps/velm/tool.hpp"
#include "core/velmversion.h"

namespace {

// Writes the command summary to the given stream. Asking for help sends it to stdout and exits 0;
// a missing or unknown command sends it to stderr and exits 2, so scripts can tell the two cases
// apart.
void usage(FILE *out)
{
    std::fprintf(out,
                 "usage: velm COMMAND [ARGS]\n"
                 "\n"
                 "commands:\n"
                 "  info [FILE] [--from SECONDS] [--to SECONDS]\n"
                 "        format, length, metadata, per-channel peak, RMS and DC offset and the\n"
                 "        loudness of FILE (the built-in demo sound when no file is given)\n"
                 "  render [FILE] -o OUT.png [--size WxH] [--lanes waveform|spectrogram|both]\n"
                 "         [--from SECONDS] [--to SECONDS] [--select FROM:TO ...] [--regions FILE] ...\n"
                 "        draws the waveform and spectrogram of FILE (or the demo sound)\n"
                 "        into a PNG picture, 1200x400 and both lanes unless told;\n"
                 "        see velm render --help\n"
                 "  convert IN OUT [--format TEXT] [--rate HZ] [--channels N]\n"
                 "        saves IN as OUT, its type from OUT's extension unless --format\n"
                 "        names one, resampled and remixed when a rate or channel count is given\n"
                 "  edit IN OUT [--format TEXT] OPERATION...\n"
                 "        runs edits in order (--select FROM:TO, --cut, --paste, --clear, --trim,\n"
                 "        --silence, --reverse, --effect SCRIPT, --remove-dc, --append FILE, ...)\n"
                 "        and saves the result as OUT; see velm edit --help\n"
                 "  plugins [URI]\n"
                 "        the installed LV2 plug-ins and their ports (effect stage lv2[uri=...])\n"
                 "  devices\n"
                 "        the sound devices that can play or record\n"
                 "  play [FILE] [--from SECONDS] [--to SECONDS] [--device NAME]\n"
                 "        plays FILE (or the demo sound) and returns when it has been heard\n"
                 "  record OUT --seconds SECONDS [--rate HZ] [--channels 1|2] [--device NAME]\n"
                 "        records from a capture device and saves the sound as OUT\n"
                 "  version\n"
                 "        the library's version\n");
}

} // namespace

// Picks the subcommand from argv[1] and hands it the remaining arguments, so the subcommand's
// argv[0] is the first word after the command name. For example, "velm plugins URI" calls
// run_plugins(1, {"URI"}). The subcommand's return value becomes the exit status.
int main(int argc, char **argv)
{
    // Past a file size limit (ulimit -f) a write fails and the save cleans up
    // after itself, instead of the process dying mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    // With no command at all there is nothing to run, so the usage goes to stderr with status 2,
    // the same as for an unknown command.
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    const char *command = argv[1];
    // Commands are matched exactly and case-sensitively, checked in this order, and the first
    // match wins. Argument checking is left to each run_ function.
    if (std::strcmp(command, "info") == 0) return velmtool::run_info(argc - 2, argv + 2);
    if (std::strcmp(command, "render") == 0) return velmtool::run_render(argc - 2, argv + 2);
    if (std::strcmp(command, "convert") == 0) return velmtool::run_convert(argc - 2, argv + 2);
    if (std::strcmp(command, "edit") == 0) return velmtool::run_edit(argc - 2, argv + 2);
    if (std::strcmp(command, "plugins") == 0) return velmtool::run_plugins(argc - 2, argv + 2);
    if (std::strcmp(command, "devices") == 0) return velmtool::run_devices(argc - 2, argv + 2);
    if (std::strcmp(command, "play") == 0) return velmtool::run_play(argc - 2, argv + 2);
    if (std::strcmp(command, "record") == 0) return velmtool::run_record(argc - 2, argv + 2);
    // version reads no further arguments; any that follow are ignored and it always exits 0.
    if (std::strcmp(command, "version") == 0) {
        std::printf("%s\n", VELMVERSION_String());
        return 0;
    }
    // Help is accepted both as "--help" and as the bare word "help"; either prints to stdout.
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "help") == 0) {
        usage(stdout);
        return 0;
    }
    // The unknown word is echoed before the usage, so a typing mistake is easy to spot.
    std::fprintf(stderr, "velm: unknown command '%s'\n", command);
    usage(stderr);
    return 2;
}
