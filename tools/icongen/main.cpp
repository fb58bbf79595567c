// icongen: draws the program's icon and writes it as an .ico (48 x 48 at 256 colors and at
// 32-bit with alpha) and as a 48 x 48 PNG.
//   icongen output.ico output.png [preview-size preview.png]...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artwork.h"
#include "ico_writer.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: icongen output.ico output.png [size preview.png]...\n");
        return 1;
    }
    icongen::Image image = icongen::render_artwork(48);
    icongen::PalettedImage paletted = icongen::quantize(image);
    icongen::Bytes ico = icongen::ico_file({
        {48, 48, 8, 256, icongen::dib_8bpp(paletted)},
        {48, 48, 32, 0, icongen::dib_32bpp(image)},
    });
    if (!icongen::write_file(argv[1], ico) || !icongen::write_png(argv[2], image)) {
        std::fprintf(stderr, "icongen: cannot write the output\n");
        return 1;
    }
    // Previews at other sizes, rendered directly, to check how the artwork holds up small.
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!icongen::write_png(argv[i + 1], icongen::render_artwork(std::atoi(argv[i])))) return 1;
    }
    return 0;
}
