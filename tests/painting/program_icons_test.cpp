// The programs' scalable icons as the icon painter writes them (tools/suite_icons): each SVG,
// rendered back, shows the icon the windows draw, with its gradient, its half-transparent
// strokes and its round caps.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "orbalis/panels/pictures.h"
#include "painting/svg_document.h"
#include "tests/support/svg_rendering.h"
#include "vizor/drawing/program_icon.h"
#include "zel/ui/program_icon.h"

namespace {

// One program's icon: `name` ends the test's name, and `paint` takes a painter and the side of the
// square in pixels. The test calls the same function on an image and on an SVG document.
struct IconCase {
  const char* name;
  void (*paint)(QPainter&, int);
};

class ScalableIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(ScalableIcon, RenderedBackIsTheIconTheWindowsDraw) {
  if (!testsupport::CanRenderSvg()) GTEST_SKIP() << "no SVG renderer in this build";
  constexpr int kSize = 256;
  QImage drawn(kSize, kSize, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the ground is set before painting.
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    GetParam().paint(painter, kSize);
  }
  painting::SvgDocument svg(QSize(kSize, kSize));
  {
    // The inner block ends this painter before `Bytes()` reads the document.
    QPainter painter(&svg);
    GetParam().paint(painter, kSize);
  }
  const std::optional<QImage> rendered = testsupport::RenderSvg(svg.Bytes(), QSize(kSize, kSize));
  ASSERT_TRUE(rendered.has_value());
  int different = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const QRgb a = drawn.pixel(x, y);
      const QRgb b = rendered->pixel(x, y);
      // Adds 1 for a pixel whose worst channel is off by more than 24: differences of 0, 30 and 10
      // count, 24 in each does not.
      different += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))}) > 24;
    }
  }
  // 65536 / 200 allows 327 pixels, about half a percent, for edges smoothed differently.
  EXPECT_LE(different, kSize * kSize / 200) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Programs, ScalableIcon,
                         ::testing::Values(IconCase{"Orbalis", orbalis::PaintWorkbenchIcon},
                                           IconCase{"Zel", zel::PaintGeneratorIcon},
                                           IconCase{"Vizor", vizor::PaintOscilloscopeIcon}),
                         [](const ::testing::TestParamInfo<IconCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
