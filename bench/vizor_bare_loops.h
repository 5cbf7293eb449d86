#pragma once
// The bare references both oscilloscope benchmarks set beside the real work: a file read whole,
// its lines split, and every sample's pixel computed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "vizor/store/tfield.h"

namespace vizorbench {

inline std::vector<char> ReadAll(const std::string& path) {
  std::vector<char> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes.resize(got);
  return bytes;
}

/// The file read whole and split at its line feeds, `items` counted per iteration.
inline void SplitTextLines(benchmark::State& state, const std::string& path, std::int64_t items) {
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(path);
    std::size_t lines = 0;
    std::size_t longest = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
      const char* lineEnd = nl != nullptr ? nl : end;
      longest = std::max<std::size_t>(longest, lineEnd - p);
      ++lines;
      p = lineEnd + 1;
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(longest);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

/// Every sample's pixel in every loaded slot of `field`, by the plain forward mapping.
inline void PixelCoordinates(benchmark::State& state, const vizor::TField& field) {
  const vizor::TPosition& p = field.Position;
  std::int64_t items = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    items = 0;
    for (int slot = 1; slot <= vizor::kSlotCount; ++slot) {
      const vizor::TFunction* f = field.Function(slot);
      if (f == nullptr) continue;
      for (std::int32_t k = 0; k * vizor::kBlockSize < f->Count(); ++k) {
        for (const vizor::TSample& s : *f->Block(k)) {
          const auto x = static_cast<std::int32_t>((s.X - p.LeftTime()) * p.TimeScale());
          const auto y = static_cast<std::int32_t>((p.TopValue() - s.Y) * p.ValueScale());
          sum += x ^ y;
        }
      }
      items += f->Count();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace vizorbench
