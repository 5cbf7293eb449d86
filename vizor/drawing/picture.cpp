#include "vizor/drawing/picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <new>

#include "vizor/drawing/line_raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vizor {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The image as 32-bit pixel memory; other formats are converted first.
Raster RasterOf(QImage& picture) {
  if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
  }
  Raster raster;
  raster.bits = reinterpret_cast<std::uint32_t*>(picture.bits());
  raster.stride = picture.bytesPerLine() / 4;
  raster.width = picture.width();
  raster.height = picture.height();
  return raster;
}

// The forward mapping from signal coordinates to real pixel positions.
struct TraceMapping {
  double leftTime, topValue, timeScale, valueScale, left, top;
  double X(double t) const { return (t - leftTime) * timeScale + left; }
  double Y(double v) const { return (topValue - v) * valueScale + top; }
};

// Where the last segment ended, as a real pixel position.
struct Pen {
  double x, y;
};

// Every segment from the pen through the `n` samples, one after another. A trace has one
// colour, so only the set of pixels matters, not the order they are set in. Most steps move by
// at most one pixel each way; such a line sets just its start pixel, done here without a branch
// (a step of zero length sets nothing). Longer steps, and points far out or not numbers, take
// the general line.
void DrawSteps(const Raster& raster, const TraceMapping& map, const TSample* samples,
               std::int32_t n, Pen& pen, std::uint32_t pixel) {
  std::uint32_t sink = 0;
  const double limit = kCoordinateLimit;
  bool prevNear = std::fabs(pen.x) < limit && std::fabs(pen.y) < limit;
  std::int64_t px = prevNear ? static_cast<std::int64_t>(pen.x) : 0;
  std::int64_t py = prevNear ? static_cast<std::int64_t>(pen.y) : 0;
  const auto width = static_cast<std::uint64_t>(raster.width);
  const auto height = static_cast<std::uint64_t>(raster.height);
  for (std::int32_t j = 0; j < n; ++j) {
    const double x = map.X(samples[j].X);
    const double y = map.Y(samples[j].Y);
    const bool near = std::fabs(x) < limit && std::fabs(y) < limit;
    const std::int64_t ix = near ? static_cast<std::int64_t>(x) : 0;
    const std::int64_t iy = near ? static_cast<std::int64_t>(y) : 0;
    const auto stepX = static_cast<std::uint64_t>(ix - px + 1);
    const auto stepY = static_cast<std::uint64_t>(iy - py + 1);
    if (near && prevNear && stepX <= 2 && stepY <= 2) {
      const bool moved = ((ix ^ px) | (iy ^ py)) != 0;
      const bool visible =
          static_cast<std::uint64_t>(px) < width && static_cast<std::uint64_t>(py) < height;
      std::uint32_t* target = moved && visible ? raster.bits + py * raster.stride + px : &sink;
      *target = pixel;
    } else {
      DrawLineReal(raster, pen.x, pen.y, x, y, pixel);
    }
    pen = {x, y};
    prevNear = near;
    px = ix;
    py = iy;
  }
}

