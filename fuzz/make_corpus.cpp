// Writes the seed corpus of each fuzz target into a directory of its own:
//   fuzz_make_corpus <dir>   makes <dir>/rc_compile and <dir>/dialog_template
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz_targets.h"

namespace {

bool write_seeds(const std::filesystem::path& dir, const std::vector<std::string>& seeds) {
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(dir / ("seed_" + std::to_string(i)), std::ios::binary | std::ios::trunc);
        if (!(out << seeds[i])) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus-dir>\n", argv[0]);
        return 2;
    }
    std::filesystem::path root = argv[1];
    bool ok = write_seeds(root / "rc_compile", fuzz::rc_seeds()) &&
              write_seeds(root / "dialog_template", fuzz::dialog_template_seeds());
    return ok ? 0 : 1;
}
