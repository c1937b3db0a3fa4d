#pragma once
// Base of the game's plain single-instance classes (models, data store, text store, clock...).
//
//   class AppModel : public SingletonBase<AppModel> {
//   protected:
//       void OnInit() override { ... }   // must not read AppModel::Instance()
//   };
//
// The instance is created on first access and never released. OnInit runs after the
// constructor and before the slot is filled, so an OnInit that read its own type's Instance()
// would create instances without end.

template <class T>
class SingletonBase {
public:
    static T& Instance() {
        if (!s_Instance) {
            T* created = new T();
            static_cast<SingletonBase*>(created)->OnInit();
            s_Instance = created;
        }
        return *s_Instance;
    }
    static bool ExistInstance() { return s_Instance != nullptr; }

    // For tests only: drops the instance so the next Instance() builds a fresh one.
    static void ResetInstanceForTests() {
        delete s_Instance;
        s_Instance = nullptr;
    }

    virtual ~SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

protected:
    SingletonBase() = default;
    virtual void OnInit() {}

private:
    static inline T* s_Instance = nullptr;
};