// Integer pixel positions of the `n` samples into xs[1 ...] and ys[1 ...] (index 0 holds the
// pen's). False when a point lies beyond kCoordinateLimit or is not a number.
bool PixelPositions(const TraceMapping& map, const TSample* samples, std::int32_t n,
                    std::int32_t* xs, std::int32_t* ys) {
  const double limit = kCoordinateLimit;
  std::int32_t j = 0;
#if defined(__SSE2__)
  // Four samples a round, each as one (x, y) pair of doubles: x = (t - LeftTime) x TimeScale +
  // Left and y = (v - TopValue) x -ValueScale + Top, the same values as TraceMapping's (the
  // negations are exact). A truncated position lies within the limit exactly when the real one
  // does; one beyond 2^31, or not a number, truncates to -2^31, which lies beyond as well.
  const __m128d origin = _mm_set_pd(map.topValue, map.leftTime);
  const __m128d scale = _mm_set_pd(-map.valueScale, map.timeScale);
  const __m128d offset = _mm_set_pd(map.top, map.left);
  const __m128i within = _mm_set1_epi32(static_cast<std::int32_t>(limit) - 1);
  __m128i far = _mm_setzero_si128();  // sign bits: a position beyond +-(limit - 1)
  auto pairs = [&](__m128 twoSamples) {
    const __m128d a = _mm_cvtps_pd(twoSamples);
    const __m128d b = _mm_cvtps_pd(_mm_movehl_ps(twoSamples, twoSamples));
    const __m128d pa = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(a, origin), scale), offset);
    const __m128d pb = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(b, origin), scale), offset);
    return _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_cvttpd_epi32(pa), _mm_cvttpd_epi32(pb)));
  };
  for (; j + 4 <= n; j += 4) {
    const __m128 first = pairs(_mm_loadu_ps(&samples[j].X));       // x0 y0 x1 y1
    const __m128 second = pairs(_mm_loadu_ps(&samples[j + 2].X));  // x2 y2 x3 y3
    const __m128i x = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i y = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    far = _mm_or_si128(far, _mm_or_si128(_mm_add_epi32(x, within), _mm_sub_epi32(within, x)));
    far = _mm_or_si128(far, _mm_or_si128(_mm_add_epi32(y, within), _mm_sub_epi32(within, y)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(xs + j + 1), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ys + j + 1), y);
  }
  if (_mm_movemask_ps(_mm_castsi128_ps(far)) != 0) return false;
#endif
  for (; j < n; ++j) {
    const double x = map.X(samples[j].X);
    const double y = map.Y(samples[j].Y);
    if (!(std::fabs(x) < limit && std::fabs(y) < limit)) return false;
    xs[j + 1] = static_cast<std::int32_t>(x);
    ys[j + 1] = static_cast<std::int32_t>(y);
  }
  return true;
}

// A pixel position held within 16 bits, as a saturating pack holds it. Far from the picture
// either way, a held position sets the same pixels of the picture as the true one.
std::int32_t Held(std::int32_t v) { return std::clamp<std::int32_t>(v, -32768, 32767); }

// Steps that stay in one pixel column (vertical steps) set, together, one unbroken span of that
// column: each starts where the one before ended, and sets its start pixel up to, not including,
// its end. The span runs over the starts of the moving steps, and reaches one pixel short of the
// run's last point when that lies beyond them. A run is drawn once, when it ends. Positions are
// held (Held) within 16 bits.
struct ColumnRun {
  bool open = false;           ///< false until a near block starts the run at its pen
  std::int32_t column = 0;     ///< column of the run, and of the current point
  std::int32_t low = 32767;    ///< smallest start of a moving step; none when low > high
  std::int32_t high = -32768;  ///< largest start of a moving step

  void Add(std::int32_t start) {
    low = std::min(low, start);
    high = std::max(high, start);
  }

  // Draws the run's span, `end` being the row of its last point, and empties it.
  void Draw(const Raster& raster, std::int32_t end, std::uint32_t pixel) {
    if (low <= high && column >= 0 && column < raster.width) {
      const std::int32_t top = std::max(std::min(low, end + 1), 0);
      const std::int32_t bottom = std::min(std::max(high, end - 1), raster.height - 1);
      std::uint32_t* at = raster.bits + static_cast<std::int64_t>(top) * raster.stride + column;
      for (std::int32_t y = top; y <= bottom; ++y, at += raster.stride) *at = pixel;
    }
    low = 32767;
    high = -32768;
  }
};

// Steps k ... last - 1 one by one: vertical ones join the run, others end it and are drawn as
// lines (a step of one pixel each way at most sets just its start pixel).
void DrawStepsOneByOne(const Raster& raster, const std::int32_t* xs, const std::int32_t* ys,
                       std::int32_t k, std::int32_t last, ColumnRun& run, std::uint32_t pixel) {
  const auto width = static_cast<std::uint32_t>(raster.width);
  const auto height = static_cast<std::uint32_t>(raster.height);
  for (; k < last; ++k) {
    const std::int32_t column = Held(xs[k + 1]);
    if (column == run.column) {
      const std::int32_t from = Held(ys[k]);
      if (from != Held(ys[k + 1])) run.Add(from);
      continue;
    }
    run.Draw(raster, Held(ys[k]), pixel);
    run.column = column;
    const std::int32_t x0 = xs[k];
    const std::int32_t y0 = ys[k];
    const std::int32_t x1 = xs[k + 1];
    const std::int32_t y1 = ys[k + 1];
    if (static_cast<std::uint32_t>(x1 - x0 + 1) <= 2 &&
        static_cast<std::uint32_t>(y1 - y0 + 1) <= 2) {
      if (static_cast<std::uint32_t>(x0) < width && static_cast<std::uint32_t>(y0) < height) {
        raster.bits[static_cast<std::int64_t>(y0) * raster.stride + x0] = pixel;
      }
    } else {
      DrawLine(raster, x0, y0, x1, y1, pixel);
    }
  }
}

