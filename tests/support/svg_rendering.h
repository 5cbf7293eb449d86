#pragma once
// An SVG document rendered back to pixels by a renderer that is not the suite's: Qt's own
// QSvgRenderer, where the build finds Qt Svg (Debian's qt6-svg on Linux). The Qt the Windows
// programs are built with has no Qt Svg; there the tests check the SVG's text only.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace testsupport {

/// Whether RenderSvg can render here.
bool CanRenderSvg();

/// `svg` rendered onto white pixels of `size` (its view box stretched over them); nothing where
/// no renderer is there or the document is not one it reads.
std::optional<QImage> RenderSvg(const QByteArray& svg, QSize size);

/// The root's view box ("0 0 460 381"), read with QXmlStreamReader; empty if there is none.
QString SvgViewBox(const QByteArray& svg);

}  // namespace testsupport
