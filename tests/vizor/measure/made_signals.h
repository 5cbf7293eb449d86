#pragma once
// Signals made in memory for the measures' tests, their sample times as the oscilloscope's reader
// gives them (StartTime + i / Freq in double, rounded to single).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "signal/oscilloscope_reader.h"
#include "vizor/store/tfunction.h"

namespace measuretest {

/// A one-variable signal of `count` samples, sample i the single of `value(t_i)`.
inline std::unique_ptr<vizor::TFunction> OneVariable(const std::string& remark, int freq,
                                                     float start, int count,
                                                     const std::function<double(double)>& value) {
  auto function = std::make_unique<vizor::TFunction>();
  function->Remark = remark;
  function->Freq = static_cast<std::uint16_t>(freq);
  function->StartTime = start;
  for (int i = 0; i < count; ++i) {
    const float t = signalfile::OscilloscopeSampleTime(i, function->Freq, start);
    function->Append(t, static_cast<float>(value(t)));
  }
  return function;
}

/// A one-variable signal holding `values` as they are.
inline std::unique_ptr<vizor::TFunction> Values(const std::string& remark, int freq, float start,
                                                const std::vector<float>& values) {
  std::size_t i = 0;
  return OneVariable(remark, freq, start, static_cast<int>(values.size()),
                     [&](double) { return values[i++]; });
}

/// A pair signal of the points (x(t_i), y(t_i)), t_i = i / freq.
inline std::unique_ptr<vizor::TFunction> Pairs(const std::string& remark, int freq, int count,
                                               const std::function<double(double)>& x,
                                               const std::function<double(double)>& y) {
  auto function = std::make_unique<vizor::TFunction>();
  function->Remark = remark;
  function->Freq = static_cast<std::uint16_t>(freq);
  function->TwoVariable = true;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / freq;
    function->Append(static_cast<float>(x(t)), static_cast<float>(y(t)));
  }
  return function;
}

}  // namespace measuretest
