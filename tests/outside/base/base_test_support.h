// Helpers shared by the base services tests: a started library per test and a log sink that collects messages.
#pragma once

#include "outside/base/blbase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Each test starts the library and ends with the last finalize, so no state leaks from one test into the next.
class BaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BLCORE_Initialize(), 1); }
    void TearDown() override
    {
        BLDEBUG_SetSink(nullptr, nullptr);
        while (BLCORE_IsInitialized()) BLCORE_Finalize();
    }
};

// Collects what the log says while it lives, at the given level (restored afterwards).
class LogCapture {
public:
    explicit LogCapture(int level = BLDEBUG_GetLevel()) : previous_(BLDEBUG_GetLevel())
    {
        BLDEBUG_SetLevel(level);
        BLDEBUG_SetSink(&LogCapture::Collect, this);
    }
    ~LogCapture()
    {
        BLDEBUG_SetSink(nullptr, nullptr);
        BLDEBUG_SetLevel(previous_);
    }

    struct Message {
        int kind;
        std::string text;
    };
    std::vector<Message> messages;

    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const Message &m : messages)
            if (m.kind == BLDEBUG_KIND_ERROR) out.push_back(m.text);
        return out;
    }
    std::string text() const
    {
        std::string out;
        for (const Message &m : messages) out += m.text + "\n";
        return out;
    }

private:
    static void Collect(int kind, int, const char *text, void *user)
    {
        static_cast<LogCapture *>(user)->messages.push_back({kind, text});
    }
    int previous_;
};

inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
inline void WriteAll(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
