#include "signal/oscilloscope_reader.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstring>

#include "signal/byte_source.h"
#include "signal/cp1251.h"
#include "signal/number_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace signalfile {
namespace {

constexpr std::size_t kMaxHeaderText = 128;

float TakeFloat(const char* bytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

std::uint16_t TakeU16(const char* bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                    (static_cast<unsigned char>(bytes[1]) << 8));
}

float ClampToSingle(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// Time of sample `index` of a one-variable signal. Freq 0 spaces the samples as at 1 Hz.
float SampleTime(std::int64_t index, std::uint16_t freq, float start) {
  const double offset = freq == 0 ? static_cast<double>(index) : static_cast<double>(index) / freq;
  return ClampToSingle(offset + static_cast<double>(start));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to `n` <= kBatch one-variable binary samples from `bytes` as (time, value) pairs into `xy`,
// the first at index `index`: the times as SampleTime gives them (a correctly rounded division
// and addition in double, held within the single range, then rounded to single), two at a time.
constexpr std::size_t kBatch = 1024;

// `valueAt(k)` gives the value of the k-th sample.
template <typename ValueAt>
void TimedSamples(std::size_t n, std::int64_t index, std::uint16_t freq, float start,
                  const ValueAt& valueAt, float* xy) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128d divisor = _mm_set1_pd(freq == 0 ? 1.0 : static_cast<double>(freq));
  const __m128d origin = _mm_set1_pd(static_cast<double>(start));
  const __m128d highest = _mm_set1_pd(FLT_MAX);
  const __m128d lowest = _mm_set1_pd(-FLT_MAX);
  __m128d at = _mm_set_pd(static_cast<double>(index + 1), static_cast<double>(index));
  const __m128d two = _mm_set1_pd(2.0);
  for (; k + 2 <= n; k += 2) {
    // A number that is not one passes both bounds unchanged, as ClampToSingle passes it.
    const __m128d t = _mm_add_pd(_mm_div_pd(at, divisor), origin);
    const __m128d held = _mm_min_pd(highest, _mm_max_pd(lowest, t));
    const __m128 times = _mm_cvtpd_ps(held);
    const __m128 values = _mm_setr_ps(valueAt(k), valueAt(k + 1), 0.0f, 0.0f);
    _mm_storeu_ps(xy + 2 * k, _mm_unpacklo_ps(times, values));
    at = _mm_add_pd(at, two);
  }
#endif
  for (; k < n; ++k) {
    xy[2 * k] = SampleTime(index + static_cast<std::int64_t>(k), freq, start);
    xy[2 * k + 1] = valueAt(k);
  }
}

// Binary samples: the value of sample k is the single at bytes + 4 k.
void TimedSamples(const char* bytes, std::size_t n, std::int64_t index, std::uint16_t freq,
                  float start, float* xy) {
  TimedSamples(
      n, index, freq, start,
      [bytes](std::size_t k) {
        if constexpr (std::endian::native == std::endian::little) {
          float value = 0.0f;
          std::memcpy(&value, bytes + 4 * k, 4);
          return value;
        } else {
          return TakeFloat(bytes + 4 * k);
        }
      },
      xy);
}

std::string_view TrimSpaces(std::string_view text) { return Trim(text); }

// How far a text fits the accepted real-number form, and what it holds.
struct RealScan {
  std::size_t fitted = 0;  ///< characters that fit the form, from the start
  bool complete = false;   ///< the fitted part is a whole number in the form
  bool negative = false;
  std::size_t numberStart = 0;    ///< where the unsigned number begins
  long long decimalExponent = 0;  ///< rough power of ten of the magnitude, for out-of-range values
};

RealScan ScanReal(std::string_view s) {
  RealScan scan;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    scan.negative = s[i] == '-';
    ++i;
  }
  scan.numberStart = i;
  std::size_t digits = 0;
  long long integerDigits = 0;
  bool leading = true;
  long long leadingFractionZeros = 0;
  while (i < s.size() && IsDigit(s[i])) {
    if (s[i] != '0') leading = false;
    if (!leading) ++integerDigits;
    ++i;
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      if (leading && s[i] == '0') ++leadingFractionZeros;
      if (s[i] != '0') leading = false;
      ++i;
      ++digits;
    }
  }
  scan.fitted = i;
  if (digits == 0) return scan;
  scan.complete = true;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    std::size_t expDigits = 0;
    while (j < s.size() && IsDigit(s[j])) {
      if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
      ++j;
      ++expDigits;
    }
    scan.fitted = j;
    if (expDigits == 0) {
      scan.complete = false;
      return scan;
    }
    if (expNegative) exponent = -exponent;
  }
  scan.decimalExponent = exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
  return scan;
}

