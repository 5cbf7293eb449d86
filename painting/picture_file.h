#pragma once
// A picture written as a PNG, SVG or PDF file by its name's ending, by the suite's one replace
// rule: what the oscilloscope's and the workbench's pictures are saved with (vizor-render, the
// windows' save commands, orbalis-run --picture).

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

#include "signal/signal_header.h"

namespace painting {

/// How one picture is drawn, for each layout of its file.
struct PictureDrawing {
  QSize size;       ///< pixels; the SVG's view box, the PDF page's points
  QString title;    ///< the SVG's and the PDF's title
  QString creator;  ///< the PDF's creator: the program
  /// Paints the picture as vector strokes over (0, 0) ... size.
  std::function<void(QPainter&)> paint;
  /// The picture as pixels, for a PNG.
  std::function<QImage()> image;
};

/// True when `path` ends in ".png", ".svg" or ".pdf", in any letter case.
bool HasPictureEnding(const std::string& path);

/// The picture as an SVG document of `size` pixels.
QByteArray PictureSvg(const PictureDrawing& drawing);
/// The picture as a PDF document of one page of `size` points.
QByteArray PicturePdf(const PictureDrawing& drawing);

/// Writes the picture at `path` in the layout its name ends in, in any letter case: ".svg" an
/// SVG document, ".pdf" a PDF document, anything else a PNG image. By the replace rule: an
/// earlier file is replaced only by a whole new one; a failure names the path.
signalfile::IoResult WritePicture(const PictureDrawing& drawing, const std::string& path);

/// Writes `image` as a PNG file at `path` by the replace rule. Without the memory to encode it
/// the failure says so ("Недостаточно памяти для записи файла PATH").
signalfile::IoResult WritePng(const QImage& image, const std::string& path);

}  // namespace painting
