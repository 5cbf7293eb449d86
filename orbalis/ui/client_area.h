#pragma once
// `frmMainClient`, the main window's client area: the places of the two toolbars, the canvas
// `pbScheme` with its scroll bar `hsbMain`, the banner `imgInfo` and the three property panels at
// one place, `fraCalculate` in front and `fraInput` at the back; and its resize layout in twips,
// from the window's outer size. The window reacts to the widgets.

#include <QWidget>

#include "orbalis/core/input_files.h"
#include "orbalis/core/simulation_run.h"
#include "orbalis/panels/panel_context.h"

class QScrollBar;
class QToolBar;

namespace orbalis {

class BlockPanel;
class CalculatePanel;
class InputPanel;
class SchemeView;

/// Twips to pixels, rounded as the window's layout rounds them.
int WindowPixels(double twips);
/// Pixels to twips.
int WindowTwips(int pixels);
/// Centres `window` horizontally on the screen; vertically when the screen is at least 9000
/// twips high, else its top at the screen's top.
void CentreOnScreen(QWidget& window);

class ClientArea : public QWidget {
  Q_OBJECT

 public:
  /// The panels edit the scheme of `context`; the input panel changes files through
  /// `inputFiles`, the calculation panel drives `run`.
  ClientArea(const PanelContext& context, InputFiles& inputFiles, SimulationRun& run,
             QWidget* parent);

  /// The area's size in pixels when the window has its design size of 9495 × 6060 twips.
  static QSize DesignSize();
  /// Puts the toolbars at their places: `tbrMode` at the left, `tbrCall` at the right edge.
  void PlaceToolbars(QToolBar* modeToolbar, QToolBar* callToolbar);

  SchemeView* pbScheme() const { return pbScheme_; }
  QScrollBar* hsbMain() const { return hsbMain_; }
  BlockPanel* fraBlock() const { return fraBlock_; }
  InputPanel* fraInput() const { return fraInput_; }
  CalculatePanel* fraCalculate() const { return fraCalculate_; }
  QWidget* imgInfo() const { return imgInfo_; }

 signals:
  /// Everything is placed for the new size: the scroll range, the picture and its frames follow.
  void laidOut();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// The resize layout, for the window's outer size in twips.
  void LayOut();

  QToolBar* tbrCall_ = nullptr;
  SchemeView* pbScheme_;
  QScrollBar* hsbMain_;
  BlockPanel* fraBlock_;
  InputPanel* fraInput_;
  CalculatePanel* fraCalculate_;
  QWidget* imgInfo_;
};

}  // namespace orbalis
