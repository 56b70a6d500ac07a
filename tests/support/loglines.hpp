// Keeps the library's log messages of one kind while it lives.
#ifndef VELM_TESTS_LOGLINES_HPP
#define VELM_TESTS_LOGLINES_HPP

#include "outside/base/blbase.h"

#include <string>
#include <vector>

namespace velmtest {

class LogLines {
public:
    explicit LogLines(int kind) : kind_(kind) { BLDEBUG_SetSink(&LogLines::Sink, this); }
    ~LogLines() { BLDEBUG_SetSink(nullptr, nullptr); }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    std::vector<std::string> lines; // of the kind asked for (BLDEBUG_KIND_*)

private:
    static void Sink(int kind, int, const char *message, void *self)
    {
        auto *log = static_cast<LogLines *>(self);
        if (kind == log->kind_) log->lines.emplace_back(message);
    }
    int kind_;
};

} // namespace velmtest

#endif
