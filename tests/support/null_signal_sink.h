#pragma once
// A SignalSink fake that takes every sample and keeps nothing, for tests that look only at what a
// reader returns.

#include <cstdint>
#include <string>

#include "signal/oscilloscope_reader.h"

namespace testsupport {

class NullSignalSink : public signalfile::SignalSink {
 public:
  void Header(const signalfile::OscilloscopeHeader&) override {}
  bool Sample(float, float) override { return true; }
  void ReadError(const std::string&) override {}
  void Progress(std::int64_t, std::int64_t) override {}
};

}  // namespace testsupport
