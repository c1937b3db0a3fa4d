/*
 * Maps C++ types to and from JSON at compile time, with descriptors naming each record's members.
 * EncodeValue goes through WriteValue, which picks a form by type and recurses into containers and
 * records. DecodeValue hands Parse a root slot, and from there each reader either stores a value
 * or returns the slot for the next nested one. Readers hold no state of their own; everything that
 * varies travels in the Slot, so one static reader per type serves all targets. Slots are raw
 * pointers, so the targets and the options must outlive the parse.
 */
#pragma once
// The record <-> JSON mapping shared by JsonParser and EngineJson.
//
// A record lists its public fields, in declaration order, in a static
// JsonFields() function, and may list its readable properties in
// JsonProperties():
//
//   struct DBTItem {
//       int32_t item_id = 0;
//       int32_t count = 0;
//       static constexpr auto JsonFields() {
//           return std::make_tuple(JSON_FIELD(DBTItem, item_id), JSON_FIELD(DBTItem, count));
//       }
//   };
//
// Writing walks those lists; reading is driven by the SAX events of
// nlohmann-json, so object members are applied in document order straight into
// the target without building a document tree.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "datastore/base64.h"

// Raised for malformed JSON, a value of the wrong shape, or a number that does
// not fit its field.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A map from text to text (language files).
using TextMap = std::unordered_map<std::string, std::string>;

