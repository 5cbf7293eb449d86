#pragma once
// The oscilloscope's picture painted as vector strokes: the same layout, colours and labels as
// the 460 x 381 image of picture.h, each line a stroke one picture pixel wide through the
// centres of the pixels the image sets, each label a text. For SVG and PDF files (picture_file.h)
// and for print.

#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "vizor/store/tfield.h"

namespace vizor {

/// Paints the picture of `field` with `painter`, one unit a picture pixel, over (0, 0) ...
/// (460, 381): white ground, the axes with their labels, then the traces of slots 1 ... 8 by the
/// image's rules (nothing before a sample lies inside the window; no segment touching a point
/// that is not a number). Points that fall into one pixel column one after another are joined
/// into the stretch they cover, so a long signal gives a few points a column.
void PaintPicture(const TField& field, QPainter& painter);

/// A row of the printed legend: the slot's colour (0xRRGGBB) and its legend text.
struct LegendRow {
  std::uint32_t colour = 0;
  std::string text;
};

/// A printed page: the picture as large as fits across `page` (in the painter's units), with
/// room below it for `lines` (the window's readouts) and the legend `rows`, each a colour box and
/// its text.
void PaintPrintPage(const TField& field, QPainter& painter, const QRectF& page,
                    const std::vector<std::string>& lines, const std::vector<LegendRow>& rows);

}  // namespace vizor
