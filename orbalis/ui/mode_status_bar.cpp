/*
 * Lays out two sunken labels and fills them with text: ShowModeText writes the left one from the
 * command table, SetPrompt and PaintPrompt the right one.
 */
#include "orbalis/ui/mode_status_bar.h"

#include <QLabel>

#include "orbalis/editor/commands.h"
#include "orbalis/ui/client_area.h"

namespace orbalis {

ModeStatusBar::ModeStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("sbrMode"));
  setSizeGripEnabled(true);
  mode_ = new QLabel(this);
  mode_->setObjectName(QStringLiteral("sbrModePanel1"));
  mode_->setToolTip(QStringLiteral("Текущий режим работы"));
  mode_->setFixedWidth(WindowPixels(3200));
  mode_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  prompt_ = new QLabel(this);
  prompt_->setObjectName(QStringLiteral("sbrModePanel2"));
  prompt_->setToolTip(QStringLiteral("Подсказка"));
  prompt_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A long prompt (a run's progress, a failure) is cut at the window's edge; it does not widen
  // the window.
  prompt_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // These are normal, not permanent, widgets, so a temporary message from showMessage would hide
  // them. The stretch of 1 gives the prompt all the width that the fixed mode panel leaves.
  addWidget(mode_);
  addWidget(prompt_, 1);
}

void ModeStatusBar::ShowModeText(int workMode) {
  if (workMode == 0) {
    mode_->setText(QString::fromUtf8(kEditingText));
    return;
  }
  const CommandInfo* info = FindCommand(workMode);
  if (info && info->modeText) mode_->setText(QString::fromUtf8(info->modeText));
}

void ModeStatusBar::SetPrompt(const std::string& text) {
  prompt_->setText(QString::fromStdString(text));
}

void ModeStatusBar::PaintPrompt(const std::string& text) {
  SetPrompt(text);
  // setText only schedules a paint, which waits for the event loop; repaint draws before it
  // returns.
  prompt_->repaint();
}

}  // namespace orbalis
