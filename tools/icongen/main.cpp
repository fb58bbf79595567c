// icongen: draws the program's icon and writes it as an .ico for the resources (48 x 48 at 256
// colors and at 32-bit with alpha) and as an icon theme tree for the desktop: a PNG at each size
// of the hicolor theme and the scalable SVG.
//   icongen output.ico theme-dir size...
// writes theme-dir/<n>x<n>/apps/vandrell.png for each size and theme-dir/scalable/apps/vandrell.svg.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "artwork.h"
#include "ico_writer.h"
#include "svg_writer.h"

namespace {

// Each size is rendered from the shapes directly, never scaled from another bitmap.
bool write_theme(const std::filesystem::path& dir, const std::vector<int>& sizes) {
    std::error_code error;
    for (int size : sizes) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path apps = dir / name / "apps";
        std::filesystem::create_directories(apps, error);
        if (error || !icongen::write_png(apps / "vandrell.png", icongen::render_artwork(size))) return false;
    }
    std::filesystem::path scalable = dir / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    std::string svg = icongen::artwork_svg();
    return !error && icongen::write_file(scalable / "vandrell.svg", icongen::Bytes(svg.begin(), svg.end()));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (argc < 4 || std::find_if(sizes.begin(), sizes.end(), [](int s) { return s < 1 || s > 1024; }) != sizes.end()) {
        std::fprintf(stderr, "usage: icongen output.ico theme-dir size...   (sizes from 1 to 1024)\n");
        return 1;
    }
    icongen::Image image = icongen::render_artwork(48);
    icongen::PalettedImage paletted = icongen::quantize(image);
    icongen::Bytes ico = icongen::ico_file({
        {48, 48, 8, 256, icongen::dib_8bpp(paletted)},
        {48, 48, 32, 0, icongen::dib_32bpp(image)},
    });
    if (!icongen::write_file(argv[1], ico) || !write_theme(argv[2], sizes)) {
        std::fprintf(stderr, "icongen: cannot write the output\n");
        return 1;
    }
    return 0;
}
