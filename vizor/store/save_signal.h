#pragma once
// Saving a loaded signal: as a signal file of its own (.dbn binary, .dxt text, the generator's
// header forms, through the suite's signal writer), so that a result can be replayed in the
// workbench, or as a table for spreadsheets (.csv). Every layout replaces an earlier file only
// when the new one is whole (signal/output_file.h).

#include <optional>
#include <string>
#include <string_view>

#include "signal/signal_header.h"
#include "vizor/store/tfunction.h"

namespace vizor {

enum class SaveLayout { Binary, Text, Table };

/// The layout the name's extension asks for, without regard to case: ".dbn", ".dxt", ".csv";
/// nothing for any other name.
std::optional<SaveLayout> SaveLayoutOf(std::string_view path);

/// The file a save chosen as `path` writes: `path`, but a ".dbn" extension written in another
/// letter case ("X.DBN") in lower case, since the oscilloscope reads a file as binary only where
/// its path holds ".dbn" (the workbench and the generator go by the extension in any case): what
/// is saved reads back in all three.
std::string SignalSavePath(std::string_view path);

/// The table's field separator for a decimal separator: ";" beside a decimal comma (so that a
/// spreadsheet in a language that writes "0,5" reads the columns), else ",".
char TableFieldSeparator(char decimalSeparator);

/// A file name (without folder and extension) for a signal called `name`: the characters that
/// file names may not hold ("/\\:*?\"<>|" and control characters) as "_", the minus sign as "-",
/// blanks trimmed; "функция" when nothing is left.
std::string SaveFileNameFor(std::string_view name);

/// Writes `function` to `path` in the layout of its extension. A signal file carries the header
/// (Remark, formulas, Freq, Type, StartTime) and the samples; the text layout writes the number
/// texts of seven significant digits. A table is UTF-8 (with the byte-order mark spreadsheets
/// look for), lines ending in CR LF: the header line "t" and `name` (one-variable) or "X" and
/// "Y" (pairs), then one sample a line, each number the shortest that reads back the same, with
/// `decimalSeparator`; a sample that is not a number leaves its field empty. Refused, with the
/// path in the message: an unknown extension; a Freq beyond 32767 in the binary layout; a sample
/// that is not a number in the text layout (its reader would pass over the line, and every later
/// sample would move to the wrong time); a name the oscilloscope would read in the other layout
/// (binary without ".dbn" in lower case: save to SignalSavePath; text with ".dbn" in its path).
signalfile::IoResult SaveSignal(const TFunction& function, const std::string& path,
                                char decimalSeparator, const std::string& name);

}  // namespace vizor
