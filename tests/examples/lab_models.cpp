#include "tests/examples/lab_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace labtest {

double Rounding(double value) { return kUnit * std::abs(value) + 1e-12; }

// j times 2^-24 of 1/F for fl(1/F), plus 2^-24 of every sum t_m, m = 1..j. Each sum lies within a
// thousandth of its nominal time m/F, as this bound itself shows for the labs' few thousand
// samples, so 2^-24 (1 + 1e-3) m/F covers its rounding.
double ClockDrift(long j, double frequency) {
  const double step = 1.0 / frequency;
  const double stepError = kUnit * step;
  const double sums = step * (1 + 1e-3) * static_cast<double>(j) * static_cast<double>(j + 1) / 2;
  return static_cast<double>(j) * stepError + kUnit * sums;
}

double GeneratorTime(long j, double frequency, float start) {
  const float step = 1.0f / static_cast<float>(frequency);
  float t = start;
  for (long m = 0; m < j; ++m) t = t + step;
  return t;
}

// The clock is the generator's own (GeneratorTime), so its error is known, not bounded; each of
// the argument's single roundings is at most 2^-24 of omega t (and of a bit more at t = 0); the
// sine is rounded once.
double SineSampleError(long j, double frequency, double omega, int roundings) {
  const double nominal = static_cast<double>(j) / frequency;
  const double clock = std::abs(GeneratorTime(j, frequency) - nominal);
  return omega * clock + roundings * kUnit * omega * (nominal + 1e-5) + kUnit;
}

// ---- Linear labs: the discrete variation of constants -------------------------------------------

LinearBounds::LinearBounds(LinearLab lab, double h) : lab_(std::move(lab)), h_(h) {
  const Vector start = lab_.exact(0.0);
  size_ = start.size();
  const Vector inputs = lab_.inputs(0.0);
  const Vector zero(size_, 0.0);
  const Vector noInputs(inputs.size(), 0.0);
  const Vector base = lab_.step(zero, noInputs, h_);
  // The step's matrices, column by column: a unit state, then a unit input.
  Vector j(size_ * size_, 0.0);
  for (std::size_t c = 0; c < size_; ++c) {
    Vector unit = zero;
    unit[c] = 1.0;
    const Vector column = lab_.step(unit, noInputs, h_);
    for (std::size_t r = 0; r < size_; ++r) j[r * size_ + c] = column[r] - base[r];
  }
  inputMatrix_.assign(size_ * inputs.size(), 0.0);
  for (std::size_t c = 0; c < inputs.size(); ++c) {
    Vector unit = noInputs;
    unit[c] = 1.0;
    const Vector column = lab_.step(zero, unit, h_);
    for (std::size_t r = 0; r < size_; ++r)
      inputMatrix_[r * inputs.size() + c] = std::abs(column[r] - base[r]);
  }
  // J^0 = I; the signed powers are kept while they are built, their magnitudes stored.
  Vector identity(size_ * size_, 0.0);
  for (std::size_t r = 0; r < size_; ++r) identity[r * size_ + r] = 1.0;
  powers_.push_back(identity);
  signedPowers_.push_back(identity);
  matrix_ = j;
}

void LinearBounds::Extend(long n) {
  while (static_cast<long>(local_.size()) < n) {
    const long step = static_cast<long>(local_.size());
    const double t = static_cast<double>(step) * h_;
    const double next = static_cast<double>(step + 1) * h_;
    const Vector now = lab_.exact(t);
    const Vector after = lab_.exact(next);
    const Vector inputs = lab_.inputs(next);
    const Vector taken = lab_.step(now, inputs, h_);
    const Vector errors = lab_.inputErrors ? lab_.inputErrors(step + 1, h_) : Vector{};
    double size = 1.0;
    for (const double v : now) size = std::max(size, std::abs(v));
    for (const double v : inputs) size = std::max(size, std::abs(v));
    Vector tau(size_);
    Vector d(size_);
    for (std::size_t r = 0; r < size_; ++r) {
      tau[r] = taken[r] - after[r];
      d[r] = 1e-15 * size;
      for (std::size_t c = 0; c < errors.size(); ++c)
        d[r] += inputMatrix_[r * errors.size() + c] * errors[c];
    }
    local_.push_back(std::move(tau));
    unknown_.push_back(std::move(d));
  }
  while (static_cast<long>(powers_.size()) < n) {
    const Vector& last = signedPowers_.back();
    Vector next(size_ * size_, 0.0);
    for (std::size_t r = 0; r < size_; ++r) {
      for (std::size_t c = 0; c < size_; ++c) {
        for (std::size_t k = 0; k < size_; ++k)
          next[r * size_ + c] += matrix_[r * size_ + k] * last[k * size_ + c];
      }
    }
    signedPowers_.push_back(next);
    for (double& v : next) v = std::abs(v);
    powers_.push_back(std::move(next));
  }
}

