/*
 * Turns a QPainter's calls into SVG text, appended to bytes_ line by line. updateState keeps
 * copies of the painter's state; a draw call builds its style from them and hands it to Enter,
 * which opens or reuses two nested groups, the clip outside and the transform with the style
 * inside, before the element is written. Gradients and clips get their ids from Define and are
 * written ahead of the group that refers to them. Text is held in text_ so that adjoining runs can
 * join, and Enter and end write it out before anything else.
 */
#include "painting/svg_paint_engine.h"

#include <QBuffer>
#include <QColor>
#include <QFontInfo>
#include <QGradient>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QStringList>
#include <QTextItem>
#include <algorithm>
#include <cmath>

#include "painting/svg_document.h"

namespace painting {
namespace {

// Claiming the primitive and pixmap transforms makes the painter hand over shapes and images in
// their own coordinates, so the transform has to be written on the groups.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PatternTransform |
    QPaintEngine::PixmapTransform | QPaintEngine::LinearGradientFill |
    QPaintEngine::RadialGradientFill | QPaintEngine::AlphaBlend | QPaintEngine::PainterPaths |
    QPaintEngine::Antialiasing | QPaintEngine::BrushStroke | QPaintEngine::ConstantOpacity |
    QPaintEngine::PaintOutsidePaintEvent;

/// A length or coordinate: to a thousandth of a unit, without trailing zeros.
QString Number(double value) {
  // SVG has no spelling for infinity or NaN, and one such word would spoil the whole attribute.
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (std::fabs(value) >= 1e7) return QString::number(value, 'g', 12);
  // The fixed form has a decimal point here, so trimming zeros stops there and cannot eat whole
  // digits: 100 goes from "100.000" to "100." to "100".
  QString text = QString::number(value, 'f', 3);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  // Small negatives end up here: -0.0004 is rounded to "-0.000" and trimmed to "-0".
  if (text == QStringLiteral("-0")) return QStringLiteral("0");
  return text;
}

/// A factor of a transform, to eight digits.
QString Factor(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // Significant digits, not decimals: a scale of 0.0001234 cut to thousandths would be 0 and
  // flatten the drawing.
  const QString text = QString::number(value, 'g', 8);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString Point(const QPointF& p) { return Number(p.x()) + QLatin1Char(',') + Number(p.y()); }

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
// Two corners are enough, since an infinite or NaN width or height shows in the bottom right one.
bool Finite(const QRectF& r) { return Finite(r.topLeft()) && Finite(r.bottomRight()); }

/// `text` without what XML 1.0 cannot hold: control characters but tab and line ends, the
/// non-characters U+FFFE and U+FFFF, and halves of surrogate pairs standing alone.
QString XmlCharacters(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A whole pair is copied together and ++i steps past its second half, so a surrogate that
    // reaches the test below stands alone.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      kept += c;
      kept += text.at(++i);
      continue;
    }
    const char16_t u = c.unicode();
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
    kept += c;
  }
  return kept;
}

/// `text` for character data (&, < and > as references) or, `inAttribute`, for an attribute's
/// value between double quotes (also the quote, and the white space an XML reader would turn
/// into spaces).
QString Escaped(const QString& text, bool inAttribute = false) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : XmlCharacters(text)) {
    const char16_t u = c.unicode();
    if (u == u'&') {
      out += QStringLiteral("&amp;");
    } else if (u == u'<') {
      out += QStringLiteral("&lt;");
    } else if (u == u'>') {
      // Needed for the sequence "]]>", which XML does not allow in character data.
      out += QStringLiteral("&gt;");
    } else if (inAttribute && (u == u'"' || u == u'\t' || u == u'\n' || u == u'\r')) {
      out += u == u'"' ? QStringLiteral("&quot;") : QStringLiteral("&#%1;").arg(int(u));
    } else {
      out += c;
    }
  }
  return out;
}

