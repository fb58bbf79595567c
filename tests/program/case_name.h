// Names parameterised cases after their `name` field, so a failing row reads as its situation.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum((unsigned char)ch)) ch = '_';
    return name;
}

// Prints a case as its name in test output. Declared in the unnamed namespace, where every test
// file keeps its case types, so that argument-dependent lookup finds it.
namespace {
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}
}  // namespace