// The same pixels as DrawSteps for a run of samples whose pixels all lie within
// kCoordinateLimit: all pixel positions first, then the steps, eight vertical ones at a time
// while they stay in the run's column. False, with nothing drawn, when a point lies farther out
// or is not a number; DrawSteps then takes the samples.
bool DrawStepsNear(const Raster& raster, const TraceMapping& map, const TSample* samples,
                   std::int32_t n, Pen& pen, ColumnRun& run, std::uint32_t pixel) {
  alignas(16) std::int32_t xs[kBlockSize + 1];
  alignas(16) std::int32_t ys[kBlockSize + 1];
  const double limit = kCoordinateLimit;
  if (!(std::fabs(pen.x) < limit && std::fabs(pen.y) < limit)) return false;
  xs[0] = static_cast<std::int32_t>(pen.x);
  ys[0] = static_cast<std::int32_t>(pen.y);
  if (!PixelPositions(map, samples, n, xs, ys)) return false;
  if (!run.open) {
    run = ColumnRun{};
    run.open = true;
    run.column = Held(xs[0]);
  }

  std::int32_t k = 0;
#if defined(__SSE2__)
  auto held = [](const std::int32_t* v) {
    return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4)));
  };
  const __m128i none = _mm_set1_epi16(-32768);
  const __m128i noneLow = _mm_set1_epi16(32767);
  __m128i low = noneLow;
  __m128i high = none;
  auto gather = [&] {
    // Folds the lanes into the run.
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    low = _mm_min_epi16(low, _mm_shufflelo_epi16(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shufflelo_epi16(high, _MM_SHUFFLE(2, 3, 0, 1)));
    const auto l = static_cast<std::int16_t>(_mm_cvtsi128_si32(low));
    const auto h = static_cast<std::int16_t>(_mm_cvtsi128_si32(high));
    if (l <= h) {
      run.Add(l);
      run.Add(h);
    }
    low = noneLow;
    high = none;
  };
  while (k + 8 <= n) {
    // Steps k ... k + 7 run from points k ... k + 7 to points k + 1 ... k + 8; point k lies in
    // the run's column, so they are all vertical when their ends are.
    const __m128i column = _mm_set1_epi16(static_cast<std::int16_t>(run.column));
    const __m128i ends = held(xs + k + 1);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(ends, column)) != 0xFFFF) {
      gather();
      // A line's pixels lie within the box of its ends: steps whose points all lie on one side
      // beside the picture set none, and end the run there.
      const bool leftOf =
          run.column < 0 && _mm_movemask_epi8(_mm_cmplt_epi16(ends, _mm_setzero_si128())) == 0xFFFF;
      const bool rightOf =
          run.column >= raster.width &&
          _mm_movemask_epi8(_mm_cmpgt_epi16(
              ends, _mm_set1_epi16(static_cast<std::int16_t>(raster.width - 1)))) == 0xFFFF;
      if (leftOf || rightOf) {
        run.Draw(raster, Held(ys[k]), pixel);
        run.column = Held(xs[k + 8]);
      } else {
        DrawStepsOneByOne(raster, xs, ys, k, k + 8, run, pixel);
      }
      k += 8;
      continue;
    }
    const __m128i from = held(ys + k);
    const __m128i to = held(ys + k + 1);
    const __m128i still = _mm_cmpeq_epi16(from, to);
    const __m128i moving = _mm_andnot_si128(still, from);
    low = _mm_min_epi16(low, _mm_or_si128(moving, _mm_and_si128(still, noneLow)));
    high = _mm_max_epi16(high, _mm_or_si128(moving, _mm_and_si128(still, none)));
    k += 8;
  }
  gather();
