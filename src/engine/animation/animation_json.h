/*
 * Checks the type of a JSON value before converting it, so a reader gets either a usable value or
 * an exception. A Where travels down with the value being read, growing by one key or index per
 * level, and supplies the location when a check fails.
 */
#pragma once
// Reading helpers shared by the clip and controller files: every failure throws AnimationError
// naming the file and the JSON path of the offending value.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"

namespace engine::animjson {

using nlohmann::json;

class Where {
public:
    // Keeps a reference to the file name, so that string must outlive this Where and those derived
    // from it.
    Where(const std::string& file, std::string path) : m_file(file), m_path(std::move(path)) {}

    // From the root's empty path, Key("states"), Index(2) and Key("speed") in turn give
    // "states[2].speed".
    Where Key(const std::string& key) const { return {m_file, m_path.empty() ? key : m_path + "." + key}; }
    Where Index(std::size_t i) const { return {m_file, m_path + "[" + std::to_string(i) + "]"}; }
    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }

    [[noreturn]] void Fail(const std::string& message) const {
        throw AnimationError(m_path.empty() ? m_file + ": " + message : m_file + ": " + m_path + ": " + message);
    }

private:
    const std::string& m_file;
    std::string m_path;
};

// Refuses keys outside the allowed list, so a misspelt optional key is reported instead of leaving
// its default in force.
inline const json& Object(const json& j, const Where& w, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) w.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) w.Key(it.key()).Fail("unknown key");
    }
    return j;
}

inline const json& Array(const json& j, const Where& w) {
    if (!j.is_array()) w.Fail("expected an array");
    return j;
}

inline float Number(const json& j, const Where& w) {
    if (!j.is_number()) w.Fail("expected a number");
    return j.get<float>();
}

// A literal such as 2.0 is refused here, since the parser stores it as floating point; Number
// takes both 2 and 2.5.
inline int Integer(const json& j, const Where& w) {
    if (!j.is_number_integer()) w.Fail("expected an integer");
    return j.get<int>();
}

inline bool Bool(const json& j, const Where& w) {
    if (!j.is_boolean()) w.Fail("expected true or false");
    return j.get<bool>();
}

inline std::string String(const json& j, const Where& w) {
    if (!j.is_string()) w.Fail("expected a string");
    return j.get<std::string>();
}

inline json ParseText(const std::string& file, const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw AnimationError(file + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace engine::animjson
