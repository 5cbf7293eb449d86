// The scheme as a picture and on paper, offscreen: "Сохранить рисунок схемы..." writes the
// canvas's own picture as a PNG (pixel for pixel what the canvas shows), an SVG and a PDF (the
// same picture within anti-aliasing), "Печать..." prints the scheme with its file and run
// parameters, and `orbalis-run --picture` writes the same picture for scripts.

#include "orbalis/picture/scheme_picture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QPrinter>
#include <QXmlStreamReader>
#include <filesystem>
#include <string>
#include <vector>

#include "orbalis/core/scheme_files.h"
#include "orbalis/ui/print_preview.h"
#include "orbalis/ui/scheme_view.h"
#include "signal/output_file.h"
#include "tests/orbalis/ui/workbench_window.h"
#include "tests/support/process.h"
#include "tests/support/svg_rendering.h"
#include "tests/support/system_locale.h"

namespace {

using orbalis::BlockType;
using orbalis::MessageAnswer;
using testsupport::ReadFileBytes;
using testsupport::WorkbenchWindow;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QImage Read(const std::string& path) {
  return QImage(Q(path)).convertToFormat(QImage::Format_RGB32);
}

// A scheme of every block type: an input replaying a file, an integrator with an initial
// condition, a limiter with its bounds, an inverter, a determinator; lines with coefficients,
// watches and Cyrillic names. The window is wide enough to show the whole row, and its canvas
// draws black on white, as a picture does.
void BuildScheme(WorkbenchWindow& w) {
  std::string signal = "sine" + std::string(96, ' ') + testsupport::Le16(100) +
                       std::string(1, '\0') + testsupport::LeFloat(0.0f);
  for (int i = 0; i <= 1000; ++i) signal += testsupport::LeFloat(0.5f);
  testsupport::WriteFileBytes(w.folder.File("sine.dbn"), signal);
  QPalette palette = w.window.palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Active, QPalette::Button, Qt::white);
  w.window.setPalette(palette);
  w.window.resize(1300, 600);

  w.dialogs.paths.push_back(w.folder.File("sine.dbn"));
  w.Append(BlockType::ExternalInput);
  for (const BlockType type :
       {BlockType::Integrator, BlockType::Limitator, BlockType::Invertor, BlockType::Determinator})
    w.Append(type);
  orbalis::Scheme& s = w.scheme();
  s.BlockAt(2).SetBlockName("Интеграл");
  s.BlockAt(2).SetNU(1.5);
  s.BlockAt(3).SetBlockName("Срез");
  s.BlockAt(3).SetBlockMin(-0.5);
  s.BlockAt(3).SetBlockMax(0.5);
  w.Connect(1, 2);
  w.Connect(2, 3);
  w.Connect(3, 4);
  w.Connect(4, 2);
  w.Connect(1, 5);
  s.BlockAt(2).SetK(1, 2.5);
  w.Watch(2);
  w.Watch(5);
  w.dialogs.messages.clear();
  w.window.RefreshScreen();
}

/// The canvas's picture as it is now.
QImage Canvas(WorkbenchWindow& w) {
  return w.Find<orbalis::SchemeView>("pbScheme")
      ->Surface()
      .Pixmap()
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
  }
  return red;
}

/// What a pixel shows: nothing (paper), the black of lines and texts, or the yellow of watches.
enum class Ink { None, Black, Yellow };

Ink InkOf(QRgb c) {
  if (std::min({qRed(c), qGreen(c), qBlue(c)}) >= 170) return Ink::None;
  if (qBlue(c) + 60 < std::min(qRed(c), qGreen(c))) return Ink::Yellow;
  return Ink::Black;
}

/// The ink pixels of `from` that have no pixel of the same ink within one pixel in `in`.
int Unmatched(const QImage& from, const QImage& in, int& ink) {
  int unmatched = 0;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      const Ink wanted = InkOf(from.pixel(x, y));
      if (wanted == Ink::None) continue;
      ++ink;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx)
          found = in.valid(x + dx, y + dy) && InkOf(in.pixel(x + dx, y + dy)) == wanted;
      }
      unmatched += !found;
    }
  }
  return unmatched;
}

