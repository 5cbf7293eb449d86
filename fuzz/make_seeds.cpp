// Writes the fuzz targets' seed corpora with the project's own writers: one folder per target
// under the folder given on the command line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "signal/signal_writer.h"
#include "zel/description/formula_description.h"

namespace {

namespace fs = std::filesystem;
using signalfile::Layout;
using signalfile::SignalHeader;

// The header goes first and the samples are appended to it. X runs -1, -0.63, -0.26, 0.11 and so
// on, which gives both signs and fractions; Y, 1, 0.5, 0.333 and so on, is filled only for Type 1
// and otherwise passed empty. A count of 0 leaves a file without samples.
void WriteSignal(const fs::path& file, Layout layout, const SignalHeader& header, int count) {
  signalfile::WriteSignalHeader(file.string(), layout, header);
  std::vector<float> x;
  std::vector<float> y;
  for (int i = 0; i < count; ++i) {
    x.push_back(static_cast<float>(i) * 0.37f - 1.0f);
    if (header.Type == 1) y.push_back(1.0f / (1.0f + static_cast<float>(i)));
  }
  signalfile::AppendSignalSamples(file.string(), layout, x, y);
}

void SignalSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  SignalHeader sine;
  sine.Remark = "sine";
  sine.FunctionX = "Sin(t)";
  sine.Freq = 100;
  sine.StartTime = 0.5f;
  // Copied after the sine's fields are set, so the pair keeps its X formula, frequency and start
  // time.
  SignalHeader pair = sine;
  pair.Type = 1;
  pair.FunctionY = "Cos(t)";
  pair.Remark = "Фигура";
  WriteSignal(folder / "one.dbn", Layout::Binary, sine, 12);
  WriteSignal(folder / "one.dxt", Layout::Text, sine, 12);
  WriteSignal(folder / "pair.dbn", Layout::Binary, pair, 6);
  WriteSignal(folder / "pair.dxt", Layout::Text, pair, 6);
  WriteSignal(folder / "empty.dbn", Layout::Binary, sine, 0);

  // One writer serves both files in turn, closed before the next Create.
  signalfile::SignalWriter writer;
  writer.Create((folder / "run.dxt").string(), Layout::Text,
                signalfile::WorkbenchTextHeaderBytes("Интегратор", "33,3333333333333", "0,015"));
  // Values from 0 to 7e-6 in the text file, and up to 7e7 in the binary one below, add magnitudes
  // that the other seeds lack.
  for (int i = 0; i < 8; ++i) writer.Append(static_cast<float>(i) * 1e-6f);
  writer.Close();
  writer.Create((folder / "run.dbn").string(), Layout::Binary, signalfile::BinaryHeaderBytes(sine));
  for (int i = 0; i < 8; ++i) writer.Append(static_cast<float>(i) * 1e7f);
  writer.Close();

  // The older short-header layout: 103 header bytes, a 16-bit start time, samples.
  std::string bytes = signalfile::BinaryHeaderBytes(sine).substr(0, 103);
  // The explicit lengths here and on the next line are needed because the bytes include NULs, at
  // which a string built from the bare literal would end.
  bytes += std::string("\x02\x00", 2);
  bytes += std::string("\x00\x00\x80\x3f\x00\x00\x00\x40", 8);
  std::ofstream(folder / "short.dbn", std::ios::binary) << bytes;
  // A lone number with leading blanks, 17 significant digits and an exponent, and no line end
  // after it.
  std::ofstream(folder / "number", std::ios::binary) << "  -1.2345678901234567e-3";
}

