// Seeds for the fuzz targets: the program's own resource script (with its icon) and the dialog
// template it compiles to, cut into pieces and varied, plus small scripts that reach the
// statements the program's script does not use.
#include <fstream>
#include <map>
#include <sstream>

#include "compiler.h"
#include "fuzz_targets.h"

namespace fuzz {

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

std::string program_script() {
    return read_whole(VANDRELL_FUZZ_RES_DIR "/vandrell.rc");
}

// A one-image 1 x 1 icon file: ICONDIR, one entry, a BITMAPINFOHEADER, one pixel and its mask.
std::string tiny_icon() {
    const unsigned char bytes[] = {
        0,  0, 1, 0, 1, 0,                                               // reserved, type 1, one image
        1,  1, 0, 0, 1, 0, 32, 0, 48,   0,    0,    0,    22, 0, 0,  0,  // 1 x 1, 32 bits, 48 bytes at 22
        40, 0, 0, 0, 1, 0, 0,  0, 2,    0,    0,    0,    1,  0, 32, 0,  // header: 1 wide, 2 high (with mask)
        0,  0, 0, 0, 8, 0, 0,  0, 0,    0,    0,    0,    0,  0, 0,  0,
        0,  0, 0, 0, 0, 0, 0,  0, 0x10, 0x20, 0x30, 0xFF,  // the pixel
        0,  0, 0, 0,                                       // the mask row
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

const char* const kSmallScripts[] = {
    "#include \"resource.h\"\n#define W 10\n#if W > 5\n1 DIALOG 0, 0, W * 2, (W + 3) / 2\n#else\n#error no\n#endif\n"
    "BEGIN\nLTEXT \"a\", -1, 0, 0, 10, 8\nEND\n",
    "#include <windows.h>\n2 DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP | NOT WS_VISIBLE\nEXSTYLE 8\nCAPTION \"x\"\nFONT 8, "
    "\"Tahoma\"\n"
    "CLASS \"Cls\"\nBEGIN\nCONTROL \"c\", 3, \"Button\", 0x50010000, 1, 2, 3, 4\n"
    "EDITTEXT 4, 1, 1, 9, 9\nLISTBOX 5, 1, 1, 9, 9\nSCROLLBAR 6, 1, 1, 9, 9\nGROUPBOX \"g\", 7, 1, 1, 9, 9\n"
    "CHECKBOX \"k\", 8, 1, 1, 9, 9\nAUTOCHECKBOX \"a\", 9, 1, 1, 9, 9\nRADIOBUTTON \"r\", 10, 1, 1, 9, 9\n"
    "PUSHBUTTON \"p\", 11, 1, 1, 9, 9\nRTEXT \"t\", 12, 1, 1, 9, 9\nICON 134, 13, 1, 1\nEND\n",
    "LANGUAGE 7, 1\nNAMED DIALOG DISCARDABLE 0, 0, 1, 1\nVERSION 2\nCHARACTERISTICS 3\n{\n"
    "DEFPUSHBUTTON \"\\x41\\101\\t\"\"q\"\"\", 1, 0, 0, 1, 1\n}\n",
    "#ifdef X\n#elif defined(Y) || !0\n#undef Z\n#pragma once\n#line 9\n#endif\n5 ICON \"tiny.ico\"\n",
    "7 ICON MOVEABLE PURE \"tiny.ico\"\n8 ICON \"tiny.ico\"\n",
};

}  // namespace

std::vector<std::string> rc_seeds() {
    std::string script = program_script();
    std::string icon = read_whole(VANDRELL_FUZZ_ICON_PATH);
    std::vector<std::string> seeds = {script + '\0' + (icon.empty() ? tiny_icon() : icon), script + '\0' + tiny_icon()};
    size_t dialog = script.find("IDD_RGB_VALUES DIALOG");
    if (dialog != std::string::npos)
        seeds.push_back("#include \"resource.h\"\n#include <windows.h>\n" + script.substr(dialog));
    for (const char* small : kSmallScripts)
        seeds.push_back(std::string(small) + '\0' + tiny_icon());
    return seeds;
}

// The program's compiled dialog, whole and cut short at a few places, and a few small ones.
std::vector<std::string> dialog_template_seeds() {
    std::vector<std::string> seeds;
    rc::CompileOptions options;
    options.include_dirs = {VANDRELL_FUZZ_RES_DIR, VANDRELL_FUZZ_INCLUDE_DIR};
    options.load = [](const std::string& path) -> std::optional<std::string> {
        std::string text = read_whole(path);
        if (text.empty()) return path.ends_with(".ico") ? std::optional<std::string>(tiny_icon()) : std::nullopt;
        return text;
    };
    std::vector<std::string> scripts = {program_script()};
    for (const char* small : kSmallScripts)
        scripts.push_back(small);
    for (const std::string& script : scripts) {
        rc::CompileResult result = rc::compile_script(VANDRELL_FUZZ_RES_DIR "/seed.rc", script, options);
        for (const rc::CompiledResource& resource : result.resources)
            if (resource.type_id == rc::kTypeDialog) seeds.emplace_back(resource.data.begin(), resource.data.end());
    }
    if (!seeds.empty()) {
        const std::string whole = seeds.front();
        for (size_t cut : {size_t(0), size_t(2), size_t(18), whole.size() / 2, whole.size() - 1})
            if (cut < whole.size()) seeds.push_back(whole.substr(0, cut));
    }
    return seeds;
}

}  // namespace fuzz