// `drawn` shows the picture `png` within anti-aliasing: the same size, and each one's black and
// yellow have their like within a pixel in the other, but for a few of the text's pixels.
void ExpectSameWithinAntiAliasing(const QImage& drawn, const QImage& png) {
  ASSERT_EQ(drawn.size(), png.size());
  int inkPng = 0;
  int inkDrawn = 0;
  const int missing = Unmatched(png, drawn, inkPng);
  const int extra = Unmatched(drawn, png, inkDrawn);
  EXPECT_GT(inkPng, 2000);
  EXPECT_LE(missing, inkPng / 100) << "of " << inkPng << " ink pixels of the PNG";
  EXPECT_LE(extra, inkDrawn / 100) << "of " << inkDrawn << " ink pixels drawn";
}

void SavePicture(WorkbenchWindow& w, const std::string& path) {
  w.dialogs.paths.push_back(path);
  w.Action("mnuSavePicture")->trigger();
}

TEST(SchemePictureMenu, FileMenuItemsStandBeforeTheSettingsAndNeedABlock) {
  WorkbenchWindow w(',');
  std::vector<QString> items;
  for (const QAction* action : w.Find<QMenu>("mnuFile")->actions())
    items.push_back(action->isSeparator() ? QStringLiteral("-") : action->objectName());
  EXPECT_EQ(items, (std::vector<QString>{"mnuNewScheme", "mnuLoadScheme", "mnuSaveScheme", "-",
                                         "mnuSavePicture", "mnuPrint", "-", "mnuOptions", "-",
                                         "mnuExit"}));
  EXPECT_EQ(w.Action("mnuSavePicture")->text(), QStringLiteral("Сохранить &рисунок схемы..."));
  EXPECT_EQ(w.Action("mnuPrint")->text(), QStringLiteral("&Печать..."));
  EXPECT_EQ(w.Action("mnuPrint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_FALSE(w.Action("mnuSavePicture")->isEnabled());
  EXPECT_FALSE(w.Action("mnuPrint")->isEnabled());
  w.Append(BlockType::Integrator);
  EXPECT_TRUE(w.Action("mnuSavePicture")->isEnabled());
  w.Button(orbalis::CmdCalculate)->trigger();  // a picture may be taken during a run too
  EXPECT_TRUE(w.Action("mnuSavePicture")->isEnabled());
  EXPECT_TRUE(w.Action("mnuPrint")->isEnabled());
}

// The PNG is the canvas drawn offscreen, pixel for pixel, without the selection's frame.
TEST(SchemePicture, ThePngIsTheCanvasPixelForPixelWithoutTheSelection) {
  WorkbenchWindow w(',');
  BuildScheme(w);
  w.Click(3);  // the limiter selected: framed red on the canvas
  ASSERT_GT(RedPixels(Canvas(w)), 100);
  const std::string png = w.folder.File("lab.png");
  w.dialogs.paths.push_back(png);
  w.Action("mnuSavePicture")->trigger();
  ASSERT_EQ(w.dialogs.saveRequests.size(), 1u);
  const orbalis::FileDialogRequest& asked = w.dialogs.saveRequests[0];
  EXPECT_EQ(asked.title, "Сохранение рисунка схемы");
  EXPECT_EQ(asked.filter,
            "Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg|Документ PDF (*.pdf)|*.pdf|");
  EXPECT_EQ(asked.fileName, "Untitled.png");
  EXPECT_EQ(asked.folder, w.folder.path().string());
  EXPECT_TRUE(w.dialogs.messages.empty());

  const QImage picture = Read(png);
  ASSERT_EQ(picture.size(), QSize((5 * 2160 + 855) / 15, 4005 / 15));
  EXPECT_EQ(RedPixels(picture), 0);
  w.Click(3);  // deselected: the canvas without frames
  const QImage canvas = Canvas(w).copy(QRect(QPoint(0, 0), picture.size()));
  EXPECT_TRUE(canvas == picture);
  EXPECT_TRUE(w.scheme().BlockAt(3).GetBlockName() == "Срез");
}

TEST(SchemePicture, SvgParsesAndPdfRendersToThePngsPicture) {
  WorkbenchWindow w(',');
  BuildScheme(w);
  w.scheme().SchemeFileName = w.folder.File("лаб.skm");
  SavePicture(w, w.folder.File("p.png"));
  SavePicture(w, w.folder.File("p.SVG"));
  SavePicture(w, w.folder.File("p.pdf"));
  SavePicture(w, w.folder.File("named"));  // a name without an ending is a PNG
  EXPECT_TRUE(w.dialogs.messages.empty());
  EXPECT_EQ(w.dialogs.saveRequests.back().fileName, "лаб.png");
  const QImage png = Read(w.folder.File("p.png"));
  EXPECT_TRUE(Read(w.folder.File("named.png")) == png);

  const QByteArray svg = QByteArray::fromStdString(ReadFileBytes(w.folder.File("p.SVG")));
  QXmlStreamReader xml(svg);
  ASSERT_TRUE(xml.readNextStartElement());
  EXPECT_EQ(xml.name(), QStringLiteral("svg"));
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(testsupport::SvgViewBox(svg),
            QStringLiteral("0 0 %1 %2").arg(png.width()).arg(png.height()));
  // Rendered back by another renderer where there is one (Qt Svg's, not on Windows).
  if (testsupport::CanRenderSvg()) {
    const std::optional<QImage> fromSvg = testsupport::RenderSvg(svg, png.size());
    ASSERT_TRUE(fromSvg.has_value());
    ExpectSameWithinAntiAliasing(*fromSvg, png);
  }

  EXPECT_EQ(ReadFileBytes(w.folder.File("p.pdf")).substr(0, 5), "%PDF-");
#ifdef _WIN32
  GTEST_SKIP() << "poppler's pdftotext and pdftoppm are Linux programs";
#endif
  const testsupport::ProcessOutcome shown = testsupport::RunProcess(
      "/usr/bin/pdftoppm",
      {"-png", "-r", "72", "-singlefile", w.folder.File("p.pdf"), w.folder.File("pdf")});
  ASSERT_EQ(shown.exitCode, 0) << shown.errors;
  ExpectSameWithinAntiAliasing(Read(w.folder.File("pdf.png")), png);
}

// A picture replaces an earlier file only when asked and only by a whole new one; a failure
// names the path and keeps the earlier file.
TEST(SchemePicture, AnEarlierFileIsReplacedOnlyWhenAskedAndWhole) {
  WorkbenchWindow w(',');
  BuildScheme(w);
  const std::string path = w.folder.File("p.png");
  testsupport::WriteFileBytes(path, "earlier");
  w.dialogs.answers = {MessageAnswer::No};
  SavePicture(w, path);
  ASSERT_EQ(w.dialogs.messages.size(), 1u);
  EXPECT_EQ(w.dialogs.messages[0].text,
            "Файл " + orbalis::FileNameInMessage(path) + " уже существует.\r\nПерезаписать его ?");
  EXPECT_EQ(ReadFileBytes(path), "earlier");
  w.dialogs.answers = {MessageAnswer::Yes};
  SavePicture(w, path);
  EXPECT_EQ(ReadFileBytes(path).substr(1, 3), "PNG");
  EXPECT_TRUE(signalfile::TemporaryFilesOf(path).empty());

  const std::string folder = w.folder.File("folder.svg");
  std::filesystem::create_directory(folder);
  w.dialogs.messages.clear();
  SavePicture(w, folder);
  ASSERT_EQ(w.dialogs.messages.size(), 1u);
  EXPECT_EQ(w.dialogs.messages[0].caption, "Ошибка");
  EXPECT_NE(w.dialogs.messages[0].text.find(folder), std::string::npos);
  EXPECT_NE(w.dialogs.messages[0].text.find("Рисунок схемы не сохранен."), std::string::npos);
}

/// The print preview of a test: every document goes, as PDF, to the next of `paths`.
class PdfPrintPreview : public orbalis::PrintPreview {
 public:
  std::vector<std::string> paths;
  std::vector<QString> documents;

  void Preview(const QString& document, const std::function<void(QPrinter&)>& paint) override {
    documents.push_back(document);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(Q(paths.at(documents.size() - 1)));
    paint(printer);
  }
};

TEST(SchemePrint, ThePageHoldsThePictureTheFileAndTheRunParameters) {
  WorkbenchWindow w(',');
  BuildScheme(w);
  const std::string lab = w.folder.File("лаб.skm");
  w.dialogs.paths = {lab};
  w.Button(orbalis::CmdSaveScheme)->trigger();
  w.scheme().Parameters.TEnd = "2.5";  // typed with a point: printed as the system writes it
  PdfPrintPreview preview;
  preview.paths = {w.folder.File("print.pdf")};
  w.window.SetPrintPreview(preview);
  w.Action("mnuPrint")->trigger();
  ASSERT_EQ(preview.documents, std::vector<QString>{QStringLiteral("лаб")});
  EXPECT_EQ(ReadFileBytes(w.folder.File("print.pdf")).substr(0, 5), "%PDF-");
#ifdef _WIN32
  GTEST_SKIP() << "poppler's pdftotext and pdftoppm are Linux programs";
#endif

  const testsupport::ProcessOutcome text = testsupport::RunProcess(
      "/usr/bin/pdftotext", {"-layout", w.folder.File("print.pdf"), w.folder.File("print.txt")});
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  const std::string printed = ReadFileBytes(w.folder.File("print.txt"));
  for (const std::string& line :
       {"Схема: " + lab, std::string("t начальное = 0"), std::string("t конечное = 2,5"),
        std::string("шаг t для вычислений = 0,01"), std::string("шаг t для отображения = 0,1"),
        std::string("Формат выходных файлов: двоичный (*.dbn)"), std::string("Интеграл")}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
  }
  EXPECT_EQ(printed.find("\f", printed.find('\f') + 1), std::string::npos) << "one page";
  const testsupport::ProcessOutcome shown = testsupport::RunProcess(
      "/usr/bin/pdftoppm",
      {"-png", "-r", "50", "-singlefile", w.folder.File("print.pdf"), w.folder.File("page")});
  ASSERT_EQ(shown.exitCode, 0) << shown.errors;
  const QImage page = Read(w.folder.File("page.png"));
  EXPECT_GT(page.width(), page.height()) << "landscape";
  int ink = 0;
  Unmatched(page, page, ink);
  EXPECT_GT(ink, 2000);
}

// orbalis-run --picture writes the picture the window saves, for the same scheme and settings.
TEST(OrbalisRunPicture, WritesTheWindowsPictureWithoutRunning) {
#ifdef _WIN32
  // orbalis-run takes the separator of the user's locale, which no variable changes there.
  const char separator = QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
#else
  const char separator = ',';  // orbalis-run below runs in the Russian locale
#endif
  WorkbenchWindow w(separator);
  BuildScheme(w);
  const std::string lab = w.folder.File("lab.skm");
  w.dialogs.paths = {lab};
  w.Button(orbalis::CmdSaveScheme)->trigger();
  SavePicture(w, w.folder.File("window.png"));
  const QImage expected = Read(w.folder.File("window.png"));

  const std::vector<std::string> comma = testsupport::LocaleEnvironment("ru_RU.UTF-8");
  for (const char* name : {"run.png", "run.svg", "run.pdf"}) {
    const testsupport::ProcessOutcome run = testsupport::RunProcess(
        ORBALIS_RUN_PATH, {"--picture", name, "lab.skm"}, w.folder.path().string(), comma);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
  }
  EXPECT_TRUE(Read(w.folder.File("run.png")) == expected);
  EXPECT_NE(ReadFileBytes(w.folder.File("run.svg")).find("<svg"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(w.folder.File("run.pdf")).substr(0, 5), "%PDF-");
  EXPECT_FALSE(std::filesystem::exists(w.folder.File("lab-1.dbn"))) << "the scheme was not run";

  // An unwritable target keeps the earlier file and fails naming it.
  std::filesystem::create_directory(w.folder.File("dir.png"));
  const testsupport::ProcessOutcome refused = testsupport::RunProcess(
      ORBALIS_RUN_PATH, {"--picture", "dir.png", "lab.skm"}, w.folder.path().string(), comma);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find("dir.png"), std::string::npos) << refused.errors;
  const testsupport::ProcessOutcome missing = testsupport::RunProcess(
      ORBALIS_RUN_PATH, {"--picture", "x.png", "gone.skm"}, w.folder.path().string(), comma);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(w.folder.File("x.png")));
}

}  // namespace
