// vizor-render: the oscilloscope's picture without a window. Loads each FILE into the next free
// slot (the rescale question answered No), applies --window, then --fit, composes the picture
// once and writes it as a 460 x 381 PNG (or, by OUTPUT's ending, an SVG or PDF document of the
// same picture), which replaces an earlier file only when it is whole.
// Every error message goes to standard error; a file that could not be loaded or not whole (the
// picture is still written with what was read), a slot to fit that holds nothing, or a picture
// that could not be written ends in exit status 1. The picture never replaces one of its inputs.

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "apps/command_line/command_line.h"
#include "apps/vizor-render/render_options.h"
#include "signal/out_of_memory.h"
#include "vizor/drawing/picture_file.h"
#include "signal/platform_file.h"
#include "vizor/store/tfield.h"

namespace {

// The address space the toolkit's start, its fonts and the picture take beyond the loaded program.
constexpr std::size_t kStartRoom = std::size_t{16} << 20;

// Every message is a failure: a file not loaded (or not whole), a slot with nothing to fit.
class StderrErrors : public vizor::ErrorDialog {
 public:
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "%s\n", message.c_str());
    shown_ = true;
  }
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// "&Открыть" with the file given and the rescale prompt answered No.
class GivenFile : public vizor::SlotDialogs {
 public:
  explicit GivenFile(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> ChooseSignalFile() override { return path_; }
  void SlotLoaded(int, const std::string&) override {}
  bool AskRescale() override { return false; }

 private:
  std::string path_;
};

// Standard error carries the error messages alone: the toolkit's own notices are dropped.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) try {
  signalfile::platform::OpenStandardDescriptors();
  // The arguments in UTF-8 on every system (on Windows from the UTF-16 command line).
  const signalfile::platform::ConsoleProgram console(argc, argv);
  // The toolkit's painting threads must not fail to start before memory does: it would wait for
  // them for ever.
  signalfile::platform::UseLittleAddressSpacePerThread();
  vizor::RenderOptions parsed;
  const suite::CommandLine line = vizor::ReadRenderOptions(suite::ArgumentsOf(argc, argv), parsed);
  if (!line.run) return suite::Finish(line);
  const vizor::RenderOptions* options = &parsed;
  // The picture never takes the place of a file it is drawn from.
  const suite::CommandLine apart = suite::RefuseOutputAmongInputs(
      "vizor-render", vizor::kRenderUsage, options->output, options->files);
  if (!apart.run) return suite::Finish(apart);

  // The toolkit crashes when its start cannot get memory: the room for it is asked first.
  if (!signalfile::platform::AddressSpaceLeft(kStartRoom)) {
    std::fprintf(stderr, "%s: %s\n", "vizor-render", signalfile::kOutOfMemoryStartUp);
    return 1;
  }
  // Text needs a QGuiApplication; no window is ever shown, so the offscreen platform will do. On
  // Windows the system's own platform, which needs no display there, draws the labels with the
  // system's fonts, as the oscilloscope window does (the offscreen one would find no fonts).
#ifndef _WIN32
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  qInstallMessageHandler(QuietQtMessages);
  int appArgc = 1;
  char* appArgv[] = {argv[0], nullptr};
  QGuiApplication app(appArgc, appArgv);

  StderrErrors errors;
  vizor::TField field(errors);
  bool allLoaded = true;
  for (const std::string& file : options->files) {
    GivenFile dialogs(file);
    allLoaded = field.OpenSignal(0, dialogs, nullptr) && allLoaded;
  }

  if (options->hasWindow) {
    field.Position.SetWindow(options->window[0], options->window[1], options->window[2],
                             options->window[3]);
  }
  if (options->fitSlot != 0) field.FitToFunction(options->fitSlot);

  const signalfile::IoResult written = vizor::WritePicture(field, options->output);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.message.c_str());
    return 1;
  }
  // The picture shows what could be loaded; a file that could not be, or not whole, is a failure
  // all the same.
  return allLoaded && !errors.shown() ? 0 : 1;
}
// Every operation catches a lack of memory itself; this ends anything else that runs out.
catch (const std::bad_alloc&) {
  std::fprintf(stderr, "%s: %s\n", "vizor-render", signalfile::kOutOfMemory);
  return 1;
}
