#include "svg_writer.h"

#include <cstdio>

#include "artwork.h"

namespace icongen {
namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string rect(const Box& box) {
    std::string out = "<rect x=\"" + number(box.left) + "\" y=\"" + number(box.top) + "\" width=\"" +
                      number(box.right - box.left) + "\" height=\"" + number(box.bottom - box.top) + "\"";
    if (box.radius > 0) out += " rx=\"" + number(box.radius) + "\"";
    return out;
}

std::string color(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

}  // namespace

std::string artwork_svg() {
    const std::string size = number(kDesignSize);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    svg += "  <defs><clipPath id=\"client\">" + rect(artwork_client()) + "/></clipPath></defs>\n";
    // Runs of clipped shapes share one group, so the painting order stays the shapes' order.
    bool in_group = false;
    for (const Shape& shape : artwork_shapes()) {
        if (shape.clip_to_client != in_group) {
            svg += in_group ? "  </g>\n" : "  <g clip-path=\"url(#client)\">\n";
            in_group = shape.clip_to_client;
        }
        svg += std::string(in_group ? "    " : "  ") + rect(shape.box) + " fill=\"" + color(shape.rgb) + "\"/>\n";
    }
    if (in_group) svg += "  </g>\n";
    return svg + "</svg>\n";
}

}  // namespace icongen
