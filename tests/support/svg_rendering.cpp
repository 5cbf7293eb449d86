/*
 * Renders SVG bytes to an image, or reads the root's view box through XML alone, which works in
 * either build.
 */
#include "tests/support/svg_rendering.h"

#include <QPainter>
#include <QXmlStreamReader>
#if SUITE_TESTS_QT_SVG
#include <QSvgRenderer>
#endif

namespace testsupport {

// The macro must be defined even when it is 0, or this expression does not compile.
bool CanRenderSvg() { return SUITE_TESTS_QT_SVG != 0; }

std::optional<QImage> RenderSvg(const QByteArray& svg, QSize size) {
#if SUITE_TESTS_QT_SVG
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return std::nullopt;
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  // Ends painting on the image before it is returned.
  painter.end();
  return image;
#else
  (void)svg;
  (void)size;
  return std::nullopt;
#endif
}

QString SvgViewBox(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  if (!xml.readNextStartElement() || xml.name() != QStringLiteral("svg")) return {};
  return xml.attributes().value(QStringLiteral("viewBox")).toString();
}

}  // namespace testsupport