#endif
  DrawStepsOneByOne(raster, xs, ys, k, n, run, pixel);
  pen = {map.X(samples[n - 1].X), map.Y(samples[n - 1].Y)};
  return true;
}

// The pixel rectangle that holds the pen and every point of a box: the mapping is monotonic in
// each coordinate (rounded subtraction, multiplication by a positive scale and truncation all
// keep the order), so the extremes map to the extreme pixels.
struct PixelBox {
  bool near;  ///< every point lies within kCoordinateLimit
  std::int32_t left, right, top, bottom;
};

PixelBox PixelsOf(const TraceMapping& map, const SampleBox& box) {
  const double left = map.X(box.MinX);
  const double right = map.X(box.MaxX);
  const double top = map.Y(box.MaxY);
  const double bottom = map.Y(box.MinY);
  const double limit = kCoordinateLimit;
  if (!(left > -limit && right < limit && top > -limit && bottom < limit)) {
    return PixelBox{false, 0, 0, 0, 0};
  }
  return PixelBox{true, static_cast<std::int32_t>(left), static_cast<std::int32_t>(right),
                  static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom)};
}

// The same rectangle grown to hold the pen.
PixelBox WithPen(PixelBox box, const Pen& pen) {
  const double limit = kCoordinateLimit;
  if (!box.near || !(std::fabs(pen.x) < limit && std::fabs(pen.y) < limit)) {
    return PixelBox{false, 0, 0, 0, 0};
  }
  const auto x = static_cast<std::int32_t>(pen.x);
  const auto y = static_cast<std::int32_t>(pen.y);
  return PixelBox{true, std::min(box.left, x), std::max(box.right, x), std::min(box.top, y),
                  std::max(box.bottom, y)};
}

