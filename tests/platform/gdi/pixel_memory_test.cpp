// Where surface pixels live when no display lends memory: buffers of 2 MiB or more get a mapping
// of their own in small pages (a huge page is what a virtual machine's host takes back from the
// free memory and backs anew, slowly), the largest backed before they are returned, and every one
// given back to the kernel the moment it is freed, so that a window that shrinks leaves nothing
// behind. Every
// buffer comes zeroed, also where the heap hands back one just freed: a new surface is black
// without a pass of its own over it.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gdi/pixel_memory.h"

namespace {

struct SizeCase {
    const char* name;
    size_t bytes;
    bool backed_at_once;  // every page is there before the first paint
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

const SizeCase kCases[] = {
    {"two_mib", 2u << 20, false},
    {"a_window_at_scale_two", size_t{1600} * 1200 * 4, false},
    {"maximised_at_3840_x_2160", size_t{3840} * 2160 * 4, true},
};

// True while any page of [memory, memory + bytes) is mapped.
bool mapped(const void* memory, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    for (size_t at = 0; at < bytes; at += page) {
        void* p = const_cast<char*>(static_cast<const char*>(memory) + at);
        if (mincore(p, 1, &resident) == 0 || errno != ENOMEM) return true;
    }
    return false;
}

// How many pages of [memory, memory + bytes) are backed.
size_t resident_pages(const void* memory, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(const_cast<void*>(memory), bytes, resident.data()) != 0) return 0;
    return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// The flags smaps shows for the mapping that holds `memory` ("nh": no huge pages).
std::string mapping_flags(const void* memory) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(memory);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

class OwnMappingTest : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { plat::set_pixel_memory(nullptr); }
};

TEST_P(OwnMappingTest, InSmallPagesAndGivenBackWhenFreed) {
    const SizeCase& c = GetParam();
    void* memory = plat::allocate_pixels(c.bytes);
    ASSERT_NE(memory, nullptr);
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % page, 0u);
    EXPECT_NE(mapping_flags(memory).find(" nh"), std::string::npos) << mapping_flags(memory);
    if (c.backed_at_once) {
        EXPECT_EQ(resident_pages(memory, c.bytes), (c.bytes + page - 1) / page) << "without a touch of our own";
    }
    std::memset(memory, 0x5a, c.bytes);
    plat::release_pixels(memory, c.bytes);
    // The largest are unmapped on a thread of their own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mapped(memory, c.bytes) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(mapped(memory, c.bytes)) << "the memory is still ours after it was freed";
}

TEST(PixelMemoryTest, ComesZeroedEvenWhereMemoryIsReused) {
    plat::set_pixel_memory(nullptr);
    for (const size_t bytes : {size_t{64} * 1024, size_t{1} << 20, size_t{8} << 20}) {
        for (int round = 0; round < 2; ++round) {
            auto* memory = static_cast<unsigned char*>(plat::allocate_pixels(bytes));
            ASSERT_NE(memory, nullptr);
            size_t nonzero = 0;
            for (size_t i = 0; i < bytes; ++i)
                nonzero += memory[i] != 0;
            EXPECT_EQ(nonzero, 0u) << bytes << " bytes, round " << round;
            std::memset(memory, 0x5a, bytes);
            plat::release_pixels(memory, bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnMappingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.name); });

}  // namespace
