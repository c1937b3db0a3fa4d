/*
 * Turns JSON text into calls on typed readers, and formats strings and floating-point numbers for
 * writing. Parse trims and repairs the text, then SaxDriver receives the parser's events and hands
 * each value to the reader of the current slot. Its stack holds one frame per open object or
 * array, while the readers store straight into the caller's target. Malformed text or a misplaced
 * value throws JsonError, and by then the target may be partly filled.
 */
#include "datastore/json_codec.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace jsoncodec {

// ---- value readers: by default every event is a value of the wrong shape -------------

void ValueReader::Reject(const char* what) const {
    // TypeName comes from the reader that refused the value, so null for an integer field gives
    // "JSON: null where expected integer".
    throw JsonError(std::string("JSON: ") + what + " " + TypeName());
}
void ValueReader::Null(const Slot&) const { Reject("null where expected"); }
void ValueReader::Bool(const Slot&, bool) const { Reject("boolean where expected"); }
void ValueReader::Int(const Slot&, int64_t) const { Reject("number where expected"); }
void ValueReader::UInt(const Slot&, uint64_t) const { Reject("number where expected"); }
void ValueReader::Float(const Slot&, double, std::string_view) const { Reject("number where expected"); }
void ValueReader::String(const Slot&, std::string&) const { Reject("text where expected"); }
Slot ValueReader::BeginObject(const Slot&) const { Reject("object where expected"); }
Slot ValueReader::Member(const Slot&, std::string_view) const { Reject("object where expected"); }
Slot ValueReader::BeginArray(const Slot&) const { Reject("array where expected"); }
Slot ValueReader::Element(const Slot&) const { Reject("array where expected"); }

const SkipReader SkipReader::instance;

// Folds ASCII letters only; bytes of other letters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool ParseIntegerText(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // std::from_chars accepts a minus but no plus, so a leading plus is stepped over. The end
    // check then refuses leftovers: "+12" gives 12, while "12a" returns false although out has
    // already been set to 12.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

Slot RecordMember(const std::vector<MemberEntry>& members, const Slot& s, std::string_view key) {
    const MemberEntry* found = nullptr;
    // An exact name is sought through the whole list before letter case is ignored, so a member
    // differing only in case cannot take a value meant for a later exact match. Properties take
    // part only when the options enable them.
    for (const auto& m : members) {
        if (m.name.size() == key.size() && std::memcmp(m.name.data(), key.data(), key.size()) == 0 &&
            (!m.property || s.opt->properties)) {
            found = &m;
            break;
        }
    }
    if (!found && s.opt->caseFallback) {
        for (const auto& m : members) {
            if ((!m.property || s.opt->properties) && EqualsIgnoreCase(m.name, key)) {
                found = &m;
                break;
            }
        }
    }
    if (!found || !found->reader) return SkipSlot(s.opt);
    // A property's reader needs the whole record to call its setter, plus the descriptor in aux; a
    // field's reader gets the address of the field itself.
    if (found->property) return Slot{found->reader, s.target, found->aux, s.opt};
    return Slot{found->reader, static_cast<char*>(s.target) + found->offset, nullptr, s.opt};
}

// ---- UTF-8 --------------------------------------------------------------------------

namespace {

// Length of the well-formed UTF-8 sequence at p, or 0 when it is ill-formed.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t avail = static_cast<size_t>(end - p);
    auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < avail && p[i] >= lo && p[i] <= hi;
    };
    // The narrowed second-byte ranges keep out overlong forms, surrogates and values above
    // U+10FFFF. For example E0 80 80 returns 0 because the byte after E0 must be at least A0, and
    // ED A0 80 returns 0 because ED allows at most 9F.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

