/*
 * Turns numbers, text and booleans into strings, either one value with a format or a pattern with
 * numbered items in braces. FormatList parses the pattern and passes each item to FormatValue,
 * which uses the general form for an empty format, then tries a standard letter format, then a
 * custom picture. Finite numbers, except in hexadecimal, go through Decimal, so scaling and
 * rounding act on decimal digits and not on binary fractions. A custom format is split into
 * sections, and the chosen one is analysed for its layout before it is rendered. Nothing is kept
 * between calls.
 */
#include "engine/format/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine::fmt {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^exp, sign apart. No leading or
// trailing zeros in `digits`; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  // 1234.5 is digits 12345 with exp 4, 1200 is digits 12 with exp 4, and 0.05 is digit 5 with exp
  // -1.
  int exp = 0;

  bool IsZero() const { return digits.empty(); }

  // Restores the normal form after digits were built or rounded. Dropping a leading zero moves the
  // point, so exp falls with it; dropping a trailing zero leaves the value alone.
  void Trim() {
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits.clear();
      exp = 0;
      return;
    }
    if (lead > 0) {
      digits.erase(0, lead);
      exp -= static_cast<int>(lead);
    }
    digits.erase(digits.find_last_not_of('0') + 1);
  }

  // Keeps `keep` leading digits, rounding half away from zero (the digits are exact, so
  // looking at the first dropped digit is enough).
  void KeepDigits(long keep) {
    // A negative count means the value is under a tenth of the last kept place, so it becomes
    // zero: 0.05 to no decimals has exp -1, hence keep -1.
    if (keep < 0) {
      digits.clear();
      exp = 0;
      return;
    }
    if (keep >= static_cast<long>(digits.size())) return;
    // keep may be 0 here: 0.5 to no decimals looks at the 5, keeps nothing, and the carry below
    // makes it 1.
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      long i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[static_cast<size_t>(i)] == '9') {
          digits[static_cast<size_t>(i)] = '0';
        } else {
          ++digits[static_cast<size_t>(i)];
          break;
        }
      }
      // The carry ran off the front, so the number gains a place: 999 kept to 2 digits becomes 100
      // with exp 4, that is 1000.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exp;
      }
    }
    Trim();
  }

  // The integer part takes exp digits, so 2.345 (exp 1) to 2 decimals keeps 3 digits and gives
  // 2.35.
  void RoundFraction(int fractionDigits) { KeepDigits(static_cast<long>(exp) + fractionDigits); }
  void RoundSignificant(int count) { KeepDigits(count); }

  // Digits left of the decimal point ("" when the integer part is 0).
  std::string IntegerDigits() const {
    if (exp <= 0) return {};
    std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(exp)));
    // Puts back the zeros that Trim removed from whole numbers: digits 12 with exp 4 give 1200.
    if (static_cast<size_t>(exp) > digits.size()) s.append(static_cast<size_t>(exp) - digits.size(), '0');
    return s;
  }
  // Digits right of the decimal point, without trailing zeros.
  std::string FractionDigits() const {
    if (exp >= 0) return static_cast<size_t>(exp) < digits.size() ? digits.substr(static_cast<size_t>(exp)) : std::string();
    // A negative exp counts the zeros between the point and the first digit: digit 5 with exp -1
    // gives 05.
    return std::string(static_cast<size_t>(-exp), '0') + digits;
  }
};

Decimal FromUnsigned(uint64_t v, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(v);
  d.exp = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// Takes its digits from the shortest text that reads back to the same number. A float is narrowed
// first, so that 0.1f gives the digit 1 and not the long expansion of its double value.
Decimal FromFloating(double v, bool isFloat) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(v)), std::chars_format::scientific)
                                   : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits.push_back(s[i]);
  // Scientific text has one digit before the point and Decimal has none, hence the + 1: 1.2345e+03
  // gets exp 4.
  d.exp = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  d.Trim();
  if (d.IsZero()) d.negative = false;
  return d;
}

bool IsInteger(const FormatArg& a) { return a.kind() == FormatArg::Kind::Signed || a.kind() == FormatArg::Kind::Unsigned; }

Decimal ToDecimal(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::Signed: {
      int64_t v = a.asSigned();
      // Negated as unsigned because the most negative int64_t has no positive counterpart; it
      // yields 9223372036854775808.
      uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      return FromUnsigned(mag, v < 0);
    }
    case FormatArg::Kind::Unsigned: return FromUnsigned(a.asUnsigned(), false);
    case FormatArg::Kind::Float: return FromFloating(a.asDouble(), true);
    default: return FromFloating(a.asDouble(), false);
  }
}

