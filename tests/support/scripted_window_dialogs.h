#pragma once
// A WindowDialogs fake: records errors, questions, information dialogs and slot menus, and
// answers from scripts; prints go to PDF files.

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vizor/ui/window_dialogs.h"

namespace vizortest {

class ScriptedWindowDialogs : public vizor::WindowDialogs {
 public:
  std::vector<std::string> errors;
  std::deque<std::string> paths;  ///< next chosen files; empty: cancel
  /// Next choices of the dialog that takes several files; when none is scripted, the next of
  /// `paths` alone (or cancel).
  std::deque<std::vector<std::string>> fileLists;
  int fileListQuestions = 0;
  std::deque<bool> rescaleAnswers;  ///< next answers to the rescale prompt; empty: "&Нет"
  int rescaleQuestions = 0;
  std::vector<vizor::SignalInfoTexts> infos;
  /// Enabled state of every named item, per opened menu.
  std::vector<std::map<std::string, bool>> menus;
  std::deque<std::string> menuChoices;   ///< item to trigger at the next menu; empty: none
  std::deque<std::string> picturePaths;  ///< next chosen picture files; empty: cancel
  int pictureQuestions = 0;
  /// Programs started, with their folders; `startsSucceed` is what StartProgram answers.
  std::vector<std::pair<std::string, std::string>> started;
  bool startsSucceed = true;
  /// Prints asked for; each goes, as PDF, to the next of `printPaths` (empty: the preview closed
  /// without printing).
  int printRequests = 0;
  std::deque<std::string> printPaths;
  std::vector<vizor::SlotPairQuestion> pairQuestions;
  std::deque<vizor::SlotPair> pairAnswers;  ///< next chosen pairs; empty: cancel
  std::vector<std::string> proposedSaveNames;
  std::deque<std::string> savePaths;  ///< next chosen files to save a signal to; empty: cancel
  std::vector<std::string> notices;
  int abouts = 0;

  void ShowError(const std::string& message) override { errors.push_back(message); }
  std::optional<std::string> ChooseSignalFile() override {
    if (paths.empty()) return std::nullopt;
    std::string path = paths.front();
    paths.pop_front();
    return path;
  }
  std::vector<std::string> ChooseSignalFiles() override {
    ++fileListQuestions;
    if (!fileLists.empty()) {
      std::vector<std::string> files = fileLists.front();
      fileLists.pop_front();
      return files;
    }
    if (std::optional<std::string> path = ChooseSignalFile()) return {*path};
    return {};
  }
  bool AskRescale() override {
    ++rescaleQuestions;
    if (rescaleAnswers.empty()) return false;
    const bool answer = rescaleAnswers.front();
    rescaleAnswers.pop_front();
    return answer;
  }
  void ShowSignalInfo(const vizor::SignalInfoTexts& info) override { infos.push_back(info); }
  std::optional<std::string> ChoosePictureFile() override {
    ++pictureQuestions;
    if (picturePaths.empty()) return std::nullopt;
    std::string path = picturePaths.front();
    picturePaths.pop_front();
    return path;
  }
  bool StartProgram(const std::string& program, const std::string& folder) override {
    started.emplace_back(program, folder);
    return startsSucceed;
  }
  void PrintPicture(const std::function<void(QPrinter&)>& paint) override {
    ++printRequests;
    if (printPaths.empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printPaths.front()));
    printPaths.pop_front();
    paint(printer);
  }
  std::optional<vizor::SlotPair> ChooseSlotPair(const vizor::SlotPairQuestion& question) override {
    pairQuestions.push_back(question);
    if (pairAnswers.empty()) return std::nullopt;
    const vizor::SlotPair answer = pairAnswers.front();
    pairAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> ChooseSignalSaveFile(const std::string& proposedName) override {
    proposedSaveNames.push_back(proposedName);
    if (savePaths.empty()) return std::nullopt;
    std::string path = savePaths.front();
    savePaths.pop_front();
    return path;
  }
  void ShowNotice(const std::string& message) override { notices.push_back(message); }
  void ShowAbout() override { ++abouts; }
  void PopUpMenu(QMenu& menu, const QPoint&) override {
    std::map<std::string, bool> state;
    for (QAction* action : menu.actions()) {
      if (!action->objectName().isEmpty())
        state[action->objectName().toStdString()] = action->isEnabled();
    }
    menus.push_back(state);
    if (menuChoices.empty()) return;
    const std::string choice = menuChoices.front();
    menuChoices.pop_front();
    for (QAction* action : menu.actions()) {
      if (action->objectName().toStdString() == choice && action->isEnabled()) action->trigger();
    }
  }
};

}  // namespace vizortest
