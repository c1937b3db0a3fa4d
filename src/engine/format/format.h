#pragma once
// Composite text formatting with numbered placeholders, in the invariant culture
// (comma groups, dot decimal point). Used for every number and template text the
// game shows: "{0}", "{0:#,0}", "{0:000}", "{1:N0}", "{0:+ #,0;- #,0; }"...
//
// The formatter never throws:
//  - a placeholder whose argument is missing stays in the output exactly as written
//    ("{2}" with two arguments gives "{2}"), so a bad translation is visible but harmless;
//  - a malformed pattern (an unclosed "{", a lone "}", a bad index) is returned unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::fmt {

// One argument of a composite format: an integer, a floating-point number, a text or a flag.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Float, Double, Text, Bool };

  template <class T>
    requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>)
  FormatArg(T v) : m_kind(Kind::Signed), m_int(static_cast<int64_t>(v)), m_bits(sizeof(T) * 8) {}
  template <class T>
    requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T v) : m_kind(Kind::Unsigned), m_uint(static_cast<uint64_t>(v)), m_bits(sizeof(T) * 8) {}
  FormatArg(bool v) : m_kind(Kind::Bool), m_bool(v) {}
  FormatArg(char c) : m_kind(Kind::Text), m_text(1, c) {}
  FormatArg(float v) : m_kind(Kind::Float), m_double(v) {}
  FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
  FormatArg(const char* s) : m_kind(Kind::Text), m_text(s ? s : "") {}
  FormatArg(std::string_view s) : m_kind(Kind::Text), m_text(s) {}
  FormatArg(const std::string& s) : m_kind(Kind::Text), m_text(s) {}

  Kind kind() const { return m_kind; }
  int64_t asSigned() const { return m_int; }
  uint64_t asUnsigned() const { return m_uint; }
  double asDouble() const { return m_double; }
  const std::string& asText() const { return m_text; }
  bool asBool() const { return m_bool; }
  int bits() const { return m_bits; }

 private:
  Kind m_kind;
  int64_t m_int = 0;
  uint64_t m_uint = 0;
  double m_double = 0;
  bool m_bool = false;
  int m_bits = 64;
  std::string m_text;
};

// Formats one value with a numeric format ("#,0", "0.00", "N0", "D3", "P0"...); an empty
// format gives the general form. Texts and flags ignore the format.
std::string FormatValue(const FormatArg& value, std::string_view format);

// Composite formatting over a list of arguments built at run time.
std::string FormatList(std::string_view pattern, const std::vector<FormatArg>& args);

// Composite formatting: Format("{0:#,0} / {1:#,0}", now, max).
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatList(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace engine::fmt
