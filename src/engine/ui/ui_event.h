#pragma once
// A list of listeners that widgets raise (value changes, clicks). Listeners added while the
// event is raised are called from the next raise on; removed ones are skipped at once.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        m_items.push_back({++m_nextId, std::move(fn)});
        return m_nextId;
    }
    void RemoveListener(int id) {
        for (auto& item : m_items)
            if (item.id == id) item.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& item : m_items) item.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& item : m_items) n += item.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++m_depth;
        const std::size_t count = m_items.size();
        for (std::size_t i = 0; i < count && i < m_items.size(); ++i) {
            if (m_items[i].fn) {
                Listener fn = m_items[i].fn;  // a listener may remove itself while it runs
                fn(args...);
            }
        }
        if (--m_depth == 0) std::erase_if(m_items, [](const Item& item) { return !item.fn; });
    }

private:
    struct Item {
        int id;
        Listener fn;
    };
    std::vector<Item> m_items;
    int m_nextId = 0;
    int m_depth = 0;
};

}  // namespace engine::ui
