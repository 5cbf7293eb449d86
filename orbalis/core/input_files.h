#pragma once
// External input blocks: choosing a block's signal file, reading its header into the block,
// reconciling the block's time base with the run parameters, and removing inputs whose files
// went missing. Every box and dialog goes through Dialogs.

#include <string>

#include "orbalis/core/block.h"
#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_file_step.h"
#include "orbalis/core/options.h"
#include "orbalis/core/run_parameters.h"
#include "orbalis/core/scheme.h"

namespace orbalis {

inline constexpr char kInputFileDialogTitle[] = "Укажите файл со значениями функции";
inline constexpr char kInputFileFilter[] =
    "Все файлы данных (*.dbn; *.dxt)|*.dbn; *.dxt|Двоичные файлы данных (*.dbn)|*.dbn|"
    "Текстовые файлы данных (*.dxt)|*.dxt|";
/// InputFn of a file that describes no function.
inline constexpr char kUnknownFunction[] = "Неизвестная функция";

/// "Файл " + the path (FileNameInMessage) + " имеет неправильный формат."
std::string WrongFormatMessage(const std::string& path);

/// The path an external input's file `fileName` is read from, the one lookup of the load, the
/// check before a run and the run: a name with a folder as it is; a name without one beside the
/// scheme file `schemeFileName` (when it has a folder) first, then in the work folder `workDir`;
/// a name found in neither comes back as it is, for the messages.
std::string InputFilePath(const std::string& fileName, const std::string& schemeFileName,
                          const std::string& workDir);

class InputFiles : public InputFileStep {
 public:
  /// `workDir` is the work folder (the dialogs' starting folder); `decimalSeparator` that of the
  /// system number format; `options` decides whether deletions end with SortLines.
  InputFiles(Dialogs& dialogs, const Options& options, std::string workDir, char decimalSeparator);

  /// The open-file dialog for a signal file, starting in `folder`; "" when cancelled.
  std::string ChooseInputFile(const std::string& folder);

  /// Reads the header of the signal file at `path` into `block` and asks, for each of the start
  /// time, end time and compute step that differ from `parameters`, whether to take the block's
  /// value. False when the file is missing or refused; the block is then left as it was.
  bool LoadInputFile(Block& block, const std::string& path, RunParameters& parameters);

  /// AddBlock's file step for a new external input: choose in the work folder, then load.
  Result ChooseAndLoad(Scheme& scheme, int blockNumber) override;

  enum class ChangeOutcome { Changed, Cancelled, Rejected };
  /// "&Изменить" of the input panel: chooses a new file for block `blockNumber`, starting in the
  /// folder of the file it reads now (InputPath). A rejected file is reported and the block keeps
  /// its old file and every property.
  ChangeOutcome ChangeInputFile(Scheme& scheme, int blockNumber);

  /// Before a run: every external input whose file the lookup (InputPath) does not find is
  /// reported and deleted.
  /// Returns the number of blocks deleted.
  int CheckInputFiles(Scheme& scheme);

  /// InputFilePath of `block`'s file in `scheme`, with this work folder.
  std::string InputPath(const Scheme& scheme, const Block& block) const;

  const std::string& WorkDir() const { return workDir_; }
  char DecimalSeparator() const { return separator_; }

 private:
  void Reconcile(const Block& block, RunParameters& parameters);
  bool Ask(const std::string& text);

  Dialogs& dialogs_;
  const Options& options_;
  std::string workDir_;
  char separator_;
};

}  // namespace orbalis