const Vector& LinearBounds::After(long n) {
  if (const auto found = done_.find(n); found != done_.end()) return found->second;
  Extend(n);
  Vector carried(size_, 0.0);
  Vector bound(size_, 0.0);
  for (long j = 0; j < n; ++j) {
    const auto k = static_cast<std::size_t>(n - 1 - j);
    const Vector& power = signedPowers_[k];
    const Vector& magnitude = powers_[k];
    const Vector& tau = local_[static_cast<std::size_t>(j)];
    const Vector& d = unknown_[static_cast<std::size_t>(j)];
    for (std::size_t r = 0; r < size_; ++r) {
      for (std::size_t c = 0; c < size_; ++c) {
        carried[r] += power[r * size_ + c] * tau[c];
        bound[r] += magnitude[r * size_ + c] * d[c];
      }
    }
  }
  for (std::size_t r = 0; r < size_; ++r) bound[r] += std::abs(carried[r]);
  return done_.emplace(n, std::move(bound)).first->second;
}

std::function<double(double, double)> StateBound(std::shared_ptr<LinearLab> lab, int component) {
  auto bounds = std::make_shared<std::map<double, LinearBounds>>();
  return [lab, component, bounds](double t, double h) {
    auto found = bounds->find(h);
    if (found == bounds->end()) found = bounds->emplace(h, LinearBounds(*lab, h)).first;
    return found->second.After(std::lround(t / h))[static_cast<std::size_t>(component)];
  };
}

double SampleBound(const WatchSolution& watch, double t, double h) {
  return watch.bound(t, h) + Rounding(std::abs(watch.exact(t)) + 1);
}

// ---- The first six labs: closed forms of their numerical solutions ------------------------------

// Harmonic and damped oscillator, x'' = -2*zeta*x' - x, x(0) = 1, x'(0) = 0. Blocks: 1 integrates
// -(block 3) into x, 2 integrates x + 2*zeta*x' into x' with the sign of an integrator, 3 is -x'.
// One step in block order:
//   x_{n+1} = x_n + h v_n,    v_{n+1} = v_n - h x_{n+1} - 2 zeta h v_n,
// a linear map with determinant r^2 = 1 - 2 zeta h and trace 2 - h^2 - 2 zeta h, whose eigenvalues
// are r e^{+-i theta} with cos theta = trace / (2 r). Every component of the numerical solution is
// therefore exactly y_n = r^n (a cos n theta + b sin n theta), with a = y_0 and
// b = (y_1 / r - y_0 cos theta) / sin theta (x_0 = 1, x_1 = 1, v_0 = 0, v_1 = -h). The exact
// solution has the same form, e^{-zeta t} (a* cos w t + b* sin w t), w = sqrt(1 - zeta^2), with
// a* = 1, b* = zeta / w for x and a* = 0, b* = -1 / w for x'. Since |cos p - cos q| and
// |sin p - sin q| are at most |p - q|, at t = n h
//   |y_n - y(t)| <= |r^n - e^{-zeta t}| (|a| + |b|) + e^{-zeta t} (|a - a*| + |b - b*|)
//                   + e^{-zeta t} (|a*| + |b*|) |n theta - w t|.
// For zeta = 0 this is about h/2 for x (the step of x lags half a step behind x') and O(h^2)
// for x'; with damping both are O(h).
double OscillatorBound(double zeta, bool derivative, double t, double h) {
  const double n = std::round(t / h);
  const double r = std::sqrt(1 - 2 * zeta * h);
  const double theta = std::acos((2 - h * h - 2 * zeta * h) / (2 * r));
  const double w = std::sqrt(1 - zeta * zeta);
  const double y0 = derivative ? 0.0 : 1.0;
  const double y1 = derivative ? -h : 1.0;
  const double a = y0;
  const double b = (y1 / r - y0 * std::cos(theta)) / std::sin(theta);
  const double aExact = derivative ? 0.0 : 1.0;
  const double bExact = derivative ? -1 / w : zeta / w;
  const double decay = std::exp(-zeta * t);
  return std::abs(std::pow(r, n) - decay) * (std::abs(a) + std::abs(b)) +
         decay * (std::abs(a - aExact) + std::abs(b - bExact)) +
         decay * (std::abs(aExact) + std::abs(bExact)) * std::abs(n * theta - w * t);
}

