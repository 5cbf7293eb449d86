// The SVG document a QPainter paints: the exact text of a few primitives, pens and brushes as
// attributes, texts escaped and in UTF-8, transforms and clips, images embedded, and the
// document rendered back by another renderer showing what the painter draws on an image.

#include "painting/svg_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/svg_rendering.h"

namespace {

using Paint = std::function<void(QPainter&)>;

// Paints a fresh document and returns its whole text. The title is set before the painter begins,
// and the painter is ended explicitly because the document is read while the painter object still
// exists.
std::string Svg(QSize size, const Paint& paint, const QString& title = QString()) {
  painting::SvgDocument svg(size);
  svg.SetTitle(title);
  QPainter painter(&svg);
  paint(painter);
  painter.end();
  return svg.Bytes().toStdString();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

/// What a document holds for its reader: whether it is well-formed XML, its texts, its title.
struct Parsed {
  // Stays false until the reader has gone through the text without an error.
  bool wellFormed = false;
  std::vector<QString> texts;  ///< the <text> elements' contents
  QString title;
};

// Walks the XML token by token. `atEnd()` is also true after an error, so malformed text ends the
// loop and `hasError()` then tells it from a complete document. A text's content is read with its
// child elements, since one text may be split into tspans; a title with a child element counts as
// an error.
Parsed Parse(const std::string& svg) {
  Parsed parsed;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QStringLiteral("text"))
      parsed.texts.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    else if (xml.isStartElement() && xml.name() == QStringLiteral("title"))
      parsed.title = xml.readElementText();
  }
  parsed.wellFormed = !xml.hasError();
  return parsed;
}

