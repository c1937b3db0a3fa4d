/*
 * Pins down the exact text that the formatter produces. One parameterized test sends rows of
 * value, pattern and expected text through FormatValue; the rows come in three groups, for custom
 * patterns, standard letter codes and general output. The remaining tests run whole templates
 * through Format and FormatList, where placeholders are looked up, formatted, aligned and
 * unescaped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/format/format.h"

using engine::fmt::Format;
using engine::fmt::FormatArg;
using engine::fmt::FormatList;
using engine::fmt::FormatValue;

namespace {

// The two pointers are not owned and are read when the test runs, long after the row was built, so
// rows need string literals or other static storage.
struct ValueCase {
  FormatArg value;
  const char* format;
  const char* expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ValueCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << "\"" << c.format << "\" -> \"" << c.expected << "\""; }

class FormatValueTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormatValueTable, Writes) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << "format \"" << c.format << "\"";
}

// Rounding follows the decimal digits, not the binary value: 2.675 is stored slightly below that,
// yet gives 2.68. A comma after the last digit place divides by 1000, so "#,0," turns 1234567 into
// 1,235. A negative section replaces the minus sign, while an empty one falls back to the first
// section and keeps it. A value that rounds to zero takes the zero section (0.001 under "0.0") and
// loses its sign. An unquoted dot is the decimal point even inside text, so "Lv.0" gives Lv42.0.
INSTANTIATE_TEST_SUITE_P(
    Custom, FormatValueTable,
    ::testing::Values(
        // grouping
        ValueCase{0, "#,0", "0"}, ValueCase{999, "#,0", "999"}, ValueCase{1000, "#,0", "1,000"},
        ValueCase{1234567, "#,0", "1,234,567"}, ValueCase{-1234567, "#,0", "-1,234,567"},
        ValueCase{1234567, "#,##0", "1,234,567"}, ValueCase{12, "#,##0", "12"},
        ValueCase{int64_t{9007199254740993}, "#,0", "9,007,199,254,740,993"},
        ValueCase{std::numeric_limits<int64_t>::min(), "#,0", "-9,223,372,036,854,775,808"},
        ValueCase{std::numeric_limits<uint64_t>::max(), "#,0", "18,446,744,073,709,551,615"},
        ValueCase{1e20, "#,0", "100,000,000,000,000,000,000"}, ValueCase{1234.5f, "#,0", "1,235"},
        ValueCase{1234.5, "#,0", "1,235"}, ValueCase{-1234.5, "#,0", "-1,235"},
        // zero padding
        ValueCase{7, "000", "007"}, ValueCase{1234, "000", "1234"}, ValueCase{-7, "000", "-007"},
        ValueCase{5, "00", "05"}, ValueCase{5, "0#", "05"}, ValueCase{0, "#", ""},
        // decimals and rounding half away from zero
        ValueCase{2.5, "0", "3"}, ValueCase{-2.5, "0", "-3"}, ValueCase{0.125, "0.00", "0.13"},
        ValueCase{2.675, "0.00", "2.68"}, ValueCase{1.0, "0.0", "1.0"}, ValueCase{1.25f, "0.0", "1.3"},
        ValueCase{0.1f, "0.00", "0.10"}, ValueCase{1.0, "#.##", "1"}, ValueCase{0.5, "#.##", ".5"},
        ValueCase{1.456, "#.##", "1.46"}, ValueCase{9.996, "0.00", "10.00"}, ValueCase{12, "0.0", "12.0"},
        ValueCase{12.5, ".0", "12.5"}, ValueCase{-0.4, "0", "0"},
        // percent and scaling
        ValueCase{0.256, "0%", "26%"}, ValueCase{0.5, "0.0 %", "50.0 %"}, ValueCase{1234567, "#,0,", "1,235"},
        ValueCase{1500000, "0,,", "2"},
        // sections: positive; negative; zero
        ValueCase{1234, "+ #,0;- #,0; ", "+ 1,234"}, ValueCase{-1234, "+ #,0;- #,0; ", "- 1,234"},
        ValueCase{0, "+ #,0;- #,0; ", " "}, ValueCase{-5, "0;(0)", "(5)"}, ValueCase{0, "0;(0)", "0"},
        ValueCase{-5, "0;;zero", "-5"}, ValueCase{0, "0;neg;zero", "zero"}, ValueCase{0.001, "0.0;neg;zero", "zero"},
        ValueCase{-0.001, "0.0;(0.0)", "0.0"},
        // literals
        ValueCase{5, "'#'0", "#5"}, ValueCase{5, "\"x;y\"0", "x;y5"}, ValueCase{5, "\\#0", "#5"},
        ValueCase{42, "'Lv.'0", "Lv.42"}, ValueCase{42, "Lv.0", "Lv42.0"}, ValueCase{5, "abc", "abc"}, ValueCase{-5, "'x'0", "-x5"}));

// The number after the letter means least digits for D and X, and decimals for N, F, P and E; N
// alone uses two. The letter's case selects the case of the hex digits. -1 under X gives eight F
// because the argument is a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Standard, FormatValueTable,
    ::testing::Values(ValueCase{1234567, "N0", "1,234,567"}, ValueCase{1234.5678, "N2", "1,234.57"},
                      ValueCase{-1234.5, "N0", "-1,235"}, ValueCase{1234, "N", "1,234.00"}, ValueCase{7, "D3", "007"},
                      ValueCase{-7, "D3", "-007"}, ValueCase{1234, "D", "1234"}, ValueCase{2.25, "F1", "2.3"},
                      ValueCase{2, "F2", "2.00"}, ValueCase{0.5, "P0", "50 %"}, ValueCase{0.1234, "P1", "12.3 %"},
                      ValueCase{255, "X", "FF"}, ValueCase{255, "x4", "00ff"}, ValueCase{-1, "X", "FFFFFFFF"},
                      ValueCase{1234.5, "E2", "1.23E+003"}, ValueCase{1.5, "G", "1.5"}, ValueCase{-0.004, "F2", "0.00"}));

INSTANTIATE_TEST_SUITE_P(
    General, FormatValueTable,
    ::testing::Values(ValueCase{0, "", "0"}, ValueCase{-42, "", "-42"}, ValueCase{0.1f, "", "0.1"}, ValueCase{0.1, "", "0.1"},
                      ValueCase{1.5, "", "1.5"}, ValueCase{100.0, "", "100"}, ValueCase{1e15, "", "1E+15"},
                      ValueCase{1e-5, "", "1E-05"}, ValueCase{0.0001, "", "0.0001"}, ValueCase{-0.0, "", "0"},
                      ValueCase{std::numeric_limits<double>::quiet_NaN(), "#,0", "NaN"},
                      ValueCase{-std::numeric_limits<double>::infinity(), "", "-Infinity"},
                      ValueCase{true, "", "True"}, ValueCase{"text", "#,0", "text"}, ValueCase{'c', "", "c"}));

TEST(FormatComposite, FillsPlaceholders) {
  EXPECT_EQ(Format("{0:#,0} / {1:#,0}", 1234567, 2000000), "1,234,567 / 2,000,000");
  EXPECT_EQ(Format("avatar_h{0:000}", 7), "avatar_h007");
  EXPECT_EQ(Format("- {0} - ", "Forest 2/5"), "- Forest 2/5 - ");
  EXPECT_EQ(Format("{0} {1}/{2}", "Forest", 2, 5), "Forest 2/5");
  EXPECT_EQ(Format("{0:00} - {1}", 3, "Cave"), "03 - Cave");
  // The literal is split because a hex escape takes in all hex digits that follow; joined, "\x97"
  // and "30" would be read as one oversized escape.
  EXPECT_EQ(Format("\xC3\x97{0}", 30), "\xC3\x97" "30");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("{0:+ #,0;- #,0; }", -50), "- 50");
  EXPECT_EQ(Format("{0:}|{0}", 2.5), "2.5|2.5");
  EXPECT_EQ(Format("100% {0:0%}", 0.5f), "100% 50%");
}

TEST(FormatComposite, AlignsAndEscapes) {
  EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
  // The pattern is applied before the alignment: 1234 becomes the five characters "1,234", and one
  // space fills the width of six.
  EXPECT_EQ(Format("[{0,6:#,0}]", 1234), "[ 1,234]");
  EXPECT_EQ(Format("[{0,3}]", "\xC3\x97"), "[  \xC3\x97]");  // width counts characters, not bytes
  // Braces pair up from the left: the first two give a literal brace, the third opens the
  // placeholder, and the last two give the closing literal.
  EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
  EXPECT_EQ(Format("{{0}}", 5), "{0}");
}

TEST(FormatComposite, MissingArgumentStaysAsWritten) {
  // A missing argument leaves its own placeholder as written, pattern included, while the others
  // are still filled.
  EXPECT_EQ(Format("{0} and {1}", 1), "1 and {1}");
  EXPECT_EQ(Format("{2:#,0}!", 1, 2), "{2:#,0}!");
  EXPECT_EQ(FormatList("{0}", {}), "{0}");
}

TEST(FormatComposite, MalformedPatternComesBackUnchanged) {
  // A syntax error turns off the whole template: in "a } b {0}" the valid placeholder is not
  // filled either, although an argument is there.
  for (const char* bad : {"{0", "{", "}", "a } b {0}", "{x}", "{0,}", "{0:00", "{-1}", "{99999999}", "{0,abc}"}) {
    EXPECT_EQ(Format(bad, 1), bad) << bad;
  }
}

}  // namespace
