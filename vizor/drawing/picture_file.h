#pragma once
// The oscilloscope's picture of a signal store drawn afresh and written as a PNG, SVG or PDF
// file: what vizor-render writes and what the window's "&Сохранить" saves, so that both give the
// same picture for the same files and window.

#include <QByteArray>
#include <QImage>
#include <string>

#include "painting/picture_file.h"
#include "signal/signal_header.h"
#include "vizor/store/tfield.h"

namespace vizor {

/// The whole picture of `field` on a new image: the full redraw without progress.
QImage RenderPicture(const TField& field);

/// The picture of `field` in each layout: 460 x 381, the PNG's image, the vector strokes of
/// vector_picture.h for SVG and PDF.
painting::PictureDrawing PictureDrawingOf(const TField& field);

/// The picture as an SVG document, 460 x 381 pixels.
QByteArray PictureSvg(const TField& field);
/// The picture as a one-page PDF document, 460 x 381 points.
QByteArray PicturePdf(const TField& field);

/// Writes the picture of `field` in the layout its name ends in (any letter case): ".svg" an
/// SVG document, ".pdf" a one-page PDF document, both as vector strokes (vector_picture.h);
/// anything else a PNG image of RenderPicture. By the suite's one replace rule (a temporary file
/// beside it, renamed over it when whole): a failure names the path; an earlier file is kept.
signalfile::IoResult WritePicture(const TField& field, const std::string& path);

}  // namespace vizor