namespace jsoncodec {

// How a facility maps records.
struct Options {
    bool properties;       // write readable properties after the fields; apply writable ones on read
    bool caseFallback;     // when no member name matches exactly, match ignoring letter case
    bool nullTextAsEmpty;  // write a text without value as "" instead of null
};
// The two sets are opposites. For a DBTUser without a token, the parser options write "token":null
// and add TotalGems after the fields, while the engine options write "token":"" and leave the
// properties out.
inline constexpr Options kParserOptions{true, true, false};
inline constexpr Options kEngineOptions{false, false, true};

// ---- field and property descriptors -------------------------------------------------

template <class C, class M>
struct FieldDesc {
    const char* name;
    M C::*ptr;
};
template <class C, class G>
struct PropDesc {
    const char* name;
    G (C::*get)() const;
};
// The setter takes exactly the type the getter returns, since one G serves both and PropertySetter
// reads into a temporary of that type.
template <class C, class G>
struct PropRWDesc {
    const char* name;
    G (C::*get)() const;
    void (C::*set)(G);
};

template <class C, class M>
constexpr FieldDesc<C, M> MakeField(const char* name, M C::*ptr) {
    return {name, ptr};
}
template <class C, class G>
constexpr PropDesc<C, G> MakeProperty(const char* name, G (C::*get)() const) {
    return {name, get};
}
template <class C, class G>
constexpr PropRWDesc<C, G> MakeProperty(const char* name, G (C::*get)() const, void (C::*set)(G)) {
    return {name, get, set};
}

// Having a static JsonFields() is the only thing that makes a type a record; no base class or
// registration is involved.
template <class T>
concept Record = requires { T::JsonFields(); };
template <class T>
concept RecordWithProperties = Record<T> && requires { T::JsonProperties(); };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <>
struct IsTextMap<std::unordered_map<std::string, std::string>> : std::true_type {};
template <>
struct IsTextMap<std::map<std::string, std::string>> : std::true_type {};

// ---- writing ------------------------------------------------------------------------

void WriteEscaped(std::string& out, std::string_view text);
void WriteDouble(std::string& out, double v);
void WriteFloat(std::string& out, float v);

template <class T>
void WriteValue(std::string& out, const T& v, const Options& opt);

template <class T>
void WriteInteger(std::string& out, T v) {
    // The longest 64-bit value, the minimum of int64_t, takes 20 characters, so the buffer cannot
    // overflow. An 8-bit value is written as a number, not as a character.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class T>
void WriteRecord(std::string& out, const T& rec, const Options& opt) {
    out.push_back('{');
    bool first = true;
    // Writes the separator, the quoted name and the colon. Fields and properties share the same
    // first flag, so the first property is preceded by a comma if any field came before it.
    auto member = [&](const char* name) {
        if (!first) out.push_back(',');
        first = false;
        WriteEscaped(out, name);
        out.push_back(':');
    };
    static constexpr auto fields = T::JsonFields();
    // The fold over the comma operator runs left to right, which is what keeps the output in list
    // order. A DBTItem holding 7 and 3 becomes {"item_id":7,"count":3}.
    std::apply(
        [&](const auto&... f) {
            ((member(f.name), WriteValue(out, rec.*(f.ptr), opt)), ...);
        },
        fields);
    if constexpr (RecordWithProperties<T>) {
        if (opt.properties) {
            static constexpr auto props = T::JsonProperties();
            std::apply(
                [&](const auto&... p) {
                    ((member(p.name), WriteValue(out, (rec.*(p.get))(), opt)), ...);
                },
                props);
        }
    }
    out.push_back('}');
}

template <class T>
void WriteValue(std::string& out, const T& v, const Options& opt) {
    // The order of these branches matters. bool is also an integral type and has to be caught
    // before the integer branch, and a byte vector has to be caught before the general vector
    // branch, or it would be written as an array of numbers instead of one Base64 string.
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        WriteInteger(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        WriteInteger(out, v);
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(out, v);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteDouble(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteEscaped(out, v);
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        WriteEscaped(out, Base64::Encode(v));
    } else if constexpr (IsOptional<T>::value) {
        if (v) {
            WriteValue(out, *v, opt);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            out += opt.nullTextAsEmpty ? "\"\"" : "null";
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first) out.push_back(',');
            first = false;
            WriteValue(out, e, opt);
        }
        out.push_back(']');
    } else if constexpr (IsTextMap<T>::value) {
        out.push_back('{');
        bool first = true;
        for (const auto& [k, val] : v) {
            if (!first) out.push_back(',');
            first = false;
            WriteEscaped(out, k);
            out.push_back(':');
            WriteEscaped(out, val);
        }
        out.push_back('}');
    } else if constexpr (Record<T>) {
        WriteRecord(out, v, opt);
    } else {
        // The condition depends on T, so it fails only when a type really reaches this branch, and
        // an unsupported field type becomes a build error.
        static_assert(sizeof(T) == 0, "type has no JSON mapping");
    }
}

// ---- reading ------------------------------------------------------------------------

class ValueReader;

// Where the next JSON value goes: the reader for the target's type, the target
// itself, an optional descriptor, and the facility's options.
struct Slot {
    const ValueReader* reader;
    void* target;
    const void* aux;
    const Options* opt;
};

// Receives the SAX events for one value. Defaults reject the event as a value
// of the wrong shape.
class ValueReader {
public:
    virtual ~ValueReader() = default;
    virtual const char* TypeName() const = 0;
    virtual void Null(const Slot& s) const;
    virtual void Bool(const Slot& s, bool v) const;
    virtual void Int(const Slot& s, int64_t v) const;
    virtual void UInt(const Slot& s, uint64_t v) const;
    virtual void Float(const Slot& s, double v, std::string_view raw) const;
    virtual void String(const Slot& s, std::string& v) const;
    // Returns the slot that receives the members or elements.
    virtual Slot BeginObject(const Slot& s) const;
    virtual Slot Member(const Slot& s, std::string_view key) const;
    virtual void EndObject(const Slot&) const {}
    virtual Slot BeginArray(const Slot& s) const;
    virtual Slot Element(const Slot& s) const;
    virtual void EndArray(const Slot&) const {}

protected:
    [[noreturn]] void Reject(const char* what) const;
};

// Accepts any value and keeps nothing (members the record lacks).
class SkipReader final : public ValueReader {
public:
    static const SkipReader instance;
    const char* TypeName() const override { return "skipped value"; }
    void Null(const Slot&) const override {}
    void Bool(const Slot&, bool) const override {}
    void Int(const Slot&, int64_t) const override {}
    void UInt(const Slot&, uint64_t) const override {}
    void Float(const Slot&, double, std::string_view) const override {}
    void String(const Slot&, std::string&) const override {}
    // Returning the same slot for nested content makes a skipped object or array swallow
    // everything inside it, at any depth.
    Slot BeginObject(const Slot& s) const override { return s; }
    Slot Member(const Slot& s, std::string_view) const override { return s; }
    Slot BeginArray(const Slot& s) const override { return s; }
    Slot Element(const Slot& s) const override { return s; }
};

inline Slot SkipSlot(const Options* opt) { return Slot{&SkipReader::instance, nullptr, nullptr, opt}; }

// Runs the parser over `text` (trailing white space and NULs are dropped
// first; invalid UTF-8 becomes U+FFFD) and feeds the events to `root`.
void Parse(std::string_view text, const Slot& root);

// Integer parse of a whole text; false when it is not an integer.
bool ParseIntegerText(std::string_view text, int64_t& out);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

template <class T>
struct Reader;

template <class T>
const ValueReader* ReaderOf() {
    // Built on first use and alive until the program ends, so slots can keep the bare pointer.
    // Sharing it is possible because readers have only const methods and no data.
    static const Reader<T> instance;
    return &instance;
}
template <class T>
Slot SlotOf(T* target, const Options* opt) {
    return Slot{ReaderOf<T>(), target, nullptr, opt};
}

// 8 to 64-bit integers, range-checked.
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Reader<T> final : ValueReader {
    const char* TypeName() const override { return "integer"; }
    void Store(const Slot& s, int64_t v) const {
        if constexpr (std::is_signed_v<T>) {
            // The check comes before the store, so a refused number leaves the target as it was.
            // An int8_t takes 127 and refuses 128.
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                Reject("number out of range for");
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                Reject("number out of range for");
        }
        *static_cast<T*>(s.target) = static_cast<T>(v);
    }
    void Int(const Slot& s, int64_t v) const override { Store(s, v); }
    void UInt(const Slot& s, uint64_t v) const override {
        // Has its own check instead of going through Store, because values above the int64_t
        // maximum would not survive the conversion. That way a uint64_t field accepts its full
        // range, while 3000000000 is refused for an int32_t.
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) Reject("number out of range for");
        *static_cast<T*>(s.target) = static_cast<T>(v);
    }
    // The range test stands first because converting an out-of-range double to int64_t is
    // undefined. The upper bound is exclusive since that constant is 2^63, one more than int64_t
    // can hold, and the negated form also refuses NaN. Then 1e3 passes as 1000, while 2.5 converts
    // to 2, differs and is refused.
    void Float(const Slot& s, double v, std::string_view) const override {
        // An integral value written in floating form (2.0, 1e3) is accepted.
        if (!(v >= -9.2233720368547758e18 && v < 9.2233720368547758e18) || v != static_cast<double>(static_cast<int64_t>(v)))
            Reject("not an integer for");
        Store(s, static_cast<int64_t>(v));
    }
    void String(const Slot& s, std::string& v) const override {
        int64_t n = 0;
        // The whole text must be an integer, so "42" is accepted and "42 " is not. Since the parse
        // goes through int64_t, the range check of Store still applies afterwards.
        if (!ParseIntegerText(v, n)) Reject("text is not a number for");
        Store(s, n);
    }
};

template <>
struct Reader<bool> final : ValueReader {
    const char* TypeName() const override { return "boolean"; }
    void Bool(const Slot& s, bool v) const override { *static_cast<bool*>(s.target) = v; }
    // Any number other than zero counts as true, but only in integer form: Float is not
    // overridden, so 1.0 is refused. Null is refused as well, unless the field is an optional.
    void Int(const Slot& s, int64_t v) const override { *static_cast<bool*>(s.target) = v != 0; }
    void UInt(const Slot& s, uint64_t v) const override { *static_cast<bool*>(s.target) = v != 0; }
    void String(const Slot& s, std::string& v) const override {
        if (EqualsIgnoreCase(v, "true")) *static_cast<bool*>(s.target) = true;
        else if (EqualsIgnoreCase(v, "false")) *static_cast<bool*>(s.target) = false;
        else Reject("text is not a boolean for");
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct Reader<T> final : ValueReader {
    const char* TypeName() const override { return "number"; }
    void Put(const Slot& s, double v) const {
        if constexpr (std::is_same_v<T, float>) {
            // The bound is the largest finite float. Checking first matters because narrowing a
            // double beyond the range of float is undefined; 1e39 is refused here but fits a
            // double field.
            if (v > 3.4028234663852886e38 || v < -3.4028234663852886e38) Reject("number out of range for");
        }
        *static_cast<T*>(s.target) = static_cast<T>(v);
    }
    void Int(const Slot& s, int64_t v) const override { Put(s, static_cast<double>(v)); }
    void UInt(const Slot& s, uint64_t v) const override { Put(s, static_cast<double>(v)); }
    void Float(const Slot& s, double v, std::string_view) const override { Put(s, v); }
    void String(const Slot& s, std::string& v) const override {
        double d = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), d);
        // Both the error code and the end pointer are checked, so "1.5x" is refused although its
        // beginning parses.
        if (r.ec != std::errc() || r.ptr != v.data() + v.size()) Reject("text is not a number for");
        Put(s, d);
    }
};

template <>
struct Reader<std::string> final : ValueReader {
    const char* TypeName() const override { return "text"; }
    // A plain text cannot tell null from "", so both end up empty; a record that needs the
    // difference uses an optional, whose reader resets on null.
    void Null(const Slot& s) const override { static_cast<std::string*>(s.target)->clear(); }
    // Takes over the parser's own string buffer instead of copying it, which is why the text
    // arrives as a non-const reference.
    void String(const Slot& s, std::string& v) const override { *static_cast<std::string*>(s.target) = std::move(v); }
    // Numbers given where a text is expected keep their JSON spelling.
    void Int(const Slot& s, int64_t v) const override { *static_cast<std::string*>(s.target) = std::to_string(v); }
    void UInt(const Slot& s, uint64_t v) const override { *static_cast<std::string*>(s.target) = std::to_string(v); }
    void Float(const Slot& s, double, std::string_view raw) const override {
        *static_cast<std::string*>(s.target) = std::string(raw);
    }
};

// Byte arrays travel as one Base64 string.
template <>
struct Reader<std::vector<uint8_t>> final : ValueReader {
    const char* TypeName() const override { return "Base64 bytes"; }
    void Null(const Slot& s) const override { static_cast<std::vector<uint8_t>*>(s.target)->clear(); }
    void String(const Slot& s, std::string& v) const override {
        try {
            *static_cast<std::vector<uint8_t>*>(s.target) = Base64::Decode(v);
        } catch (const Base64Error& e) {
            // Translated so that callers of the codec need to catch only JsonError for bad Base64
            // content.
            throw JsonError(e.what());
        }
    }
};

// optional<U>: null gives no value; anything else fills a fresh U.
template <class U>
struct Reader<std::optional<U>> final : ValueReader {
    const char* TypeName() const override { return ReaderOf<U>()->TypeName(); }
    static Slot Inner(const Slot& s) {
        auto* o = static_cast<std::optional<U>*>(s.target);
        // Replaces any earlier value with a default one before the inner reader runs. When a
        // member is repeated, the second value therefore starts afresh and does not merge into the
        // first.
        o->emplace();
        return Slot{ReaderOf<U>(), &**o, nullptr, s.opt};
    }
    void Null(const Slot& s) const override { static_cast<std::optional<U>*>(s.target)->reset(); }
    void Bool(const Slot& s, bool v) const override { Slot i = Inner(s); i.reader->Bool(i, v); }
    void Int(const Slot& s, int64_t v) const override { Slot i = Inner(s); i.reader->Int(i, v); }
    void UInt(const Slot& s, uint64_t v) const override { Slot i = Inner(s); i.reader->UInt(i, v); }
    void Float(const Slot& s, double v, std::string_view raw) const override {
        Slot i = Inner(s);
        i.reader->Float(i, v, raw);
    }
    void String(const Slot& s, std::string& v) const override { Slot i = Inner(s); i.reader->String(i, v); }
    // Passes on the inner reader's slot, so later members and the end event go directly to U's
    // reader. This is why Member and Element need no override in this class.
    Slot BeginObject(const Slot& s) const override {
        Slot i = Inner(s);
        return i.reader->BeginObject(i);
    }
    Slot BeginArray(const Slot& s) const override {
        Slot i = Inner(s);
        return i.reader->BeginArray(i);
    }
};

template <class U, class A>
    requires(!std::is_same_v<U, uint8_t>)
struct Reader<std::vector<U, A>> final : ValueReader {
    using Vec = std::vector<U, A>;
    const char* TypeName() const override { return "array"; }
    void Null(const Slot& s) const override { static_cast<Vec*>(s.target)->clear(); }
    Slot BeginArray(const Slot& s) const override {
        // Clears first, so elements from the record's defaults or from an earlier occurrence of
        // the same member do not mix with the new ones.
        static_cast<Vec*>(s.target)->clear();
        return s;
    }
    Slot Element(const Slot& s) const override {
        auto* v = static_cast<Vec*>(s.target);
        // Growing the vector may move its elements, so the address returned is good only until the
        // next Element call. That suffices because an element is read completely, nested content
        // included, before the next one starts.
        v->emplace_back();
        return Slot{ReaderOf<U>(), &v->back(), nullptr, s.opt};
    }
};

template <class M>
    requires IsTextMap<M>::value
struct Reader<M> final : ValueReader {
    const char* TypeName() const override { return "text map"; }
    void Null(const Slot& s) const override { static_cast<M*>(s.target)->clear(); }
    Slot BeginObject(const Slot& s) const override {
        // The document's entries replace the map's previous content; they are not merged into it.
        static_cast<M*>(s.target)->clear();
        return s;
    }
    Slot Member(const Slot& s, std::string_view key) const override {
        // A repeated member overwrites the entry: the last value wins.
        auto& value = (*static_cast<M*>(s.target))[std::string(key)];
        value.clear();
        return Slot{ReaderOf<std::string>(), &value, nullptr, s.opt};
    }
};

// Applies a read value through a property's setter.
template <class C, class G>
struct PropertySetter final : ValueReader {
    const char* TypeName() const override { return ReaderOf<G>()->TypeName(); }
    template <class F>
    static void Through(const Slot& s, F&& feed) {
        // The value is read into a temporary and handed to the setter only once it is complete, so
        // a refused value never reaches the setter. The temporary lasts for one event only, which
        // is why this reader forwards just null, booleans, numbers and text; objects and arrays
        // fall to the rejecting defaults.
        G tmp{};
        Slot t{ReaderOf<G>(), &tmp, nullptr, s.opt};
        feed(t);
        const auto* d = static_cast<const PropRWDesc<C, G>*>(s.aux);
        (static_cast<C*>(s.target)->*(d->set))(tmp);
    }
    void Null(const Slot& s) const override { Through(s, [&](const Slot& t) { t.reader->Null(t); }); }
    void Bool(const Slot& s, bool v) const override { Through(s, [&](const Slot& t) { t.reader->Bool(t, v); }); }
    void Int(const Slot& s, int64_t v) const override { Through(s, [&](const Slot& t) { t.reader->Int(t, v); }); }
    void UInt(const Slot& s, uint64_t v) const override { Through(s, [&](const Slot& t) { t.reader->UInt(t, v); }); }
    void Float(const Slot& s, double v, std::string_view raw) const override {
        Through(s, [&](const Slot& t) { t.reader->Float(t, v, raw); });
    }
    void String(const Slot& s, std::string& v) const override {
        Through(s, [&](const Slot& t) { t.reader->String(t, v); });
    }
};

// One readable member of a record.
struct MemberEntry {
    std::string_view name;
    const ValueReader* reader;  // null: a read-only property, skipped on read
    size_t offset;              // field offset inside the record
    const void* aux;            // property descriptor for setters
    bool property;
};

template <class T>
const std::vector<MemberEntry>& MembersOf() {
    static const std::vector<MemberEntry> members = [] {
        std::vector<MemberEntry> m;
        // Serves only to measure where each field lies: the offset is the field's address minus
        // the address of the probe. T must therefore be default-constructible. The table is built
        // once per type and shared by all later reads.
        static const T probe{};
        static constexpr auto fields = T::JsonFields();
        std::apply(
            [&](const auto&... f) {
                (m.push_back(MemberEntry{
                     f.name,
                     ReaderOf<std::remove_cvref_t<decltype(probe.*(f.ptr))>>(),
                     static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*(f.ptr))) -
                                         reinterpret_cast<const char*>(&probe)),
                     nullptr, false}),
                 ...);
            },
            fields);
        if constexpr (RecordWithProperties<T>) {
            static constexpr auto props = T::JsonProperties();
            auto add = [&]<class G>(const auto& p, G (T::*)() const) {
                using D = std::remove_cvref_t<decltype(p)>;
                // The descriptor's type decides whether the property can be read. The address of p
                // stays valid because props is static, and the setter reader is static for the
                // same reason. TotalGems of DBTUser has no setter, so it gets a null reader and
                // RecordMember skips it.
                if constexpr (std::is_same_v<D, PropRWDesc<T, G>>) {
                    static const PropertySetter<T, G> setter;
                    m.push_back(MemberEntry{p.name, &setter, 0, &p, true});
                } else {
                    m.push_back(MemberEntry{p.name, nullptr, 0, nullptr, true});
                }
            };
            // Properties follow the fields in the table, so a field is found first if both match a
            // key.
            std::apply([&](const auto&... p) { (add(p, p.get), ...); }, props);
        }
        return m;
    }();
    return members;
}