// The accepted real number: the whole text must fit the form. Numbers of up to 15 significant
// digits and a power of ten within 22 are converted directly (both factors are exact doubles,
// so the one multiplication or division rounds correctly); all others go through from_chars.
// Either way the value is the double nearest to the text, then rounded to single precision.
// The body of ParseOscilloscopeReal, inlined into the text loader's loop.
inline bool ParseReal(std::string_view s, float& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Every digit goes into the mantissa; with at most 19 digits it cannot overflow (leading
  // zeros add nothing), and more digits take the slow path below.
  std::uint64_t mantissa = 0;
  const char* const integerStart = p;
  while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
    mantissa = mantissa * 10 + static_cast<unsigned char>(*p - '0');
    ++p;
  }
  long long digits = p - integerStart;
  int scale = 0;  // power of ten to apply to the mantissa
  if (p < end && *p == '.') {
    ++p;
    const char* const fractionStart = p;
    while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
      mantissa = mantissa * 10 + static_cast<unsigned char>(*p - '0');
      ++p;
    }
    digits += p - fractionStart;
    scale = -static_cast<int>(std::min<long long>(p - fractionStart, 1000000000));
  }
  if (digits == 0) return false;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool expNegative = false;
    if (p < end && (*p == '+' || *p == '-')) {
      expNegative = *p == '-';
      ++p;
    }
    if (p == end || !IsDigit(*p)) return false;
    long long exponent = 0;
    while (p < end && IsDigit(*p)) {
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    scale = static_cast<int>(
        std::clamp<long long>(scale + (expNegative ? -exponent : exponent), -200000000, 200000000));
  }
  if (p != end) return false;

  double magnitude = 0.0;
  if (digits <= 19 && mantissa == 0) {
    magnitude = 0.0;
  } else if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    magnitude = static_cast<double>(mantissa);
    magnitude = scale >= 0 ? magnitude * kPowers[scale] : magnitude / kPowers[-scale];
  } else {
    const RealScan scan = ScanReal(s);
    const char* first = s.data() + scan.numberStart;
    const auto [stop, error] = std::from_chars(first, end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
      magnitude = scan.decimalExponent > 0 ? DBL_MAX : 0.0;
    } else if (error != std::errc() || stop != end) {
      return false;
    }
  }
  value = ClampToSingle(negative ? -magnitude : magnitude);
  return true;
}

// Bytes a fast sample line may look at from its start: the line and its terminator within 16,
// the digit words reaching at most 8 beyond the line.
constexpr std::size_t kFastWindow = 32;

#if defined(__SSE2__)
// The value of `n` <= 8 decimal digits at `p` (eight bytes readable there), by whole-word
// arithmetic: the digits are moved to the top of the word, so that the missing leading ones read
// as zeros and whatever follows them is shifted out.
inline std::uint64_t EightDigits(const char* p, unsigned n) {
  if (n == 0) return 0;
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  w -= 0x3030303030303030ull;
  w <<= 8 * (8 - n);
  w = w * 10 + (w >> 8);
  w = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return w;
}

// The value of `n` <= 16 digits at `p` (sixteen bytes readable there).
inline std::uint64_t Digits(const char* p, unsigned n) {
  const unsigned high = n > 8 ? n - 8 : 0;
  return EightDigits(p, high) * 100000000ull + EightDigits(p + high, n - high);
}

