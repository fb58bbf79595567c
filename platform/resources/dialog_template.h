// Reading a classic dialog template (DLGTEMPLATE and its DLGITEMTEMPLATEs) from resource bytes.
// Every read is bounds-checked: a malformed or truncated template yields nullopt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::resources {

// A menu, class or title field: nothing, an ordinal (0xFFFF marker), or a string (as cp1252).
struct TemplateName {
    bool present = false;  // false: the field was the single 0x0000 (or an empty string)
    uint16_t ordinal = 0;  // set when the field is an ordinal
    bool is_ordinal = false;
    std::string text;
};

struct DialogItemTemplate {
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint16_t class_atom = 0;  // 0x0080..0x0085, or 0 for a class given by name
    std::string class_name;   // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" for atoms
    TemplateName title;
    std::vector<uint8_t> creation_data;  // without its leading size word
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName window_class;
    std::string title;
    bool has_font = false;  // DS_SETFONT
    uint16_t point_size = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> parse_dialog_template(const uint8_t* data, size_t size);

// The class name a control atom stands for, or nullptr for an unknown atom.
const char* class_name_for_atom(uint16_t atom);

}  // namespace plat::resources