Slot RecordMember(const std::vector<MemberEntry>& members, const Slot& s, std::string_view key);

template <Record T>
struct Reader<T> final : ValueReader {
    const char* TypeName() const override { return "object"; }
    // A nested record given as null keeps its defaults.
    void Null(const Slot& s) const override { *static_cast<T*>(s.target) = T{}; }
    // Nothing is reset here: members absent from the document keep what the target already holds,
    // which is the defaults when the target was freshly made.
    Slot BeginObject(const Slot& s) const override { return s; }
    Slot Member(const Slot& s, std::string_view key) const override { return RecordMember(MembersOf<T>(), s, key); }
};

// Decodes one value of type T; a top-level null is an error unless T is an optional.
template <class T>
T DecodeValue(std::string_view text, const Options& opt) {
    if constexpr (IsOptional<T>::value) {
        T result;
        Parse(text, SlotOf(&result, &opt));
        return result;
    } else {
        // Reading into an optional makes a null document visible as a missing value; a bare record
        // would silently turn it into defaults. The object also starts from a default T because
        // the optional's reader creates it.
        std::optional<T> result;
        Parse(text, SlotOf(&result, &opt));
        if (!result) throw JsonError("JSON: the document is null");
        return std::move(*result);
    }
}

// Throws JsonError when a floating-point number is infinite or NaN, in which case no partial text
// is returned.
template <class T>
std::string EncodeValue(const T& v, const Options& opt) {
    std::string out;
    WriteValue(out, v, opt);
    return out;
}

}  // namespace jsoncodec

// The C++ identifier itself becomes the JSON name, so renaming a field also changes the stored
// format.
#define JSON_FIELD(Type, name) ::jsoncodec::MakeField(#name, &Type::name)
#define JSON_PROPERTY(Type, name) ::jsoncodec::MakeProperty(#name, &Type::name)
// The casts choose between two overloads that share one name: the const getter and the setter
// taking ValueType. JSON_PROPERTY has no cast and so needs a name that is not overloaded.
#define JSON_PROPERTY_RW(Type, name, ValueType)                                           \
    ::jsoncodec::MakeProperty(#name, static_cast<ValueType (Type::*)() const>(&Type::name), \
                              static_cast<void (Type::*)(ValueType)>(&Type::name))
