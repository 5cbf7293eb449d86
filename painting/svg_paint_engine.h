#pragma once
// The paint engine behind SvgDocument: turns what a QPainter draws into SVG 1.1 elements as it
// comes. Consecutive elements of one look (pen, brush, font, transform, clip) share a group that
// carries it; gradients and clip paths are written once, each where it is first needed. What the
// engine does not take on (pattern and conical fills, perspective, blend modes) QPainter draws
// into an image, which comes here as an embedded PNG.

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QString>
#include <QTransform>
#include <map>
#include <optional>
#include <vector>

namespace painting {

class SvgPaintEngine : public QPaintEngine {
 public:
  explicit SvgPaintEngine(QSize size);

  void SetTitle(const QString& title) { title_ = title; }
  /// What is written so far; the whole document once the painter has ended.
  const QByteArray& Bytes() const { return bytes_; }

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;

  using QPaintEngine::drawEllipse;
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  void drawRects(const QRectF* rects, int count) override;
  void drawLines(const QLineF* lines, int count) override;
  void drawEllipse(const QRectF& rect) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& at, const QTextItem& item) override;
  Type type() const override { return QPaintEngine::SVG; }

 private:
  /// The presentation attributes of a shape (" fill=... stroke=..."); `filled`: whether the
  /// brush fills it (not for lines), by `rule`.
  QString ShapeStyle(bool filled, Qt::FillRule rule);
  /// Those of a text: the pen's paint as its fill, and the font.
  QString TextStyle(const QFont& font);
  /// `name`="paint" (and `name`-opacity) for `brush`: a colour, a gradient or none.
  QString PaintAttributes(const char* name, const QBrush& brush);
  QString GradientId(const QBrush& brush);
  QString ClipId();
  /// The id of the definition `text` (its id "%1"), made `kind`N and written before the next
  /// group the first time.
  QString Define(const QString& text, const char* kind);
  /// Opens the groups an element drawn now needs (closing those it does not).
  void Enter(const QString& style);
  void CloseStyleGroup();
  void CloseClipGroup();
  void WriteDefinitions();
  void Line(const QString& text);
  /// Writes the text being gathered, if any.
  void FlushText();

  QSize size_;
  QString title_;
  QByteArray bytes_;
  bool done_ = false;
  int depth_ = 0;

  QPen pen_;
  QBrush brush_;
  QPointF brushOrigin_;
  QFont font_;
  QTransform transform_;
  double opacity_ = 1.0;
  std::optional<QPainterPath> clip_;  ///< in the document's own units
  bool clipEnabled_ = false;

  std::map<QString, QString> definitionIds_;  ///< a definition's text without its id -> its id
  std::vector<QString> pendingDefinitions_;   ///< made, not yet written
  int definitions_ = 0;
  std::optional<QString> clipGroup_;   ///< the clip of the open clip group ("" for none)
  std::optional<QString> styleGroup_;  ///< the attributes of the open style group

  /// A text being gathered: the painter lays a line out in pieces (one for each script or font),
  /// which follow one another on one baseline; they become one <text>, each piece at its place.
  struct GatheredText {
    QString style;    ///< its group's attributes
    double y = 0;     ///< the baseline
    double next = 0;  ///< where a piece that continues it begins
    QString element;  ///< "<text ...>piece<tspan x=...>piece</tspan>..." so far
  };
  std::optional<GatheredText> text_;
};

}  // namespace painting
