#include "engine/platform_matchspec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
    const char* name;
    const char* spec;
    bool expected;
};

class MatchSpecTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSpecTest, MatchesAsListed)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(matchSpec(c.name, c.spec), c.expected) << "name \"" << c.name << "\" spec \"" << c.spec << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchSpecTest,
    ::testing::Values(
        // A list of patterns: any element may match.
        MatchCase{"main.cpp", "*.cpp;*.h", true}, MatchCase{"main.h", "*.cpp;*.h", true},
        MatchCase{"main.c", "*.cpp;*.h", false}, MatchCase{"main.hpp", "*.cpp;*.h", false},
        // Anchored at both ends.
        MatchCase{"main.cpp.bak", "*.cpp", false}, MatchCase{"xmain.cpp", "main.cpp", false},
        MatchCase{"main.cp", "main.cpp", false},
        // ASCII letters match without regard to case, other bytes exactly.
        MatchCase{"MAIN.CPP", "*.cpp", true}, MatchCase{"Main.Cpp", "main.CPP", true},
        MatchCase{"\xC4.txt", "\xE4.txt", false}, MatchCase{"\xC4.txt", "\xC4.TXT", true},
        // Leading blanks of an element are ignored, trailing ones are literal.
        MatchCase{"a.h", "*.cpp;  *.h", true}, MatchCase{"a.h", "  a.h", true},
        MatchCase{"a.h", "a.h ", false},
        // "?" is exactly one byte.
        MatchCase{"a1.txt", "a?.txt", true}, MatchCase{"a.txt", "a?.txt", false},
        MatchCase{"a12.txt", "a?.txt", false}, MatchCase{"a/.txt", "a?.txt", true},
        // "*" runs over any bytes, "/" included, and may be empty.
        MatchCase{"src/sub/file.o", "*.o", true}, MatchCase{"src/build/x", "*/build/*", true},
        MatchCase{"src/builder/x", "*/build/*", false}, MatchCase{".o", "*.o", true},
        MatchCase{"abc", "a*b*c", true}, MatchCase{"abxc", "a*b*c", true},
        MatchCase{"acb", "a*b*c", false}, MatchCase{"aaab", "*a*ab", true},
        MatchCase{"build", "build", true}, MatchCase{"build/", "build", false},
        // "*.*" alone matches every name, also one without a dot; "*.?" does not.
        MatchCase{"Makefile", "*.*", true}, MatchCase{"Makefile", "x;  *.*", true},
        MatchCase{"Makefile", "*.?", false}, MatchCase{"a.b", "*.*x", false},
        // Empty elements match nothing that has a name.
        MatchCase{"a", "", false}, MatchCase{"a", ";;", false}, MatchCase{"a", "*", true},
        // Other wildcard-like bytes are literal.
        MatchCase{"[ab].txt", "[ab].txt", true}, MatchCase{"a.txt", "[ab].txt", false}));

TEST(MatchSpec, NullArgumentsMatchNothing)
{
    EXPECT_FALSE(matchSpec(nullptr, "*"));
    EXPECT_FALSE(matchSpec("a", nullptr));
}

// A pattern of many stars against a long name that never matches must end (no recursion, no
// exponential search).
TEST(MatchSpec, ManyStarsOnALongNameEnd)
{
    std::string name(20000, 'a');
    std::string spec;
    for (int i = 0; i < 200; ++i)
        spec += "*a";
    spec += "b";
    EXPECT_FALSE(matchSpec(name.c_str(), spec.c_str()));
    name += "b";
    EXPECT_TRUE(matchSpec(name.c_str(), spec.c_str()));
}

} // namespace
