#pragma once
// A check box whose caption wraps onto several lines inside the box's own size, as the
// workbench's long captions need ("Записывать показания со всех меток ...").

#include <QCheckBox>

namespace orbalis {

class WrappingCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QRect TextRect() const;
};

}  // namespace orbalis