bool IsValidUtf8(std::string_view text) {
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p < end) {
        // Plain ASCII runs are checked eight bytes at a time.
        if (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // The mask picks the top bit of each byte; if one is set, the bytes are examined
            // singly below.
            if ((w & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        size_t n = Utf8SequenceLength(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p < end) {
        // For the bytes 61 E2 82 62, the E2 sequence lacks its third byte, so E2 and 82 together
        // become one U+FFFD and the 62 is kept.
        size_t n = Utf8SequenceLength(p, end);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++p;
            // Continuation bytes of the broken sequence belong to the same replacement.
            while (p < end && (*p & 0xC0) == 0x80) ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return out;
}

// ---- the SAX driver -------------------------------------------------------------------

class SaxDriver {
public:
    explicit SaxDriver(const Slot& root) : m_Root(root) { m_Stack.reserve(16); }

    using json = nlohmann::json;

    bool null() {
        Slot s = Next();
        s.reader->Null(s);
        return true;
    }
    bool boolean(bool v) {
        Slot s = Next();
        s.reader->Bool(s, v);
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        Slot s = Next();
        s.reader->Int(s, v);
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Slot s = Next();
        s.reader->UInt(s, v);
        return true;
    }
    bool number_float(json::number_float_t v, const json::string_t& raw) {
        Slot s = Next();
        s.reader->Float(s, v, raw);
        return true;
    }
    bool string(json::string_t& v) {
        Slot s = Next();
        s.reader->String(s, v);
        return true;
    }
    bool binary(json::binary_t&) { throw JsonError("JSON: unexpected binary value"); }
    bool start_object(std::size_t) {
        Slot s = Next();
        // The frame keeps the slot returned by BeginObject, not the one passed in: for an optional
        // that is the slot of the inner value, which then receives the members.
        m_Stack.push_back(Frame{s.reader->BeginObject(s), true, {}});
        return true;
    }
    bool key(json::string_t& k) {
        Frame& f = m_Stack.back();
        // The target is chosen when the key arrives and kept until Next hands it to the value that
        // follows.
        f.pending = f.slot.reader->Member(f.slot, k);
        return true;
    }
    bool end_object() {
        Frame f = m_Stack.back();
        m_Stack.pop_back();
        f.slot.reader->EndObject(f.slot);
        return true;
    }
    bool start_array(std::size_t) {
        Slot s = Next();
        m_Stack.push_back(Frame{s.reader->BeginArray(s), false, {}});
        return true;
    }
    bool end_array() {
        Frame f = m_Stack.back();
        m_Stack.pop_back();
        f.slot.reader->EndArray(f.slot);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        throw JsonError(std::string("JSON: ") + ex.what());
    }

private:
    struct Frame {
        Slot slot;
        bool isObject;
        Slot pending;
    };

    // Must be called exactly once per value, because inside an array it appends a new element
    // through Element. With an empty stack the value is the document itself and goes to the root
    // slot.
    Slot Next() {
        if (m_Stack.empty()) return m_Root;
        Frame& f = m_Stack.back();
        if (f.isObject) return f.pending;
        return f.slot.reader->Element(f.slot);
    }

    Slot m_Root;
    std::vector<Frame> m_Stack;
};

}  // namespace

void Parse(std::string_view text, const Slot& root) {
    // White space and zero characters after the document are accepted.
    size_t end = text.size();
    while (end > 0) {
        char c = text[end - 1];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') --end;
        else break;
    }
    text = text.substr(0, end);
    // Declared outside the branch because text may end up viewing it and must stay valid through
    // the parse.
    std::string repaired;
    if (!IsValidUtf8(text)) {
        repaired = ReplaceInvalidUtf8(text);
        text = repaired;
    }
    SaxDriver driver(root);
    nlohmann::json::sax_parse(text.begin(), text.end(), &driver, nlohmann::json::input_format_t::json, true);
}

// ---- writing --------------------------------------------------------------------------

void WriteEscaped(std::string& out, std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    out.push_back('"');
    // Start of the stretch not yet copied. For a"b the quote at index 1 copies "a", adds the
    // escape and moves run to 2; the final append copies "b".
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const char* esc = nullptr;
        char u[7];
        switch (c) {
            case '"': esc = "\\\""; break;
            case '\\': esc = "\\\\"; break;
            case '\n': esc = "\\n"; break;
            case '\r': esc = "\\r"; break;
            case '\t': esc = "\\t"; break;
            case '\b': esc = "\\b"; break;
            case '\f': esc = "\\f"; break;
            default:
                if (c < 0x20) {
                    u[0] = '\\'; u[1] = 'u'; u[2] = '0'; u[3] = '0';
                    u[4] = kHex[c >> 4]; u[5] = kHex[c & 15]; u[6] = 0;
                    esc = u;
                }
        }
        if (esc) {
            out.append(text.data() + run, i - run);
            out += esc;
            run = i + 1;
        }
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

void WriteDouble(std::string& out, double v) {
    if (!std::isfinite(v)) throw JsonError("JSON: cannot write a non-finite number");
    // std::to_chars gives the shortest text that reads back to the same value, at most 24
    // characters for a double. 2.0 is written as 2.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void WriteFloat(std::string& out, float v) {
    if (!std::isfinite(v)) throw JsonError("JSON: cannot write a non-finite number");
    // Kept apart from WriteDouble so that 0.1f comes out as 0.1 and not as the longer digits of
    // its double value.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace jsoncodec
