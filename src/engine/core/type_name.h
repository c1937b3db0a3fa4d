#pragma once
// Readable names of C++ types, for objects named after their component type.

#include <string>
#include <typeinfo>

namespace engine {

// The demangled name of a type without namespaces or template arguments ("SceneLoader").
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() { return SimpleTypeName(typeid(T)); }

}  // namespace engine
