#include "widgets/russian_texts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace widgets {
namespace {

/// The file dialog's file list with its size, type and date columns written in the default
/// locale; the toolkit writes sizes and dates in the system locale and names folders in English.
class RussianFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    const QLocale locale;
    switch (index.column()) {
      case 1:
        if (info.isDir()) return QString();
        // Qt's Russian data has no names for the binary units, and only a plural for bytes.
        if (info.size() < 1024) return QStringLiteral("%1 байт").arg(info.size());
        return locale.formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
      case 2:
        return info.isDir() ? QStringLiteral("Папка") : QIdentityProxyModel::data(index, role);
      default:
        return locale.toString(info.lastModified(), QLocale::ShortFormat);
    }
  }
};

}  // namespace

void UseRussianTexts(QCoreApplication& app) {
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtTexts);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void ShowFileDetailsInRussian(QFileDialog& dialog) {
  dialog.setProxyModel(new RussianFileDetails(&dialog));
}

}  // namespace widgets
