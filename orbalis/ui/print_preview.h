#pragma once
// The print preview of the workbench's "Печать...": the pages are shown before printing, and the
// user prints from there or closes it. The window paints the pages; the Qt implementation shows
// QPrintPreviewDialog, a test's prints to a PDF file.

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace orbalis {

class PrintPreview {
 public:
  virtual ~PrintPreview() = default;
  /// Shows the preview of the document that `paint` draws on the printer it is given, named
  /// `document` for the printer's queue.
  virtual void Preview(const QString& document, const std::function<void(QPrinter&)>& paint) = 0;
};

/// QPrintPreviewDialog over `window`, with a printer at its high resolution in landscape.
class QtPrintPreview : public PrintPreview {
 public:
  explicit QtPrintPreview(QWidget* window) : window_(window) {}
  void Preview(const QString& document, const std::function<void(QPrinter&)>& paint) override;

 private:
  QWidget* window_;
};

}  // namespace orbalis