// The rectangle of two boxes' points together: exactly PixelsOf of their merged box, as the
// mapping keeps the order of each coordinate.
PixelBox Union(const PixelBox& a, const PixelBox& b) {
  if (!a.near || !b.near) return PixelBox{false, 0, 0, 0, 0};
  return PixelBox{true, std::min(a.left, b.left), std::max(a.right, b.right),
                  std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

// A pen not yet placed: it rests on the sample `at`, which lies in `around`. Stretches that set
// nothing pass it on from their boxes alone.
struct LazyPen {
  bool lazy = false;
  TSample at{};
  PixelBox around{};  ///< the pixels of the samples it may rest on
};

// What the steps through a box of points may set: nothing (the box lies beside the picture, and
// a line's pixels lie within the box of its ends), pixels of one column only, or anything.
enum class Reach { Nothing, OneColumn, Any };

Reach ReachOf(const Raster& raster, const PixelBox& box) {
  if (!box.near) return Reach::Any;
  if (box.right < 0 || box.left >= raster.width || box.bottom < 0 || box.top >= raster.height) {
    return Reach::Nothing;
  }
  return box.left == box.right ? Reach::OneColumn : Reach::Any;
}

// The steps from the pen through samples[0 ... n), one by one: eight vertical steps at a time
// while all points are near, else each as a general line.
void DrawEachStep(const Raster& raster, const TraceMapping& map, const TSample* samples,
                  std::int32_t n, Pen& pen, ColumnRun& run, std::uint32_t pixel) {
  if (n <= 0) return;
  if (DrawStepsNear(raster, map, samples, n, pen, run, pixel)) return;
  // The pen is near whenever a run is open: a run is only open after a near stretch.
  if (run.open) run.Draw(raster, Held(static_cast<std::int32_t>(pen.y)), pixel);
  run.open = false;
  DrawSteps(raster, map, samples, n, pen, pixel);
}

// A stretch of samples within one chunk, with its box and the box's pixels.
struct Piece {
  std::int32_t offset;  ///< of its first sample from the start of the block's stretch
  std::int32_t count;
  SampleBox box;
  PixelBox pixels;
};

// The pixels of pieces[from ... to), to > from.
PixelBox PixelsOf(const Piece* pieces, std::int32_t from, std::int32_t to) {
  PixelBox pixels = pieces[from].pixels;
  for (std::int32_t k = from + 1; k < to; ++k) pixels = Union(pixels, pieces[k].pixels);
  return pixels;
}

// The steps from the pen through the samples of pieces[0 ... count), whose points (the pen among
// them) all lie in one pixel column, joined to the column's run. Together they set one unbroken
// span: every row between the highest and the lowest point, and the highest (lowest) itself when
// a step starts from it, which fails only when it is the row of the last point and of no point
// before the final stretch resting on that row. The pieces' offsets count from `samples`; `box`
// holds the pen and their pixels.
void JoinColumn(const TraceMapping& map, const TSample* samples, const Piece* pieces,
                std::int32_t count, const PixelBox& box, Pen& pen, ColumnRun& run) {
  if (!run.open) {
    run = ColumnRun{};
    run.open = true;
    run.column = Held(static_cast<std::int32_t>(pen.x));
  }
  auto rowOf = [&](float v) { return Held(static_cast<std::int32_t>(map.Y(v))); };
  const std::int32_t lastPiece = count - 1;
  const TSample end = pieces[lastPiece].box.Last;
  const std::int32_t penRow = Held(static_cast<std::int32_t>(pen.y));
  const std::int32_t top = Held(box.top);
  const std::int32_t bottom = Held(box.bottom);
  const std::int32_t last = rowOf(end.Y);
  pen = {map.X(end.X), map.Y(end.Y)};
  if (top == bottom) return;  // no step moves
  std::int32_t low = top;
  std::int32_t high = bottom;
  if (last == top || last == bottom) {
    // The final stretch: samples tail ... n - 1 rest on the last row. Pieces wholly on it are
    // passed over by their boxes; the piece where it starts is read.
    std::int32_t p = lastPiece;
    while (p >= 0 && Held(pieces[p].pixels.bottom) == last && Held(pieces[p].pixels.top) == last)
      --p;
    // Rows of the points before it: the pen's, those of the pieces before p and those of piece
    // p before the stretch. Piece p's rows are worked out in one pass forward, then read back.
    std::int32_t beforeTop = penRow;
    std::int32_t beforeBottom = penRow;
    if (p >= 0 && pieces[p].box.YOrdered) {
      // Rows in order: the points of piece p on the last row, if its last point lies there, are
      // its final ones, so the points before the stretch lie on the piece's other extreme row
      // and between; none of them on the last row. Its samples need not be read.
      const SampleBox& box = pieces[p].box;
      const std::int32_t rowTop = Held(pieces[p].pixels.top);
      const std::int32_t rowBottom = Held(pieces[p].pixels.bottom);
      const bool endsOnLast = rowOf(box.Last.Y) == last;
      if (!(endsOnLast && rowTop == last)) beforeTop = std::min(beforeTop, rowTop);
      if (!(endsOnLast && rowBottom == last)) beforeBottom = std::max(beforeBottom, rowBottom);
      for (std::int32_t q = 0; q < p; ++q) {
        beforeTop = std::min(beforeTop, Held(pieces[q].pixels.top));
        beforeBottom = std::max(beforeBottom, Held(pieces[q].pixels.bottom));
      }
    } else if (p >= 0) {
      const Piece& piece = pieces[p];
      std::int32_t rows[kChunkSize];
      for (std::int32_t k = 0; k < piece.count; ++k) rows[k] = rowOf(samples[piece.offset + k].Y);
      std::int32_t rest = piece.count;
      while (rows[rest - 1] == last) --rest;
      for (std::int32_t k = 0; k < rest; ++k) {
        beforeTop = std::min(beforeTop, rows[k]);
        beforeBottom = std::max(beforeBottom, rows[k]);
      }
      for (std::int32_t q = 0; q < p; ++q) {
        beforeTop = std::min(beforeTop, Held(pieces[q].pixels.top));
        beforeBottom = std::max(beforeBottom, Held(pieces[q].pixels.bottom));
      }
    }
    if (last == top && beforeTop != top) low = top + 1;
    if (last == bottom && beforeBottom != bottom) high = bottom - 1;
  }
  run.Add(low);
  run.Add(high);
}

// Samples first ... first + n - 1 of a signal, all in one block, cut into pieces: its chunks,
// or the quarters of those chunks that reach over more than one column of the picture.
struct Stretch {
  const TSample* samples;
  std::int32_t first;
  std::int32_t n;
  // Its chunks as pieces, the split ones marked, before the cut.
  std::int32_t chunks;
  Piece chunk[kBlockSize / kChunkSize];
  bool split[kBlockSize / kChunkSize];
  bool anySplit;
  // The pieces after the cut: the chunks themselves when none is split.
  const Piece* list;
  std::int32_t count;
  Piece pieces[kBlockSize / kQuarterSize];
};

// True when the steps through a box of points may set pixels of more than one column.
bool Crossing(const Raster& raster, const PixelBox& box) {
  return !box.near || (box.left != box.right && box.right >= 0 && box.left < raster.width &&
                       box.bottom >= 0 && box.top < raster.height);
}

// The stretches are worked in three stages, each one stretch ahead of the next, so that what a
// stage reads from scattered places in memory has been asked for a stretch earlier: the survey
// takes the chunks' boxes and asks for the quarter boxes of those to split; the cut takes those
// and asks for the samples of the pieces to be read step by step; then the stretch is drawn.
void SurveyStretch(const Raster& raster, const TraceMapping& map, const TFunction& function,
                   std::int32_t first, std::int32_t n, Stretch& stretch) {
  const TSample* samples = function.Block(first / kBlockSize)->data() + first % kBlockSize;
  std::int32_t chunks = 0;
  bool anySplit = false;
  for (std::int32_t at = 0; at < n;) {
    const std::int32_t index = first + at;
    const std::int32_t length = std::min(n - at, kChunkSize - index % kChunkSize);
    const bool whole = length == kChunkSize;
    const SampleBox box =
        whole ? function.ChunkBox(index / kChunkSize) : BoxOf(samples + at, length);
    const PixelBox pixels = PixelsOf(map, box);
    stretch.chunk[chunks] = Piece{at, length, box, pixels};
    // Quarters help only where they may lie in one column: near and over few columns.
    const bool split = whole && pixels.near && Crossing(raster, pixels);
    stretch.split[chunks] = split;
    anySplit |= split;
    if (split) {
      // Every cache line its four quarter boxes touch: points less than a line apart.
      const char* quarters =
          reinterpret_cast<const char*>(&function.QuarterBox(index / kQuarterSize));
      for (std::size_t b = 0; b < 4 * sizeof(SampleBox); b += 48) __builtin_prefetch(quarters + b);
      __builtin_prefetch(quarters + 4 * sizeof(SampleBox) - 1);
    }
    ++chunks;
    at += length;
  }
  stretch.samples = samples;
  stretch.first = first;
  stretch.n = n;
  stretch.chunks = chunks;
  stretch.anySplit = anySplit;
}

void CutStretch(const Raster& raster, const TraceMapping& map, const TFunction& function,
                Stretch& stretch) {
  stretch.list = stretch.chunk;
  stretch.count = stretch.chunks;
  if (stretch.anySplit) {
    Piece* pieces = stretch.pieces;
    std::int32_t count = 0;
    for (std::int32_t c = 0; c < stretch.chunks; ++c) {
      const Piece& chunk = stretch.chunk[c];
      if (!stretch.split[c]) {
        pieces[count++] = chunk;
        continue;
      }
      const std::int32_t quarter = (stretch.first + chunk.offset) / kQuarterSize;
      for (std::int32_t q = 0; q < kChunkSize / kQuarterSize; ++q) {
        const SampleBox& part = function.QuarterBox(quarter + q);
        pieces[count++] =
            Piece{chunk.offset + q * kQuarterSize, kQuarterSize, part, PixelsOf(map, part)};
      }
    }
    stretch.list = pieces;
    stretch.count = count;
  }
  for (std::int32_t c = 0; c < stretch.count; ++c) {
    const Piece& piece = stretch.list[c];
    if (Crossing(raster, piece.pixels)) {
      const char* bytes = reinterpret_cast<const char*>(stretch.samples + piece.offset);
      for (std::int32_t at = 0; at < piece.count * 8; at += 64) __builtin_prefetch(bytes + at);
    }
  }
}

// The steps from the pen through a stretch. Chunks whose steps, together with their
// neighbours', set nothing or only one column are taken whole from their boxes; the others step
// by step.
void DrawStretch(const Raster& raster, const TraceMapping& map, const Stretch& stretch, Pen& pen,
                 LazyPen& lazy, ColumnRun& run, std::uint32_t pixel) {
  const TSample* const samples = stretch.samples;
  const Piece* const pieces = stretch.list;
  const std::int32_t count = stretch.count;

  // Places a lazy pen; the run starts afresh there.
  auto settle = [&] {
    if (!lazy.lazy) return;
    lazy.lazy = false;
    pen = {map.X(lazy.at.X), map.Y(lazy.at.Y)};
    run = ColumnRun{};
    run.open = true;
    run.column = Held(static_cast<std::int32_t>(pen.x));
  };
  std::int32_t c = 0;
  while (c < count) {
    const Piece& piece = pieces[c];
    SampleBox box = piece.box;
    if (lazy.lazy && !box.NaN) {
      // The pen lies somewhere in its box: stretches whose box, with the pen's, lies beside the
      // picture set nothing.
      std::int32_t end = c;
      PixelBox reached = lazy.around;
      while (end < count && !pieces[end].box.NaN) {
        const PixelBox wider = Union(reached, pieces[end].pixels);
        if (ReachOf(raster, wider) != Reach::Nothing) break;
        reached = wider;
        ++end;
      }
      if (end > c) {
        // It now rests on the last sample passed over, somewhere in those pieces' boxes.
        lazy.at = pieces[end - 1].box.Last;
        lazy.around = PixelsOf(pieces, c, end);
        c = end;
        continue;
      }
    }
    settle();
    PixelBox pixels = WithPen(piece.pixels, pen);
    Reach reach = box.NaN ? Reach::Any : ReachOf(raster, pixels);
    if (reach == Reach::Any) {
      DrawEachStep(raster, map, samples + piece.offset, piece.count, pen, run, pixel);
      ++c;
      continue;
    }
    std::int32_t end = c + 1;
    while (end < count && !pieces[end].box.NaN) {
      const PixelBox widerPixels = Union(pixels, pieces[end].pixels);
      const Reach widerReach = ReachOf(raster, widerPixels);
      if (widerReach == Reach::Any) break;
      pixels = widerPixels;
      reach = widerReach;
      ++end;
    }
    if (reach == Reach::Nothing) {
      // No step sets a pixel: the run so far ends at the pen, a new one starts at the last point.
      if (run.open) run.Draw(raster, Held(static_cast<std::int32_t>(pen.y)), pixel);
      run.open = false;
      lazy = LazyPen{true, pieces[end - 1].box.Last, PixelsOf(pieces, c, end)};
    } else {
      JoinColumn(map, samples, pieces + c, end - c, pixels, pen, run);
    }
    c = end;
  }
}

}  // namespace

QImage NewPicture() {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  // The toolkit gives a null image when it cannot get the memory.
  if (picture.isNull()) throw std::bad_alloc();
  picture.fill(Qt::white);
  return picture;
}

QFont LabelFont() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::NoAntialias);
  for (int size = 10; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= 10) break;
  }
  return font;
}

