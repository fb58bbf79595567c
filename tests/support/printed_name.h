// Names a parameterised case after how it prints (its PrintTo), so a failing row reads as its
// situation and keeps its name from build to build: the operators are spelled out, and every
// other character a test name may not hold becomes '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct PrintedName {
    static const char* Spelled(char ch) {
        switch (ch) {
            case '-':
                return "minus";
            case '+':
                return "plus";
            case '|':
                return "or";
            case '&':
                return "and";
            case '~':
                return "not";
            default:
                return nullptr;
        }
    }
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string printed = ::testing::PrintToString(info.param), name;
        for (char ch : printed) {
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                name += ch;
                continue;
            }
            if (!name.empty() && name.back() != '_') name += '_';
            if (const char* word = Spelled(ch)) name += std::string(word) + "_";
        }
        while (!name.empty() && name.back() == '_')
            name.pop_back();
        return name.empty() ? "empty" : name;
    }
};

// Names a parameterised case after its `name` field.
struct NameField {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return PrintedName()(::testing::TestParamInfo<std::string>(info.param.name, info.index));
    }
};
