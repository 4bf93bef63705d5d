// Double-double arithmetic: a value as the unevaluated sum of two doubles,
// and the error-free transforms it is built from.
#ifndef HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_
#define HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_

namespace elementary {

// A double-double: the value hi + lo, with |lo| at most about half an ulp
// of hi.
struct Pair {
  double hi;
  double lo;
};

// The error-free transforms, each a published theorem: Knuth's two-sum for
// any a and b, Dekker's fast two-sum when its order holds, and Dekker's
// product from Veltkamp's split (Dekker, 1971), barring overflow and, for
// the product, underflow. The kernels' proofs take the theorems and prove
// their premises on the code: each fast two-sum's order, and the split's
// factor (proofs/kernels.py).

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

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_DOUBLE_DOUBLE_H_
