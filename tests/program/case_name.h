// Names parameterised cases after their `name` field, so a failing row reads as its situation.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "case_printer.h"

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum((unsigned char)ch)) ch = '_';
    return name;
}

// Prints a case as its name in test output, in the unnamed namespace where every test file
// that names its cases so keeps its case types.
namespace {
// GoogleTest prints a case through argument-dependent lookup, which finds this declaration in the
// case types' namespace; clang-tidy does not see that use.
using test_support::PrintTo;  // NOLINT(misc-unused-using-decls)
}  // namespace