// A sample line in its common form, read straight from the buffer: spaces, an optional sign,
// at most 15 digits with at most one point, then CR, LF or CR LF. `p` has at least
// kFastWindow bytes readable. On success `value` is what ParseReal gives for the line, `length` the
// line's length and `next` the start of the following line; false (nothing set) for any other line,
// which the general path then takes.
inline bool FastSampleLine(const char* p, float& value, std::size_t& length, const char*& next) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  static constexpr std::uint64_t kScales[] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull};
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  auto mask = [&](char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  const unsigned ends = mask('\r') | mask('\n');
  if (ends == 0) return false;
  const unsigned e = static_cast<unsigned>(std::countr_zero(ends));
  const unsigned line = (1u << e) - 1;
  const __m128i offsets = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i small = _mm_min_epu8(offsets, _mm_set1_epi8(9));
  const unsigned digits =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(small, offsets))) & line;
  const unsigned spaces = mask(' ') & line;
  const unsigned minus = mask('-');
  const unsigned signs = minus | mask('+');
  const unsigned point = mask('.') & line;
  const unsigned lead = static_cast<unsigned>(std::countr_zero(~spaces));
  const unsigned hasSign = (signs >> lead) & 1u;
  const unsigned start = lead + hasSign;
  const unsigned body = line & ~((1u << start) - 1);
  if ((body & ~(digits | point)) != 0 || (point & (point - 1)) != 0 || (body & digits) == 0) {
    return false;
  }
  // The body holds digits and at most one point.
  const unsigned count = e - start - (point != 0 ? 1 : 0);
  if (count > 15) return false;
  // Digits before the point (all of them when there is none) and after it.
  const unsigned at = point != 0 ? static_cast<unsigned>(std::countr_zero(point)) : e;
  const unsigned whole = at - start;
  const unsigned fraction = count - whole;
  const std::uint64_t mantissa =
      Digits(p + start, whole) * kScales[fraction] + Digits(p + at + 1, fraction);
  // Below 10^15 the mantissa converts exactly, as a signed number too.
  const double magnitude =
      mantissa == 0 ? 0.0
                    : static_cast<double>(static_cast<std::int64_t>(mantissa)) / kPowers[fraction];
  const bool negative = hasSign != 0 && ((minus >> lead) & 1u) != 0;
  value = ClampToSingle(negative ? -magnitude : magnitude);
  length = e;
  next = p + e + (p[e] == '\r' && p[e + 1] == '\n' ? 2 : 1);
  return true;
}
#endif

}  // namespace

bool ParseOscilloscopeReal(std::string_view text, float& value) { return ParseReal(text, value); }

float OscilloscopeSampleTime(std::int64_t index, std::uint16_t freq, float start) {
  return SampleTime(index, freq, start);
}

