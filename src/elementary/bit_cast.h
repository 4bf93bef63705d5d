// The bits of a value as another type of the same size: what std::bit_cast
// does, for the standard libraries that lack it (libc++ 13, Emscripten's).
#ifndef HELIO_ELEMENTARY_BIT_CAST_H_
#define HELIO_ELEMENTARY_BIT_CAST_H_

#include <type_traits>

template <typename To, typename From>
constexpr To BIT_Cast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "the two types differ in size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "only plain values have bits to reinterpret");
  return __builtin_bit_cast(To, from);
}

#endif  // HELIO_ELEMENTARY_BIT_CAST_H_
