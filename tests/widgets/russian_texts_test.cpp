// The toolkit's texts in Russian: the default locale, the system locale left alone, and the
// standard file dialog's file list without English words.

#include "widgets/russian_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include "tests/support/temp_dir.h"

namespace {

TEST(RussianTexts, DefaultLocaleIsRussianAndTheSystemsStaysAsItWas) {
  // The system's values are read before the call, as only then can a change to them show.
  const QString systemPoint = QLocale::system().decimalPoint();
  const QLocale::Language systemLanguage = QLocale::system().language();
  widgets::UseRussianTexts(*qApp);
  EXPECT_EQ(QLocale().language(), QLocale::Russian);
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  EXPECT_EQ(QLocale::system().decimalPoint(), systemPoint);
  EXPECT_EQ(QLocale::system().language(), systemLanguage);
}

TEST(RussianTexts, FileDialogNamesSizesTypesAndDatesInRussian) {
  widgets::UseRussianTexts(*qApp);
  testsupport::TempDir dir;
  // One size is above a kilobyte and the other a few bytes, so more than one unit has to appear in
  // Russian.
  testsupport::WriteFileBytes(dir.File("sine.dbn"), std::string(3000, '\0'));
  testsupport::WriteFileBytes(dir.File("notes.txt"), "text");
  std::filesystem::create_directory(dir.path() / "lab");

  QFileDialog dialog(nullptr, QStringLiteral("Открыть"), QString::fromStdU16String(dir.path().u16string()));
  // A native dialog has no Qt widgets inside, and the search for the tree view below would find
  // nothing.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  widgets::ShowFileDetailsInRussian(dialog);
  dialog.show();
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  // The model lists the folder in the background, so the rows for two files and one folder must be
  // waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }));
  // The file system model fills in its details after the names.
  QTest::qWait(100);

  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < 3; ++row) {
    const QString name = model->index(row, 0, view->rootIndex()).data().toString();
    // Column 0 is left out because the file names themselves are Latin. Columns 1 to 3 hold size,
    // type and date.
    for (int column = 1; column <= 3; ++column) {
      const QString text = model->index(row, column, view->rootIndex()).data().toString();
      EXPECT_FALSE(text.contains(latin)) << name.toStdString() << ": " << text.toStdString();
      // Only the folder's size may be empty; any other blank cell would pass the Latin check
      // without showing a Russian text.
      if (column != 1 || name != QStringLiteral("lab"))
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
    }
    if (name == QStringLiteral("lab")) {
      EXPECT_EQ(model->index(row, 2, view->rootIndex()).data().toString(), QStringLiteral("Папка"));
    }
  }
  // The headings are checked for all columns, the name column included.
  for (int column = 0; column < model->columnCount(); ++column) {
    EXPECT_FALSE(model->headerData(column, Qt::Horizontal).toString().contains(latin)) << column;
  }
}

}  // namespace
