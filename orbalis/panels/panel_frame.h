#pragma once
// The frame of the workbench's property panels: an etched rectangle whose top line runs through
// the middle of the caption, the caption standing in a gap of the line near its left end, and
// the controls placed inside in twips. The bottom edge is drawn where the window still shows the
// panel, so it is never hidden under the status bar.

#include <QGroupBox>

namespace orbalis {

class PanelFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit PanelFrame(const QString& caption = QString(), QWidget* parent = nullptr);

  /// The caption's left edge, in pixels.
  static constexpr int kCaptionLeft = 8;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orbalis
