#pragma once
// The oscilloscope's picture of a signal store drawn afresh and written as a PNG file: what
// vizor-render writes and what the window's "&Сохранить" saves, so that both give the same
// image for the same files and window.

#include <QImage>
#include <string>

#include "signal/signal_header.h"
#include "vizor/store/tfield.h"

namespace vizor {

/// The whole picture of `field` on a new image: the full redraw without progress.
QImage RenderPicture(const TField& field);

/// Writes `picture` as a PNG file at `path` by the suite's one replace rule (a temporary file
/// beside it, renamed over it when whole). A failure names the path; an earlier file is kept.
signalfile::IoResult WritePicturePng(const QImage& picture, const std::string& path);

}  // namespace vizor
