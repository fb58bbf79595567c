// What the parser makes of a resource script: the resources in script order, with every
// expression already evaluated and every default style applied.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "token.h"

namespace rc {

// A resource, class or title name: either a 16-bit ordinal or a string.
struct NameOrId {
    bool is_id = true;
    uint16_t id = 0;
    std::string name;  // cp1252 text when !is_id
};

struct DialogItem {
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    NameOrId window_class;  // an atom (0x0080..0x0085) or a class name
    NameOrId title;         // text, or the ordinal of a resource (icons)
    Location where;
};

struct DialogResource {
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrId window_class;  // empty name and is_id false: the standard dialog class
    bool has_caption = false;
    std::string caption;
    bool has_font = false;
    uint16_t point_size = 0;
    std::string face;
    std::vector<DialogItem> items;
};

struct IconResource {
    std::string path;  // resolved path of the .ico file
};

struct ScriptResource {
    NameOrId name;
    uint16_t language = 0;
    Location where;
    std::variant<IconResource, DialogResource> body;
};

struct Script {
    std::vector<ScriptResource> resources;
};

}  // namespace rc
