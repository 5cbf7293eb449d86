#pragma once
// An SVG 1.1 document painted with a QPainter, on Qt Gui alone: what the programs' pictures and
// the icon painter write their scalable pictures with. One unit is one pixel of the picture (96
// to the inch, as a browser shows it); the document is `size` pixels with the view box
// (0, 0) ... size. Lines, paths, rectangles, ellipses and polygons become SVG shapes with their
// pen (colour, width, caps, joins, dashes) and brush (a colour or a linear or radial gradient),
// texts become <text> in their font at their place, images embedded PNG; transforms, clipping
// and opacity are kept. What SVG cannot say (patterns, conical gradients, perspective) the
// painter draws as an embedded image instead.

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

namespace painting {

class SvgPaintEngine;

class SvgDocument : public QPaintDevice {
 public:
  explicit SvgDocument(QSize size);
  ~SvgDocument() override;
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  /// The document's <title>; set before painting.
  void SetTitle(const QString& title);

  /// The document's text in UTF-8: whole once the one painter that paints it has ended.
  QByteArray Bytes() const;

  QPaintEngine* paintEngine() const override;

  static constexpr int kResolution = 96;  ///< dots an inch: one unit a CSS pixel

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  std::unique_ptr<SvgPaintEngine> engine_;
};

}  // namespace painting
