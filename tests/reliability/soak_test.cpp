// Soak: the color dialog opened, edited and submitted many times, as a person does it (Return
// on the color button, retyping the first box, Enter). The live objects after the last cycle
// equal those after the first, and resident memory does not grow with the cycles.
//
// VANDRELL_SOAK_CYCLES sets the number of cycles (10,000 by default, about three and a half
// minutes in a Debug build; fewer for a quick look).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/app_state.h"
#include "program_fixture.h"
#include "reliability_support.h"
#include "testing/platform_testing.h"

namespace {

using plat::testing::live_objects;
using plat::testing::LiveObjects;
using plat::testing::run_winmain;

constexpr uint64_t kDefaultCycles = 10000;
// Memory is compared from a tenth of the cycles on, once the allocator's pools have settled.
uint64_t SettledCycle(uint64_t cycles) {
    return std::max<uint64_t>(1, cycles / 10);
}
// Allocator noise allowed between the settled cycle and the last; a leak of a hundred bytes per
// cycle over the default cycles is larger.
constexpr long kAllowedGrowthKb = 256;

// AddressSanitizer holds freed memory in quarantine (and LeakSanitizer checks for leaks at exit
// instead), so resident memory says nothing about leaks in that build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

bool SameCounts(const LiveObjects& a, const LiveObjects& b) {
    return a.windows == b.windows && a.dcs == b.dcs && a.brushes == b.brushes && a.fonts == b.fonts &&
           a.icons == b.icons && a.cursors == b.cursors && a.menus == b.menus && a.timers == b.timers &&
           a.surfaces == b.surfaces;
}

std::string Describe(const LiveObjects& o) {
    return "windows " + std::to_string(o.windows) + ", dcs " + std::to_string(o.dcs) + ", brushes " +
           std::to_string(o.brushes) + ", fonts " + std::to_string(o.fonts) + ", icons " + std::to_string(o.icons) +
           ", menus " + std::to_string(o.menus) + ", timers " + std::to_string(o.timers) + ", surfaces " +
           std::to_string(o.surfaces);
}

struct Sample {
    LiveObjects objects;
    long resident_kb = 0;
};

Sample Take() {
    return {live_objects(), ResidentKb()};
}

struct SoakRecord {
    Sample first, settled, last;
    uint64_t submitted = 0;  // cycles whose value arrived in the main color
};

// The value typed in a cycle: changes every cycle, so every Submit changes the color.
int ValueOf(uint64_t cycle) {
    return (int)(cycle % 256);
}

void AddCycle(std::vector<Step>& steps, uint64_t cycle, uint64_t cycles, SoakRecord& record) {
    steps.push_back([](Screen& s) { s.key(VK_RETURN); });  // the color button shows the focus
    steps.push_back([cycle](Screen& s) {
        s.key(VK_END);
        for (int i = 0; i < 4; ++i)
            s.key(VK_BACK);
        s.type(std::to_string(ValueOf(cycle)).c_str());
    });
    steps.push_back([](Screen& s) { s.key(VK_RETURN); });  // Submit, the default button
    steps.push_back([cycle, cycles, &record](Screen& s) {
        record.submitted += g_mainColor.red == ValueOf(cycle) && !s.find_window("RGB Values");
        if (cycle == 1) record.first = Take();
        if (cycle == SettledCycle(cycles)) record.settled = Take();
        if (cycle == cycles) record.last = Take();
    });
}

class SoakTest : public ProgramTest {};

TEST_F(SoakTest, DialogCyclesLeakNothing) {
    uint64_t cycles = reliability::env_number("VANDRELL_SOAK_CYCLES", kDefaultCycles);
    ASSERT_GT(cycles, 0u);
    SoakRecord record;
    std::vector<Step> steps;
    for (uint64_t cycle = 1; cycle <= cycles; ++cycle)
        AddCycle(steps, cycle, cycles, record);
    steps.push_back([](Screen& s) { s.chord({VK_MENU, VK_F4}); });
    RunResult result = run_winmain(steps);
    std::printf("soak: %llu cycles; cycle 1: %s, %ld kB resident; cycle %llu: %ld kB; last: %s, %ld kB\n",
                (unsigned long long)cycles, Describe(record.first.objects).c_str(), record.first.resident_kb,
                (unsigned long long)SettledCycle(cycles), record.settled.resident_kb,
                Describe(record.last.objects).c_str(), record.last.resident_kb);
    EXPECT_TRUE(QuitWith(result, 0));
    EXPECT_EQ(record.submitted, cycles) << "each cycle stores its value and closes the dialog";
    EXPECT_TRUE(SameCounts(record.first.objects, record.last.objects))
        << "first: " << Describe(record.first.objects) << "\nlast: " << Describe(record.last.objects);
    if (kMemoryIsMeasurable) {
        EXPECT_LE(record.last.resident_kb - record.settled.resident_kb, kAllowedGrowthKb);
    }
}

}  // namespace
