#pragma once
// Scheme files (".skm"): the byte layout that begins with "Orbalis2", saving and loading through
// the file dialogs, the window title, and the reconnection of a loaded scheme's external inputs.

#include <functional>
#include <string>
#include <string_view>

#include "orbalis/core/dialogs.h"
#include "orbalis/core/input_files.h"
#include "orbalis/core/options.h"
#include "orbalis/core/scheme.h"

namespace orbalis {

inline constexpr char kSchemeSignature[] = "Orbalis2";
inline constexpr char kSchemeFileFilter[] = "Файлы схем Orbalis (*.skm)|*.skm";
inline constexpr char kLoadSchemeTitle[] = "Восстановление схемы из файла";
inline constexpr char kSaveSchemeTitle[] = "Сохранение схемы в файле";

/// The bare name of a scheme file less its last four characters ("lab" for "/home/u/lab.skm").
std::string SchemeName(const std::string& schemeFileName);
/// The window title: "Orbalis - [" + scheme name + "]".
std::string SchemeTitle(const std::string& schemeFileName);

/// The whole scheme file of `scheme`: signature, counters, the four run-parameter texts as they
/// read, SaveData and OutputFormat, one record per block.
std::string SchemeFileBytes(const Scheme& scheme);

/// A scheme file read and checked whole.
struct SchemeFileContents {
  enum class Status {
    Read,           ///< `scheme` holds the blocks, counters and run parameters
    NotSchemeFile,  ///< the file does not begin with the signature
    Damaged,        ///< truncated, or holding values a scheme cannot take (`reason`)
  };
  Status status = Status::NotSchemeFile;
  std::string reason;  ///< for Damaged: what is wrong, in Russian, for the message
  Scheme scheme;       ///< SchemeFileName is left "Untitled.skm"; stored fields only
};

/// Reads a scheme file's bytes: any length or number outside what a scheme holds (a negative or
/// overlong text, more than 15 blocks, a type outside 1..5, a source above BlockCount, a watch
/// number out of range, counters that disagree with the blocks) makes the file Damaged.
SchemeFileContents ReadSchemeBytes(std::string_view bytes);

/// Whether the file at `path` may be replaced: true when there is none; otherwise the user is
/// asked "Файл " + the path + " уже существует." / "Перезаписать его ?" and Yes says so.
bool MayReplace(Dialogs& dialogs, const std::string& path);

/// What a load or save has just changed in the scheme, for the window to show it.
enum class SchemeChange {
  Renamed,   ///< only SchemeFileName changed: the title
  Replaced,  ///< the blocks changed (loaded, or an input dropped): the whole window
};

class SchemeFiles {
 public:
  /// `inputs` reconnects external inputs after a load and gives the work folder.
  SchemeFiles(Dialogs& dialogs, const Options& options, InputFiles& inputs);

  /// Called as soon as a load or save has changed the scheme and before any message or question
  /// about it, so the boxes come over the scheme they speak of, under its new title.
  void OnSchemeChanged(std::function<void(SchemeChange)> shown) {
    schemeChanged_ = std::move(shown);
  }

  /// Asks for a file name (confirming an overwrite) and writes the scheme there. True when
  /// the file was written; SchemeFileName is then the chosen path. A failure is reported with
  /// the path and leaves an existing file whole.
  bool SaveScheme(Scheme& scheme);

  /// Writes the scheme file at `path`; the message for the user, empty on success.
  std::string WriteSchemeFile(const Scheme& scheme, const std::string& path);

  /// Asks for a file and loads it. True when a scheme was read.
  bool LoadScheme(Scheme& scheme);

  /// Loads the scheme file at `path`, as LoadScheme does after its dialog: a refused file is
  /// reported and leaves the scheme as it was (a file without the signature also renames it
  /// Untitled); a read scheme replaces it, is sorted when MakeSortLines is on, and its external
  /// inputs are reconnected, those whose files cannot be read reported and deleted.
  bool LoadSchemeFrom(Scheme& scheme, const std::string& path);

 private:
  void ReconnectInputs(Scheme& scheme);
  void ShowError(const std::string& text);
  void SchemeChanged(SchemeChange change);

  Dialogs& dialogs_;
  const Options& options_;
  InputFiles& inputs_;
  std::function<void(SchemeChange)> schemeChanged_;
};

}  // namespace orbalis