// The leading space lets attributes be strung together after a tag name. The value goes in as it
// stands, so text that may hold quotes or markup has to pass through Escaped first, as the font
// families do.
QString Attribute(const char* name, const QString& value) {
  return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// Empty for the identity, so an untransformed group carries no attribute. GradientId relies on the
// result starting with " transform=" to rename it.
QString TransformAttribute(const QTransform& t) {
  if (t.isIdentity()) return {};
  if (t.type() == QTransform::TxTranslate) {
    return Attribute("transform",
                     QStringLiteral("translate(%1,%2)").arg(Factor(t.dx()), Factor(t.dy())));
  }
  // Both sides count the same way: x becomes m11·x + m21·y + dx, which is SVG's a·x + c·y + e, so
  // the six factors go over in this order.
  return Attribute("transform", QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
                                    .arg(Factor(t.m11()), Factor(t.m12()), Factor(t.m21()),
                                         Factor(t.m22()), Factor(t.dx()), Factor(t.dy())));
}

/// The path's outline as SVG path data. A subpath that ends where it began is closed ("Z"), as
/// the painter's stroker then joins its ends instead of capping them.
QString PathData(const QPainterPath& path) {
  QString d;
  const int count = path.elementCount();
  QPointF start;
  int startIndex = 0;
  // A subpath ends at the path's last element or just before the next move.
  auto endsSubpath = [&](int i) {
    return i + 1 >= count || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
  };
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (!d.isEmpty()) d += QLatin1Char(' ');
    switch (e.type) {
      case QPainterPath::MoveToElement:
        start = e;
        startIndex = i;
        d += QLatin1Char('M') + Point(e);
        break;
      case QPainterPath::LineToElement:
        // The closing line is left out because "Z" draws it: a triangle is written "M0,0 L10,0
        // L10,10 Z". The index test keeps a lone line back to its own start as an "L", so that it
        // is still a capped dot and not a closed shape.
        if (QPointF(e) == start && endsSubpath(i) && i > startIndex + 1) {
          d += QLatin1Char('Z');
        } else {
          d += QLatin1Char('L') + Point(e);
        }
        break;
      case QPainterPath::CurveToElement: {
        // A curve takes three elements: its first control point here, then the second control
        // point and the end as data elements. If they are not all there, the data stops before the
        // curve, without the space already added.
        if (i + 2 >= count) return d.trimmed();
        const QPointF end = path.elementAt(i + 2);
        d += QLatin1Char('C') + Point(e) + QLatin1Char(' ') + Point(path.elementAt(i + 1)) +
             QLatin1Char(' ') + Point(end);
        // Steps over the two data elements, so the loop does not meet them and endsSubpath looks
        // at what follows the whole curve. Unlike a closing line, the curve stays and "Z" is added
        // after it.
        i += 2;
        if (end == start && endsSubpath(i)) d += QStringLiteral(" Z");
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  return d;
}

QString Points(const QPointF* points, int count) {
  QString text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += QLatin1Char(' ');
    text += Point(points[i]);
  }
  return text;
}

/// A CSS family name: as it is where it is a plain sequence of words, else quoted.
QString FamilyName(const QString& family) {
  // A CSS name without quotes may not begin with a digit.
  bool plain = !family.isEmpty() && !family.at(0).isDigit();
  for (const QChar c : family) {
    plain = plain && (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'));
  }
  if (plain) return family;
  QString quoted = family;
  // An apostrophe inside would end the quoted name early, so it is dropped.
  quoted.remove(QLatin1Char('\''));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

/// The font's families: the one the text is drawn in here, the ones asked for, and the generic
/// family of its style, for a viewer that has none of them.
QString FontFamilies(const QFont& font) {
  QStringList names;
  auto add = [&](const QString& name) {
    // CSS matches family names in any letter case, so "arial" asked for and "Arial" found are
    // listed once.
    if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
  };
  const QFontInfo used(font);
  add(used.family());
  for (const QString& family : font.families()) add(family);
  QStringList written;
  // Quoted only now, so that the duplicate test above compares bare names.
  for (const QString& name : names) written << FamilyName(name);
  switch (font.styleHint()) {
    case QFont::Serif:
      written << QStringLiteral("serif");
      break;
    case QFont::TypeWriter:
    case QFont::Monospace:
      written << QStringLiteral("monospace");
      break;
    case QFont::Cursive:
      written << QStringLiteral("cursive");
      break;
    case QFont::Fantasy:
      written << QStringLiteral("fantasy");
      break;
    default:
      // Without a telling style hint, the pitch of the font actually matched decides.
      written << (used.fixedPitch() ? QStringLiteral("monospace") : QStringLiteral("sans-serif"));
  }
  return written.join(QStringLiteral(", "));
}

// The CSS keyword nearest to a QFont stretch in percent. On a tie the narrower one stays, as only
// a smaller distance replaces it: 106 is 6 away from both 100 and 112 and gives "normal".
QString StretchKeyword(int stretch) {
  struct Keyword {
    int stretch;
    const char* name;
  };
  static constexpr Keyword kKeywords[] = {
      {50, "ultra-condensed"}, {62, "extra-condensed"}, {75, "condensed"},
      {87, "semi-condensed"},  {100, "normal"},         {112, "semi-expanded"},
      {125, "expanded"},       {150, "extra-expanded"}, {200, "ultra-expanded"}};
  const Keyword* nearest = &kKeywords[0];
  for (const Keyword& k : kKeywords) {
    if (std::abs(k.stretch - stretch) < std::abs(nearest->stretch - stretch)) nearest = &k;
  }
  return QLatin1String(nearest->name);
}

QString PngDataUrl(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // An empty result tells drawImage that the encoding failed, and it then writes no element.
  if (!image.save(&buffer, "PNG")) return {};
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

}  // namespace

SvgPaintEngine::SvgPaintEngine(QSize size) : QPaintEngine(kFeatures), size_(size) {}

// Indents by one space a level. depth_ is raised after an opening tag is written and lowered
// before its closing tag, so the two line up.
void SvgPaintEngine::Line(const QString& text) {
  bytes_ += QByteArray(depth_, ' ');
  bytes_ += text.toUtf8();
  bytes_ += '\n';
}

bool SvgPaintEngine::begin(QPaintDevice*) {
  if (done_) return false;  // a document is painted once
  Line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  const QString width = QString::number(size_.width());
  const QString height = QString::number(size_.height());
  Line(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
                      "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
           .arg(width, height));
  ++depth_;
  // Written once, here, so a title set after the painter has begun no longer gets in.
  if (!title_.isEmpty())
    Line(QStringLiteral("<title>") + Escaped(title_) + QStringLiteral("</title>"));
  return true;
}

bool SvgPaintEngine::end() {
  // The order follows the nesting: held text belongs inside the style group, and the style group
  // inside the clip group.
  FlushText();
  CloseStyleGroup();
  CloseClipGroup();
  --depth_;
  Line(QStringLiteral("</svg>"));
  done_ = true;
  return true;
}

void SvgPaintEngine::updateState(const QPaintEngineState& state) {
  // Only the parts flagged as changed are read; the others keep their copies from earlier calls.
  const DirtyFlags flags = state.state();
  if (flags & DirtyPen) pen_ = state.pen();
  if (flags & DirtyBrush) brush_ = state.brush();
  if (flags & DirtyBrushOrigin) brushOrigin_ = state.brushOrigin();
  if (flags & DirtyFont) font_ = state.font();
  if (flags & DirtyOpacity) opacity_ = state.opacity();
  // The transform first: a clip given with it is in the coordinates it sets.
  if (flags & DirtyTransform) transform_ = state.transform();
  if (flags & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled();
  if (flags & (DirtyClipPath | DirtyClipRegion)) {
    QPainterPath given;
    if (flags & DirtyClipPath) {
      given = state.clipPath();
    } else {
      given.addRegion(state.clipRegion());
    }
    // The clip is kept in the device's coordinates. A later change of transform then leaves it in
    // place, clips given under different transforms can be intersected, and its group can stand
    // outside the one with the transform.
    const QPainterPath mapped = transform_.map(given);
    switch (state.clipOperation()) {
      case Qt::NoClip:
        clip_.reset();
        break;
      case Qt::ReplaceClip:
        clip_ = mapped;
        break;
      case Qt::IntersectClip:
        // With no clip so far, the first one is taken whole.
        clip_ = clip_ ? clip_->intersected(mapped) : mapped;
        break;
    }
    // Giving a clip also switches clipping on, so this comes after the enabled flag is read and
    // overrides it.
    clipEnabled_ = state.clipOperation() != Qt::NoClip;
  }
}

// Gives the attribute `name` ("fill" or "stroke") and, where needed, its "-opacity". For a
// gradient it may also queue a definition, so it has to run before Enter, which writes the queue.
QString SvgPaintEngine::PaintAttributes(const char* name, const QBrush& brush) {
  const QString opacityName = QLatin1String(name) + QStringLiteral("-opacity");
  QColor colour = brush.color();
  switch (brush.style()) {
    case Qt::NoBrush:
      return Attribute(name, QStringLiteral("none"));
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern: {
      QString attributes =
          Attribute(name, QStringLiteral("url(#") + GradientId(brush) + QLatin1Char(')'));
      // The stops carry their own alpha, so just the painter's opacity is added here.
      if (opacity_ < 1.0) {
        attributes += QLatin1Char(' ') + opacityName + QStringLiteral("=\"") + Number(opacity_) +
                      QLatin1Char('"');
      }
      return attributes;
    }
    case Qt::ConicalGradientPattern:
      // The painter draws these as an image; a colour should one come here all the same.
      if (!brush.gradient()->stops().isEmpty()) colour = brush.gradient()->stops().first().second;
      break;
    default:
      break;
  }
  QString attributes = Attribute(name, colour.name(QColor::HexRgb));
  // Written apart because the #rrggbb form has no alpha. A half-transparent colour under a painter
  // opacity of 0.5 comes to about 0.25.
  const double alpha = colour.alphaF() * opacity_;
  if (alpha < 1.0) {
    attributes +=
        QLatin1Char(' ') + opacityName + QStringLiteral("=\"") + Number(alpha) + QLatin1Char('"');
  }
  return attributes;
}

// Builds the definition with "%1" in place of its id, so that equal gradients give equal text and
// Define can recognise them.
QString SvgPaintEngine::GradientId(const QBrush& brush) {
  const QGradient& gradient = *brush.gradient();
  QString text;
  if (gradient.type() == QGradient::RadialGradient) {
    const auto& radial = static_cast<const QRadialGradient&>(gradient);
    text = QStringLiteral("<radialGradient id=\"%1\"") +
           Attribute("cx", Number(radial.center().x())) +
           Attribute("cy", Number(radial.center().y())) +
           Attribute("r", Number(radial.centerRadius())) +
           Attribute("fx", Number(radial.focalPoint().x())) +
           Attribute("fy", Number(radial.focalPoint().y()));
  } else {
    // PaintAttributes comes here for linear and radial patterns alone, so a gradient that is not
    // radial is linear.
    const auto& linear = static_cast<const QLinearGradient&>(gradient);
    text = QStringLiteral("<linearGradient id=\"%1\"") +
           Attribute("x1", Number(linear.start().x())) +
           Attribute("y1", Number(linear.start().y())) +
           Attribute("x2", Number(linear.finalStop().x())) +
           Attribute("y2", Number(linear.finalStop().y()));
  }
  // In the object modes the points run from 0 to 1 across the painted shape, which is SVG's
  // objectBoundingBox.
  const bool box = gradient.coordinateMode() == QGradient::ObjectBoundingMode ||
                   gradient.coordinateMode() == QGradient::ObjectMode;
  text += Attribute("gradientUnits",
                    box ? QStringLiteral("objectBoundingBox") : QStringLiteral("userSpaceOnUse"));
  // The remaining spread, padding with the end colours, is SVG's default and needs no attribute.
  if (gradient.spread() == QGradient::ReflectSpread) {
    text += Attribute("spreadMethod", QStringLiteral("reflect"));
  } else if (gradient.spread() == QGradient::RepeatSpread) {
    text += Attribute("spreadMethod", QStringLiteral("repeat"));
  }
  // The brush's own transform applies first, then the shift to the origin: scaled by 2 with the
  // origin at (10, 0), x = 5 goes to 10 and then to 20.
  const QTransform placed =
      brush.transform() * QTransform::fromTranslate(brushOrigin_.x(), brushOrigin_.y());
  if (!placed.isIdentity()) {
    text += TransformAttribute(placed).replace(QStringLiteral(" transform="),
                                               QStringLiteral(" gradientTransform="));
  }
  text += QLatin1Char('>');
  for (const QGradientStop& stop : gradient.stops()) {
    // The line breaks matter: WriteDefinitions splits the text at them to indent each line.
    text += QStringLiteral("\n <stop") + Attribute("offset", Number(stop.first)) +
            Attribute("stop-color", stop.second.name(QColor::HexRgb));
    if (stop.second.alpha() < 255) text += Attribute("stop-opacity", Number(stop.second.alphaF()));
    text += QStringLiteral("/>");
  }
  text += gradient.type() == QGradient::RadialGradient ? QStringLiteral("\n</radialGradient>")
                                                       : QStringLiteral("\n</linearGradient>");
  return Define(text, "gradient");
}

// The id of the clip in force, or an empty string where nothing is clipped. Calling it again is
// harmless, as Define returns the same id for the same outline.
QString SvgPaintEngine::ClipId() {
  if (!clipEnabled_ || !clip_) return {};
  QString text;
  const QString d = PathData(*clip_);
  if (d.isEmpty()) {
    text = QStringLiteral("<clipPath id=\"%1\"/>");  // nothing is shown
  } else {
    text = QStringLiteral("<clipPath id=\"%1\">\n <path") + Attribute("d", d) +
           (clip_->fillRule() == Qt::OddEvenFill ? Attribute("clip-rule", QStringLiteral("evenodd"))
                                                 : QString()) +
           QStringLiteral("/>\n</clipPath>");
  }
  return Define(text, "clip");
}

// Returns the id for a definition whose "%1" stands where the id goes. Text seen before gets its
// earlier id; new text gets the next number, counted across both kinds (gradient1, clip2), and
// waits in pendingDefinitions_. The caller's reference is good only once WriteDefinitions has run.
QString SvgPaintEngine::Define(const QString& text, const char* kind) {
  auto known = definitionIds_.find(text);
  if (known != definitionIds_.end()) return known->second;
  const QString id = QLatin1String(kind) + QString::number(++definitions_);
  definitionIds_.emplace(text, id);
  pendingDefinitions_.push_back(text.arg(id));
  return id;
}

void SvgPaintEngine::WriteDefinitions() {
  if (pendingDefinitions_.empty()) return;
  Line(QStringLiteral("<defs>"));
  ++depth_;
  for (const QString& definition : pendingDefinitions_) {
    for (const QString& line : definition.split(QLatin1Char('\n'))) Line(line);
  }
  --depth_;
  Line(QStringLiteral("</defs>"));
  // Only the queue is emptied. definitionIds_ stays, so later uses refer back to what is already
  // written.
  pendingDefinitions_.clear();
}

void SvgPaintEngine::CloseStyleGroup() {
  // Unset means that no group is open; an empty string is an open <g> without attributes.
  if (!styleGroup_) return;
  --depth_;
  Line(QStringLiteral("</g>"));
  styleGroup_.reset();
}

void SvgPaintEngine::CloseClipGroup() {
  if (!clipGroup_) return;
  // Unlike the style group, an empty string here means drawing without a clip, for which no <g>
  // was opened and none may be closed.
  if (!clipGroup_->isEmpty()) {
    --depth_;
    Line(QStringLiteral("</g>"));
  }
  clipGroup_.reset();
}

// Makes the open groups fit the next element: the current clip outside, the current transform and
// `style` inside. Neighbouring elements with the same state share their groups, so ten lines in
// one pen stand in a single <g>. Held text goes out first, while the groups it was drawn in are
// still open.
void SvgPaintEngine::Enter(const QString& style) {
  FlushText();
  const QString clip = ClipId();
  const QString groupStyle = TransformAttribute(transform_) + style;
  // An unset clipGroup_ differs even from an empty id, so the first element always passes here.
  // The style group lies inside the clip group and has to close before it; being unset then, it is
  // opened anew below.
  if (clipGroup_ != clip) {
    CloseStyleGroup();
    CloseClipGroup();
    WriteDefinitions();
    if (!clip.isEmpty()) {
      Line(QStringLiteral("<g clip-path=\"url(#") + clip + QStringLiteral(")\">"));
      ++depth_;
    }
    clipGroup_ = clip;
  }
  if (styleGroup_ != groupStyle) {
    CloseStyleGroup();
    // Nothing is left to write if the clip has just changed. Otherwise a new gradient lands inside
    // the open clip group, where references by id still reach it.
    WriteDefinitions();
    Line(QStringLiteral("<g") + groupStyle + QLatin1Char('>'));
    ++depth_;
    styleGroup_ = groupStyle;
  }
}

QString SvgPaintEngine::ShapeStyle(bool filled, Qt::FillRule rule) {
  QString style =
      filled ? PaintAttributes("fill", brush_) : Attribute("fill", QStringLiteral("none"));
  // SVG fills by the nonzero rule unless told otherwise, so only the even-odd rule is written.
  if (filled && brush_.style() != Qt::NoBrush && rule == Qt::OddEvenFill) {
    style += Attribute("fill-rule", QStringLiteral("evenodd"));
  }
  if (pen_.style() == Qt::NoPen) return style + Attribute("stroke", QStringLiteral("none"));
  style += PaintAttributes("stroke", pen_.brush());
  // A pen of width 0 is Qt's thinnest line, one pixel at any scale. It counts as cosmetic, so the
  // next attribute keeps it from scaling.
  const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
  style += Attribute("stroke-width", Number(width));
  if (pen_.isCosmetic()) style += Attribute("vector-effect", QStringLiteral("non-scaling-stroke"));
  const Qt::PenCapStyle cap = pen_.capStyle();
  style += Attribute("stroke-linecap", QLatin1String(cap == Qt::SquareCap  ? "square"
                                                     : cap == Qt::RoundCap ? "round"
                                                                           : "butt"));
  const Qt::PenJoinStyle join = pen_.joinStyle();
  if (join == Qt::BevelJoin || join == Qt::RoundJoin) {
    style += Attribute("stroke-linejoin", QLatin1String(join == Qt::BevelJoin ? "bevel" : "round"));
  } else {
    // The painter's miter limit counts from the join's centre, SVG's across the whole miter;
    // only the SVG-like join of the painter counts as SVG does.
    const double limit = join == Qt::SvgMiterJoin ? pen_.miterLimit() : 2.0 * pen_.miterLimit();
    style += Attribute("stroke-linejoin", QStringLiteral("miter")) +
             Attribute("stroke-miterlimit", Number(std::max(1.0, limit)));
  }
  if (pen_.style() != Qt::SolidLine) {
    QStringList dashes;
    // Qt counts dashes in pen widths, SVG in units: a pattern of 4, 2 with a pen 3 wide becomes
    // "12,6". The offset below is scaled the same way.
    for (const qreal dash : pen_.dashPattern()) dashes << Number(dash * width);
    if (!dashes.isEmpty()) {
      style += Attribute("stroke-dasharray", dashes.join(QLatin1Char(',')));
      if (pen_.dashOffset() != 0) {
        style += Attribute("stroke-dashoffset", Number(pen_.dashOffset() * width));
      }
    }
  }
  return style;
}

QString SvgPaintEngine::TextStyle(const QFont& font) {
  // The painter draws glyphs in the pen's colour, which in SVG is the text's fill.
  QString style =
      PaintAttributes("fill", pen_.brush()) + Attribute("stroke", QStringLiteral("none"));
  style += Attribute("font-family", Escaped(FontFamilies(font), true));
  // A size in pixels is written as the matched font has it: a bitmap font (all that some systems
  // offer for a family) keeps its one size whatever was asked.
  const int pixels = font.pixelSize() > 0 ? std::max(QFontInfo(font).pixelSize(), 1) : 0;
  // 12 points come to 12 · 96 / 72 = 16 units.
  const double size =
      pixels > 0 ? pixels : font.pointSizeF() * SvgDocument::kResolution / 72.0;
  style += Attribute("font-size", Number(size));
  // Rounded to the nearest hundred within CSS's 100 to 900: 449 gives 400, 450 gives 500, and 1 is
  // raised from 0 to 100.
  const int weight = std::clamp((font.weight() + 50) / 100 * 100, 100, 900);
  if (weight != 400) style += Attribute("font-weight", QString::number(weight));
  if (font.style() == QFont::StyleItalic)
    style += Attribute("font-style", QStringLiteral("italic"));
  if (font.style() == QFont::StyleOblique)
    style += Attribute("font-style", QStringLiteral("oblique"));
  if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) {
    style += Attribute("font-stretch", StretchKeyword(font.stretch()));
  }
  if (font.letterSpacingType() == QFont::AbsoluteSpacing && font.letterSpacing() != 0) {
    style += Attribute("letter-spacing", Number(font.letterSpacing()));
  }
  if (font.wordSpacing() != 0) style += Attribute("word-spacing", Number(font.wordSpacing()));
  return style;
}

void SvgPaintEngine::drawRects(const QRectF* rects, int count) {
  for (int i = 0; i < count; ++i) {
    // SVG takes no negative sizes: a rectangle at x = 10 with width -4 becomes x = 6 with width 4.
    const QRectF r = rects[i].normalized();
    if (!Finite(r)) continue;
    if (r.width() == 0 || r.height() == 0) {
      // SVG draws no rectangle without an area; the painter strokes it as a line.
      QPainterPath path;
      path.addRect(r);
      drawPath(path);
      continue;
    }
    Enter(ShapeStyle(true, Qt::WindingFill));  // the rule does not matter to a simple shape
    Line(QStringLiteral("<rect") + Attribute("x", Number(r.x())) + Attribute("y", Number(r.y())) +
         Attribute("width", Number(r.width())) + Attribute("height", Number(r.height())) +
         QStringLiteral("/>"));
  }
}

void SvgPaintEngine::drawLines(const QLineF* lines, int count) {
  // Lines have no fill, so without a pen there is nothing to show and no group is opened.
  if (pen_.style() == Qt::NoPen) return;
  for (int i = 0; i < count; ++i) {
    const QLineF& line = lines[i];
    if (!Finite(line.p1()) || !Finite(line.p2())) continue;
    if (line.p1() == line.p2()) {
      // As the painter draws it: a dot where the caps give the line a size, else nothing.
      if (pen_.capStyle() != Qt::FlatCap) {
        const QPointF p = line.p1();
        QPaintEngine::drawPoints(&p, 1);
      }
      continue;
    }
    // Nothing is filled, so the rule passed here has no effect.
    Enter(ShapeStyle(false, Qt::OddEvenFill));
    Line(QStringLiteral("<line") + Attribute("x1", Number(line.x1())) +
         Attribute("y1", Number(line.y1())) + Attribute("x2", Number(line.x2())) +
         Attribute("y2", Number(line.y2())) + QStringLiteral("/>"));
  }
}

void SvgPaintEngine::drawEllipse(const QRectF& rect) {
  const QRectF r = rect.normalized();
  if (!Finite(r)) return;
  // SVG does not draw an ellipse with a zero radius, so a flat one goes out as a path, whose
  // stroke still shows.
  if (r.width() == 0 || r.height() == 0) {
    QPainterPath path;
    path.addEllipse(r);
    drawPath(path);
    return;
  }
  Enter(ShapeStyle(true, Qt::WindingFill));
  const QString centre =
      Attribute("cx", Number(r.center().x())) + Attribute("cy", Number(r.center().y()));
  // Compared after normalizing, so both sizes are positive: a 10 by 10 rectangle at (0, 0) gives
  // centre (5, 5) and radius 5.
  if (r.width() == r.height()) {
    Line(QStringLiteral("<circle") + centre + Attribute("r", Number(r.width() / 2)) +
         QStringLiteral("/>"));
  } else {
    Line(QStringLiteral("<ellipse") + centre + Attribute("rx", Number(r.width() / 2)) +
         Attribute("ry", Number(r.height() / 2)) + QStringLiteral("/>"));
  }
}

void SvgPaintEngine::drawPath(const QPainterPath& path) {
  // Qt also calls a path empty when it holds a single move, which would draw nothing.
  if (path.isEmpty()) return;
  const QString d = PathData(path);
  if (d.isEmpty()) return;
  Enter(ShapeStyle(true, path.fillRule()));
  Line(QStringLiteral("<path") + Attribute("d", d) + QStringLiteral("/>"));
}

void SvgPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  if (count < 2) return;
  // One bad point drops the whole shape; leaving out just that point would change the outline.
  for (int i = 0; i < count; ++i) {
    if (!Finite(points[i])) return;
  }
  const bool polyline = mode == PolylineMode;
  // A polyline back at its start is stroked closed, with a join there.
  const bool closedLine = polyline && count > 2 && points[0] == points[count - 1];
  if (polyline && !closedLine) {
    if (pen_.style() == Qt::NoPen) return;
    Enter(ShapeStyle(false, Qt::OddEvenFill));
    Line(QStringLiteral("<polyline") + Attribute("points", Points(points, count)) +
         QStringLiteral("/>"));
    return;
  }
  // A closed polyline comes here too, as an outline without fill. Convex polygons take the
  // even-odd rule, which fills them just as the other rule would.
  Enter(ShapeStyle(!polyline, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill));
  // <polygon> returns to its start by itself, so a closed polyline's repeated last point is left
  // out: four points with the first given again are written as three.
  Line(QStringLiteral("<polygon") +
       Attribute("points", Points(points, closedLine ? count - 1 : count)) + QStringLiteral("/>"));
}

void SvgPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
  drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void SvgPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
  const QRectF r = target.normalized();
  if (image.isNull() || !Finite(r) || r.isEmpty()) return;
  // Widened to whole pixels and cut to the image: from x = 1.5 with width 2 it takes pixels 1 to
  // 3.
  const QRect part = source.toAlignedRect() & image.rect();
  if (part.isEmpty()) return;
  const QString url = PngDataUrl(part == image.rect() ? image : image.copy(part));
  if (url.isEmpty()) return;
  // No fill or stroke applies to an image, so the group carries the transform at most and the
  // opacity goes on the element.
  Enter(QString());
  Line(QStringLiteral("<image") + Attribute("x", Number(r.x())) + Attribute("y", Number(r.y())) +
       Attribute("width", Number(r.width())) + Attribute("height", Number(r.height())) +
       Attribute("preserveAspectRatio", QStringLiteral("none")) +
       (opacity_ < 1.0 ? Attribute("opacity", Number(opacity_)) : QString()) +
       Attribute("xlink:href", url) + QStringLiteral("/>"));
}

void SvgPaintEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
  if (pen_.style() == Qt::NoPen || !Finite(at)) return;
  const QString text = item.text();
  if (text.isEmpty()) {
    QPaintEngine::drawTextItem(at, item);  // glyphs without characters: their outlines
    return;
  }
  const QString style = TextStyle(item.font());
  // The same string Enter makes for its group, so comparing it covers the transform as well as the
  // font and colour.
  const QString groupStyle = TransformAttribute(transform_) + style;
  const double width = item.width();
  // A run joins the held text if style, clip and baseline agree and it starts where the last one
  // ended: after a run at x = 10 that is 25.3 wide, the next has to start at about 35.3. Any
  // element drawn in between has flushed text_ through Enter, so the order of drawing is kept.
  if (text_ && text_->style == groupStyle && clipGroup_ == ClipId() && text_->y == at.y() &&
      std::fabs(text_->next - at.x()) < 0.01) {
    // Each run has its own x, so a viewer whose font is wider or narrower does not add up the
    // difference along the line.
    text_->element += QStringLiteral("<tspan") + Attribute("x", Number(at.x())) + QLatin1Char('>') +
                      Escaped(text) + QStringLiteral("</tspan>");
    text_->next = at.x() + width;
    return;
  }
  // Comes before text_ is set, as Enter flushes held text: the other way round, this run would be
  // written before its own group is open.
  Enter(style);
  text_ =
      GatheredText{groupStyle, at.y(), at.x() + width,
                   QStringLiteral("<text xml:space=\"preserve\"") + Attribute("x", Number(at.x())) +
                       Attribute("y", Number(at.y())) + QLatin1Char('>') + Escaped(text)};
}

void SvgPaintEngine::FlushText() {
  // With nothing held this does nothing, so Enter can call it before every element.
  if (!text_) return;
  Line(text_->element + QStringLiteral("</text>"));
  text_.reset();
}

}  // namespace painting
