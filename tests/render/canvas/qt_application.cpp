// The host's part for the Qt tests: one QGuiApplication for the whole run.
#include "gui_application.hpp"

#include <gtest/gtest.h>

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override { MakeGuiApplication(); }
};

[[maybe_unused]] ::testing::Environment *const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