// NaN and the infinities print the same whatever the format.
std::optional<std::string> NonFinite(const FormatArg& a) {
  if (a.kind() != FormatArg::Kind::Float && a.kind() != FormatArg::Kind::Double) return std::nullopt;
  double v = a.asDouble();
  if (std::isnan(v)) return std::string("NaN");
  if (std::isinf(v)) return std::string(v < 0 ? "-Infinity" : "Infinity");
  return std::nullopt;
}

void AppendGrouped(std::string& out, const std::string& intDigits, bool group) {
  if (intDigits.empty()) {
    out += '0';
    return;
  }
  size_t n = intDigits.size();
  for (size_t i = 0; i < n; ++i) {
    out += intDigits[i];
    // pos counts the digits still to come, so 1234567 gets its commas after the 1 and the 4.
    size_t pos = n - 1 - i;
    if (group && pos > 0 && pos % 3 == 0) out += ',';
  }
}

// Fixed-point text of a rounded decimal: integer digits (grouped or not), then exactly
// `fraction` decimals.
std::string FixedText(const Decimal& d, int fraction, bool group) {
  std::string out;
  AppendGrouped(out, d.IntegerDigits(), group);
  if (fraction > 0) {
    // The caller must have rounded to this many decimals already; the resize then only adds zeros,
    // as in 2.50 for 2.5, and cuts nothing off.
    std::string f = d.FractionDigits();
    f.resize(static_cast<size_t>(fraction), '0');
    out += '.';
    out += f;
  }
  return out;
}

std::string ExponentText(int e, int minDigits) {
  std::string s = std::to_string(std::abs(e));
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
  return std::string(e < 0 ? "-" : "+") + s;
}

// Scientific text "d.ddd" + marker + exponent. `mantissaDecimals` < 0 prints every digit.
std::string ScientificText(const Decimal& d, int mantissaDecimals, char marker, int minExpDigits) {
  std::string out;
  std::string digs = d.IsZero() ? std::string("0") : d.digits;
  out += digs[0];
  std::string rest = digs.substr(1);
  if (mantissaDecimals >= 0) rest.resize(static_cast<size_t>(mantissaDecimals), '0');
  if (!rest.empty()) out += '.' + rest;
  out += marker;
  // The - 1 moves back to one digit before the point: digits 12345 with exp 4 have the exponent 3.
  out += ExponentText(d.IsZero() ? 0 : d.exp - 1, minExpDigits);
  return out;
}

// The general form: integers as plain digits; floating point numbers with the fewest
// digits that read back to the same value, in scientific form when very large or small.
std::string GeneralText(const FormatArg& a, int precision, char marker) {
  if (auto nf = NonFinite(a)) return *nf;
  Decimal d = ToDecimal(a);
  bool floating = !IsInteger(a);
  if (precision > 0) d.RoundSignificant(precision);
  if (d.IsZero()) return "0";
  int sciExp = d.exp - 1;
  // Scientific form starts when the leading digit's power of ten reaches the limit or falls below
  // -4. A double of 1E+15 switches while 123456789012345 stays plain; 0.0001 stays plain while
  // 0.00001 becomes 1E-05. Integers switch only with an explicit precision: 1234 to 2 digits is
  // 1.2E+03.
  int limit = precision > 0 ? precision : (a.kind() == FormatArg::Kind::Float ? 7 : 15);
  bool scientific = (floating || precision > 0) && (sciExp >= limit || sciExp < -4);
  std::string body;
  if (scientific) {
    body = ScientificText(d, -1, marker, 2);
  } else {
    body = d.IntegerDigits();
    if (body.empty()) body = "0";
    std::string f = d.FractionDigits();
    if (!f.empty()) body += '.' + f;
  }
  return (d.negative ? "-" : "") + body;
}

std::string HexText(const FormatArg& a, int minDigits, bool upper) {
  uint64_t bits = a.kind() == FormatArg::Kind::Signed ? static_cast<uint64_t>(a.asSigned()) : a.asUnsigned();
  // Cuts the sign extension down to the argument's own width: -1 from 32 bits gives eight Fs, not
  // sixteen. The test also avoids a shift by 64, which is undefined.
  if (a.bits() < 64) bits &= (uint64_t{1} << a.bits()) - 1;
  const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  // Tested at the end so that 0 still yields one digit.
  do {
    s.insert(s.begin(), hex[bits & 15]);
    bits >>= 4;
  } while (bits != 0);
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
  return s;
}

