// The fuzz targets under the normal suite: each entry function over its seed corpus and over
// thousands of mutations of it from a fixed seed. A fault shows as a crash, or as a sanitizer
// report in the sanitizer build.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "case_printer.h"
#include "fuzz_targets.h"

namespace {

// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr int kMutations = 2500;

// One random edit of the kinds a fuzzer makes: flip, overwrite, insert, erase, cut, splice, and
// bytes that matter to the inputs (quotes, line ends, zero, 0xFF, ordinal markers).
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    std::string Mutate(std::string input, const std::vector<std::string>& others) {
        for (int edits = Pick(1, 4); edits > 0; --edits)
            Edit(input, others[Pick(0, (int)others.size() - 1)]);
        return input;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    size_t At(const std::string& s) { return s.empty() ? 0 : (size_t)Pick(0, (int)s.size() - 1); }
    char Interesting() {
        static const char kBytes[] = {'"', '\n', '\0', '\xFF', ',', '#', '\\', '(', '9', 'L', '\x80', '-'};
        return Pick(0, 3) == 0 ? (char)Pick(0, 255) : kBytes[Pick(0, sizeof(kBytes) - 1)];
    }

    void Edit(std::string& s, const std::string& other) {
        switch (Pick(0, 6)) {
            case 0:
                if (!s.empty()) {
                    const int bit = Pick(0, 7);  // drawn before the place, as the compound assignment did
                    char& c = s[At(s)];
                    c = static_cast<char>(c ^ (1 << bit));
                }
                return;
            case 1:
                if (!s.empty()) s[At(s)] = Interesting();
                return;
            case 2:
                s.insert(s.begin() + (long)At(s), Interesting());
                return;
            case 3:
                if (!s.empty()) s.erase(At(s), (size_t)Pick(1, 16));
                return;
            case 4:
                s.resize(At(s));
                return;
            case 5:
                s.insert(At(s), other.substr(At(other), (size_t)Pick(1, 64)));
                return;
            default:
                if (s.size() >= 2) s[At(s)] = s[At(s)];
                return;
        }
    }

    std::mt19937_64 rng_;
};

struct Target {
    const char* name;
    std::function<int(const uint8_t*, size_t)> entry;
    std::function<std::vector<std::string>()> seeds;
};

const Target kTargets[] = {
    {"rc_compile", fuzz::rc_compile_one, fuzz::rc_seeds},
    {"dialog_template", fuzz::dialog_template_one, fuzz::dialog_template_seeds},
};

int Feed(const Target& target, const std::string& input) {
    return target.entry(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, SeedsAndMutationsFailCleanly) {
    const Target& target = GetParam();
    std::vector<std::string> seeds = target.seeds();
    ASSERT_GE(seeds.size(), 4u) << "the seeds come from res/vandrell.rc";
    for (const std::string& seed : seeds)
        EXPECT_EQ(Feed(target, seed), 0);
    Mutator mutator(20261222);
    for (int i = 0; i < kMutations; ++i) {
        std::string input = mutator.Mutate(seeds[(size_t)i % seeds.size()], seeds);
        ASSERT_EQ(Feed(target, input), 0) << "mutation " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& param) { return std::string(param.param.name); });

// The script seeds are scripts the compiler takes, so mutations start from deep inside it.
TEST(FuzzSeeds, EveryScriptSeedCompiles) {
    for (const std::string& seed : fuzz::rc_seeds())
        EXPECT_EQ(fuzz::rc_compile_diagnostic(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), "")
            << seed.substr(0, seed.find('\0'));
}

}  // namespace