double DampedX(double zeta, double t) {
  const double w = std::sqrt(1 - zeta * zeta);
  return std::exp(-zeta * t) * (std::cos(w * t) + zeta / w * std::sin(w * t));
}

namespace {

double DampedV(double zeta, double t) {
  const double w = std::sqrt(1 - zeta * zeta);
  return -std::exp(-zeta * t) * std::sin(w * t) / w;
}

// Exponential decay and growth, x' = -k x with k = +a and k = -a, x(0) = 1, a = 0.5: the decay
// integrates a x, the growth a times its inverter's -x (which holds the x of the step before, as
// the growth's own x would). The method gives x_n = (1 - k h)^n. Inserting the exact solution into
// one step leaves the local error tau_j = e^{-k t_j} (1 - k h - e^{-k h}), and the global error is
// the sum of the local ones carried on by the method: e_n = sum_{j<n} (1 - k h)^{n-1-j} tau_j. With
// |1 - x - e^{-x}| <= x^2/2 e^{|x|} and |1 - k h| <= e^{-k h}:
//   decay (k = a):  |e_n| <= n (a h)^2 / 2 e^{-a (n-1) h} = a^2 h t / 2 e^{-a (t - h)},
//   growth (k = -a): |e_n| <= n (a h)^2 / 2 e^{a h} e^{a (n-1) h} = a^2 h t / 2 e^{a t}.
double DecayBound(double t, double h) {
  return kRate * kRate * h * t / 2 * std::exp(-kRate * (t - h));
}
double GrowthBound(double t, double h) { return kRate * kRate * h * t / 2 * std::exp(kRate * t); }

// Limiter and determinator on the generator's ramp t - 1 at 100 Hz: the input block replays
// sample j at step j (its period is the compute step), the inverter after it gives -u_j, and the
// limiter (k = 1, bounds -0.5 and 0.5) and the determinator (k = 1) take it with their own minus:
// clip(u_j) and min(u_j, 0). All are exact operations on the sample and move an error of the input
// by no more than itself, so every watch is off by the sample's error only: the clock drift, plus
// 2^-24 for the single subtraction. These blocks have no step of their own to make an error of, so
// the halving check does not apply.
double RampBound(double t, double /*h*/) { return ClockDrift(std::lround(t * 100), 100) + kUnit; }

// Replay: the generator's Sin(2*PI*5*t) at 1/h Hz, inverted, into an integrator with k = 10,
// x(0) = 0: x_n = 10 h sum_{j=1}^{n} u_j, the right-hand rectangle rule, since the input block and
// the inverter before the integrator have already taken sample j at step j. The exact solution is
// X(t) = 10 (1 - cos w t) / w, w = 10 pi. The rectangle sum is the trapezoid sum plus
// (h/2)(f(t) - f(0)), and the trapezoid rule is within t h^2 max|f''| / 12 of the integral, so
//   |x_n - X(t)| <= 10 [ (h/2) |sin w t| + t h^2 w^2 / 12 ] + 10 h sum_{j=1}^{n} E_j,
// where E_j bounds the error of sample j: w times the clock drift, the single constant 10*PI and
// the product with t (3 roundings of the argument, relative 2^-24 each), and the sine's rounding.
constexpr double kOmega = 10 * kPi;
double ReplaySampleBound(long j, double frequency) {
  const double t = j / frequency;
  return kOmega * ClockDrift(j, frequency) + 3 * kUnit * kOmega * (t + 1e-5) + kUnit;
}
double SineBound(double t, double h) { return ReplaySampleBound(std::lround(t / h), 1 / h); }
double IntegralBound(double t, double h) {
  const long n = std::lround(t / h);
  double samples = 0.0;
  for (long j = 1; j <= n; ++j) samples += ReplaySampleBound(j, 1 / h);
  return 10 * (h / 2 * std::abs(std::sin(kOmega * t)) + t * h * h * kOmega * kOmega / 12) +
         10 * h * samples;
}

// ---- The new labs: linear schemes through LinearBounds ------------------------------------------

// The lag x' = (u - x) / tau, tau = 0.5, u = 1 from the generator (exact: "1" is 1 at any clock).
// Blocks: 1 the input, 2 the inverter -u, 3 the integrator x fed by block 2 and itself, both with
// k = 2: x_{n+1} = x_n - h (2 (-u_{n+1}) + 2 x_n).
std::shared_ptr<LinearLab> LagLab() {
  auto lab = std::make_shared<LinearLab>();
  lab->step = [](const Vector& z, const Vector& u, double h) {
    return Vector{z[0] - (-u[0] * 2) * h - (z[0] * 2) * h};
  };
  lab->exact = [](double t) { return Vector{1 - std::exp(-t / kLagTime)}; };
  lab->inputs = [](double) { return Vector{1.0}; };
  lab->inputErrors = [](long, double) { return Vector{0.0}; };
  return lab;
}

// The forced oscillator x'' + 2 zeta x' + x = sin(W t) from rest, zeta = 0.1. Blocks: 1 the drive,
// 2 its inverter -F, 3 the integrator x fed by block 5 (-x', the step before), 4 the integrator x'
// fed by x (new), -F (new) and itself (k = 0.2), 5 -x':
//   x_{n+1} = x_n + h v_n,    v_{n+1} = v_n - h (x_{n+1} - F_{n+1} + 0.2 v_n).
// The generator's clock at 32 Hz (and 64 Hz for the halved step) is exact: the drive's error is
// the sine's rounding, the argument W t being exact for W = 0.5, 1 and 2.
// The exact solution: the steady A sin(W t - phi), A = 1 / sqrt((1 - W^2)^2 + (2 zeta W)^2),
// phi = atan2(2 zeta W, 1 - W^2), plus the free oscillation e^{-zeta t}(c1 cos w t + c2 sin w t),
// w = sqrt(1 - zeta^2), that starts the sum at rest.
struct Forced {
  double x, v;
};
struct FreeOscillation {
  double c1, c2;
};
// The free oscillation that starts the sum at rest: x(0) = -A sin(-phi), x'(0) = -A W cos(phi).
FreeOscillation FreeTerms(double drive) {
  const double z = kResonanceDamping;
  const double amplitude = SteadyAmplitude(drive);
  const double phi = std::atan2(2 * z * drive, 1 - drive * drive);
  const double c1 = amplitude * std::sin(phi);
  return {c1, (-amplitude * drive * std::cos(phi) + z * c1) / std::sqrt(1 - z * z)};
}

Forced ForcedState(double drive, double t) {
  const double z = kResonanceDamping;
  const double amplitude = SteadyAmplitude(drive);
  const double phi = std::atan2(2 * z * drive, 1 - drive * drive);
  const double w = std::sqrt(1 - z * z);
  const auto [c1, c2] = FreeTerms(drive);
  const double e = std::exp(-z * t);
  const double c = std::cos(w * t);
  const double s = std::sin(w * t);
  return {amplitude * std::sin(drive * t - phi) + e * (c1 * c + c2 * s),
          amplitude * drive * std::cos(drive * t - phi) +
              e * ((-z * c1 + c2 * w) * c + (-z * c2 - c1 * w) * s)};
}

std::shared_ptr<LinearLab> ForcedLab(double drive) {
  auto lab = std::make_shared<LinearLab>();
  lab->step = [](const Vector& z, const Vector& u, double h) {
    const double x = z[0] - (-z[1] * 1) * h;
    const double v = z[1] - (x * 1) * h - (-u[0] * 1) * h - (z[1] * 0.2) * h;
    return Vector{x, v};
  };
  lab->exact = [drive](double t) {
    const Forced f = ForcedState(drive, t);
    return Vector{f.x, f.v};
  };
  lab->inputs = [drive](double t) { return Vector{std::sin(drive * t)}; };
  lab->inputErrors = [](long, double) { return Vector{2 * kUnit}; };
  return lab;
}

// The decay chain, k1 = 1, k2 = 0.5. Blocks: 1 A fed by itself, 2 -A, 3 B fed by -A (new) and
// itself with 0.5, 4 -B, 5 C fed by -B (new) with 0.5:
//   A_{n+1} = A_n - h A_n,  B_{n+1} = B_n - h (-A_{n+1} + 0.5 B_n),  C_{n+1} = C_n - h 0.5
//   (-B_{n+1}).
// Exact (Bateman): A = e^{-t}, B = k1 / (k2 - k1) (e^{-k1 t} - e^{-k2 t}), C = 1 - A - B.
double ChainB(double t) { return 2 * (std::exp(-0.5 * t) - std::exp(-t)); }
std::shared_ptr<LinearLab> ChainLab() {
  auto lab = std::make_shared<LinearLab>();
  lab->step = [](const Vector& z, const Vector&, double h) {
    const double a = z[0] - (z[0] * 1) * h;
    const double b = z[1] - (-a * 1) * h - (z[1] * 0.5) * h;
    const double c = z[2] - (-b * 0.5) * h;
    return Vector{a, b, c};
  };
  lab->exact = [](double t) {
    const double a = std::exp(-t);
    const double b = ChainB(t);
    return Vector{a, b, 1 - a - b};
  };
  lab->inputs = [](double) { return Vector{}; };
  return lab;
}

// The projectile, k/m = 0.2, g = 9.81, both launch components 14.142136. Blocks: 1 the constant 1
// (an integrator without inputs), 2 vx fed by itself, 3 -vx, 4 x fed by -vx (new), 5 vy fed by
// the constant (k = g, before it) and itself, 6 -vy, 7 y fed by -vy (new):
//   vx' = vx - 0.2 h vx,  x' = x + h vx',  vy' = vy - h (g + 0.2 vy),  y' = y + h vy'.
// Exact: vx = u e^{-c t}, x = u (1 - e^{-c t}) / c, vy = (u + g/c) e^{-c t} - g/c,
// y = (u + g/c)(1 - e^{-c t}) / c - g t / c.
std::shared_ptr<LinearLab> ProjectileLab() {
  auto lab = std::make_shared<LinearLab>();
  lab->step = [](const Vector& z, const Vector& u, double h) {
    const double vx = z[0] - (z[0] * kDrag) * h;
    const double x = z[1] - (-vx * 1) * h;
    const double vy = z[2] - (u[0] * kGravity) * h - (z[2] * kDrag) * h;
    const double y = z[3] - (-vy * 1) * h;
    return Vector{vx, x, vy, y};
  };
  lab->exact = [](double t) {
    const double e = std::exp(-kDrag * t);
    const double fall = kGravity / kDrag;
    return Vector{kLaunchSpeed * e, ProjectileX(t), (kLaunchSpeed + fall) * e - fall,
                  ProjectileY(t)};
  };
  lab->inputs = [](double) { return Vector{1.0}; };
  lab->inputErrors = [](long, double) { return Vector{0.0}; };
  return lab;
}

// Beats: the generator's Sin(2*PI*10*t) and Sin(2*PI*11*t) at 1000 Hz, summed by two inverters
// (-(a + b), then a + b): exact operations on the samples but for the rounding of the sum, which
// the output's rounding covers. Each sample is off by its generator error (constant 2*PI*f and the
// product with t: 3 roundings).
double BeatsBound(double t, double h) {
  const long j = std::lround(t / h);
  return SineSampleError(j, 1 / h, 2 * kPi * 10, 3) + SineSampleError(j, 1 / h, 2 * kPi * 11, 3);
}

WatchSolution Component(int watch, std::shared_ptr<LinearLab> lab, int component) {
  return {watch, [lab, component](double t) { return lab->exact(t)[component]; },
          StateBound(lab, component)};
}

WatchSolution Drive(int watch, double drive) {
  return {watch, [drive](double t) { return std::sin(drive * t); },
          [](double, double) { return 2 * kUnit; }};
}

std::vector<Lab> MakeLabs() {
  const auto lag = LagLab();
  const auto chain = ChainLab();
  const auto projectile = ProjectileLab();
  const auto slow = ForcedLab(0.5);
  const auto resonant = ForcedLab(1.0);
  const auto fast = ForcedLab(2.0);
  return {
      {"harmonic",
       "harmonic",
       {{1, [](double t) { return std::cos(t); },
         [](double t, double h) { return OscillatorBound(0, false, t, h); }},
        {2, [](double t) { return -std::sin(t); },
         [](double t, double h) { return OscillatorBound(0, true, t, h); }}},
       true,
       {}},
      {"damped",
       "damped",
       {{1, [](double t) { return DampedX(0.2, t); },
         [](double t, double h) { return OscillatorBound(0.2, false, t, h); }},
        {2, [](double t) { return DampedV(0.2, t); },
         [](double t, double h) { return OscillatorBound(0.2, true, t, h); }}},
       true,
       {}},
      {"exponent",
       "exponent",
       {{1, [](double t) { return std::exp(-kRate * t); }, DecayBound},
        {2, [](double t) { return std::exp(kRate * t); }, GrowthBound}},
       true,
       {}},
      {"limiter",
       "limiter",
       {{1, [](double t) { return t - 1; }, RampBound},
        {2, [](double t) { return std::clamp(t - 1, -0.5, 0.5); }, RampBound},
        {3, [](double t) { return std::min(t - 1, 0.0); }, RampBound}},
       false,
       {"ramp"}},
      {"replay",
       "replay",
       {{1, [](double t) { return std::sin(kOmega * t); }, SineBound},
        {2, [](double t) { return 10 * (1 - std::cos(kOmega * t)) / kOmega; }, IntegralBound}},
       true,
       {"sine5"}},
      {"lag",
       "lag",
       {{1, [](double) { return 1.0; }, [](double, double) { return 0.0; }}, Component(2, lag, 0)},
       true,
       {"step"}},
      {"resonance", "omega05", {Component(1, slow, 0), Drive(2, 0.5)}, true, {"drive-omega05"}},
      {"resonance", "omega1", {Component(1, resonant, 0), Drive(2, 1.0)}, true, {"drive-omega1"}},
      {"resonance", "omega2", {Component(1, fast, 0), Drive(2, 2.0)}, true, {"drive-omega2"}},
      {"chain",
       "chain",
       {Component(1, chain, 0), Component(2, chain, 1), Component(3, chain, 2)},
       true,
       {}},
      {"projectile",
       "projectile",
       {Component(1, projectile, 1), Component(2, projectile, 3)},
       true,
       {}},
      {"beats",
       "beats",
       {{1, [](double t) { return std::sin(2 * kPi * 10 * t) + std::sin(2 * kPi * 11 * t); },
         BeatsBound}},
       false,
       {"ten", "eleven"}},
  };
}

}  // namespace

