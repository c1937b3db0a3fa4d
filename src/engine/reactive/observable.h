#pragma once
// Streams of values: subjects that publish, observables to subscribe to.
// Everything runs on the main thread; delivery is synchronous.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/disposable.h"

namespace engine::rx {

// The value of a stream that only signals ("something happened").
struct Unit {
  bool operator==(const Unit&) const = default;
};

// A stream to subscribe to. A default-constructed observable never emits.
template <class T>
class Observable {
 public:
  using OnNextFn = std::function<void(const T&)>;
  using OnCompletedFn = std::function<void()>;
  using SubscribeFn = std::function<Disposable(OnNextFn, OnCompletedFn)>;

  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : m_subscribe(std::move(subscribe)) {}

  // The subscription lasts until the returned disposable is disposed or the stream completes.
  Disposable Subscribe(OnNextFn onNext, OnCompletedFn onCompleted = {}) const {
    if (!m_subscribe) return Disposable();
    return m_subscribe(std::move(onNext), std::move(onCompleted));
  }
  // A signal stream's handler may take no argument.
  template <class F>
    requires std::same_as<T, Unit> && std::invocable<F&>
  Disposable Subscribe(F onNext, OnCompletedFn onCompleted = {}) const {
    return Subscribe(OnNextFn([fn = std::move(onNext)](const Unit&) mutable { fn(); }), std::move(onCompleted));
  }

 private:
  SubscribeFn m_subscribe;
};

// Publishes values to its subscribers. Copies share one subject.
//  - A value goes to the subscribers present when OnNext starts; one that subscribes during
//    the delivery gets the next value, one disposed during the delivery gets nothing more.
//  - After OnCompleted nothing more is published and a new subscriber is told at once.
template <class T>
class Subject {
 public:
  using OnNextFn = typename Observable<T>::OnNextFn;
  using OnCompletedFn = typename Observable<T>::OnCompletedFn;

  Subject() : m_state(std::make_shared<State>()) {}

  void OnNext(const T& value) {
    std::shared_ptr<State> state = m_state;  // a handler may destroy this subject
    if (state->completed) return;
    std::vector<std::shared_ptr<Observer>> snapshot = state->observers;
    for (const auto& o : snapshot)
      if (o->active && o->onNext) o->onNext(value);
  }
  void OnNext()
    requires std::same_as<T, Unit>
  {
    OnNext(Unit{});
  }

  void OnCompleted() {
    std::shared_ptr<State> state = m_state;
    if (state->completed) return;
    state->completed = true;
    std::vector<std::shared_ptr<Observer>> snapshot = std::move(state->observers);
    state->observers.clear();
    for (const auto& o : snapshot) {
      if (!o->active) continue;
      o->active = false;
      if (o->onCompleted) o->onCompleted();
    }
  }

  Disposable Subscribe(OnNextFn onNext, OnCompletedFn onCompleted = {}) { return SubscribeTo(m_state, std::move(onNext), std::move(onCompleted)); }
  template <class F>
    requires std::same_as<T, Unit> && std::invocable<F&>
  Disposable Subscribe(F onNext, OnCompletedFn onCompleted = {}) {
    return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
  }

  // The subject seen as a stream only (subscribers cannot publish). Subscribing after the
  // subject is gone gives a subscription that never fires.
  Observable<T> AsObservable() const {
    std::weak_ptr<State> weak = m_state;
    return Observable<T>([weak](OnNextFn onNext, OnCompletedFn onCompleted) {
      std::shared_ptr<State> state = weak.lock();
      if (!state) return Disposable();
      return SubscribeTo(state, std::move(onNext), std::move(onCompleted));
    });
  }

  bool HasObservers() const { return !m_state->observers.empty(); }
  size_t ObserverCount() const { return m_state->observers.size(); }
  bool IsCompleted() const { return m_state->completed; }

 private:
  struct Observer {
    OnNextFn onNext;
    OnCompletedFn onCompleted;
    bool active = true;
  };
  struct State {
    std::vector<std::shared_ptr<Observer>> observers;
    bool completed = false;
  };

  static Disposable SubscribeTo(const std::shared_ptr<State>& state, OnNextFn onNext, OnCompletedFn onCompleted) {
    if (state->completed) {
      if (onCompleted) onCompleted();
      return Disposable();
    }
    auto observer = std::make_shared<Observer>();
    observer->onNext = std::move(onNext);
    observer->onCompleted = std::move(onCompleted);
    state->observers.push_back(observer);
    std::weak_ptr<State> weakState = state;
    std::weak_ptr<Observer> weakObserver = observer;
    return Disposable([weakState, weakObserver] {
      std::shared_ptr<Observer> o = weakObserver.lock();
      if (!o) return;
      o->active = false;
      if (std::shared_ptr<State> s = weakState.lock()) {
        auto& list = s->observers;
        for (auto it = list.begin(); it != list.end(); ++it)
          if (*it == o) {
            list.erase(it);
            break;
          }
      }
    });
  }

  std::shared_ptr<State> m_state;
};

}  // namespace engine::rx
