/*
 * A paint device that holds just a size and an engine. A QPainter opened on it fetches the engine
 * through paintEngine(), the SVG text gathers there, and Bytes() passes it on.
 */
#include "painting/svg_document.h"

#include <climits>

#include "painting/svg_paint_engine.h"

namespace painting {

SvgDocument::SvgDocument(QSize size)
    : size_(size), engine_(std::make_unique<SvgPaintEngine>(size)) {}

// Defined here, where SvgPaintEngine is a complete type: the header only declares its name, and
// unique_ptr cannot delete an incomplete one.
SvgDocument::~SvgDocument() = default;

void SvgDocument::SetTitle(const QString& title) { engine_->SetTitle(title); }

QByteArray SvgDocument::Bytes() const { return engine_->Bytes(); }

QPaintEngine* SvgDocument::paintEngine() const { return engine_.get(); }

int SvgDocument::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // 960 units at 96 to the inch are 254 mm.
      return qRound(size_.width() * 25.4 / kResolution);
    case PdmHeightMM:
      return qRound(size_.height() * 25.4 / kResolution);
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kResolution;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  return QPaintDevice::metric(metric);
}

}  // namespace painting