// Holds the whole text at once, so a change of indentation, attribute order or number format shows
// here first. Neighbouring shapes with the same pen and brush share one group: both lines and the
// polyline stand under a single `<g>`.
TEST(SvgDocument, APictureOfAFewPrimitivesIsThisText) {
  const std::string svg = Svg(
      QSize(40, 30),
      [](QPainter& p) {
        // `fillRect` uses its own colour and no outline, hence `stroke="none"` although no pen has
        // been set yet.
        p.fillRect(QRectF(0, 0, 40, 30), Qt::white);
        p.setPen(QPen(QColor(0x80, 0, 0), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.drawLine(QPointF(0.5, 10.5), QPointF(39.5, 10.5));
        p.drawLine(QPointF(20.5, 0), QPointF(20.5, 29.25));
        const QPointF corner[] = {{1, 1}, {5, 1}, {5, 5}};
        p.drawPolyline(corner, 3);
        p.setPen(Qt::NoPen);
        // The alpha of 128 becomes 128 / 255 = 0.50196, written with three decimals as 0.502;
        // opaque colours get no opacity attribute.
        p.setBrush(QColor(0, 0, 255, 128));
        // Equal radii are expected as a `<circle>`.
        p.drawEllipse(QPointF(30, 20), 4, 4);
      },
      QStringLiteral("Осцилограф"));
  EXPECT_EQ(svg,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
            " version=\"1.1\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">\n"
            " <title>Осцилограф</title>\n"
            " <g fill=\"#ffffff\" stroke=\"none\">\n"
            "  <rect x=\"0\" y=\"0\" width=\"40\" height=\"30\"/>\n"
            " </g>\n"
            " <g fill=\"none\" stroke=\"#800000\" stroke-width=\"1\" stroke-linecap=\"butt\""
            " stroke-linejoin=\"bevel\">\n"
            "  <line x1=\"0.5\" y1=\"10.5\" x2=\"39.5\" y2=\"10.5\"/>\n"
            "  <line x1=\"20.5\" y1=\"0\" x2=\"20.5\" y2=\"29.25\"/>\n"
            "  <polyline points=\"1,1 5,1 5,5\"/>\n"
            " </g>\n"
            " <g fill=\"#0000ff\" fill-opacity=\"0.502\" stroke=\"none\">\n"
            "  <circle cx=\"30\" cy=\"20\" r=\"4\"/>\n"
            " </g>\n"
            "</svg>\n");
}

// One pen and the text expected for it. `attributes` begins with a space because it is joined
// straight onto `<g fill="none"`.
struct PenCase {
  const char* name;
  QPen pen;
  const char* attributes;  ///< the stroke's attributes, in the order written
};

class SvgPen : public ::testing::TestWithParam<PenCase> {};

TEST_P(SvgPen, IsWrittenAsTheStrokesAttributes) {
  const PenCase& c = GetParam();
  const std::string svg = Svg(QSize(10, 10), [&](QPainter& p) {
    p.setPen(c.pen);
    p.drawLine(QPointF(1, 1), QPointF(8, 8));
  });
  // The closing `>` is part of the search, so an extra attribute after the expected ones fails as
  // well as a missing one.
  EXPECT_TRUE(Contains(svg, std::string("<g fill=\"none\"") + c.attributes + ">")) << svg;
}

// Qt counts dashes and their offset in pen widths, SVG in user units. With width 2 the pattern 3,
// 1.5 is expected as 6,3 and the offset 1 as 2. `SvgMiterJoin` already measures the limit as SVG
// does, so 3 stays 3.
QPen DashedWithOffset() {
  QPen pen(Qt::black, 2.0, Qt::CustomDashLine, Qt::FlatCap, Qt::SvgMiterJoin);
  pen.setDashPattern({3, 1.5});
  pen.setDashOffset(1);
  pen.setMiterLimit(3);
  return pen;
}

// The same limit of 3 as in `DashedWithOffset`, but under `MiterJoin`, where Qt measures the miter
// differently from SVG: the expected limit is doubled to 6.
QPen MiterLimited() {
  QPen pen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  pen.setMiterLimit(3);
  return pen;
}

// Qt's `DashLine` is 4 on, 2 off and `DotLine` 1 on, 2 off, in pen widths: width 2 gives 8,4 and
// width 1.5 gives 1.5,3. A pen of width 0 is cosmetic, one pixel wide at any scale, so it is
// written as width 1 with a non-scaling stroke; its square cap and bevel join are QPen's defaults.
// The miter limit is expected only with a miter join.
INSTANTIATE_TEST_SUITE_P(
    Pens, SvgPen,
    ::testing::Values(
        PenCase{"DashedRound", QPen(Qt::red, 2.0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin),
                " stroke=\"#ff0000\" stroke-width=\"2\" stroke-linecap=\"round\""
                " stroke-linejoin=\"round\" stroke-dasharray=\"8,4\""},
        PenCase{"DottedSquare",
                QPen(QColor(0, 128, 0), 1.5, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin),
                " stroke=\"#008000\" stroke-width=\"1.5\" stroke-linecap=\"square\""
                " stroke-linejoin=\"bevel\" stroke-dasharray=\"1.5,3\""},
        PenCase{"CosmeticHalfTransparent", QPen(QColor(0, 0, 255, 128), 0),
                " stroke=\"#0000ff\" stroke-opacity=\"0.502\" stroke-width=\"1\""
                " vector-effect=\"non-scaling-stroke\" stroke-linecap=\"square\""
                " stroke-linejoin=\"bevel\""},
        PenCase{"MiterLimitAcrossTheMiter", MiterLimited(),
                " stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"square\""
                " stroke-linejoin=\"miter\" stroke-miterlimit=\"6\""},
        PenCase{"CustomDashesWithOffset", DashedWithOffset(),
                " stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"butt\""
                " stroke-linejoin=\"miter\" stroke-miterlimit=\"3\" stroke-dasharray=\"6,3\""
                " stroke-dashoffset=\"2\""}),
    [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

TEST(SvgDocument, TextIsEscapedInUtf8AtItsBaselineInItsFont) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setBold(true);
  font.setItalic(true);
  const QString text = QStringLiteral("a < b & c > \"d\" — Частота, Гц");
  const std::string svg = Svg(
      QSize(200, 40),
      [&](QPainter& p) {
        p.setFont(font);
        p.setPen(QColor(0x12, 0x34, 0x56));
        p.drawText(QPointF(10, 20), text);
      },
      QStringLiteral("<Лаб & \"1\">"));
  // The family the system really uses, which may differ from the one asked for where that font is
  // not installed.
  const std::string family = QFontInfo(font).family().toStdString();
  EXPECT_TRUE(Contains(svg, " <g fill=\"#123456\" stroke=\"none\" font-family=\"" + family)) << svg;
  EXPECT_TRUE(Contains(svg,
                       ", sans-serif\" font-size=\"12\" font-weight=\"700\""
                       " font-style=\"italic\">\n"))
      << svg;
  // The painter lays the line out in a piece for each script; one text holds them, each piece at
  // the place the painter gives it.
  const std::size_t piece = svg.find("<tspan x=\"");
  // Without this check a missing tspan would make `substr` below start at a meaningless place.
  ASSERT_NE(piece, std::string::npos) << svg;
  EXPECT_TRUE(Contains(svg,
                       "<text xml:space=\"preserve\" x=\"10\" y=\"20\">"
                       "a &lt; b &amp; c &gt; \"d\" — <tspan x=\""))
      << svg;
  EXPECT_TRUE(Contains(svg, "\">Частота, Гц</tspan></text>\n")) << svg;
  // `<tspan x="` is 10 characters long, so the substring starts at the number, and `stod` stops at
  // the closing quote.
  const double split = std::stod(svg.substr(piece + 10));
  const painting::SvgDocument device(QSize(1, 1));  // the painter's layout on the document
  const QFontMetricsF metrics(font, &device);
  // The Cyrillic piece must begin where the Latin one ends: the text's own x of 10 plus the
  // advance of everything before it, the trailing space included.
  EXPECT_NEAR(split, 10 + metrics.horizontalAdvance(QStringLiteral("a < b & c > \"d\" — ")), 0.5);
  // Quotes stay as they are in element content; only `<`, `>` and `&` are escaped there.
  EXPECT_TRUE(Contains(svg, "<title>&lt;Лаб &amp; \"1\"&gt;</title>")) << svg;
  const Parsed parsed = Parse(svg);
  ASSERT_TRUE(parsed.wellFormed) << svg;
  // Read back, the text and its tspan join into the original string, so the split loses and
  // doubles no character.
  EXPECT_EQ(parsed.texts, std::vector<QString>{text});
  EXPECT_EQ(parsed.title, QStringLiteral("<Лаб & \"1\">"));
}

TEST(SvgDocument, CharactersXmlCannotHoldAreLeftOutAndFamilyNamesQuoted) {
  QFont font(QStringLiteral("Tom & \"Jerry\""));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  // A control character, a noncharacter and a high surrogate without its pair, each between or
  // next to letters that must survive. XML 1.0 allows none of the three, even escaped.
  const QString text = QStringLiteral("x") + QChar(0x01) + QStringLiteral("y") + QChar(0xFFFF) +
                       QChar(0xD800) + QStringLiteral("z");
  const std::string svg = Svg(
      QSize(50, 20),
      [&](QPainter& p) {
        p.setFont(font);
        p.drawText(QPointF(1, 12), text);
      },
      QStringLiteral("t") + QChar(0x1B) + QStringLiteral("1"));
  const Parsed parsed = Parse(svg);
  ASSERT_TRUE(parsed.wellFormed) << svg;
  ASSERT_EQ(parsed.texts.size(), 1u);
  EXPECT_EQ(parsed.texts[0], QStringLiteral("xyz"));
  EXPECT_EQ(parsed.title, QStringLiteral("t1"));
  // The size is the one the text is drawn in: a system's stand-in for an unknown family may be a
  // bitmap font that keeps its own size.
  const std::string size = std::to_string(QFontInfo(font).pixelSize());
  // The family name stands in single quotes inside a double-quoted attribute, so its own double
  // quotes must become `&quot;` and its ampersand `&amp;`.
  EXPECT_TRUE(Contains(svg, ", 'Tom &amp; &quot;Jerry&quot;', sans-serif\" font-size=\"" + size +
                                "\">"))
      << svg;
}

TEST(SvgDocument, AGradientIsDefinedOnceAndUsedByItsShapes) {
  QLinearGradient shade(QPointF(0, 0), QPointF(20, 10));
  shade.setColorAt(0, QColor(90, 170, 110));
  // An alpha of 51 is 51 / 255 = 0.2, expected as the stop's opacity; the opaque first stop has
  // none.
  shade.setColorAt(1, QColor(30, 95, 55, 51));
  const std::string svg = Svg(QSize(20, 10), [&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0, 0, 20, 10), 2, 2);
    p.drawRect(QRectF(2, 2, 4, 4));
  });
  EXPECT_TRUE(Contains(svg,
                       " <defs>\n"
                       "  <linearGradient id=\"gradient1\" x1=\"0\" y1=\"0\" x2=\"20\" y2=\"10\""
                       " gradientUnits=\"userSpaceOnUse\">\n"
                       "   <stop offset=\"0\" stop-color=\"#5aaa6e\"/>\n"
                       "   <stop offset=\"1\" stop-color=\"#1e5f37\" stop-opacity=\"0.2\"/>\n"
                       "  </linearGradient>\n"
                       " </defs>\n"))
      << svg;
  // The first and the last occurrence are the same one, so two shapes with an equal brush share a
  // single definition.
  EXPECT_EQ(svg.find("<linearGradient"), svg.rfind("<linearGradient")) << svg;
  EXPECT_TRUE(Contains(svg, "fill=\"url(#gradient1)\" fill-rule=\"evenodd\" stroke=\"none\">\n"))
      << svg;
  EXPECT_TRUE(Contains(svg, "<rect x=\"2\" y=\"2\" width=\"4\" height=\"4\"/>")) << svg;
}

TEST(SvgDocument, PathsCloseWhereTheyBeganAndKeepTheirFillRule) {
  const std::string svg = Svg(QSize(20, 20), [](QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(1, 1);
    triangle.lineTo(10, 1);
    triangle.lineTo(5, 8);
    // Expected as `Z`, with no extra `L1,1` for the line back to the start. The second subpath
    // ends away from its beginning and gets no `Z`.
    triangle.closeSubpath();
    triangle.moveTo(12, 12);  // an open stroke after it
    triangle.lineTo(18, 18);
    triangle.setFillRule(Qt::WindingFill);
    p.setBrush(Qt::yellow);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawPath(triangle);
  });
  // The stroke follows the fill directly: winding is SVG's default rule, so no `fill-rule` is
  // written for it, unlike the even-odd rule in the gradient's test.
  EXPECT_TRUE(Contains(svg, "<g fill=\"#ffff00\" stroke=\"#000000\"")) << svg;
  EXPECT_TRUE(Contains(svg, "<path d=\"M1,1 L10,1 L5,8 Z M12,12 L18,18\"/>")) << svg;
}

TEST(SvgDocument, TransformsClipsAndImagesAreKept) {
  QImage dot(2, 1, QImage::Format_ARGB32);
  dot.setPixel(0, 0, qRgba(255, 0, 0, 255));
  dot.setPixel(1, 0, qRgba(0, 0, 255, 128));
  const std::string svg = Svg(QSize(100, 100), [&](QPainter& p) {
    p.save();
    // Translation and then scale map (x, y) to (2x + 10, 2y + 20). The clip rectangle from (0, 0)
    // to (10, 5) thus becomes (10, 20) to (30, 30) in the document, while the shapes keep their
    // own numbers under the matrix.
    p.translate(10, 20);
    p.scale(2, 2);
    p.setClipRect(QRectF(0, 0, 10, 5));
    p.fillRect(QRectF(0, 0, 30, 30), Qt::green);
    p.drawImage(QRectF(1, 1, 4, 2), dot);
    p.restore();
    p.fillRect(QRectF(0, 0, 1, 1), Qt::black);  // no clip, no transform any more
  });
  // The clip in the document's units, the shapes in their own with the transform.
  EXPECT_TRUE(Contains(svg,
                       " <defs>\n  <clipPath id=\"clip1\">\n"
                       "   <path d=\"M10,20 L30,20 L30,30 L10,30 Z\" clip-rule=\"evenodd\"/>\n"
                       "  </clipPath>\n </defs>\n"
                       " <g clip-path=\"url(#clip1)\">\n"
                       "  <g transform=\"matrix(2,0,0,2,10,20)\" fill=\"#00ff00\""
                       " stroke=\"none\">\n"
                       "   <rect x=\"0\" y=\"0\" width=\"30\" height=\"30\"/>\n"
                       "  </g>\n"
                       "  <g transform=\"matrix(2,0,0,2,10,20)\">\n"
                       "   <image x=\"1\" y=\"1\" width=\"4\" height=\"2\""
                       " preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"))
      << svg;
  // After `restore()` both groups, the transform's and the clip's, must be closed before the black
  // square's group opens.
  EXPECT_TRUE(Contains(svg,
                       "  </g>\n </g>\n <g fill=\"#000000\" stroke=\"none\">\n"
                       "  <rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n </g>\n</svg>\n"))
      << svg;
  // The embedded picture is the image itself.
  const std::string marker = "base64,";
  // The image's data runs from the end of the marker to the next quote, which base64 text cannot
  // contain.
  const std::size_t from = svg.find(marker) + marker.size();
  const QByteArray png = QByteArray::fromBase64(
      QByteArray::fromStdString(svg.substr(from, svg.find('"', from) - from)));
  // PNG is lossless and keeps the alpha of 128. The format is converted first because images of
  // different formats do not compare equal.
  EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32), dot);
}

