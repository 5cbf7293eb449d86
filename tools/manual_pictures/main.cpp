// manual_pictures --examples DIR --programs DIR --work DIR --out DIR NAME...: draws the pictures of
// the user manual with the programs' own windows, offscreen, each in the state the manual
// describes, and writes NAME.png for every NAME asked for, with the list "pictures.txt" of what
// it made. A name no scene makes fails the run, so that the manual names no picture the build
// does not make. The labs are copied into the folder "лабораторные" of the work folder (made
// anew) and run there, so that the paths the windows show are the same at every build.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "tools/manual_pictures/picture_book.h"
#include "tools/manual_pictures/scenes.h"
#include "widgets/russian_texts.h"

namespace manualpictures {

void Untold(const QString& caption, const QString& text) {
  std::fprintf(stderr, "manual_pictures: a box no scene pictures: %s: %s\n",
               caption.toUtf8().constData(), text.toUtf8().constData());
}

}  // namespace manualpictures

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: manual_pictures --examples DIR --programs DIR --work DIR --out DIR "
               "NAME...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string examples, programs, workFolder, out;
  std::set<QString> wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (argument == "--examples") {
      if (!value(examples)) return Usage();
    } else if (argument == "--programs") {
      if (!value(programs)) return Usage();
    } else if (argument == "--work") {
      if (!value(workFolder)) return Usage();
    } else if (argument == "--out") {
      if (!value(out)) return Usage();
    } else if (!argument.empty() && argument[0] != '-') {
      wanted.insert(QString::fromStdString(argument));
    } else {
      return Usage();
    }
  }
  if (examples.empty() || programs.empty() || workFolder.empty() || out.empty()) return Usage();

  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's notes on what it cannot do are no news to the build.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "manual_pictures: %s\n", message.toUtf8().constData());
  });
  QApplication application(argc, argv);
  widgets::UseRussianTexts(application);
  // A scene that waits for a dialog nobody closes must not hold the build.
  QTimer::singleShot(300000, [] {
    std::fprintf(stderr, "manual_pictures: a scene did not end within five minutes\n");
    std::_Exit(1);
  });

  std::error_code error;
  const std::filesystem::path labs =
      std::filesystem::path(workFolder) / std::filesystem::path(u8"лабораторные");
  std::filesystem::remove_all(labs, error);
  // Copied as a folder that does not exist yet: mingw-w64's C++ library takes any two folders of
  // one drive for the same file (Windows gives no inode numbers) and refuses to copy into one.
  if (!error) std::filesystem::create_directories(labs.parent_path(), error);
  if (!error)
    std::filesystem::copy(examples, labs, std::filesystem::copy_options::recursive, error);
  if (error) {
    std::fprintf(stderr, "manual_pictures: cannot copy the labs %s: %s\n", examples.c_str(),
                 error.message().c_str());
    return 1;
  }
  if (!QDir().mkpath(QString::fromStdString(out))) {
    std::fprintf(stderr, "manual_pictures: cannot make the folder %s\n", out.c_str());
    return 1;
  }

  manualpictures::PictureBook book(QString::fromStdString(out), wanted);
  const std::u8string labsName = labs.u8string();
  const manualpictures::Stage stage{
      QString::fromUtf8(reinterpret_cast<const char*>(labsName.data()),
                        static_cast<qsizetype>(labsName.size())),
      QString::fromStdString(programs)};
  manualpictures::WorkbenchScenes(book, stage);
  manualpictures::GeneratorScenes(book, stage);
  manualpictures::OscilloscopeScenes(book, stage);

  for (const QString& name : book.Missing())
    std::fprintf(stderr, "manual_pictures: the manual names a picture no scene makes: %s.png\n",
                 name.toUtf8().constData());
  if (!book.WriteList()) {
    std::fprintf(stderr, "manual_pictures: cannot write the list of pictures in %s\n", out.c_str());
    return 1;
  }
  return book.Ok() && book.Missing().empty() ? 0 : 1;
}
