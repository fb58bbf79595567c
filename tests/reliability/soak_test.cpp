// Soak: the color dialog opened, edited and submitted many times, as a person does it (Return
// on the color button, retyping the first box, Enter). The live objects after the last cycle
// equal those after the first, and the heap in use does not grow with the cycles.
//
// The heap is read with mallinfo2, to the byte, so a few hundred cycles show a leak of a few
// bytes per cycle: the suite runs 300 (about two seconds in a Debug build). VANDRELL_SOAK_CYCLES
// sets another number; the long run, 10,000 cycles (about seventy seconds), is the ctest test
// labelled soak (ctest --preset soak), outside the everyday suite.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "program_fixture.h"
#include "reliability_support.h"
#include "testing/platform_testing.h"

namespace {

using plat::testing::live_objects;
using plat::testing::LiveObjects;
using plat::testing::run_winmain;

constexpr uint64_t kDefaultCycles = 300;
// The heap is compared from a fifth of the cycles on, once caches filled by the first cycles
// (glyphs, the handle tables' slots) have their size.
uint64_t SettledCycle(uint64_t cycles) {
    return std::max<uint64_t>(1, cycles / 5);
}
// Heap growth per cycle allowed from the settled cycle to the last. One leaked allocation per
// cycle is more: the allocator's smallest block takes 32 bytes. What is left over without a leak
// is allocator noise, a few bytes per cycle over 300 cycles and under 2 over thousands.
constexpr double kAllowedBytesPerCycle = 16;

// AddressSanitizer has an allocator of its own that mallinfo2 does not see (and LeakSanitizer
// checks for leaks at exit instead), so the heap is not measured in that build.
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

// Bytes of the heap in use, in allocations that were made and not freed.
long long HeapBytes() {
    return static_cast<long long>(mallinfo2().uordblks);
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
    long long heap_bytes = 0;
};

Sample Take() {
    return {live_objects(), HeapBytes()};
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
    const uint64_t settled = SettledCycle(cycles);
    const double per_cycle =
        cycles > settled ? double(record.last.heap_bytes - record.settled.heap_bytes) / double(cycles - settled) : 0;
    std::printf(
        "soak: %llu cycles; cycle 1: %s, heap %lld bytes; cycle %llu: %lld bytes; last: %s, %lld bytes; "
        "%.2f bytes per cycle from cycle %llu\n",
        (unsigned long long)cycles, Describe(record.first.objects).c_str(), record.first.heap_bytes,
        (unsigned long long)settled, record.settled.heap_bytes, Describe(record.last.objects).c_str(),
        record.last.heap_bytes, per_cycle, (unsigned long long)settled);
    EXPECT_TRUE(QuitWith(result, 0));
    EXPECT_EQ(record.submitted, cycles) << "each cycle stores its value and closes the dialog";
    EXPECT_TRUE(SameCounts(record.first.objects, record.last.objects))
        << "first: " << Describe(record.first.objects) << "\nlast: " << Describe(record.last.objects);
    if (kMemoryIsMeasurable) {
        EXPECT_LE(per_cycle, kAllowedBytesPerCycle) << "the heap grows with the cycles";
    }
}

}  // namespace
