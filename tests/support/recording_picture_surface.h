#pragma once
// A PictureSurface fake: records every call of the picture tools and keeps a real picture, on
// which the rectangles are drawn by the drawing's inversion, so that a test sees each one
// removed again.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "vizor/drawing/focus_rect.h"
#include "vizor/picture_tools/picture_tools.h"

namespace testsupport {

class RecordingPictureSurface : public vizor::PictureSurface {
 public:
  RecordingPictureSurface()
      : picture(460, 381, QImage::Format_RGB32), blank(460, 381, QImage::Format_RGB32) {
    picture.fill(Qt::white);
    blank.fill(Qt::white);
  }

  void InvertRect(const vizor::TPixelRect& rect) override {
    inverted.push_back(rect);
    vizor::InvertFocusRect(picture, rect);
  }
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) override {
    pixels.push_back({x, y, rgb});
    if (picture.valid(x, y)) picture.setPixel(x, y, 0xFF000000u | rgb);
  }
  void RefreshImage() override { ++imageRefreshes; }
  void RefreshWindow() override { ++windowRefreshes; }
  void SetCrossCursor(bool c) override { cross = c; }
  void ReScale() override {
    ++rescales;
    picture.fill(Qt::white);
  }
  void ShowCursorReadout(const std::string& text) override { readout = text; }

  bool Clean() const { return picture == blank; }

  QImage picture;
  QImage blank;
  std::vector<vizor::TPixelRect> inverted;
  struct Pixel {
    std::int32_t x, y;
    std::uint32_t rgb;
  };
  std::vector<Pixel> pixels;
  int imageRefreshes = 0;
  int windowRefreshes = 0;
  int rescales = 0;
  bool cross = false;
  std::string readout;
};

}  // namespace testsupport
