#pragma once
// The oscilloscope's picture on a 460 x 381 image: white plot rectangle (the bottom row is left
// alone), the two axes with arrow heads, ticks and labels, and one trace per loaded slot. Lines
// are one pixel wide and exclude their end point. Qt Gui only; text needs a QGuiApplication.

#include <QImage>

#include "vizor/store/progress_sink.h"
#include "vizor/store/tfield.h"
#include "vizor/store/tfunction.h"
#include "vizor/viewport/axis.h"
#include "vizor/viewport/viewport.h"

namespace vizor {

/// A new picture of 460 x 381 pixels (32-bit RGB), all white, for the window to keep; throws
/// std::bad_alloc when there is no memory for it.
QImage NewPicture();

/// Draws one axis: line, arrow head, ticks in black, then its labels (Arial, cell height 10,
/// black on opaque white).
void DrawAxis(const TAxis& axis, QImage& picture, const TPosition& position);

/// Draws the trace of `function` in its colour. Nothing is drawn until a sample lies inside the
/// window; the segment entering the window is drawn from its inside end; from then on every
/// segment is drawn (the image clips it).
void PlotFunction(const TFunction& function, QImage& picture, const TPosition& position);

/// Clears the plot rectangle to white and draws the value axis, then the time axis.
void DrawBackground(const TField& field, QImage& picture);

/// The full redraw: DrawBackground, progress 20, then for slots 1 ... 8 the loaded slot's trace
/// and progress slot x 10 + 20, finally progress 0. `progress` may be null.
void RedrawAll(const TField& field, QImage& picture, ProgressSink* progress);

/// The label font: "Arial" (or its substitute) at the largest size whose cell is 10 pixels high.
QFont LabelFont();

}  // namespace vizor