// Standard formats: one letter and an optional precision ("N0", "D3", "F1", "P0"...).
std::optional<std::string> StandardFormat(const FormatArg& a, std::string_view format) {
  // An empty result sends FormatValue on to CustomFormat, as for 0.00. The length cap allows at
  // most nine precision digits, which fit in an int.
  if (format.empty() || format.size() > 10) return std::nullopt;
  char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      precision = precision * 10 + (c - '0');
    }
    if (precision > 999) precision = 999;
  }
  if (auto nf = NonFinite(a)) return *nf;
  // Clearing bit 0x20 upper-cases an ASCII letter; the letter as written still decides the case of
  // E, G and X output.
  char upper = static_cast<char>(letter & ~0x20);
  switch (upper) {
    case 'D': {
      if (!IsInteger(a)) return GeneralText(a, 0, 'E');
      Decimal d = ToDecimal(a);
      std::string s = d.IntegerDigits();
      if (s.empty()) s = "0";
      if (static_cast<int>(s.size()) < precision) s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
      return (d.negative ? "-" : "") + s;
    }
    case 'N':
    case 'F':
    case 'P': {
      int fraction = precision < 0 ? 2 : precision;
      Decimal d = ToDecimal(a);
      // Multiplying by 100 only shifts the point: 0.256 goes from exp 0 to 2, and P0 prints 26 %.
      // Zero must keep exp 0, or IntegerDigits would return 00.
      if (upper == 'P' && !d.IsZero()) d.exp += 2;
      d.RoundFraction(fraction);
      std::string s = FixedText(d, fraction, upper != 'F');
      if (upper == 'P') s += " %";
      // The sign is tested after rounding, so -0.001 with F2 prints 0.00.
      return (d.negative && !d.IsZero() ? "-" : "") + s;
    }
    case 'E': {
      int decimals = precision < 0 ? 6 : precision;
      Decimal d = ToDecimal(a);
      // One digit stands before the point, so decimals + 1 are kept: 1234.5 with E2 gives
      // 1.23E+003.
      d.RoundSignificant(decimals + 1);
      return (d.negative && !d.IsZero() ? "-" : "") + ScientificText(d, decimals, letter, 3);
    }
    case 'G': return GeneralText(a, precision < 0 ? 0 : precision, letter == 'g' ? 'e' : 'E');
    case 'X':
      if (!IsInteger(a)) return GeneralText(a, 0, 'E');
      return HexText(a, precision, letter == 'X');
    // An unknown letter prints the general form and is not taken as literal text.
    default: return GeneralText(a, 0, 'E');
  }
}

// Splits a custom format into its ";" sections, keeping quoted and escaped text whole.
std::vector<std::string_view> SplitSections(std::string_view f) {
  // The views point into the format text and must not outlive it. At least one section comes back,
  // so index 0 is valid for CustomFormat.
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(start));
  return out;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// What a pre-pass over one section learns about its placeholders.
struct SectionLayout {
  int intPlaceholders = 0;
  int firstIntZero = -1;  // index among the integer placeholders of the first '0'
  int fracPlaceholders = 0;
  int lastFracZero = -1;  // index among the fraction placeholders of the last '0'
  bool hasPoint = false;
  bool group = false;
  int scaling = 0;  // thousands divisions from commas just left of the point
  int percent = 0;
  int perMille = 0;
};

