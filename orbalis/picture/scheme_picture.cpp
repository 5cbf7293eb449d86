/*
 * Draws a scheme through the canvas's RefreshScreen onto a painter and makes the image, the
 * picture file and the printed page from that one drawing. PaintSchemePicture is the common step;
 * SchemePicture runs it on a pixmap, Drawing packs the vector and image forms for the picture
 * writer, and PaintSchemePage scales the vector form to a page. SchemePictureSize gives them the
 * same size in pixels.
 */
#include "orbalis/picture/scheme_picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "orbalis/core/operation_result.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/picture/painter_surface.h"
#include "painting/picture_file.h"
#include "signal/file_names.h"

namespace orbalis {
namespace {

/// The canvas's height at the window's design size, in twips.
constexpr double kPictureHeightTwips = 4005.0;

// The two callbacks hold the scheme and the view by reference, so the result must not outlive
// either. WriteSchemePicture meets this by using it within one call.
painting::PictureDrawing Drawing(const Scheme& scheme, const CanvasView& view) {
  painting::PictureDrawing drawing;
  drawing.size = SchemePictureSize(scheme);
  drawing.title = QString::fromStdString(SchemeTitle(scheme.SchemeFileName));
  drawing.creator = QStringLiteral("orbalis");
  drawing.paint = [&](QPainter& painter) { PaintSchemePicture(painter, scheme, view, true); };
  drawing.image = [&] { return SchemePicture(scheme, view); };
  return drawing;
}

}  // namespace

CanvasView PictureView(const Options& options, char decimalSeparator) {
  CanvasView view;
  view.MakeBlocksFill = options.MakeBlocksFill;
  view.KShowAlways = options.KShowAlways;
  view.DecimalSeparator = decimalSeparator;
  view.Foreground = kBlack;
  view.Background = kWhite;
  return view;
}

// The width follows the number of blocks; the height is fixed at 4005 / 15 = 267 pixels.
QSize SchemePictureSize(const Scheme& scheme) {
  return QSize(static_cast<int>(std::lround(ScrollExtent(scheme.BlockCount, 0) / kTwipsPerPixel)),
               static_cast<int>(std::lround(kPictureHeightTwips / kTwipsPerPixel)));
}

void PaintSchemePicture(QPainter& painter, const Scheme& scheme, const CanvasView& view,
                        bool vector) {
  // A copy, so that the caller's view stays as it is. Mode and scroll position are set to 0 here
  // whatever the view holds, because a picture shows the row from its start and without a mode's
  // marks.
  CanvasView shown = view;
  shown.WorkMode = 0;
  shown.VisibleLeft = 0;
  // The painter belongs to the caller. Without save and restore, PaintSchemePage would go on with
  // the render hint, pen and font the drawing left behind.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, vector);
  DeviceSurface surface(painter, QRect(QPoint(0, 0), SchemePictureSize(scheme)),
                        vector ? PainterSurface::Device::Vector : PainterSurface::Device::Raster);
  RefreshScreen(surface, scheme, shown);
  painter.restore();
}

QImage SchemePicture(const Scheme& scheme, const CanvasView& view) {
  // A pixmap, as the canvas paints: the same device gives the same pixels, the text's too.
  QPixmap picture(SchemePictureSize(scheme));
  // A new QPixmap has undefined contents until it is filled.
  picture.fill(Qt::white);
  {
    // The inner block ends the painter before the pixmap is read back as an image.
    QPainter painter(&picture);
    PaintSchemePicture(painter, scheme, view, false);
  }
  return picture.toImage();
}

bool HasPictureExtension(const std::string& path) { return painting::HasPictureEnding(path); }

signalfile::IoResult WriteSchemePicture(const Scheme& scheme, const CanvasView& view,
                                        const std::string& path) {
  return painting::WritePicture(Drawing(scheme, view), path);
}

void SaveSchemePicture(Dialogs& dialogs, const Scheme& scheme, const CanvasView& view,
                       const std::string& workDir) {
  FileDialogRequest request;
  request.title = kSavePictureTitle;
  request.filter = kPictureFileFilter;
  const std::string schemeFolder(signalfile::FolderPart(scheme.SchemeFileName));
  // A scheme without a folder in its name, or one whose folder no longer exists, starts the dialog
  // in the work folder.
  request.folder =
      !schemeFolder.empty() && signalfile::FolderExists(schemeFolder) ? schemeFolder : workDir;
  request.fileName = SchemeName(scheme.SchemeFileName) + ".png";
  std::string path = dialogs.SaveFile(request);
  if (path.empty()) return;
  // The ending is added before MayReplace asks, so that the question is about the file really
  // written: "plan" becomes "plan.png", and "plan.txt" becomes "plan.txt.png".
  if (!HasPictureExtension(path)) path += ".png";
  if (!MayReplace(dialogs, path)) return;
  const signalfile::IoResult written = WriteSchemePicture(scheme, view, path);
  if (!written) {
    dialogs.ShowMessage(kErrorCaption, written.message + "\r\nРисунок схемы не сохранен.",
                        MessageIcon::Error, MessageButtons::Ok);
  }
}

std::vector<std::string> PrintedParameters(const Scheme& scheme, char decimalSeparator) {
  const RunParameters& p = scheme.Parameters;
  auto time = [&](const std::string& text) { return ShownTime(text, decimalSeparator); };
  return {
      "Схема: " + scheme.SchemeFileName,
      "t начальное = " + time(p.TStart) + ",   t конечное = " + time(p.TEnd),
      "шаг t для вычислений = " + time(p.ComputeStep) +
          ",   шаг t для отображения = " + time(p.DisplayStep),
      std::string("Записывать показания со всех меток в соответствующие файлы: ") +
          (p.SaveData ? "да" : "нет"),
      std::string("Формат выходных файлов: ") +
          (p.OutputFormat == FileFormat::Binary ? "двоичный (*.dbn)" : "текстовый (*.dxt)"),
  };
}

void PaintSchemePage(QPainter& painter, const QRectF& page, const Scheme& scheme,
                     const CanvasView& view, const std::vector<std::string>& lines) {
  constexpr double kGap = 12.0;   // between the picture and the texts, in picture pixels
  constexpr double kLine = 16.0;  // one text line
  constexpr int kTextSize = 11;   // the texts' pixel size
  const QSize size = SchemePictureSize(scheme);
  // Five lines take 12 + 5 * 16 = 92 picture pixels, so picture and texts together are 267 + 92 =
  // 359 high.
  const double below = kGap + kLine * static_cast<double>(lines.size());
  // The smaller ratio wins, so that both directions fit: a 500 pixel wide picture with five lines
  // on a page of 1000 by 1436 gives min(2, 4) = 2.
  const double scale =
      std::min(page.width() / size.width(), page.height() / (size.height() + below));
  // Written as a negation so that NaN, for which the comparison is false, returns as well as zero
  // or a negative scale.
  if (!(scale > 0)) return;

  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  PaintSchemePicture(painter, scheme, view, true);
  // Pen width, gaps and font size from here on are in picture pixels and grow with the scale set
  // above.
  painter.setPen(QPen(Qt::black, 0.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(QPointF(0, 0), QSizeF(size)));

  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kTextSize);
  painter.setFont(font);
  const double ascent = QFontMetricsF(font).ascent();
  double y = size.height() + kGap;
  painter.setPen(Qt::black);
  for (const std::string& line : lines) {
    // drawText takes the baseline; adding the ascent makes y the top of the line.
    painter.drawText(QPointF(0, y + ascent), QString::fromStdString(line));
    y += kLine;
  }
  painter.restore();
}

}  // namespace orbalis