void DrawAxis(const TAxis& axis, QImage& picture, const TPosition& position) {
  const Raster raster = RasterOf(picture);
  for (const AxisSegment& line : axis.Segments()) {
    DrawLine(raster, line.X1, line.Y1, line.X2, line.Y2, kBlack);
  }
  const std::vector<AxisLabel> labels = axis.Labels(position);
  QPainter painter(&picture);
  const QFont font = LabelFont();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font);
  for (const AxisLabel& label : labels) {
    const QString text = QString::fromStdString(label.Text);
    // Opaque background: the text's cell, as wide as the text advances.
    painter.fillRect(label.X, label.Y, metrics.horizontalAdvance(text), metrics.height(),
                     Qt::white);
    painter.drawText(label.X, label.Y + metrics.ascent(), text);
  }
}

void PlotFunction(const TFunction& function, QImage& picture, const TPosition& position) {
  const std::int32_t count = function.Count();
  if (count == 0) return;
  const Raster raster = RasterOf(picture);
  const std::uint32_t pixel = 0xFF000000u | (function.Color & 0xFFFFFFu);
  const TraceMapping map{position.LeftTime(),
                         position.TopValue(),
                         position.TimeScale(),
                         position.ValueScale(),
                         static_cast<double>(position.PlotRect().Left),
                         static_cast<double>(position.PlotRect().Top)};

  // Until a sample lies inside the window nothing is drawn; the segment that enters is drawn
  // from its inside end back to its outside end. Chunks whose box lies outside the window hold
  // no sample inside it.
  const TSample& first = function.Sample(0);
  Pen pen{map.X(first.X), map.Y(first.Y)};
  std::int32_t i = 1;
  if (!position.Contains(first.X, first.Y)) {
    bool entered = false;
    while (i < count && !entered) {
      const TSample* block = function.Block(i / kBlockSize)->data();
      const std::int32_t place = i % kBlockSize;
      const std::int32_t n = std::min(count - i, kChunkSize - i % kChunkSize);
      const SampleBox box =
          n == kChunkSize ? function.ChunkBox(i / kChunkSize) : BoxOf(block + place, n);
      if (!box.NaN && (box.MaxX < position.LeftTime() || box.MinX > position.RightTime() ||
                       box.MaxY < position.BottomValue() || box.MinY > position.TopValue())) {
        i += n;
        continue;
      }
      const TSample& before = function.Sample(i - 1);
      pen = {map.X(before.X), map.Y(before.Y)};
      for (std::int32_t k = 0; k < n; ++k) {
        const TSample& s = block[place + k];
        const Pen next{map.X(s.X), map.Y(s.Y)};
        if (position.Contains(s.X, s.Y)) {
          DrawLineReal(raster, next.x, next.y, pen.x, pen.y, pixel);
          pen = next;
          i += k + 1;
          entered = true;
          break;
        }
        pen = next;
      }
      if (!entered) i += n;
    }
  }

  // From then on every segment is drawn, whether it runs inside the window or not.
  ColumnRun run;
  LazyPen lazy;
  Stretch stretches[3];
  std::int32_t surveyed = i;  // where the next stretch to survey starts
  int drawn = 0;              // the stretch to draw next; the one after it is cut
  auto survey = [&](int k) {
    if (surveyed >= count) return;
    const std::int32_t n = std::min(count - surveyed, kBlockSize - surveyed % kBlockSize);
    SurveyStretch(raster, map, function, surveyed, n, stretches[k % 3]);
    surveyed += n;
  };
  survey(0);
  survey(1);
  if (i < count) CutStretch(raster, map, function, stretches[0]);
  while (i < count) {
    survey(drawn + 2);
    const std::int32_t next = i + stretches[drawn % 3].n;
    if (next < count) CutStretch(raster, map, function, stretches[(drawn + 1) % 3]);
    DrawStretch(raster, map, stretches[drawn % 3], pen, lazy, run, pixel);
    ++drawn;
    i = next;
  }
  if (run.open && !lazy.lazy) run.Draw(raster, Held(static_cast<std::int32_t>(pen.y)), pixel);
}

void DrawBackground(const TField& field, QImage& picture) {
  const Raster raster = RasterOf(picture);
  const TPixelRect& plot = field.Position.PlotRect();
  const std::int32_t x0 = std::max(plot.Left, 0);
  const std::int32_t x1 = std::min(plot.Right, raster.width);
  for (std::int32_t y = std::max(plot.Top, 0); y < std::min(plot.Bottom, raster.height); ++y) {
    std::uint32_t* row = raster.bits + y * raster.stride;
    std::fill(row + x0, row + x1, kWhite);
  }
  DrawAxis(field.ValueAxis, picture, field.Position);
  DrawAxis(field.TimeAxis, picture, field.Position);
}

void RedrawAll(const TField& field, QImage& picture, ProgressSink* progress) {
  DrawBackground(field, picture);
  if (progress != nullptr) progress->SetProgress(20);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (const TFunction* function = field.Function(slot)) {
      PlotFunction(*function, picture, field.Position);
    }
    if (progress != nullptr) progress->SetProgress(slot * 10 + 20);
  }
  if (progress != nullptr) progress->SetProgress(0);
}

}  // namespace vizor