// ---- The chaotic circuit
// --------------------------------------------------------------------------

namespace {

constexpr double kChaosDamping = 0.6;
constexpr double kChaosStart = 0.1;
/// Steps where |x_ref| exceeds this are taken to have the run on the reference's side of x = 0:
/// the chaos test holds the bound of x's error below it wherever it uses the bound.
constexpr double kKinkCap = 0.5;

using Triple = std::array<double, 3>;

// (x''', x'', x') at (x'', x', x).
Triple ChaosRate(const Triple& z) {
  return {-kChaosDamping * z[0] - z[1] + std::abs(z[2]) - 1, z[0], z[1]};
}

void RungeKutta(Triple& z, double h) {
  auto plus = [](const Triple& a, double s, const Triple& b) {
    return Triple{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
  };
  const Triple k1 = ChaosRate(z);
  const Triple k2 = ChaosRate(plus(z, h / 2, k1));
  const Triple k3 = ChaosRate(plus(z, h / 2, k2));
  const Triple k4 = ChaosRate(plus(z, h, k3));
  for (int c = 0; c < 3; ++c) z[c] += h / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
}

std::vector<Vector> RungeKuttaStates(int substeps) {
  const long count = std::lround(ChaosReference::kEnd / ChaosReference::kSpacing) + 1;
  const double h = ChaosReference::kSpacing / substeps;
  std::vector<Vector> states;
  states.reserve(static_cast<std::size_t>(count));
  Triple z{kChaosStart, kChaosStart, kChaosStart};
  states.emplace_back(z.begin(), z.end());
  for (long k = 1; k < count; ++k) {
    for (int i = 0; i < substeps; ++i) RungeKutta(z, h);
    states.emplace_back(z.begin(), z.end());
  }
  return states;
}

// One step of the scheme in block order: block 2 (x'') takes, slot by slot, the constant 1, the
// determinator's -max(x, 0) with 2, x, x' and itself with 0.6, all as they stood; x' and x then
// take the new x'' and x' through their inverters.
Vector ChaosStep(const Vector& z, double h) {
  const double halfWave = -std::max(z[2], 0.0);
  const double a = z[0] - (1.0 * 1) * h - (halfWave * 2) * h - (z[2] * 1) * h - (z[1] * 1) * h -
                   (z[0] * kChaosDamping) * h;
  const double v = z[1] - (-a * 1) * h;
  const double x = z[2] - (-v * 1) * h;
  return {a, v, x};
}

}  // namespace

const Vector& ChaosReference::At(double t) const {
  return states[static_cast<std::size_t>(std::lround(t / kSpacing))];
}
const Vector& ChaosReference::ErrorAt(double t) const {
  return errors[static_cast<std::size_t>(std::lround(t / kSpacing))];
}

const ChaosReference& ChaosReferenceSolution() {
  static const ChaosReference reference = [] {
    ChaosReference made;
    made.states = RungeKuttaStates(50);
    const std::vector<Vector> coarse = RungeKuttaStates(25);
    for (std::size_t k = 0; k < made.states.size(); ++k) {
      Vector error(3);
      for (int c = 0; c < 3; ++c) error[c] = std::abs(made.states[k][c] - coarse[k][c]) + 1e-14;
      made.errors.push_back(error);
    }
    return made;
  }();
  return reference;
}

ChaosBounds::ChaosBounds(double h) : h_(h), stride_(std::lround(h / ChaosReference::kSpacing)) {}

const Vector& ChaosBounds::State(long n) const {
  return ChaosReferenceSolution().states[static_cast<std::size_t>(n * stride_)];
}
const Vector& ChaosBounds::Error(long n) const {
  return ChaosReferenceSolution().errors[static_cast<std::size_t>(n * stride_)];
}

void ChaosBounds::Prepare(long n) {
  while (static_cast<long>(unknown_.size()) < n) {
    const long j = static_cast<long>(unknown_.size());
    const Vector& state = State(j);
    const double side = state[2] > 0 ? 1.0 : -1.0;
    const Triple a{1 - kChaosDamping * h_, -h_, h_ * side};
    const Triple v{h_ * a[0], 1 + h_ * a[1], h_ * a[2]};
    const Triple x{h_ * v[0], h_ * v[1], 1 + h_ * v[2]};
    const Square m{a[0], a[1], a[2], v[0], v[1], v[2], x[0], x[1], x[2]};
    matrices_.push_back(m);
    const Vector taken = ChaosStep(state, h_);
    const Vector& next = State(j + 1);
    local_.push_back({taken[0] - next[0], taken[1] - next[1], taken[2] - next[2]});

    const Vector& now = Error(j);
    const Vector& later = Error(j + 1);
    double size = 1.0;
    for (const double value : state) size = std::max(size, std::abs(value));
    Triple unknown{};
    for (int r = 0; r < 3; ++r) {
      unknown[r] = later[r] + 1e-15 * size;
      for (int c = 0; c < 3; ++c) unknown[r] += std::abs(m[r * 3 + c]) * now[c];
    }
    // Where the run or the true solution may lie across x = 0 from the reference, the step is
    // not J; the bound at the step's start is needed, which the steps before it give.
    if (std::abs(state[2]) <= kKinkCap) {
      const double ex = After(j)[2] + now[2];
      if (std::abs(state[2]) <= ex) {
        const double departure = 2 * h_ * ex;
        unknown[0] += departure;
        unknown[1] += h_ * departure;
        unknown[2] += h_ * h_ * departure;
      }
    }
    unknown_.push_back(unknown);
  }
}

const Vector& ChaosBounds::After(long n) {
  if (const auto found = done_.find(n); found != done_.end()) return found->second;
  Prepare(n);
  Triple carried{};
  Triple bound{};
  Square p{1, 0, 0, 0, 1, 0, 0, 0, 1};  // J_{n-1} ... J_{j+1}
  for (long j = n - 1; j >= 0; --j) {
    const auto at = static_cast<std::size_t>(j);
    const Triple& tau = local_[at];
    const Triple& unknown = unknown_[at];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        carried[r] += p[r * 3 + c] * tau[c];
        bound[r] += std::abs(p[r * 3 + c]) * unknown[c];
      }
    }
    const Square& m = matrices_[at];
    Square next{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) next[r * 3 + c] += p[r * 3 + k] * m[k * 3 + c];
      }
    }
    p = next;
  }
  Vector result(3);
  for (int r = 0; r < 3; ++r) result[r] = bound[r] + std::abs(carried[r]);
  return done_.emplace(n, std::move(result)).first->second;
}

