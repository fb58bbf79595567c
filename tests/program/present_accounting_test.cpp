// What a divider drag costs on screen: each tracked move presents no more than the two tracking
// rectangles it touched (the old one erased, the new one drawn), never the panes or the window.
#include <vector>

#include "backends/headless/headless_backend.h"
#include "case_name.h"
#include "program_fixture.h"

namespace {

using plat::testing::run_winmain;

constexpr int kGapY = 300;
constexpr int kStart = 200;  // the divider's place after start-up

// The tracking rectangle is 6 columns wide and runs from y = 80 to H - 80.
uint64_t TrackingArea() {
    SIZE client = ClientSize(g_hMainWnd);
    return 6u * static_cast<uint64_t>(client.cy - 160);
}

struct MoveCase {
    const char* name;
    int to;  // the one tracked move that is counted; the drag starts on the divider at 200
};

const MoveCase kMoveCases[] = {
    {"far_right", 400},
    {"one_pixel", 201},
    {"overlapping", 203},
    {"edge_to_edge", 206},
    {"leftwards_to_the_limit", 150},
};

class TrackedMoveTest : public ProgramTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TrackedMoveTest, PresentsAtMostTheTwoTrackingRectangles) {
    const MoveCase& c = GetParam();
    plat::HeadlessBackend::PresentCounts counts;
    uint64_t area = 0;
    int divider = 0;
    run_winmain({[](Screen& s) {
                     MoveInClient(s, kStart, kGapY);
                     s.press(1);
                 },
                 [&](Screen& s) {
                     plat::headless_backend()->reset_present_counts();
                     MoveInClient(s, c.to, kGapY);
                 },
                 [&](Screen&) {
                     counts = plat::headless_backend()->present_counts();
                     area = TrackingArea();
                     divider = g_dividerX;
                 },
                 [](Screen& s) { s.release(1); }});
    EXPECT_EQ(divider, c.to) << "the move was tracked";
    EXPECT_GT(counts.pixels, 0u) << "the move showed";
    EXPECT_LE(counts.pixels, 2 * area);
    EXPECT_LE(counts.calls, 1u) << "one present for one move";
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackedMoveTest, ::testing::ValuesIn(kMoveCases), CaseName<MoveCase>);

// A move outside the drag range changes nothing, so nothing goes to the screen.
TEST_F(ProgramTest, DroppedMovePresentsNothing) {
    plat::HeadlessBackend::PresentCounts counts;
    run_winmain({[](Screen& s) {
                     MoveInClient(s, kStart, kGapY);
                     s.press(1);
                 },
                 [](Screen& s) {
                     plat::headless_backend()->reset_present_counts();
                     MoveInClient(s, 120, kGapY);
                 },
                 [&](Screen&) { counts = plat::headless_backend()->present_counts(); },
                 [](Screen& s) { s.release(1); }});
    EXPECT_EQ(counts.pixels, 0u);
}

}  // namespace
