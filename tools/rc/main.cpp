// vandrell-rc: compiles a resource script into a C++ source file holding the resources.
//   vandrell-rc [-I dir]... -o output.cpp script.rc
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "compiler.h"

namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Arguments {
    std::vector<std::string> include_dirs;
    std::string output;
    std::string input;
};

bool parse_arguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.starts_with("-I") && arg.size() > 2) {
            args.include_dirs.push_back(arg.substr(2));
        } else if ((arg == "-I" || arg == "-o") && i + 1 < argc) {
            (arg == "-I" ? args.include_dirs.emplace_back() : args.output) = argv[++i];
        } else if (!arg.starts_with('-') && args.input.empty()) {
            args.input = arg;
        } else {
            return false;
        }
    }
    return !args.input.empty() && !args.output.empty();
}

// Writes through a temporary file, so a failed run never leaves a partial output behind.
bool write_output(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) {
        std::cerr << "usage: vandrell-rc [-I dir]... -o output.cpp script.rc\n";
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove(args.output, ignored);
    std::optional<std::string> text = read_file(args.input);
    if (!text) {
        std::cerr << args.input << ":0: cannot open the script\n";
        return 1;
    }
    rc::CompileResult result = rc::compile_script(args.input, *text, rc::CompileOptions{args.include_dirs, read_file});
    if (!result.ok) {
        std::cerr << result.diagnostic << "\n";
        return 1;
    }
    if (!write_output(args.output, rc::emit_cpp(result.resources, std::filesystem::path(args.input).filename()))) {
        std::cerr << args.output << ":0: cannot write the output\n";
        return 1;
    }
    return 0;
}
