#pragma once
// Base of scene objects and components, and the weak handle that tests absent once its target
// has been destroyed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return m_life; }
    bool alive() const { return m_life->alive; }
    // A number unique among all objects of the process.
    std::int64_t GetInstanceID() const { return m_instanceId; }

protected:
    void MarkDead() { m_life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_life;
    std::int64_t m_instanceId;
};

// Thrown when code reaches through a handle whose object has been destroyed.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Weak reference to an Object (or anything exposing lifeToken(), such as Transform). Tests false
// once the target is destroyed; get() then returns nullptr; -> and * throw MissingReferenceError.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    Handle(T* p) : m_ptr(p), m_life(p ? p->lifeToken() : nullptr) {}  // NOLINT: handles come from pointers
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : m_ptr(o.get()), m_life(m_ptr ? o.token() : nullptr) {}  // NOLINT

    T* get() const { return (m_life && m_life->alive) ? m_ptr : nullptr; }
    explicit operator bool() const { return m_life && m_life->alive; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    void reset() { m_ptr = nullptr; m_life.reset(); }

    // Handles compare by their live target: two handles to destroyed objects compare equal.
    template <class U>
    bool operator==(const Handle<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& token() const { return m_life; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReferenceError("access through a handle to a destroyed or missing object");
        return *p;
    }
    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
};

template <class T>
Handle<T> MakeHandle(T* p) { return Handle<T>(p); }

}  // namespace engine
