#pragma once
// The scheme as a picture for lab reports: the canvas's own drawing of the whole row of blocks in
// the editing mode (no frame of a mode or a selection, no run's values), black on white, as a
// PNG image, an SVG or a PDF document, and on a printed page with the scheme file's name and
// the run parameters. What the workbench's "Сохранить рисунок схемы..." and "Печать..." and
// `orbalis-run --picture` make, so that all give the same picture of one scheme.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <string>
#include <vector>

#include "orbalis/canvas/scheme_canvas.h"
#include "orbalis/core/dialogs.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"
#include "signal/signal_writer.h"

namespace orbalis {

/// The texts for the user: "Рисунок PNG (*.png)|*.png|..." and the save dialog's title.
inline constexpr char kPictureFileFilter[] =
    "Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg|Документ PDF (*.pdf)|*.pdf|";
inline constexpr char kSavePictureTitle[] = "Сохранение рисунка схемы";

/// What the picture shows of `options` (MakeBlocksFill, KShowAlways) with the system's decimal
/// separator: the canvas's view in the editing mode, black on white, scrolled to the start.
CanvasView PictureView(const Options& options, char decimalSeparator);

/// The picture's size in pixels: the whole row of the scheme's blocks, and the canvas's height
/// at the window's design size.
QSize SchemePictureSize(const Scheme& scheme);

/// The picture on an image, pixel for pixel as the canvas draws it.
QImage SchemePicture(const Scheme& scheme, const CanvasView& view);

/// The picture drawn with `painter` at (0, 0), in pixels of the picture: vector strokes on a
/// document or a printer, whole pixels on an image.
void PaintSchemePicture(QPainter& painter, const Scheme& scheme, const CanvasView& view,
                        bool vector);

/// Writes the picture at `path` in the layout its name ends in, in any letter case: ".svg" an
/// SVG document, ".pdf" a one-page PDF document of the picture's size, anything else a PNG
/// image. By the suite's replace rule: an earlier file is replaced only by a whole new one; a
/// failure names the path.
signalfile::IoResult WriteSchemePicture(const Scheme& scheme, const CanvasView& view,
                                        const std::string& path);

/// "Сохранить рисунок схемы...": asks for a file (starting beside the scheme, else in the work
/// folder `workDir`, proposing the scheme's name with ".png"; a name without a picture's ending
/// gets ".png"), asks before replacing an existing file, and writes the picture there. A
/// failure is reported with the path; the earlier file stays.
void SaveSchemePicture(Dialogs& dialogs, const Scheme& scheme, const CanvasView& view,
                       const std::string& workDir);

/// True when `path` ends in ".png", ".svg" or ".pdf", in any letter case.
bool HasPictureExtension(const std::string& path);

/// The lines a printed page shows under the picture: the scheme file and the run parameters,
/// the times written with the system's separator.
std::vector<std::string> PrintedParameters(const Scheme& scheme, char decimalSeparator);

/// One page: the picture scaled to fit `page` (its width, or its height with the lines), framed,
/// with `lines` under it.
void PaintSchemePage(QPainter& painter, const QRectF& page, const Scheme& scheme,
                     const CanvasView& view, const std::vector<std::string>& lines);

}  // namespace orbalis
