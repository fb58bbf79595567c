// Stage 4a: the native binary forms of the resources (DLGTEMPLATE, GRPICONDIR, icon images).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script.h"

namespace rc {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kTypeIcon = 3;
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeGroupIcon = 14;

struct CompiledResource {
    uint16_t type_id = 0;
    NameOrId name;
    uint16_t language = 0;
    Bytes data;
};

// The classic DLGTEMPLATE with its DWORD-aligned DLGITEMTEMPLATEs.
Bytes encode_dialog(const DialogResource& dialog);

// Splits an .ico file into RT_ICON images numbered from next_icon_id (advanced past them) and
// the RT_GROUP_ICON directory naming them. Throws CompileError at `where` for a malformed file.
std::vector<CompiledResource> encode_icon_group(const NameOrId& name, uint16_t language, std::string_view ico,
                                                uint16_t& next_icon_id, const Location& where);

// Scripts are Windows-1252 text; templates hold UTF-16.
std::u16string utf16_from_cp1252(std::string_view text);

}  // namespace rc