SectionLayout Analyse(std::string_view s) {
  SectionLayout L;
  int commaPos = -1, commaCount = 0;
  // Decides what the pending run of commas meant. If no integer placeholder followed it, each
  // comma divides by a thousand; otherwise it asks for grouping. So 0,0 groups, 0,, divides by a
  // million, and #,##0, groups and divides by a thousand.
  auto settleCommas = [&] {
    if (commaPos >= 0) {
      if (commaPos == L.intPlaceholders) L.scaling += commaCount;
      else L.group = true;
    }
    commaPos = -1;
  };
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '\'':
      case '"': quote = c; break;
      case '\\': ++i; break;
      case '0':
      case '#':
        if (L.hasPoint) {
          if (c == '0') L.lastFracZero = L.fracPlaceholders;
          ++L.fracPlaceholders;
        } else {
          if (c == '0' && L.firstIntZero < 0) L.firstIntZero = L.intPlaceholders;
          ++L.intPlaceholders;
        }
        break;
      case '.':
        if (!L.hasPoint) {
          settleCommas();
          L.hasPoint = true;
        }
        break;
      case ',':
        // Commas before the first integer placeholder or after the point have no effect.
        if (L.intPlaceholders > 0 && !L.hasPoint) {
          if (commaPos >= 0 && commaPos == L.intPlaceholders) {
            ++commaCount;
          } else {
            if (commaPos >= 0) L.group = true;
            commaPos = L.intPlaceholders;
            commaCount = 1;
          }
        }
        break;
      case '%': ++L.percent; break;
      default:
        if (s.substr(i, kPerMille.size()) == kPerMille) {
          ++L.perMille;
          i += kPerMille.size() - 1;
        }
        break;
    }
  }
  if (!L.hasPoint) settleCommas();
  return L;
}

// Applies a section's scaling and rounding to a number.
Decimal Prepare(Decimal d, const SectionLayout& L) {
  // 1234567 through 0,, has two scaling commas, so exp 7 becomes 1 and the value rounds to 1.
  if (!d.IsZero()) d.exp += 2 * L.percent + 3 * L.perMille - 3 * L.scaling;
  d.RoundFraction(L.fracPlaceholders);
  return d;
}

// Writes a number through one section. The sign is not written here.
std::string RenderSection(std::string_view s, const SectionLayout& L, const Decimal& d) {
  std::string intDigits = d.IntegerDigits();
  // Each place from the first 0 to the point must be filled, # included: 0## needs 3 digits, #00
  // needs 2.
  int minInt = L.firstIntZero < 0 ? 0 : L.intPlaceholders - L.firstIntZero;
  if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  const int n = static_cast<int>(intDigits.size());
  std::string frac = d.FractionDigits();
  int minFrac = L.lastFracZero + 1;
  if (static_cast<int>(frac.size()) < minFrac) frac.resize(static_cast<size_t>(minFrac), '0');

  std::string out;
  auto digitAt = [&](int pos) {  // pos 0 = units
    out += intDigits[static_cast<size_t>(n - 1 - pos)];
    if (L.group && pos > 0 && pos % 3 == 0) out += ',';
  };
  auto integerWithoutPlaceholders = [&] {
    if (L.intPlaceholders == 0)
      for (int pos = n - 1; pos >= 0; --pos) digitAt(pos);
  };
  int intSeen = 0, fracSeen = 0;
  bool afterPoint = false;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      else out += c;
      continue;
    }
    switch (c) {
      case '\'':
      case '"': quote = c; break;
      case '\\':
        if (i + 1 < s.size()) out += s[++i];
        break;
      case '0':
      case '#':
        if (afterPoint) {
          if (fracSeen < static_cast<int>(frac.size())) out += frac[static_cast<size_t>(fracSeen)];
          ++fracSeen;
        } else {
          int pos = L.intPlaceholders - 1 - intSeen;
          // The first placeholder also writes the digits that have no placeholder of their own:
          // 123 through 0-0 gives 12-3.
          if (intSeen == 0)
            for (int extra = n - 1; extra > pos; --extra) digitAt(extra);
          // False for a # with no digit left to show, which then writes nothing.
          if (pos < n) digitAt(pos);
          ++intSeen;
        }
        break;
      case '.':
        if (!afterPoint) {
          // A section such as .00 has no slot for integer digits, so they go out ahead of the
          // point: 12.5 gives 12.50.
          integerWithoutPlaceholders();
          afterPoint = true;
          // Without decimals the point is dropped too: 3 through 0.# is 3.
          if (!frac.empty()) out += '.';
        } else {
          out += c;
        }
        break;
      case ',': break;  // grouping and scaling were worked out beforehand
      default: out += c; break;
    }
  }
  if (!afterPoint && L.intPlaceholders == 0 && L.fracPlaceholders == 0) {
    // A section without placeholders shows only its literal text.
  } else if (!afterPoint) {
    integerWithoutPlaceholders();
  }
  return out;
}

