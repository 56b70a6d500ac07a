// The velm tool on terminals, on files it cannot use and past the limits of a disk.
#include "testaudio.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

using velmtest::run_tool;
using velmtest::ToolRun;

namespace {

// Runs the tool with a terminal as its standard output and error; what the
// terminal showed, and the exit code.
std::pair<std::string, int> run_on_terminal(std::vector<std::string> arguments)
{
    std::vector<char *> argv{const_cast<char *>(VELM_TOOL_PATH)};
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::string shown;
    if (child < 0) return {shown, -1};
    char buffer[4096];
    ssize_t n;
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<size_t>(n));
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    return {shown, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

TEST(VelmFiles, ShortWorkShowsNoBarOnATerminalAndTheToolAnswersHelp)
{
    velmtest::TempDir dir;
    const std::string in = dir.file("tone.flac");
    // A tenth of a second: far below the half second before a bar, even on a busy machine.
    ASSERT_TRUE(velmtest::write_audio(in, velmtest::sine(44100, 2, 4410), 44100, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    const auto [shown, code] = run_on_terminal({"convert", in, dir.file("copy.wav")});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, "");
    // The terminal does carry what the tool says.
    const auto [message, failed] = run_on_terminal({"info", dir.file("missing.wav")});
    EXPECT_EQ(failed, 1);
    EXPECT_NE(message.find("no such file"), std::string::npos) << message;
    const ToolRun r = run_tool("--help");
    EXPECT_EQ(r.exit_code(), 0);
    EXPECT_TRUE(r.has("usage: velm COMMAND")) << r.output;
}

TEST(VelmFiles, UnusableFilesAndSavesPastTheLimitsSayWhy)
{
    velmtest::TempDir dir;
    const std::string good = dir.file("tone.wav");
    ASSERT_TRUE(velmtest::write_audio(good, velmtest::sine(8000, 1, 4000), 8000, 1));
    const std::string bad = dir.file("bad.wav");
    std::ofstream(bad, std::ios::binary) << std::string(3000, '\x5a');
    const std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string nowhere = dir.file("no/such.wav");

    const std::pair<std::string, std::string> cases[] = {
        {"info " + bad, "cannot open '" + bad + "': not a sound file of a known format"},
        {"convert " + good + " " + folder, "cannot write '" + folder + "' as AUTO: it is a folder"},
        {"convert " + good + " " + nowhere, "cannot write '" + nowhere + "' as AUTO: no such folder"},
    };
    for (const auto &[arguments, text] : cases) {
        const ToolRun r = run_tool(arguments);
        EXPECT_EQ(r.exit_code(), 1) << arguments;
        EXPECT_EQ(r.lines(), 1) << arguments << ": " << r.output;
        EXPECT_TRUE(r.has(text)) << arguments << ": " << r.output;
    }
    // A save past the file size limit or onto a full disk says so and leaves no
    // temporary file.  The full disk is a tiny private tmpfs, where namespaces allow.
    const std::string tone = dir.file("tone.wav");
    ASSERT_TRUE(velmtest::write_audio(tone, velmtest::sine(8000, 1, 80000), 8000, 1));
    const std::string out = dir.file("out");
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    const std::string list = "; echo status $?; ls -A " + out + "'";
    const ToolRun limited = run_tool("convert " + tone + " " + out + "/x.wav" + list, "sh -c 'ulimit -f 16; ");
    EXPECT_TRUE(limited.has("cannot write '" + out + "/x.wav' as AUTO: the file size limit was reached\nstatus 1\n"))
        << limited.output;
    EXPECT_FALSE(limited.has(".velmtmp")) << limited.output;

    const std::string tmpfs = "unshare -rm sh -c 'mount -t tmpfs -o size=64k none " + out + " && ";
    if (!run_tool("version'", tmpfs).has("2.")) GTEST_SKIP() << "no private tmpfs here";
    const ToolRun full = run_tool("convert " + tone + " " + out + "/x.wav" + list, tmpfs);
    EXPECT_TRUE(full.has("cannot write '" + out + "/x.wav' as AUTO: the disk is full\nstatus 1\n")) << full.output;
    EXPECT_FALSE(full.has(".velmtmp")) << full.output;
}

