#pragma once
// The registry of component types by name, with the serialised fields each declares.
//
//   class Mover : public engine::Component {
//   public:
//       float m_Speed = 1.0f;
//       engine::Handle<engine::GameObject> target;
//       static void DeclareFields(engine::FieldList& f) {
//           f.Add("m_Speed", &Mover::m_Speed);
//           f.Add("target", &Mover::target);
//       }
//   };
//   ENGINE_REGISTER_COMPONENT(Mover);   // at namespace scope, in the component's .cpp
//
// A derived component calls its base's DeclareFields first. Field types: int, std::int64_t, float,
// bool, std::string, enums (stored as int), Vector2, Vector3, Color, std::vector of those (not
// enums), and references Handle<GameObject> / Handle<SomeComponent> (and std::vector of them)
// to objects of the same template, written as paths (see template.h).
//
// Registration runs during static initialisation, so the object file holding the macro must be
// linked into the program: put it in a .cpp that the program otherwise uses, or register
// explicitly with ComponentRegistry::Register<T>("Name") from start-up code.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/core/vector_math.h"

namespace engine {

enum class FieldKind {
    Int, Int64, Float, Bool, String, Enum, Vector2, Vector3, Color,
    IntList, FloatList, BoolList, StringList, Vector2List, Vector3List, ColorList,
    ObjectRef, ComponentRef, ObjectRefList, ComponentRefList,
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Value kinds: where the value lives in a component.
    std::function<void*(Component&)> address;
    // Enums.
    std::function<int(const Component&)> getInt;
    std::function<void(Component&, int)> setInt;
    // References: the referenced type's name (for messages), how to find it on an object, and
    // access to the reference(s) as plain objects (GameObject or Component).
    std::string refType;
    std::function<Object*(GameObject&)> resolve;
    std::function<std::vector<Object*>(Component&)> getRefs;
    std::function<void(Component&, const std::vector<Object*>&)> setRefs;

    bool isReference() const { return kind >= FieldKind::ObjectRef; }
    bool isList() const {
        return (kind >= FieldKind::IntList && kind <= FieldKind::ColorList) || kind == FieldKind::ObjectRefList ||
               kind == FieldKind::ComponentRefList;
    }
};

namespace detail {
template <class V> struct ValueKind;
template <> struct ValueKind<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct ValueKind<std::int64_t> { static constexpr FieldKind kind = FieldKind::Int64; };
template <> struct ValueKind<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct ValueKind<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct ValueKind<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct ValueKind<Vector2> { static constexpr FieldKind kind = FieldKind::Vector2; };
template <> struct ValueKind<Vector3> { static constexpr FieldKind kind = FieldKind::Vector3; };
template <> struct ValueKind<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct ValueKind<std::vector<int>> { static constexpr FieldKind kind = FieldKind::IntList; };
template <> struct ValueKind<std::vector<float>> { static constexpr FieldKind kind = FieldKind::FloatList; };
template <> struct ValueKind<std::vector<bool>> { static constexpr FieldKind kind = FieldKind::BoolList; };
template <> struct ValueKind<std::vector<std::string>> { static constexpr FieldKind kind = FieldKind::StringList; };
template <> struct ValueKind<std::vector<Vector2>> { static constexpr FieldKind kind = FieldKind::Vector2List; };
template <> struct ValueKind<std::vector<Vector3>> { static constexpr FieldKind kind = FieldKind::Vector3List; };
template <> struct ValueKind<std::vector<Color>> { static constexpr FieldKind kind = FieldKind::ColorList; };

template <class V> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using target = T; };
template <class V> struct IsHandleList : std::false_type {};
template <class T> struct IsHandleList<std::vector<Handle<T>>> : std::true_type { using target = T; };

template <class T>
std::function<Object*(GameObject&)> Resolver() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return [](GameObject& g) -> Object* { return &g; };
    } else {
        return [](GameObject& g) -> Object* { return g.GetComponent<T>(); };
    }
}
}  // namespace detail

class FieldList {
public:
    template <class C, class V>
    void Add(const std::string& name, V C::*member) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        FieldInfo f;
        f.name = name;
        if constexpr (std::is_enum_v<V>) {
            f.kind = FieldKind::Enum;
            f.getInt = [member](const Component& c) { return static_cast<int>(static_cast<const C&>(c).*member); };
            f.setInt = [member](Component& c, int v) { static_cast<C&>(c).*member = static_cast<V>(v); };
        } else if constexpr (detail::IsHandle<V>::value) {
            using T = typename detail::IsHandle<V>::target;
            f.kind = std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
            f.refType = std::is_same_v<T, GameObject> ? "GameObject" : SimpleTypeName<T>();
            f.resolve = detail::Resolver<T>();
            f.getRefs = [member](Component& c) {
                std::vector<Object*> out;
                if (T* p = (static_cast<C&>(c).*member).get()) out.push_back(p);
                return out;
            };
            f.setRefs = [member](Component& c, const std::vector<Object*>& refs) {
                T* p = refs.empty() ? nullptr : dynamic_cast<T*>(refs.front());
                static_cast<C&>(c).*member = Handle<T>(p);
            };
        } else if constexpr (detail::IsHandleList<V>::value) {
            using T = typename detail::IsHandleList<V>::target;
            f.kind = std::is_same_v<T, GameObject> ? FieldKind::ObjectRefList : FieldKind::ComponentRefList;
            f.refType = std::is_same_v<T, GameObject> ? "GameObject" : SimpleTypeName<T>();
            f.resolve = detail::Resolver<T>();
            f.getRefs = [member](Component& c) {
                std::vector<Object*> out;
                for (const auto& h : static_cast<C&>(c).*member) out.push_back(h.get());
                return out;
            };
            f.setRefs = [member](Component& c, const std::vector<Object*>& refs) {
                auto& list = static_cast<C&>(c).*member;
                list.clear();
                for (Object* o : refs) list.emplace_back(o ? dynamic_cast<T*>(o) : nullptr);
            };
        } else {
            f.kind = detail::ValueKind<V>::kind;
            f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        }
        m_fields.push_back(std::move(f));
    }
    // A value field reached through an accessor rather than a member pointer, for a part of a
    // member: f.AddAt<Box>("sharedMaterial.friction", [](Box& b) { return &b.m_material.friction; }).
    template <class C, class V>
    void AddAt(const std::string& name, V* (*access)(C&)) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        FieldInfo f;
        f.name = name;
        f.kind = detail::ValueKind<V>::kind;
        f.address = [access](Component& c) -> void* { return access(static_cast<C&>(c)); };
        m_fields.push_back(std::move(f));
    }
    const std::vector<FieldInfo>& fields() const { return m_fields; }

private:
    std::vector<FieldInfo> m_fields;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(const std::string& fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    // Registers T under a name (replacing an earlier registration of that name). Returns true so
    // it can initialise a static.
    template <class T>
    static bool Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
        FieldList fields;
        if constexpr (requires(FieldList& f) { T::DeclareFields(f); }) T::DeclareFields(fields);
        t.fields = fields.fields();
        Add(std::move(t));
        return true;
    }
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(const std::type_info& type);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentType type);
};

}  // namespace engine

#define ENGINE_CORE_CONCAT_INNER(a, b) a##b
#define ENGINE_CORE_CONCAT(a, b) ENGINE_CORE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                                        \
    [[maybe_unused]] static const bool ENGINE_CORE_CONCAT(s_engineComponentRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Register<Type>(Name)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
