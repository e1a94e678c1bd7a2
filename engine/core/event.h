// Multicast events: synchronous, in subscription order.
//
// Raising works on a snapshot of the handler list, as a delegate does: a
// handler may add or remove handlers (itself included) while it runs; the
// change applies from the next raise.
//
// A member handler of an engine object (a component, Add(this, &T::OnHit), or
// Add(this, fn) with an owner) ends with its object: once the object is freed
// the handler is never called again and its entry goes at the next change of
// the list, so a subscriber that forgets to leave cannot be called after its
// memory is gone. Leaving in OnDestroy is still the rule; this is the net.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  /// Adds a handler; the returned id removes it.
  Id Add(Fn fn) { return Insert(Key{}, std::move(fn), {}); }
  /// Adds a handler that lives no longer than owner (an engine object); the id removes it.
  Id Add(const Object* owner, Fn fn) { return Insert(Key{}, std::move(fn), Ref<const Object>(owner)); }
  /// Adds a member-function handler whose identity is (object, method), so that
  /// Remove(object, method) takes it away again; an engine object's ends with it.
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  Id Add(T* object, M method) {
    Ref<const Object> owner;
    if constexpr (std::is_base_of_v<Object, T>) owner.reset(object);
    return Insert(MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); }, owner);
  }
  void Remove(Id id) {
    Mutate([id](List& l) {
      for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
          l.erase(it);
          return;
        }
    });
  }
  /// Removes the last handler added with this (object, method), if any.
  template <class T, class M>
  void Remove(T* object, M method) {
    Key k = MakeKey(object, method);
    Mutate([&k](List& l) {
      for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (it->key == k) {
          l.erase(std::next(it).base());
          return;
        }
    });
  }
  /// Removes every member handler bound to object.
  void RemoveAll(const void* object) {
    Mutate([object](List& l) { std::erase_if(l, [object](const Entry& e) { return e.key.object == object; }); });
  }
  void Clear() { list_.reset(); }
  bool empty() const { return count() == 0; }
  /// Live handlers.
  size_t count() const {
    size_t n = 0;
    if (list_)
      for (const Entry& e : *list_) n += e.live();
    return n;
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot)
      if (e.live()) e.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Key {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Id id;
    Key key;
    Fn fn;
    Ref<const Object> owner;
    bool owned = false;
    bool live() const { return !owned || owner.get() != nullptr; }
  };
  using List = std::vector<Entry>;

  template <class T, class M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= 16, "member pointer too large");
    Key k;
    k.object = object;
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  Id Insert(Key key, Fn fn, Ref<const Object> owner) {
    Id id = ++nextId_;
    const bool owned = owner.get() != nullptr;
    Mutate([&](List& l) { l.push_back({id, key, std::move(fn), owner, owned}); });
    return id;
  }
  template <class F>
  void Mutate(F f) {
    // Copy on write keeps snapshots that are being raised intact; handlers of
    // freed objects are dropped on the way.
    auto next = std::make_shared<List>();
    if (list_)
      for (const Entry& e : *list_)
        if (e.live()) next->push_back(e);
    f(*next);
    list_ = std::move(next);
  }

  std::shared_ptr<const List> list_;
  Id nextId_ = 0;
};

}  // namespace engine
