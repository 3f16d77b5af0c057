// Elements of a result's lists kept for reuse on this thread. A result worked
// out again and again (a batch, a study, every keystroke) writes its checks,
// marks and bars over the strings and point lists of the last one, instead of
// giving all their memory back and asking for it again.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavrok {

template <class T>
class TSpares {
  // A record of plain fields, assigned member by member.
  static_assert(std::is_aggregate_v<T>);

 public:
  // Empties `list`, keeping its elements (up to a bound) for Append, which
  // hands them out in the order they had: the next list written is mostly
  // the same, and each element finds the room its own strings need.
  static void Keep(std::vector<T>& list) {
    std::vector<T>& pool = Pool();
    for (auto x = list.rbegin(); x != list.rend() && pool.size() < kMost; ++x) pool.push_back(std::move(*x));
    list.clear();
  }
  // A new last element of `list`, equal to a value-initialised T whether it
  // is new or kept: a kept one is assigned a value-initialised T as a whole
  // (its strings and lists are emptied and keep their room), so that nothing
  // of its old contents survives, whichever fields the caller writes.
  static T& Append(std::vector<T>& list) {
    std::vector<T>& pool = Pool();
    if (pool.empty()) return list.emplace_back();
    T& x = list.emplace_back(std::move(pool.back()));
    pool.pop_back();
    x = Fresh();
    return x;
  }

 private:
  static constexpr size_t kMost = 4096;
  static std::vector<T>& Pool() {
    thread_local std::vector<T> pool;
    return pool;
  }
  static const T& Fresh() {
    static const T fresh{};
    return fresh;
  }
};

}  // namespace kavrok
