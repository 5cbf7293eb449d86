#pragma once
// The signal-file step that ends adding an external input: choose a file and load its header
// into the new block. Implemented beside the external-input code; AddBlock calls it.

#include <string>

namespace orbalis {

class Scheme;

class InputFileStep {
 public:
  enum class Outcome {
    Loaded,     ///< the block now replays the chosen file
    Cancelled,  ///< the user closed the file dialog
    Failed,     ///< the chosen file was refused (LoadInputFile returned false)
  };
  struct Result {
    Outcome outcome = Outcome::Cancelled;
    std::string path;  ///< the chosen path, for the failure message
  };

  virtual ~InputFileStep() = default;
  /// Runs ChooseInputFile with the work folder and, unless cancelled, LoadInputFile into block
  /// `blockNumber` of `scheme` (its questions about the run parameters included). Shows no
  /// failure message: AddBlock deletes the block and returns "Файл ... имеет неправильный
  /// формат." as its refusal.
  virtual Result ChooseAndLoad(Scheme& scheme, int blockNumber) = 0;
};

}  // namespace orbalis
