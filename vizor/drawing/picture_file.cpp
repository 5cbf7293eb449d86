/*
 * Packs a field's picture into one description: its size, titles, and two callbacks that draw it
 * as strokes or as pixels. The SVG, PDF and file writers each start from that description.
 */
#include "vizor/drawing/picture_file.h"

#include "vizor/drawing/picture.h"
#include "vizor/drawing/vector_picture.h"

namespace vizor {

QImage RenderPicture(const TField& field) {
  QImage picture = NewPicture();
  RedrawAll(field, picture, nullptr);
  return picture;
}

painting::PictureDrawing PictureDrawingOf(const TField& field) {
  painting::PictureDrawing drawing;
  drawing.size = QSize(kPictureWidth, kPictureHeight);
  drawing.title = QStringLiteral("Осцилограф");
  drawing.creator = QStringLiteral("vizor");
  // Both callbacks hold `field` by reference, so it must outlive the returned drawing and every
  // copy of it.
  drawing.paint = [&field](QPainter& painter) { PaintPicture(field, painter); };
  drawing.image = [&field] { return RenderPicture(field); };
  return drawing;
}

QByteArray PictureSvg(const TField& field) { return painting::PictureSvg(PictureDrawingOf(field)); }

QByteArray PicturePdf(const TField& field) { return painting::PicturePdf(PictureDrawingOf(field)); }

signalfile::IoResult WritePicture(const TField& field, const std::string& path) {
  return painting::WritePicture(PictureDrawingOf(field), path);
}

}  // namespace vizor
