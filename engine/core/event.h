// Multicast events: synchronous, in subscription order.
//
// Raising works on a snapshot of the handler list, as a delegate does: a
// handler may add or remove handlers (itself included) while it runs; the
// change applies from the next raise.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  /// Adds a handler; the returned id removes it.
  Id Add(Fn fn) { return Insert(Key{}, std::move(fn)); }
  /// Adds a member-function handler whose identity is (object, method), so that
  /// Remove(object, method) takes it away again.
  template <class T, class M>
  Id Add(T* object, M method) {
    return Insert(MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); });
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
  bool empty() const { return !list_ || list_->empty(); }
  size_t count() const { return list_ ? list_->size() : 0; }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.fn(args...);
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
  Id Insert(Key key, Fn fn) {
    Id id = ++nextId_;
    Mutate([&](List& l) { l.push_back({id, key, std::move(fn)}); });
    return id;
  }
  template <class F>
  void Mutate(F f) {
    // Copy on write keeps snapshots that are being raised intact.
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    f(*next);
    list_ = std::move(next);
  }

  std::shared_ptr<const List> list_;
  Id nextId_ = 0;
};

}  // namespace engine
