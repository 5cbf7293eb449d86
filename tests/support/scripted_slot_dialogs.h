#pragma once
// A SlotDialogs fake: the window's side of opening a signal, with scripted file choices and
// rescale answers and every call recorded.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vizor/store/slot_dialogs.h"

namespace testsupport {

class ScriptedSlotDialogs : public vizor::SlotDialogs {
 public:
  std::optional<std::string> ChooseSignalFile() override {
    ++fileDialogs;
    if (files.empty()) return std::nullopt;
    std::string path = files.front();
    files.pop_front();
    return path;
  }
  void SlotLoaded(int slot, const std::string& text) override { legends.push_back({slot, text}); }
  bool AskRescale() override {
    ++rescaleQuestions;
    return rescaleAnswer;
  }

  std::deque<std::string> files;  ///< next chosen files; empty: cancel
  bool rescaleAnswer = false;     ///< the answer to every rescale prompt
  int fileDialogs = 0;
  int rescaleQuestions = 0;
  std::vector<std::pair<int, std::string>> legends;  ///< slot and legend text of every load
};

}  // namespace testsupport
