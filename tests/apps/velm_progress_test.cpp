// The tool's progress bar: what it writes, and when it keeps quiet.
#include "apps/velm/progress.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The bar's output, caught in a temporary file, on a clock the test moves.
class Bar {
public:
    // The clock lambda reads the member now, which is declared before file_ and bar_; it is
    // therefore already 100.0 when the bar is built and can first ask for the time.
    Bar(bool terminal) : file_(std::tmpfile()), bar_(new velmtool::ProgressBar(file_, terminal, [this] { return now; })) {}
    // The bar is deleted before the file is closed, because deleting it can still write (the erase
    // in the failed case below). After end() bar_ is null, and deleting null does nothing.
    ~Bar()
    {
        delete bar_;
        std::fclose(file_);
    }
    void report(double fraction) { velmtool::ProgressBar::report_to(bar_, fraction); }
    // Deleting the bar is how the work ends, so anything it writes at its end lands in the file
    // here.
    void end()
    {
        delete bar_;
        bar_ = nullptr;
    }
    // Rereads the file from its start each time, so each expectation holds everything written so
    // far; reading to EOF leaves the position at the end, so later writes append.
    std::string written()
    {
        std::fflush(file_);
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    double now = 100.0;

private:
    FILE *file_;
    velmtool::ProgressBar *bar_;
};

// Forty cells, each worth 2.5%: at 0.5, 20 are filled.
const std::string kHalf = "\r[####################....................]  50%";
// Blanks every character after the leading carriage return, then returns to the line's start.
const std::string kBlank = "\r" + std::string(kHalf.size() - 1, ' ') + "\r";

} // namespace

TEST(VelmProgressBar, QuietForHalfASecondThenDrawnAndErasedAtTheEnd)
{
    Bar bar(true);
    bar.now += 0.4;
    bar.report(0.3);
    EXPECT_EQ(bar.written(), "");
    bar.now += 0.2;
    bar.report(0.5);
    EXPECT_EQ(bar.written(), kHalf);
    // 0.505 gives 20.2 cells, still 20 marks and 50%, so nothing new is written.
    bar.report(0.505); // the same picture is not drawn twice
    EXPECT_EQ(bar.written(), kHalf);
    bar.report(0.75);
    bar.report(1.0);
    // Reaching 1.0 writes the blank line rather than a full bar.
    EXPECT_EQ(bar.written(), kHalf + "\r[##############################..........]  75%" + kBlank);
    bar.end();
    EXPECT_EQ(bar.written(), kHalf + "\r[##############################..........]  75%" + kBlank);
}

TEST(VelmProgressBar, WorkThatEndsEarlyOrFailsLeavesACleanLineAndNoTerminalGetsNothing)
{
    // The clock never moves, so the half second never passes: nothing is drawn and nothing needs
    // erasing.
    Bar quick(true);
    quick.report(0.5);
    quick.report(1.0);
    quick.end();
    EXPECT_EQ(quick.written(), "");

    Bar failed(true);
    failed.now += 2.0;
    failed.report(0.5);
    failed.end(); // no 1.0: the work broke off
    EXPECT_EQ(failed.written(), kHalf + kBlank);
    // Without a terminal nothing is written, even five seconds in.
    Bar bar(false);
    bar.now += 5.0;
    for (double f = 0.01; f < 1.0; f += 0.01) bar.report(f);
    bar.report(1.0);
    bar.end();
    EXPECT_EQ(bar.written(), "");
}