std::string CustomFormat(const FormatArg& a, std::string_view format) {
  if (auto nf = NonFinite(a)) return *nf;
  Decimal value = ToDecimal(a);
  // Floating point numbers carry 15 (double) or 7 (float) significant digits into a custom format.
  if (a.kind() == FormatArg::Kind::Double) value.RoundSignificant(15);
  if (a.kind() == FormatArg::Kind::Float) value.RoundSignificant(7);
  if (value.IsZero()) value.negative = false;

  std::vector<std::string_view> sections = SplitSections(format);
  // An empty section counts as absent, so -5 through 0;;x uses the first section and gives -5.
  auto has = [&](size_t i) { return sections.size() > i && !sections[i].empty(); };
  size_t index = 0;
  if (value.IsZero()) index = has(2) ? 2 : 0;
  else if (value.negative) index = has(1) ? 1 : 0;

  SectionLayout L = Analyse(sections[index]);
  Decimal d = Prepare(value, L);
  if (d.IsZero() && !value.IsZero()) {
    // A number that rounds to zero is written as zero, without a sign.
    if (has(2)) index = 2;
    else if (index == 1) index = 0;
    // The layout belongs to one section and must follow index. -0.3 through 0;(0) first picks (0),
    // rounds to zero, and ends in the first section as 0.
    L = Analyse(sections[index]);
    d = Decimal{};
  }
  // A negative number in its own section gets no minus, since that section supplies the marking:
  // -5 through 0;(0) gives (5).
  bool minus = index == 0 && d.negative && !d.IsZero();
  d.negative = false;
  return (minus ? "-" : "") + RenderSection(sections[index], L, d);
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter takes
// one column when FormatList pads.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Leaves j on the first character not consumed. Fails without a digit or once the value reaches
// limit; testing inside the loop keeps value from overflowing.
bool ParseNumber(std::string_view p, size_t& j, int limit, int& value) {
  size_t start = j;
  value = 0;
  while (j < p.size() && p[j] >= '0' && p[j] <= '9') {
    value = value * 10 + (p[j] - '0');
    if (value >= limit) return false;
    ++j;
  }
  return j > start;
}

void SkipSpaces(std::string_view p, size_t& j) {
  while (j < p.size() && p[j] == ' ') ++j;
}

}  // namespace

// Text and booleans ignore the format.
std::string FormatValue(const FormatArg& value, std::string_view format) {
  switch (value.kind()) {
    case FormatArg::Kind::Text: return value.asText();
    case FormatArg::Kind::Bool: return value.asBool() ? "True" : "False";
    default: break;
  }
  if (format.empty()) return GeneralText(value, 0, 'E');
  if (auto s = StandardFormat(value, format)) return *s;
  return CustomFormat(value, format);
}

// A malformed pattern is returned whole and unchanged, even when earlier items were already
// written to out.
std::string FormatList(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  const std::string_view p = pattern;
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '}') {
      if (i + 1 < p.size() && p[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::string(pattern);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < p.size() && p[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // A format item: {index[,alignment][:format]}
    size_t j = i + 1;
    int index = 0, width = 0;
    bool left = false;
    if (!ParseNumber(p, j, 1000000, index)) return std::string(pattern);
    SkipSpaces(p, j);
    if (j < p.size() && p[j] == ',') {
      ++j;
      SkipSpaces(p, j);
      if (j < p.size() && p[j] == '-') {
        left = true;
        ++j;
      }
      if (!ParseNumber(p, j, 1000000, width)) return std::string(pattern);
      SkipSpaces(p, j);
    }
    std::string_view format;
    if (j < p.size() && p[j] == ':') {
      // The format runs to the next brace of either kind. An opening one then fails the check for
      // a closing brace below, so a format cannot contain braces.
      size_t start = ++j;
      while (j < p.size() && p[j] != '}' && p[j] != '{') ++j;
      format = p.substr(start, j - start);
    }
    if (j >= p.size() || p[j] != '}') return std::string(pattern);
    ++j;
    // An index past the arguments is no syntax error: that item is copied as written and the rest
    // is still formatted.
    if (static_cast<size_t>(index) >= args.size()) {
      out.append(p.substr(i, j - i));
    } else {
      std::string text = FormatValue(args[static_cast<size_t>(index)], format);
      size_t len = CodePoints(text);
      // The width is a minimum, and longer text is not cut. 2.25 through {0,6:F1} is 2.3 after
      // three spaces.
      if (len < static_cast<size_t>(width)) {
        std::string pad(static_cast<size_t>(width) - len, ' ');
        text = left ? text + pad : pad + text;
      }
      out += text;
    }
    i = j;
  }
  return out;
}

}  // namespace engine::fmt
