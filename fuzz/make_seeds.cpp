// Writes the fuzz targets' seed corpora with the project's own writers: one folder per target
// under the folder given on the command line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orbalis/core/options.h"
#include "orbalis/core/scheme_files.h"
#include "signal/signal_writer.h"

namespace {

namespace fs = std::filesystem;
using signalfile::Layout;
using signalfile::SignalHeader;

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
  SignalHeader pair = sine;
  pair.Type = 1;
  pair.FunctionY = "Cos(t)";
  pair.Remark = "Фигура";
  WriteSignal(folder / "one.dbn", Layout::Binary, sine, 12);
  WriteSignal(folder / "one.dxt", Layout::Text, sine, 12);
  WriteSignal(folder / "pair.dbn", Layout::Binary, pair, 6);
  WriteSignal(folder / "pair.dxt", Layout::Text, pair, 6);
  WriteSignal(folder / "empty.dbn", Layout::Binary, sine, 0);

  signalfile::SignalWriter writer;
  writer.Create((folder / "run.dxt").string(), Layout::Text,
                signalfile::WorkbenchTextHeaderBytes("Интегратор", "33,3333333333333", "0,015"));
  for (int i = 0; i < 8; ++i) writer.Append(static_cast<float>(i) * 1e-6f);
  writer.Close();
  writer.Create((folder / "run.dbn").string(), Layout::Binary, signalfile::BinaryHeaderBytes(sine));
  for (int i = 0; i < 8; ++i) writer.Append(static_cast<float>(i) * 1e7f);
  writer.Close();

  // The older short-header layout: 103 header bytes, a 16-bit start time, samples.
  std::string bytes = signalfile::BinaryHeaderBytes(sine).substr(0, 103);
  bytes += std::string("\x02\x00", 2);
  bytes += std::string("\x00\x00\x80\x3f\x00\x00\x00\x40", 8);
  std::ofstream(folder / "short.dbn", std::ios::binary) << bytes;
  std::ofstream(folder / "number", std::ios::binary) << "  -1.2345678901234567e-3";
}

void SchemeSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  orbalis::Scheme scheme;
  scheme.NewScheme();
  std::ofstream(folder / "empty.skm", std::ios::binary) << orbalis::SchemeFileBytes(scheme);
  const orbalis::BlockType types[] = {orbalis::BlockType::Integrator, orbalis::BlockType::Invertor,
                                      orbalis::BlockType::Determinator,
                                      orbalis::BlockType::Limitator};
  for (int n = 1; n <= 6; ++n) scheme.AddBlock(n, types[(n - 1) % 4], true, nullptr);
  for (int n = 1; n <= 6; ++n) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];
  SignalSeeds(root / "oscilloscope_reader");
  SignalSeeds(root / "workbench_reader");
  SchemeSeeds(root / "scheme_file");
  OptionsSeeds(root / "options_file");
  FormulaSeeds(root / "translator");
  // Line splitting: the first byte picks the chunk size.
  fs::create_directories(root / "byte_source");
  std::ofstream(root / "byte_source" / "mixed", std::ios::binary)
      << "\x03[Init]\r\nRemark=a\rFreq=1\n\r\n\r\r\n[Data]\r\n 1\r\n-2";
  return 0;
}
