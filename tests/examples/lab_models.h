#pragma once
// The ready labs of examples/ as the tests know them: for every scheme the exact solution of its
// equation at each watch and a bound, derived for the workbench's own method, of how far the
// run's sample may lie from it; the generator's clock and samples; the folders and files the
// tests copy and run.
//
// The method. One step of length h updates the blocks in block order, in place: an integrator
// takes one explicit Euler step with the outputs as they stand (the new ones of the blocks before
// it, the old ones of itself and the blocks after it), the other blocks compute their output from
// the same. The run records after every D / h steps (the times are rounded to six decimals, so
// the sample k of a watch file is the state after exactly k * D / h steps). All arithmetic is in
// double precision, and every sample is rounded to single precision when it is written: that
// rounding is at most 2^-24 of the value. Both go into every bound as Rounding(value).
//
// The generator. Its sample j belongs to the time j / F, but it evaluates the formula at its own
// clock t_j = t_{j-1} + fl(1/F), rounded to single after every sample. The formula's constants
// and products are single too (relative 2^-24 for each rounding), and a function's value is
// rounded to single once.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace labtest {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kUnit = 1.0 / 16777216.0;  ///< 2^-24: a single-precision rounding

/// The rounding of a sample of about `value` to single precision, and of the run's doubles.
double Rounding(double value);

/// A bound of |t_j - j/F| for the generator's single-precision clock over a few thousand samples.
double ClockDrift(long j, double frequency);
/// The generator's clock itself at its sample j from `start`: single-precision sums of fl(1/F).
double GeneratorTime(long j, double frequency, float start = 0.0f);
/// A bound of the error of the generator's sample j of Sin(c*t) or Sin(2*PI*f*t) (with
/// `omega` = c or 2 pi f, `constants` single roundings in the argument's constant and product),
/// against sin(omega j / F): omega times the clock's error, the argument's roundings, the sine's.
double SineSampleError(long j, double frequency, double omega, int roundings);

using Vector = std::vector<double>;

/// A lab whose scheme is linear: one step of its integrators' states z in the workbench's block
/// order, z_{n+1} = step(z_n, u_{n+1}), where u holds the input samples in use after the step;
/// the exact states and inputs; a bound of each input sample's error.
struct LinearLab {
  std::function<Vector(const Vector& z, const Vector& u, double h)> step;
  std::function<Vector(double t)> exact;
  std::function<Vector(double t)> inputs;
  std::function<Vector(long j, double h)> inputErrors;
};

/// The error bound of a linear lab's states after n steps of h. The exact states, put into one
/// step, leave the local error tau_j = step(z*(t_j), u*(t_{j+1})) - z*(t_{j+1}), which the step's
/// matrix J carries on: the method's error after n steps is exactly sum_{j<n} J^(n-1-j) tau_j
/// (the discrete variation of constants), computed here from the exact solution. What is not
/// known exactly is bounded and carried on in magnitude: an input sample off by d adds B d, B the
/// step's matrix for its inputs, and the step's doubles round by a few units of 2^-53. So,
/// componentwise,
///   |z_n - z*(t_n)| <= |sum_{j<n} J^(n-1-j) tau_j| + sum_{j<n} |J^(n-1-j)| (|B| d_{j+1} + r_j).
/// J and B are read off the step by putting unit vectors through it.
class LinearBounds {
 public:
  LinearBounds(LinearLab lab, double h);
  /// The bound of every state after `n` steps.
  const Vector& After(long n);

 private:
  void Extend(long n);

  LinearLab lab_;
  double h_;
  std::size_t size_ = 0;
  Vector matrix_;                     ///< J, row after row
  std::vector<Vector> signedPowers_;  ///< J^k, row after row
  std::vector<Vector> powers_;        ///< |J^k|
  Vector inputMatrix_;                ///< |B|, row after row
  std::vector<Vector> local_;         ///< tau_j
  std::vector<Vector> unknown_;       ///< |B| d_{j+1} + r_j
  std::map<long, Vector> done_;
};

/// The bound of state `component` of `lab` at t for the step h, as a watch's bound: cached for
/// every step asked.
std::function<double(double t, double h)> StateBound(std::shared_ptr<LinearLab> lab, int component);

/// A watch of a scheme: its file <scheme>-<watch>.dbn, the exact solution there and the bound.
struct WatchSolution {
  int watch;
  std::function<double(double t)> exact;
  std::function<double(double t, double h)> bound;
};

