#pragma once
// The oscilloscope window's dialogs for the benchmarks: nothing shown, errors counted, the file
// to open given in advance, the rescale question answered No (its moment kept).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vizor/ui/window_dialogs.h"

namespace vizorbench {

class SilentDialogs : public vizor::WindowDialogs {
 public:
  void ShowError(const std::string&) override { ++errors; }
  std::optional<std::string> ChooseSignalFile() override { return path; }
  bool AskRescale() override {
    asked = std::chrono::steady_clock::now();
    return false;
  }
  void ShowSignalInfo(const vizor::SignalInfoTexts&) override {}
  void PopUpMenu(QMenu&, const QPoint&) override {}
  std::optional<std::string> ChoosePictureFile() override { return std::nullopt; }
  bool StartProgram(const std::string&, const std::string&) override { return false; }
  void PrintPicture(const std::function<void(QPrinter&)>&) override {}
  std::vector<std::string> ChooseSignalFiles() override {
    if (path) return {*path};
    return {};
  }
  std::optional<vizor::SlotPair> ChooseSlotPair(const vizor::SlotPairQuestion&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseSignalSaveFile(const std::string&) override {
    return std::nullopt;
  }
  void ShowNotice(const std::string&) override { ++errors; }
  void ShowAbout() override {}

  std::optional<std::string> path;
  std::chrono::steady_clock::time_point asked;
  int errors = 0;
};

}  // namespace vizorbench
