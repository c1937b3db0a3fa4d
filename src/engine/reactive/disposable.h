#pragma once
// Subscriptions and the lists that end them together.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine::rx {

// A subscription (or any resource) that ends when disposed. Copies share one state: once
// one copy disposes, all are disposed. Disposing twice does nothing. Nothing is disposed
// by destruction alone; the owner disposes when it is done.
class Disposable {
 public:
  Disposable() = default;  // nothing to dispose: counts as disposed
  explicit Disposable(std::function<void()> onDispose);

  void Dispose();
  bool IsDisposed() const;

 private:
  struct State {
    std::function<void()> action;
    bool disposed = false;
  };
  std::shared_ptr<State> m_state;
};

// Disposables ended together, in the order they were added. After Dispose, anything added
// is disposed at once.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  CompositeDisposable(CompositeDisposable&&) = default;
  CompositeDisposable& operator=(CompositeDisposable&&) = default;

  void Add(Disposable d);
  // Disposes every entry and refuses new ones from now on.
  void Dispose();
  // Disposes every entry but keeps accepting new ones.
  void Clear();
  size_t Count() const { return m_items.size(); }
  bool IsDisposed() const { return m_disposed; }

 private:
  std::vector<Disposable> m_items;
  bool m_disposed = false;
};

}  // namespace engine::rx
