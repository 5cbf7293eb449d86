#pragma once
// A QGuiApplication for the whole test program (text drawing needs one), on the offscreen
// platform.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace testsupport {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vizor-tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace testsupport
