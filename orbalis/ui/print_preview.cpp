/*
 * Runs a modal preview whose paintRequested signal calls the caller's paint function, possibly
 * several times, on the printer it passes.
 */
#include "orbalis/ui/print_preview.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "orbalis/ui/qt_dialogs.h"

namespace orbalis {

void QtPrintPreview::Preview(const QString& document, const std::function<void(QPrinter&)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(document);
  // A scheme is a row of blocks: wider than high.
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog preview(&printer, window_);
  preview.setWindowTitle(QStringLiteral("Печать"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* target) { paint(*target); });
  DisabledWhileModal disabled(window_);
  // Disabling the parent window has also disabled this dialog, its child, so it is enabled again
  // after the guard.
  preview.setEnabled(true);
  preview.exec();
}

}  // namespace orbalis
