// mime_probe FILE...: the MIME type the desktop's shared-mime-info database gives each file
// (by name and content), one a line, as programs that open files by type see it.

#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QMimeDatabase database;
  for (int i = 1; i < argc; ++i) {
    const QMimeType type = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i]));
    std::printf("%s\n", type.name().toUtf8().constData());
  }
  return 0;
}
