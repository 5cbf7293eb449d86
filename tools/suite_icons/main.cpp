// suite_icons OUTPUT_FOLDER: writes the three programs' icons into a hicolor icon theme tree,
// drawn by the same code the windows use: OUTPUT_FOLDER/hicolor/scalable/apps/NAME.svg and
// OUTPUT_FOLDER/hicolor/SIZExSIZE/apps/NAME.png for every size the desktop asks for.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>

#include "orbalis/panels/pictures.h"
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
// The drawing size of the scalable icon, in its own units.
constexpr int kScalableSize = 256;

bool WriteSvg(const ProgramIcon& icon, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  QSvgGenerator svg;
  svg.setFileName(folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".svg"));
  svg.setSize(QSize(kScalableSize, kScalableSize));
  svg.setViewBox(QRect(0, 0, kScalableSize, kScalableSize));
  svg.setTitle(QString::fromLatin1(icon.title));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  icon.paint(painter, kScalableSize);
  return painter.end();
}

bool WritePng(const ProgramIcon& icon, int size, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    icon.paint(painter, size);
  }
  return image.save(folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".png"),
                    "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: suite_icons OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  // Shapes and fills only, painted on images and into SVG: no application object, no platform.
  const QString theme = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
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
  }
  return 0;
}
