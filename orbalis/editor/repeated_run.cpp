#include "orbalis/editor/repeated_run.h"

#include <new>

#include "orbalis/editor/edit_history.h"

namespace orbalis {

MessageAnswer RepeatedRun::QuietDialogs::ShowMessage(const std::string&, const std::string& text,
                                                     MessageIcon icon, MessageButtons buttons) {
  if (icon == MessageIcon::Error) errors.push_back(text);
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      break;
  }
  return MessageAnswer::No;
}

RepeatedRun::RepeatedRun(char decimalSeparator)
    : run_(scheme_, dialogs_, observer_, decimalSeparator) {}

bool RepeatedRun::Changed(const Scheme& scheme) const {
  return !begun_ || !SameScheme(scheme, last_) || scheme.SchemeFileName != last_.SchemeFileName;
}

bool RepeatedRun::Begin(const Scheme& scheme) {
  computing_ = false;
  dialogs_.errors.clear();
  try {
    last_ = scheme;
    scheme_ = scheme;
  } catch (const std::bad_alloc&) {
    begun_ = false;
    return false;  // refused: End finds the run not started
  }
  begun_ = true;
  if (scheme_.WatchCount == 0) return false;
  // The window's own run is not prepared while a repeated one goes: no file is held by both.
  if (!run_.PrepareRun()) return false;
  computing_ = run_.BeginPress(true);
  return computing_;
}

RepeatedRun::Result RepeatedRun::End(Scheme* outputs) {
  if (computing_) run_.EndPress();
  computing_ = false;
  Result result;
  // A refusal of the checks leaves the run where it was prepared; every other end finishes it.
  result.ran = run_.GetRunState() == RunState::Finished;
  if (result.ran) {
    if (!dialogs_.errors.empty()) result.failure = dialogs_.errors.back();
    time_ = run_.CurrentTime();
    if (outputs != nullptr && outputs->BlockCount == scheme_.BlockCount) {
      for (int n = 1; n <= outputs->BlockCount; ++n) {
        outputs->BlockAt(n).SetCurState(scheme_.BlockAt(n).GetCurState());
      }
    }
  }
  run_.CancelRun();
  return result;
}

}  // namespace orbalis