/// A bound of a watch's sample at t: the method's bound and the roundings.
double SampleBound(const WatchSolution& watch, double t, double h);

struct Lab {
  const char* folder;
  const char* scheme;  ///< <scheme>.skm of the folder
  std::vector<WatchSolution> watches;
  bool firstOrder;                  ///< whether the error is proportional to the step
  std::vector<const char*> replay;  ///< the descriptions whose signal files the scheme replays
};

/// Every lab scheme but the chaotic circuit's, which has no closed form.
const std::vector<Lab>& Labs();
const Lab& FindLab(const std::string& scheme);
const WatchSolution& FindWatch(const Lab& lab, int watch);

/// The bound of the harmonic (zeta = 0) and damped oscillators' x or x' (`derivative`) at t.
double OscillatorBound(double zeta, bool derivative, double t, double h);

// ---- The chaotic circuit x''' = -0.6 x'' - x' + |x| - 1 from x = x' = x'' = 0.1 ---------------

/// Its reference solution: the classical fourth-order Runge-Kutta method at 1e-4 s, with the
/// difference from the same at 2e-4 s as the estimate of its own error (for a method of order
/// p >= 1 that difference is 2^p - 1 times the finer one's error, at least as large). States
/// (x'', x', x) every 0.005 s from 0 to 200 s.
struct ChaosReference {
  static constexpr double kSpacing = 0.005;
  static constexpr double kEnd = 200;
  std::vector<Vector> states;
  std::vector<Vector> errors;  ///< the estimate of each state's error, componentwise
  const Vector& At(double t) const;
  const Vector& ErrorAt(double t) const;
};
const ChaosReference& ChaosReferenceSolution();

/// The bound of the workbench's run of the circuit with the step h (0.005 s divided by a whole
/// number) against the true solution after n steps, componentwise (x'', x', x). The scheme's step
/// in block order is piecewise linear in the state: one matrix J on each side of x = 0. As for a
/// linear lab, the error is the sum of the local errors tau_j (computed on the reference) carried
/// on by the products of the step's matrices at the reference's states. What is not known
/// exactly is carried on in magnitude: the reference's own error (tau_j is then off by at most
/// |J| eps_j + eps_{j+1}), the roundings, and, at the steps where the run or the true solution
/// may lie on the other side of x = 0 than the reference (|x_ref| <= the bound of x's error +
/// eps_x), the step's departure from J: at most 2 h |e_x| in x'', then h and h^2 times that in x'
/// and x.
class ChaosBounds {
 public:
  explicit ChaosBounds(double h);
  /// The bound after `n` steps.
  const Vector& After(long n);
  /// A bound of the largest component of the bound at any step of n ... n + span, from its value
  /// at n: the largest row sum of the products of the step's matrices over those steps times the
  /// largest component at n, plus the local errors made meanwhile, so carried.
  double WithinSteps(long n, long span);

 private:
  using Square = std::array<double, 9>;  ///< a 3 x 3 matrix, row after row
  using Triple = std::array<double, 3>;

  const Vector& State(long n) const;
  const Vector& Error(long n) const;
  /// Makes the matrix, the local error and the bound of what is not known of every step before n.
  void Prepare(long n);

  double h_;
  long stride_;                   ///< reference states a step
  std::vector<Square> matrices_;  ///< J at the reference's state of each step
  std::vector<Triple> local_;     ///< tau_j
  std::vector<Triple> unknown_;   ///< the bound of what is not known of step j's error
  std::map<long, Vector> done_;
};

// The exact solutions the answers need beyond the watches.
double DampedX(double zeta, double t);
/// The forced oscillator x'' + 0.2 x' + x = sin(W t) from rest: its steady amplitude, and x.
double SteadyAmplitude(double drive);
double ForcedX(double drive, double t);
/// The amplitude sqrt(c1^2 + c2^2) of its free oscillation e^{-zeta t}(c1 cos w t + c2 sin w t).
double FreeAmplitude(double drive);
/// The projectile: x and y at t.
double ProjectileX(double t);
double ProjectileY(double t);
extern const double kDrag;         ///< k/m
extern const double kGravity;      ///< g
extern const double kLaunchSpeed;  ///< each component of the launch speed, as the scheme has it
extern const double kRate;         ///< the exponent lab's rate
extern const double kLagTime;      ///< the lag's time constant
extern const double kResonanceDamping;  ///< zeta of the forced oscillator

}  // namespace labtest
