#include "engine/reactive/disposable.h"

namespace engine::rx {

Disposable::Disposable(std::function<void()> onDispose) : m_state(std::make_shared<State>()) {
  m_state->action = std::move(onDispose);
}

void Disposable::Dispose() {
  if (!m_state || m_state->disposed) return;
  m_state->disposed = true;
  auto action = std::move(m_state->action);
  m_state->action = nullptr;
  if (action) action();
}

bool Disposable::IsDisposed() const { return !m_state || m_state->disposed; }

void CompositeDisposable::Add(Disposable d) {
  if (m_disposed) {
    d.Dispose();
    return;
  }
  m_items.push_back(std::move(d));
}

void CompositeDisposable::Clear() {
  // An entry's disposal may add to or clear this list: work on the entries taken out.
  std::vector<Disposable> items = std::move(m_items);
  m_items.clear();
  for (Disposable& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
  m_disposed = true;
  Clear();
}

}  // namespace engine::rx