double ChaosBounds::WithinSteps(long n, long span) {
  Prepare(n + span);
  double growth = 1.0;
  double local = 0.0;
  for (long j = n; j < n + span; ++j) {
    const auto at = static_cast<std::size_t>(j);
    const Square& m = matrices_[at];
    double rows = 0.0;
    for (int r = 0; r < 3; ++r)
      rows = std::max(rows, std::abs(m[r * 3]) + std::abs(m[r * 3 + 1]) + std::abs(m[r * 3 + 2]));
    growth *= rows;
    for (int c = 0; c < 3; ++c) local = std::max(local, std::abs(local_[at][c]) + unknown_[at][c]);
  }
  const Vector& bound = After(n);
  const double largest = std::max({bound[0], bound[1], bound[2]});
  return growth * (largest + static_cast<double>(span) * local);
}

const double kDrag = 0.2;
const double kGravity = 9.81;
const double kLaunchSpeed = 14.142136;
const double kRate = 0.5;
const double kLagTime = 0.5;
const double kResonanceDamping = 0.1;

double SteadyAmplitude(double drive) {
  const double z = kResonanceDamping;
  return 1 / std::hypot(1 - drive * drive, 2 * z * drive);
}

double ForcedX(double drive, double t) { return ForcedState(drive, t).x; }

double FreeAmplitude(double drive) {
  const FreeOscillation free = FreeTerms(drive);
  return std::hypot(free.c1, free.c2);
}

double ProjectileX(double t) { return kLaunchSpeed * (1 - std::exp(-kDrag * t)) / kDrag; }

double ProjectileY(double t) {
  const double fall = kGravity / kDrag;
  return (kLaunchSpeed + fall) * (1 - std::exp(-kDrag * t)) / kDrag - fall * t;
}

const std::vector<Lab>& Labs() {
  static const std::vector<Lab> labs = MakeLabs();
  return labs;
}

const Lab& FindLab(const std::string& scheme) {
  for (const Lab& lab : Labs()) {
    if (scheme == lab.scheme) return lab;
  }
  throw std::invalid_argument("no lab scheme " + scheme);
}

const WatchSolution& FindWatch(const Lab& lab, int watch) {
  for (const WatchSolution& solution : lab.watches) {
    if (solution.watch == watch) return solution;
  }
  throw std::invalid_argument(std::string("no watch in ") + lab.scheme);
}

}  // namespace labtest
