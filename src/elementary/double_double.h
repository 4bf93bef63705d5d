// Double-double arithmetic: a value as the unevaluated sum of two doubles,
// and the error-free transforms it is built from.
#ifndef HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_
#define HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_

#include <cmath>  // std::sqrt alone: correctly rounded everywhere

namespace elementary {

// A double-double: the value hi + lo, with |lo| at most about half an ulp
// of hi.
struct Pair {
  double hi;
  double lo;
};

// Double-double arithmetic. Each operation's relative error is at most a few
// units of 2^-106 (Dekker; Joldes, Muller and Popescu, 2017).

inline Pair two_sum(double a, double b) {  // exact: hi + lo = a + b
  const double s = a + b;
  const double b_part = s - a;
  return {s, (a - (s - b_part)) + (b - b_part)};
}

inline Pair fast_two_sum(double a, double b) {  // exact when |a| >= |b| or a = 0
  const double s = a + b;
  return {s, b - (s - a)};
}

inline Pair split(double a) {  // a = hi + lo, each of 26 bits at most; |a| < 2^995
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

inline Pair two_product(double a, double b) {  // exact: hi + lo = a * b
  const double p = a * b;
  const Pair x = split(a);
  const Pair y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

inline Pair negated(Pair a) { return {-a.hi, -a.lo}; }

inline Pair add(Pair a, Pair b) {
  Pair s = two_sum(a.hi, b.hi);
  const Pair t = two_sum(a.lo, b.lo);
  s = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(s.hi, s.lo + t.lo);
}

inline Pair multiply(Pair a, double b) {
  const Pair p = two_product(a.hi, b);
  return fast_two_sum(p.hi, p.lo + a.lo * b);
}

inline Pair multiply(Pair a, Pair b) {
  const Pair p = two_product(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Pair divide(Pair a, Pair b) {
  const double q = a.hi / b.hi;
  const Pair back = multiply(b, q);
  const double rest = (a.hi - back.hi) + (a.lo - back.lo);  // first difference exact
  return fast_two_sum(q, rest / b.hi);
}

inline Pair square_root(Pair a) {  // a.hi > 0
  const double root = std::sqrt(a.hi);
  const Pair square = two_product(root, root);
  const double rest = ((a.hi - square.hi) - square.lo) + a.lo;
  return fast_two_sum(root, rest / (2.0 * root));
}

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_