TEST(SvgDocument, ShapesAtNoFinitePlaceAreLeftOutAndADocumentIsPaintedOnce) {
  painting::SvgDocument svg(QSize(10, 10));
  {
    QPainter painter(&svg);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One coordinate that is not finite drops the whole shape; the valid line drawn last shows
    // that painting goes on after it.
    painter.drawLine(QPointF(0, 0), QPointF(nan, 5));
    painter.drawRect(QRectF(1, 1, std::numeric_limits<double>::infinity(), 2));
    painter.drawLine(QPointF(0, 0), QPointF(5, 5));
  }
  const std::string text = svg.Bytes().toStdString();
  EXPECT_TRUE(Parse(text).wellFormed) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_TRUE(Contains(text, "<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\"/>")) << text;
  QPainter again;
  // A second painter is refused, and the attempt must leave the finished text as it was.
  EXPECT_FALSE(again.begin(&svg));
  EXPECT_EQ(svg.Bytes().toStdString(), text);
}

// What the painter draws on an image, the SVG shows as rendered by Qt Svg: the same pixels but
// where anti-aliasing differs, for lines, curves, dashes, a gradient and a transform. (Qt Svg
// before 6.7 ignores clip paths; the clip's text is held above.)
TEST(SvgDocument, RenderedBackItShowsWhatThePainterDrawsOnAnImage) {
  if (!testsupport::CanRenderSvg()) GTEST_SKIP() << "no SVG renderer in this build";
  const QSize size(120, 90);
  // One painting for both sides of the comparison, so a difference can only come from writing the
  // SVG or rendering it.
  const Paint paint = [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Covers the whole area, which also gives the uninitialised `expected` image defined pixels.
    p.fillRect(QRectF(0, 0, 120, 90), Qt::white);
    QLinearGradient shade(QPointF(0, 0), QPointF(120, 0));
    shade.setColorAt(0, Qt::blue);
    shade.setColorAt(1, Qt::yellow);
    p.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(5.5, 5.5, 60, 30), 8, 8);
    p.setPen(QPen(Qt::red, 2.0, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 50), QPointF(115, 50));
    p.save();
    p.translate(80, 60);
    p.rotate(30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawEllipse(QPointF(0, 0), 30, 15);
    p.restore();
    QPainterPath wave;
    wave.moveTo(5, 80);
    wave.cubicTo(30, 60, 50, 100, 75, 80);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 0, 128), 1.5));
    p.drawPath(wave);
  };
  QImage expected(size, QImage::Format_RGB32);
  {
    QPainter painter(&expected);
    paint(painter);
  }
  const std::optional<QImage> rendered =
      testsupport::RenderSvg(QByteArray::fromStdString(Svg(size, paint)), size);
  ASSERT_TRUE(rendered.has_value());
  // Two counts with different thresholds: `different` takes slight deviations, `far` only gross
  // ones. A channel off by 20 adds to the first alone, one off by 105 to both.
  int different = 0;
  int far = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QRgb a = expected.pixel(x, y);
      const QRgb b = rendered->pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
      different += d > 8;
      far += d > 96;
    }
  }
  // 120 * 90 / 100 allows 108 pixels. The dashed line alone covers about 148, so losing it would
  // already break this limit and the one below.
  EXPECT_LE(different, size.width() * size.height() / 100) << "pixels differ";
  EXPECT_LE(far, 10) << "pixels differ by much";
}

}  // namespace