// The three files are successive states of one scheme, so the order of the steps matters: a change
// moved above a write also ends up in that file.
void SchemeSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  orbalis::Scheme scheme;
  scheme.NewScheme(',');
  std::ofstream(folder / "empty.skm", std::ios::binary) << orbalis::SchemeFileBytes(scheme);
  const orbalis::BlockType types[] = {orbalis::BlockType::Integrator, orbalis::BlockType::Invertor,
                                      orbalis::BlockType::Determinator,
                                      orbalis::BlockType::Limitator};
  // The four types repeat over six blocks, so blocks 5 and 6 are again an Integrator and an
  // Invertor.
  for (int n = 1; n <= 6; ++n) scheme.AddBlock(n, types[(n - 1) % 4], true, nullptr);
  for (int n = 1; n <= 6; ++n) {
    // Links the blocks in a ring, 1 to 2 and on to 6 back to 1, while the next line links each
    // block to itself, so the seed holds both long and short loops.
    scheme.AddLine(n, n % 6 + 1, true);
    scheme.AddLine(n, n, true);
  }
  scheme.AddWatch(1);
  scheme.AddWatch(4);
  scheme.BlockAt(2).SetNU(1.5);
  scheme.BlockAt(3).SetBlockName("Ограничитель");
  scheme.Parameters.TStart = "0,015";
  scheme.Parameters.OutputFormat = orbalis::FileFormat::Text;
  std::ofstream(folder / "six.skm", std::ios::binary) << orbalis::SchemeFileBytes(scheme);
  // An external input as a loaded scheme holds it (its file need not exist).
  scheme.BlockAt(5).SetBlockType(orbalis::BlockType::ExternalInput);
  scheme.BlockAt(5).SetFileName("/nowhere/sine.dbn");
  std::ofstream(folder / "input.skm", std::ios::binary) << orbalis::SchemeFileBytes(scheme);
}

void OptionsSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  orbalis::Options options;
  orbalis::SetDefaultOptions(options);
  orbalis::SaveOptions(folder.string(), options);
  // SaveOptions is given only a folder, and the file appears there under one fixed name. It has to
  // be renamed before the next save, which would otherwise write over it.
  fs::rename(folder / orbalis::kOptionsFileName, folder / "default.dat");
  options.CfmDeleteBlock = true;
  options.KShowAlways = true;
  options.ZelPath = "/opt/программы/zel";
  options.VizorPath = "";
  orbalis::SaveOptions(folder.string(), options);
  fs::rename(folder / orbalis::kOptionsFileName, folder / "changed.dat");
}

void FormulaSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  // Mixes formulas that read well with ones that fail in different ways: division by zero, the
  // logarithm of a negative number, an unclosed bracket and two operators in a row.
  const char* formulas[] = {"Cos(t)+Sin(2*t)",
                            "2/t",
                            "Ln(t)*Log(t)",
                            "-t+-(t)",
                            "Tg(t)/Ctg(t)",
                            "((t*PI)-E)/3",
                            "1.5*t*t-.25",
                            "sin(cos(tg(t)))",
                            "t/0",
                            "Ln(-1)",
                            "(t",
                            "t+*2"};
  int n = 0;
  for (const char* formula : formulas) {
    std::ofstream(folder / ("formula-" + std::to_string(++n)), std::ios::binary) << formula;
  }
}

// The generation run's fields, one a line: frequency, start, end, X formula, then "Y" and the
// Y formula for two variables, then the error window's answers.
void GenerationSeeds(const fs::path& folder) {
  // The second run divides by zero at its first point, so bytes for the error window's answers
  // follow it. The fourth starts at 16777216, where neighbouring floats are 2 apart, so a step of
  // 1/32767 is lost in single precision.
  const char* runs[] = {"100\n0\n1\nSin(t)\n", "10\n0\n1\n2/t\n\x01\x02",
                        "7\n1,5\n3\nt\nY\nCos(t)\n", "32767\n16777216\n16777218\nt\n",
                        "100\n0\n1\n1000000000000000000000000000000000000000*t\n"};
  int n = 0;
  for (const char* run : runs) {
    std::ofstream(folder / ("run-" + std::to_string(++n)), std::ios::binary) << run;
  }
}

void DescriptionSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  zel::FormulaDescription description;
  std::string message;
  std::ofstream(folder / "default.zel", std::ios::binary)
      << zel::DescriptionBytes(description, &message);
  // Changes the description already written as default.zel, so pair.zel differs from it only in
  // these three fields.
  description.TwoVariables = true;
  description.Remark = "Фигура Лиссажу";
  description.FrequencyText = "32767";
  std::ofstream(folder / "pair.zel", std::ios::binary)
      << zel::DescriptionBytes(description, &message);
}

void TableSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  std::ifstream syntax(std::string(FUZZ_ZEL_TABLE_DIR) + "/syntax.dat", std::ios::binary);
  std::ifstream semantic(std::string(FUZZ_ZEL_TABLE_DIR) + "/semantic.dat", std::ios::binary);
  std::ofstream out(folder / "built", std::ios::binary);
  // The two tables are joined without a separator, syntax first. Both must have content: inserting
  // an empty stream buffer sets the output's fail bit, and nothing after it would be written.
  out << syntax.rdbuf() << semantic.rdbuf();
}

// The bytes of a string literal that holds NULs, less the final one.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, so "--help" has N = 7 and gives 6 bytes. Taking the array
  // by reference keeps the length that a plain pointer would lose at the first inner NUL.
  return std::string(text, N - 1);
}

// Command lines with their arguments cut at NULs ("\0" "3" keeps a digit out of the escape).
void CommandLineSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string lines[] = {
      Bytes("-o\0out.png\0a.dbn\0b.dxt"),
      Bytes("--fit\0" "2\0--window=0,1,2,-1\0-o\0p.png"),
      Bytes("--output=p.png\0--\0-x.dbn"),
      Bytes("--yes\0--step\0" "3\0lab.skm"),
      Bytes("--text\0--y\0" "2/t\0--on-error=skip\0Sin(t)\0out.dxt"),
      Bytes("--help"),
      Bytes("--version"),
      Bytes("lab.zel")};
  int n = 0;
  for (const std::string& line : lines) {
    // Inserting a std::string writes its full size, so the NULs between the arguments reach the
    // file.
    std::ofstream(folder / ("line-" + std::to_string(++n)), std::ios::binary) << line;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the root folder, is accepted; otherwise nothing is written.
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  SignalSeeds(root / "oscilloscope_reader");
  SignalSeeds(root / "workbench_reader");
  SchemeSeeds(root / "scheme_file");
  // Shares its folder with the scheme seeds without a clash, since the extensions differ:
  // empty.skm beside empty.dbn.
  SignalSeeds(root / "scheme_file");  // also the files of the scheme's external inputs
  OptionsSeeds(root / "options_file");
  FormulaSeeds(root / "translator");
  // Goes into the formulas' folder; the "run-" and "formula-" prefixes keep the numbered names
  // apart.
  GenerationSeeds(root / "translator");
  DescriptionSeeds(root / "zel_description");
  TableSeeds(root / "translator_tables");
  CommandLineSeeds(root / "command_lines");
  // Line splitting: the first byte picks the chunk size.
  fs::create_directories(root / "byte_source");
  // The leading byte 3 gives chunks of 1 + 3 % 16 = 4 bytes in the line splitting target. The text
  // mixes CR LF, lone CR and lone LF, and its last line has no end.
  std::ofstream(root / "byte_source" / "mixed", std::ios::binary)
      << "\x03[Init]\r\nRemark=a\rFreq=1\n\r\n\r\r\n[Data]\r\n 1\r\n-2";
  // Lines about the longest the readers take, a CR LF split across them.
  std::ofstream(root / "byte_source" / "long", std::ios::binary)
      << "\x05" << std::string(70000, 'a') << "\r\n"
      << std::string(65536, 'b') << "\r" << std::string(3, '\n') << std::string(65537, 'c');
  return 0;
}