namespace {

// STARTTIME: the real number, "," and "." alike as its decimal separator ("0,5" written on a
// Russian system gives 0.5), or else the digits of the part that fits the form, point and sign
// ignored ("1,5,3" gives 15).
float ParseStartTime(std::string_view text) {
  const std::string points = CommasToPoints(text);
  const std::string_view s = points;
  float value = 0.0f;
  if (ParseOscilloscopeReal(s, value)) return value;
  const RealScan scan = ScanReal(s);
  double number = 0.0;
  for (std::size_t i = 0; i < scan.fitted; ++i) {
    if (IsDigit(s[i])) number = number * 10.0 + (s[i] - '0');
  }
  return ClampToSingle(number);
}

// FREQ: the value's leading decimal digits; beyond the 16-bit field it is held at 65535.
std::uint16_t ParseFreq(std::string_view s) {
  std::uint32_t number = 0;
  for (char c : s) {
    if (!IsDigit(c)) break;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
    if (number > 65535) number = 65535 * 10;  // stays above the limit however many digits follow
  }
  return static_cast<std::uint16_t>(number > 65535 ? 65535 : number);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` upper-cased equals `upper` (which is upper case).
bool SameUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpperAscii(text[i]) != upper[i]) return false;
  }
  return true;
}

// `text` upper-cased contains `upper` (upper case, not empty).
bool ContainsUpper(std::string_view text, std::string_view upper) {
  for (std::size_t i = 0; i + upper.size() <= text.size(); ++i) {
    if (SameUpper(text.substr(i, upper.size()), upper)) return true;
  }
  return false;
}

// A header text as the oscilloscope keeps it: upper-cased, at most 128 characters.
std::string HeaderText(std::string_view value) {
  std::string text(value.substr(0, std::min(value.size(), kMaxHeaderText)));
  for (char& c : text) c = UpperAscii(c);
  return FromCp1251(text);
}

// Large chunks for large files, no more than the file needs for small ones.
std::size_t ChunkFor(std::int64_t size) {
  constexpr std::int64_t kMax = 1 << 20;
  return static_cast<std::size_t>(size < 4096 ? 4096 : (size < kMax ? size + 1 : kMax));
}

IoResult LoadBinary(const std::string& path, OpenedFile& file, SignalSink& sink) {
  ByteSource source(file.fd, ChunkFor(file.size));
  OscilloscopeHeader header;
  const std::int64_t size = file.size;
  header.shortHeader = size < kBinaryHeaderSize || (size - kBinaryHeaderSize) % 4 != 0;
  const std::size_t headerSize = header.shortHeader ? kShortHeaderSize : kBinaryHeaderSize;

  const bool whole = source.Ensure(headerSize);
  const std::size_t got = std::min(source.available(), headerSize);
  const char* p = source.data();
  auto field = [&](std::size_t offset, std::size_t width) {
    if (got <= offset) return std::string();
    return FromCp1251(std::string_view(p + offset, std::min(width, got - offset)));
  };
  header.Remark = field(0, kRemarkWidth);
  header.FunctionX = field(20, kFunctionWidth);
  header.FunctionY = field(60, kFunctionWidth);
  if (got >= 102) header.Freq = TakeU16(p + 100);
  if (got >= 103) header.TwoVariable = p[102] == 1;
  if (whole) {
    header.StartTime = header.shortHeader
                           ? static_cast<float>(static_cast<std::int16_t>(TakeU16(p + 103)))
                           : TakeFloat(p + 103);
  }
  source.Consume(got);
  sink.Header(header);
  if (!whole) {
    sink.ReadError(ReadErrorMessage(path));
    return IoResult::Success();
  }

  const std::size_t sampleSize = header.TwoVariable ? 8 : 4;
  std::int64_t index = 0;
  for (;;) {
    source.Ensure(sampleSize);
    const std::size_t available = source.available();
    if (available == 0) break;
    if (available < sampleSize) {
      // A sample cut off by the end of the file: reported, not stored.
      sink.ReadError(ReadErrorMessage(path));
      source.Consume(available);
      continue;
    }
    const char* s = source.data();
    const std::size_t whole_samples = available / sampleSize;
    if (!header.TwoVariable) {
      // One-variable samples go to the sink in batches, their times worked out together.
      float xy[2 * kBatch];
      for (std::size_t k = 0; k < whole_samples;) {
        const std::size_t n = std::min(kBatch, whole_samples - k);
        TimedSamples(s + 4 * k, n, index, header.Freq, header.StartTime, xy);
        const std::size_t taken = sink.Samples(xy, n);
        index += static_cast<std::int64_t>(n);
        k += n;
        if (taken < n) return IoResult::Success();
      }
      source.Consume(whole_samples * sampleSize);
      continue;
    }
    for (std::size_t k = 0; k < whole_samples; ++k, s += sampleSize) {
      const bool more =
          header.TwoVariable
              ? sink.Sample(TakeFloat(s), TakeFloat(s + 4))
              : sink.Sample(SampleTime(index, header.Freq, header.StartTime), TakeFloat(s));
      ++index;
      if (!more) return IoResult::Success();
    }
    source.Consume(whole_samples * sampleSize);
  }
  if (source.failed()) sink.ReadError(ReadErrorMessage(path));
  return IoResult::Success();
}

IoResult LoadText(const std::string& path, OpenedFile& file, SignalSink& sink) {
  ByteSource source(file.fd, ChunkFor(file.size));
  OscilloscopeHeader header;
  enum class Stage { BeforeInit, Header, Samples } stage = Stage::BeforeInit;
  std::int64_t bytesRead = 0;
  std::int64_t index = 0;
  std::string_view line;
  bool stopped = false;

  while (!stopped) {
#if defined(__SSE2__)
    // One-variable samples in their common form go straight from the buffer; the lines near
    // the end of the buffered bytes, and all others, take the general path below.
    if (stage == Stage::Samples && !header.TwoVariable && source.AtLineStart() &&
        source.available() >= kFastWindow) {
      const char* const begin = source.data();
      const char* const last = begin + (source.available() - kFastWindow);
      const char* p = begin;
      float value = 0.0f;
      std::size_t length = 0;
      const char* next = nullptr;
      // The values go to the sink in batches, each delivered before the progress of its last
      // line, and before any line whose progress the sink waits for.
      float values[kBatch];
      float xy[2 * kBatch];
      std::size_t pending = 0;
      std::int64_t progressFrom = sink.ProgressFrom();
      auto deliver = [&] {
        TimedSamples(
            pending, index, header.Freq, header.StartTime,
            [&values](std::size_t k) { return values[k]; }, xy);
        const std::size_t taken = sink.Samples(xy, pending);
        index += static_cast<std::int64_t>(pending);
        return taken;
      };
      while (p <= last && FastSampleLine(p, value, length, next)) {
        p = next;
        bytesRead += static_cast<std::int64_t>(length) + 2;
        values[pending++] = value;
        const bool due = bytesRead >= progressFrom;
        if (pending < kBatch && !due) continue;
        const std::size_t taken = deliver();
        // Stopped at an earlier line, whose progress was not due: this line is not read.
        stopped = taken < pending;
        const bool read = !stopped || taken + 1 == pending;
        pending = 0;
        if (due && read) {
          sink.Progress(bytesRead, file.size);
          progressFrom = sink.ProgressFrom();
        }
        if (stopped) break;
      }
      if (!stopped && pending > 0) stopped = deliver() < pending;
      source.Consume(static_cast<std::size_t>(p - begin));
      if (stopped) break;
    }
#endif
    if (!source.NextLine(line)) break;
    // An over-long line comes empty and is passed over like one.
    bytesRead += static_cast<std::int64_t>(source.lineLength()) + 2;
    if (line.empty()) continue;
    if (stage == Stage::Samples) {
      if (!header.TwoVariable) {
        float value = 0.0f;
        if (ParseReal(line, value)) {
          stopped = !sink.Sample(SampleTime(index, header.Freq, header.StartTime), value);
          ++index;
        }
      } else {
        const std::size_t comma = line.find(',');
        float x = 0.0f;
        float y = 0.0f;
        if (comma != std::string_view::npos && ParseReal(TrimSpaces(line.substr(0, comma)), x) &&
            ParseReal(TrimSpaces(line.substr(comma + 1)), y)) {
          stopped = !sink.Sample(x, y);
        }
      }
    } else if (stage == Stage::BeforeInit) {
      if (ContainsUpper(line, "[INIT]")) stage = Stage::Header;
    } else if (ContainsUpper(line, "[DATA]")) {
      stage = Stage::Samples;
      sink.Header(header);
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      // The line is examined as upper-cased without copying it: the key is compared ignoring
      // case, and only the part of the value that is kept is upper-cased.
      const std::string_view key = TrimSpaces(line.substr(0, eq));
      const std::string_view value = TrimSpaces(line.substr(eq + 1));
      if (SameUpper(key, "REMARK")) {
        header.Remark = HeaderText(value);
      } else if (SameUpper(key, "FUNCTIONX")) {
        header.FunctionX = HeaderText(value);
      } else if (SameUpper(key, "FUNCTIONY")) {
        header.FunctionY = HeaderText(value);
      } else if (SameUpper(key, "FREQ")) {
        header.Freq = ParseFreq(value);
      } else if (SameUpper(key, "TYPE")) {
        header.TwoVariable = value == "1" || SameUpper(value, "F(X,Y)");
      } else if (SameUpper(key, "STARTTIME")) {
        header.StartTime = ParseStartTime(value);
      }
    }
    sink.Progress(bytesRead, file.size);
  }
  if (stage != Stage::Samples) sink.Header(header);
  if (source.failed()) sink.ReadError(ReadErrorMessage(path));
  return IoResult::Success();
}

}  // namespace

std::int64_t SignalSink::ProgressFrom() const { return 0; }

std::size_t SignalSink::Samples(const float* xy, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (!Sample(xy[2 * k], xy[2 * k + 1])) return k;
  }
  return n;
}

bool IsOscilloscopeBinary(std::string_view path) {
  return path.find(".dbn") != std::string_view::npos;
}

std::string ReadErrorMessage(const std::string& path) {
  return "Какая то ошибка при чтении файла " + path;
}

IoResult LoadSignalFile(const std::string& path, SignalSink& sink) {
  OpenedFile file = OpenForReading(path);
  if (!file.result) return file.result;
  const IoResult result =
      IsOscilloscopeBinary(path) ? LoadBinary(path, file, sink) : LoadText(path, file, sink);
  CloseFile(file.fd);
  return result;
}

}  // namespace signalfile
