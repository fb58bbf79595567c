#include "backends/backend_choice.h"

#include <gtest/gtest.h>

#include <ostream>

#include "printed_name.h"

namespace plat {
namespace {

struct ChoiceCase {
    const char* forced;
    const char* wayland_display;
    BackendKind first;
    BackendKind fallback;
    bool error;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << "PLAT_BACKEND=" << (c.forced ? c.forced : "(unset)")
         << " WAYLAND_DISPLAY=" << (c.wayland_display ? c.wayland_display : "(unset)");
}

class BackendChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BackendChoiceTest, FollowsTheEnvironment) {
    const ChoiceCase& c = GetParam();
    const BackendChoice choice = choose_backend(c.forced, c.wayland_display);
    EXPECT_EQ(choice.first, c.first);
    EXPECT_EQ(choice.fallback, c.fallback);
    EXPECT_EQ(!choice.error.empty(), c.error) << choice.error;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, BackendChoiceTest,
    ::testing::Values(ChoiceCase{nullptr, nullptr, BackendKind::X11, BackendKind::None, false},
                      ChoiceCase{nullptr, "", BackendKind::X11, BackendKind::None, false},
                      ChoiceCase{nullptr, "wayland-1", BackendKind::Wayland, BackendKind::X11, false},
                      ChoiceCase{"", "wayland-1", BackendKind::Wayland, BackendKind::X11, false},
                      ChoiceCase{"x11", "wayland-1", BackendKind::X11, BackendKind::None, false},
                      ChoiceCase{"wayland", nullptr, BackendKind::Wayland, BackendKind::None, false},
                      ChoiceCase{"headless", "wayland-1", BackendKind::Headless, BackendKind::None, false},
                      ChoiceCase{"sdl", nullptr, BackendKind::None, BackendKind::None, true}),
    PrintedName());

TEST(BackendChoiceTest, AnUnknownNameIsNamedInTheMessage) {
    EXPECT_NE(choose_backend("gdi", nullptr).error.find("PLAT_BACKEND=gdi"), std::string::npos);
}

}  // namespace
}  // namespace plat
