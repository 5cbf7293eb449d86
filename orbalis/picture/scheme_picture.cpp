#include "orbalis/picture/scheme_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPixmap>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "orbalis/core/operation_result.h"
#include "orbalis/core/scheme_files.h"
#include "orbalis/picture/painter_surface.h"
#include "signal/file_names.h"
#include "signal/output_file.h"

namespace orbalis {
namespace {

/// The canvas's height at the window's design size, in twips.
constexpr double kPictureHeightTwips = 4005.0;

signalfile::IoResult Replace(const std::string& path, const QByteArray& bytes) {
  return signalfile::ReplaceFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray Svg(const Scheme& scheme, const CanvasView& view) {
  const QSize size = SchemePictureSize(scheme);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(QString::fromStdString(SchemeTitle(scheme.SchemeFileName)));
  QPainter painter(&svg);
  PaintSchemePicture(painter, scheme, view, true);
  painter.end();
  return bytes;
}

QByteArray Pdf(const Scheme& scheme, const CanvasView& view) {
  const QSize size = SchemePictureSize(scheme);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  // One point a pixel: a reader at 72 dots an inch shows the picture's own pixels.
  pdf.setResolution(72);
  pdf.setPageLayout(
      QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  pdf.setTitle(QString::fromStdString(SchemeTitle(scheme.SchemeFileName)));
  pdf.setCreator(QStringLiteral("orbalis"));
  QPainter painter(&pdf);
  PaintSchemePicture(painter, scheme, view, true);
  painter.end();
  return bytes;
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

QSize SchemePictureSize(const Scheme& scheme) {
  return QSize(static_cast<int>(std::lround(ScrollExtent(scheme.BlockCount, 0) / kTwipsPerPixel)),
               static_cast<int>(std::lround(kPictureHeightTwips / kTwipsPerPixel)));
}

void PaintSchemePicture(QPainter& painter, const Scheme& scheme, const CanvasView& view,
                        bool vector) {
  CanvasView shown = view;
  shown.WorkMode = 0;
  shown.VisibleLeft = 0;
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
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    PaintSchemePicture(painter, scheme, view, false);
  }
  return picture.toImage();
}

bool HasPictureExtension(const std::string& path) {
  return signalfile::HasEnding(path, ".png") || signalfile::HasEnding(path, ".svg") ||
         signalfile::HasEnding(path, ".pdf");
}

signalfile::IoResult WriteSchemePicture(const Scheme& scheme, const CanvasView& view,
                                        const std::string& path) {
  if (signalfile::HasEnding(path, ".svg")) return Replace(path, Svg(scheme, view));
  if (signalfile::HasEnding(path, ".pdf")) return Replace(path, Pdf(scheme, view));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!SchemePicture(scheme, view).save(&buffer, "PNG"))
    return signalfile::IoResult::Failure(signalfile::WriteFailedMessage(path, 0));
  return Replace(path, png);
}

void SaveSchemePicture(Dialogs& dialogs, const Scheme& scheme, const CanvasView& view,
                       const std::string& workDir) {
  FileDialogRequest request;
  request.title = kSavePictureTitle;
  request.filter = kPictureFileFilter;
  const std::string schemeFolder(signalfile::FolderPart(scheme.SchemeFileName));
  request.folder =
      !schemeFolder.empty() && signalfile::FolderExists(schemeFolder) ? schemeFolder : workDir;
  request.fileName = SchemeName(scheme.SchemeFileName) + ".png";
  std::string path = dialogs.SaveFile(request);
  if (path.empty()) return;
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
  const double below = kGap + kLine * static_cast<double>(lines.size());
  const double scale =
      std::min(page.width() / size.width(), page.height() / (size.height() + below));
  if (!(scale > 0)) return;

  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  PaintSchemePicture(painter, scheme, view, true);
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
    painter.drawText(QPointF(0, y + ascent), QString::fromStdString(line));
    y += kLine;
  }
  painter.restore();
}

}  // namespace orbalis
