// Elements of a result's lists kept for reuse on this thread. A result worked
// out again and again (a batch, a study, every keystroke) writes its checks,
// marks and bars over the strings and point lists of the last one, instead of
// giving all their memory back and asking for it again.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

namespace kavrok {

namespace spares_detail {

// Converts to the type of any field; named only where nothing is evaluated.
struct TAnyField {
  template <class F>
  operator F() const;
};

// The number of fields of the record T: the most initialisers it takes.
template <class T, class... A>
consteval size_t FieldCount() {
  if constexpr (requires { T{A{}..., TAnyField{}}; })
    return FieldCount<T, A..., TAnyField>();
  else
    return sizeof...(A);
}

// References to every field of the record `x`, in order. A record of more
// fields than this names fails to compile here.
template <class T>
auto Fields(T& x) {
  constexpr size_t n = FieldCount<std::remove_const_t<T>>();
  static_assert(n >= 1 && n <= 10, "a record of 1 to 10 fields");
  if constexpr (n == 1) {
    auto& [a] = x;
    return std::tie(a);
  } else if constexpr (n == 2) {
    auto& [a, b] = x;
    return std::tie(a, b);
  } else if constexpr (n == 3) {
    auto& [a, b, c] = x;
    return std::tie(a, b, c);
  } else if constexpr (n == 4) {
    auto& [a, b, c, d] = x;
    return std::tie(a, b, c, d);
  } else if constexpr (n == 5) {
    auto& [a, b, c, d, e] = x;
    return std::tie(a, b, c, d, e);
  } else if constexpr (n == 6) {
    auto& [a, b, c, d, e, f] = x;
    return std::tie(a, b, c, d, e, f);
  } else if constexpr (n == 7) {
    auto& [a, b, c, d, e, f, g] = x;
    return std::tie(a, b, c, d, e, f, g);
  } else if constexpr (n == 8) {
    auto& [a, b, c, d, e, f, g, h] = x;
    return std::tie(a, b, c, d, e, f, g, h);
  } else if constexpr (n == 9) {
    auto& [a, b, c, d, e, f, g, h, i] = x;
    return std::tie(a, b, c, d, e, f, g, h, i);
  } else {
    auto& [a, b, c, d, e, f, g, h, i, j] = x;
    return std::tie(a, b, c, d, e, f, g, h, i, j);
  }
}

// One field to its value in a new record: an empty string or list is
// emptied in place, keeping its room; anything else is assigned.
template <class F>
void RenewField(F& field, const F& fresh) {
  if constexpr (requires { field.clear(); }) {
    if (fresh.empty()) {
      field.clear();
      return;
    }
  }
  field = fresh;
}

}  // namespace spares_detail

// Every field of the record `x` to its value in a value-initialised record,
// the room of its strings and lists kept.
template <class T>
void Renew(T& x) {
  static_assert(std::is_aggregate_v<T>, "a record of plain fields");
// (Clang, for the web build and the checks of clang-tidy, cannot build the
// library's strings at compile time.)
#if !defined(__clang__) && __cpp_lib_constexpr_string >= 201907L && __cpp_lib_constexpr_vector >= 201907L
  static constexpr T fresh{};  // its values are known to the compiler
#else
  static const T fresh{};
#endif
  auto to = spares_detail::Fields(x);
  const auto from = spares_detail::Fields(fresh);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (spares_detail::RenewField(std::get<I>(to), std::get<I>(from)), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(to)>>{});
}

template <class T>
class TSpares {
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
  // is new or kept: every field of a kept one is renewed (Renew), so that
  // nothing of its old contents survives, whichever fields the caller writes.
  static T& Append(std::vector<T>& list) {
    std::vector<T>& pool = Pool();
    if (pool.empty()) return list.emplace_back();
    T& x = list.emplace_back(std::move(pool.back()));
    pool.pop_back();
    Renew(x);
    return x;
  }

 private:
  static constexpr size_t kMost = 4096;
  static std::vector<T>& Pool() {
    thread_local std::vector<T> pool;
    return pool;
  }
};

}  // namespace kavrok
