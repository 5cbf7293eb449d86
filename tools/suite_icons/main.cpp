// suite_icons OUTPUT_FOLDER: writes the three programs' icons into a hicolor icon theme tree,
// drawn by the same code the windows use: OUTPUT_FOLDER/hicolor/scalable/apps/NAME.svg and
// OUTPUT_FOLDER/hicolor/SIZExSIZE/apps/NAME.png for every size the desktop asks for; and
// OUTPUT_FOLDER/windows/NAME.ico, the icon the Windows programs carry.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <vector>

#include "orbalis/panels/pictures.h"
#include "painting/svg_document.h"
#include "tools/suite_icons/ico_file.h"
#include "vizor/drawing/program_icon.h"
#include "zel/ui/program_icon.h"

namespace {

struct ProgramIcon {
  const char* name;  ///< the icon name the desktop entries use
  const char* title;
  void (*paint)(QPainter&, int);
};

constexpr ProgramIcon kIcons[] = {
    {"org.analogsuite.Orbalis", "Orbalis", orbalis::PaintWorkbenchIcon},
    {"org.analogsuite.Zel", "Zel", zel::PaintGeneratorIcon},
    {"org.analogsuite.Vizor", "Vizor", vizor::PaintOscilloscopeIcon},
};

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sizes Windows shows (lists, menus, the desktop, large views).
constexpr int kWindowsSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
// The drawing size of the scalable icon, in its own units.
constexpr int kScalableSize = 256;

bool WriteSvg(const ProgramIcon& icon, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  painting::SvgDocument svg(QSize(kScalableSize, kScalableSize));
  svg.SetTitle(QString::fromLatin1(icon.title));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  icon.paint(painter, kScalableSize);
  if (!painter.end()) return false;
  const QByteArray bytes = svg.Bytes();
  QFile file(folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".svg"));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QImage Picture(const ProgramIcon& icon, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(painter, size);
  return image;
}

bool WritePng(const ProgramIcon& icon, int size, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  return Picture(icon, size)
      .save(folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".png"), "PNG");
}

bool WriteIco(const ProgramIcon& icon, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  std::vector<QImage> pictures;
  for (const int size : kWindowsSizes) pictures.push_back(Picture(icon, size));
  const QByteArray bytes = suite_icons::IcoFile(pictures);
  QFile file(folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".ico"));
  return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
         file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: suite_icons OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  // Shapes and fills only, painted on images and into SVG: no application object, no platform.
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString theme = output + QStringLiteral("/hicolor");
  for (const ProgramIcon& icon : kIcons) {
    if (!WriteSvg(icon, theme + QStringLiteral("/scalable/apps"))) {
      std::fprintf(stderr, "suite_icons: could not write the scalable icon %s\n", icon.name);
      return 1;
    }
    for (const int size : kSizes) {
      const QString folder = theme + QStringLiteral("/%1x%1/apps").arg(size);
      if (!WritePng(icon, size, folder)) {
        std::fprintf(stderr, "suite_icons: could not write the %d px icon %s\n", size, icon.name);
        return 1;
      }
    }
    if (!WriteIco(icon, output + QStringLiteral("/windows"))) {
      std::fprintf(stderr, "suite_icons: could not write the Windows icon %s\n", icon.name);
      return 1;
    }
  }
  return 0;
}
