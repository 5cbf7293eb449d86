#include "orbalis/core/simulation_run.h"

#include <array>
#include <cmath>
#include <new>
#include <optional>

#include "orbalis/core/input_files.h"
#include "signal/cp1251.h"
#include "signal/file_names.h"
#include "signal/number_text.h"
#include "signal/out_of_memory.h"
#include "signal/signal_writer.h"
#include "signal/workbench_reader.h"

namespace orbalis {
namespace {

constexpr const char* kMessageCaption = "Сообщение";
constexpr const char* kFinishedText = "Вычисления закончены.";
constexpr const char* kStoppedText = "Вычисления остановлены при t = ";
// Both the display-step quotient and the binary header's frequency pass through a signed
// 16-bit field.
constexpr double kMaxInt16 = 32767.0;
// The smallest magnitude that rounds to an infinity as a single: FLT_MAX plus half its last unit.
constexpr double kSingleOverflow = 0x1.ffffffp+127;
// How far the display step's quotient by the compute step may lie from a whole number, relative
// to it, and still count as a multiple.
constexpr double kMultipleTolerance = 1e-9;

std::optional<signalfile::Layout> InputLayout(const Block& block) {
  switch (block.GetFileNameType()) {
    case 1:
      return signalfile::Layout::Binary;
    case 2:
      return signalfile::Layout::Text;
    default:
      return std::nullopt;
  }
}

// The field labels of the four time texts, in the order TStart, TEnd, ComputeStep, DisplayStep.
constexpr const char* kTimeLabels[] = {"t начальное", "t конечное", "шаг t для вычислений",
                                       "шаг t для отображения"};
// Their fields' indexes in txtT: start 1, end 2, compute step 0, display step 3.
constexpr int kTimeFields[] = {1, 2, 0, 3};

}  // namespace

bool TimeAdvances(double tEnd, double step) {
  if (!(step > 0.0) || !std::isfinite(tEnd) || !std::isfinite(step)) return false;
  // round6(t + step) lies at most half a sixth decimal and one unit u of the doubles below
  // t + step, so it passes t whenever the step exceeds both. The unit is largest at the top of
  // the range, below tEnd, which decides for every t the loops step from.
  const double top = std::fabs(tEnd);
  const double u = std::nextafter(top, HUGE_VAL) - top;
  return step > u + 0.5e-6;
}

// The scheme flattened for the time loop: the outputs in one array and every slot as a pair of
// state index and coefficient. A free slot reads the always-zero entry with k 0, which leaves
// every sum exactly as skipping the slot would; so does a source outside 1..BlockCount, which
// only an unchecked scheme file can hold.
struct StepPlan {
  static constexpr int kZero = MaxBlocks;
  int count = 0;
  std::array<BlockType, MaxBlocks> type{};
  std::array<std::array<int, SlotCount>, MaxBlocks> source{};
  std::array<std::array<double, SlotCount>, MaxBlocks> k{};
  std::array<double, MaxBlocks> min{};
  std::array<double, MaxBlocks> max{};
  std::array<double, MaxBlocks + 1> state{};
};

struct SimulationRun::Files {
  std::array<signalfile::SignalWriter, MaxBlocks> output;
  std::array<signalfile::InputSampleReader, MaxBlocks> input;
  /// The input has no file open or has delivered its last sample; it holds its value from then
  /// on without asking the file again at every step.
  std::array<bool, MaxBlocks> inputDone = AllDone();
  StepPlan plan;

  static std::array<bool, MaxBlocks> AllDone() {
    std::array<bool, MaxBlocks> done;
    done.fill(true);
    return done;
  }
};

std::string OutputFileName(const std::string& schemeFileName, int watchNum, FileFormat format) {
  const std::size_t bare = schemeFileName.size() - signalfile::BareName(schemeFileName).size();
  const std::size_t dot = schemeFileName.rfind('.');
  std::string name =
      dot != std::string::npos && dot >= bare ? schemeFileName.substr(0, dot) : schemeFileName;
  name += "-" + std::to_string(watchNum);
  name += format == FileFormat::Binary ? ".dbn" : ".dxt";
  return name;
}

SimulationRun::SimulationRun(Scheme& scheme, Dialogs& dialogs, RunObserver& observer,
                             char decimalSeparator)
    : scheme_(scheme),
      dialogs_(dialogs),
      observer_(observer),
      separator_(decimalSeparator),
      files_(std::make_unique<Files>()) {}

SimulationRun::~SimulationRun() {
  // Ending the program between presses ends the run as "&Отмена" does: the files keep what the
  // run wrote.
  for (auto& writer : files_->output) writer.Close();
  for (auto& reader : files_->input) reader.Close();
}

void SimulationRun::SetState(RunState state) {
  runState_ = state;
  shownState_ = state;
  observer_.RunStateChanged(state);
}

void SimulationRun::StopWhen(const std::atomic<bool>* flag, StopAction action) {
  stopFlag_ = flag;
  stopAction_ = action;
}

void SimulationRun::ShowError(const std::string& message) {
  dialogs_.ShowMessage(kErrorCaption, message, MessageIcon::Error, MessageButtons::Ok);
}

bool SimulationRun::PrepareRun() {
  CloseOutputFiles();
  CloseInputFiles();
  for (int n = 1; n <= scheme_.BlockCount; ++n) {
    Block& block = scheme_.BlockAt(n);
    block.SetCurState(block.GetNU());
  }
  t_ = 0.0;
  lastRecordTime_ = 0.0;
  overflowBlock_ = 0;
  stopped_ = false;
  failure_.reset();
  progress_.store(0.0, std::memory_order_relaxed);
  prepared_ = true;
  ready_ = false;
  SetState(RunState::NotStarted);

  for (int n = 1; n <= scheme_.BlockCount; ++n) {
    const Block& block = scheme_.BlockAt(n);
    if (block.GetBlockType() != BlockType::ExternalInput) continue;
    const auto layout = InputLayout(block);
    if (!layout) continue;  // no file: the input holds its NU
    const signalfile::IoResult opened = files_->input[static_cast<std::size_t>(n - 1)].Open(
        InputFilePath(block.GetFileName(), scheme_.SchemeFileName, workDir_), *layout);
    if (!opened) {
      CloseInputFiles();
      observer_.RedrawScheme();
      ShowError("Не удалось открыть файл внешнего входа \"" + block.GetBlockName() + "\".\r\n" +
                opened.message);
      return false;
    }
    files_->inputDone[static_cast<std::size_t>(n - 1)] = false;
  }
  ready_ = true;
  StepAll(0.0);
  observer_.RedrawScheme();
  return true;
}

bool SimulationRun::CheckRunParameters() {
  RunParameters& p = scheme_.Parameters;
  std::string* texts[] = {&p.TStart, &p.TEnd, &p.ComputeStep, &p.DisplayStep};
  double values[4];
  // A number beyond the double range is refused as typed, before any text is rewritten: read
  // as 0 it would run a different scheme than the one shown.
  for (int i = 0; i < 4; ++i) {
    bool beyondRange = false;
    values[i] = signalfile::ParseNumber(*texts[i], beyondRange);
    if (beyondRange) {
      Refuse(std::string("Неправильное значение ") + kTimeLabels[i] + " (= " + *texts[i] +
             "): число вне диапазона !");
      observer_.FocusRunParameter(kTimeFields[i]);
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) *texts[i] = signalfile::SystemNumberText(values[i], separator_);
  observer_.RunParametersNormalised();
  const double tStart = values[0];
  const double tEnd = values[1];
  const double computeStep = values[2];
  const double displayStep = values[3];

  if (tStart > tEnd) return Refuse("t конечное меньше чем t начальное !");
  if (tStart < 0) return Refuse("t начальное не должно быть отрицательным !");
  if (computeStep < 0.000001) {
    return Refuse(std::string("Шаг t для вычислений должен быть не меньше 0") + separator_ +
                  "000001 !");
  }
  if (displayStep <= 0) return Refuse("Шаг t для отображения должен быть больше 0 !");
  // A multiple within a relative 1e-9: 0,3 / 0,1 is 2.9999999999999996 in doubles.
  const double quotient = displayStep / computeStep;
  if (!(std::fabs(quotient - std::nearbyint(quotient)) <= kMultipleTolerance * quotient)) {
    return Refuse("Шаг t для вычислений должен быть кратен шагу t для отображения !");
  }
  if (quotient > kMaxInt16) {
    return Refuse(
        "Шаг t для отображения не должен превышать шаг t для вычислений более чем в 32767 раз !");
  }
  // The binary header keeps 1 / DisplayStep, rounded to the nearest integer (ties to even).
  const double frequency = std::nearbyint(1.0 / displayStep);
  if (p.SaveData && p.OutputFormat == FileFormat::Binary && frequency > kMaxInt16) {
    return Refuse(
        "Шаг t для отображения слишком мал для двоичного файла: частота записи 1 / шаг t должна "
        "быть не больше 32767 !");
  }
  // t advances by round6(t + step) from 0 to TEnd, in every pass and while approaching TStart;
  // where that gives t back the run would never end.
  if (!TimeAdvances(tEnd, computeStep)) {
    return Refuse("Шаг t для вычислений слишком мал: время не дойдёт до конечного значения !");
  }
  // The same for the display steps, which a recording pass adds to the last record's time.
  if (!TimeAdvances(tEnd, displayStep)) {
    return Refuse("Шаг t для отображения слишком мал: время не дойдёт до конечного значения !");
  }
  tStart_ = tStart;
  tEnd_ = tEnd;
  computeStep_ = computeStep;
  displayStep_ = displayStep;
  if (!p.SaveData) return true;

  AbandonOutputFiles();  // a repeated check creates the files afresh
  const auto layout =
      p.OutputFormat == FileFormat::Binary ? signalfile::Layout::Binary : signalfile::Layout::Text;
  for (int n = 1; n <= scheme_.BlockCount; ++n) {
    const Block& block = scheme_.BlockAt(n);
    if (block.GetWatchNum() == 0) continue;
    std::string header;
    if (layout == signalfile::Layout::Binary) {
      signalfile::SignalHeader fields;
      fields.Remark = std::string(signalfile::LeftChars(block.GetBlockName(), 20));
      fields.Freq = static_cast<int>(frequency);
      fields.Type = 0;
      fields.StartTime = static_cast<float>(tStart);
      header = signalfile::BinaryHeaderBytes(fields);
    } else {
      header = signalfile::WorkbenchTextHeaderBytes(
          block.GetBlockName(), signalfile::SystemNumberText(1.0 / displayStep, separator_),
          p.TStart);
    }
    const std::string path =
        OutputFileName(scheme_.SchemeFileName, block.GetWatchNum(), p.OutputFormat);
    const signalfile::IoResult created =
        files_->output[static_cast<std::size_t>(n - 1)].Create(path, layout, header);
    if (!created) {
      AbandonOutputFiles();
      return Refuse(created.message);
    }
  }
  return true;
}

bool SimulationRun::Refuse(const std::string& message) {
  ShowError(message);
  return false;
}

void SimulationRun::LoadPlan() {
  StepPlan& plan = files_->plan;
  plan.count = scheme_.BlockCount;
  for (int b = 0; b < plan.count; ++b) {
    const Block& block = scheme_.BlockTable[static_cast<std::size_t>(b)];
    plan.type[b] = block.GetBlockType();
    plan.min[b] = block.GetBlockMin();
    plan.max[b] = block.GetBlockMax();
    plan.state[b] = block.GetCurState();
    for (int s = 0; s < SlotCount; ++s) {
      const int r = block.GetInputs(s + 1);
      const bool fed = r >= 1 && r <= plan.count;
      plan.source[b][s] = fed ? r - 1 : StepPlan::kZero;
      plan.k[b][s] = r != 0 ? block.GetK(s + 1) : 0.0;
    }
  }
  plan.state[StepPlan::kZero] = 0.0;
  planLoaded_ = true;
}

void SimulationRun::StorePlan() {
  // Only a plan loaded since the last store holds newer outputs than the blocks.
  if (!planLoaded_) return;
  planLoaded_ = false;
  const StepPlan& plan = files_->plan;
  for (int b = 0; b < plan.count; ++b) {
    scheme_.BlockTable[static_cast<std::size_t>(b)].SetCurState(plan.state[b]);
  }
}

bool SimulationRun::PlanStep(double dt) {
  StepPlan& plan = files_->plan;
  double* x = plan.state.data();
  bool finite = true;
  for (int b = 0; b < plan.count; ++b) {
    const auto& src = plan.source[b];
    const auto& k = plan.k[b];
    double cur;
    switch (plan.type[b]) {
      case BlockType::Integrator:
        cur = x[b];
        for (int s = 0; s < SlotCount; ++s) cur = cur - (x[src[s]] * k[s]) * dt;
        break;
      case BlockType::Invertor:
        cur = 0.0;
        for (int s = 0; s < SlotCount; ++s) cur = cur - x[src[s]] * k[s];
        break;
      case BlockType::Determinator:
        cur = 0.0;
        for (int s = 0; s < SlotCount; ++s) {
          cur = cur - x[src[s]] * k[s];
          if (cur > 0) cur = 0.0;
        }
        break;
      case BlockType::Limitator:
        // Clamped after every slot, free or not: a bound that excludes 0 acts before slot 1.
        cur = 0.0;
        for (int s = 0; s < SlotCount; ++s) {
          cur = cur - x[src[s]] * k[s];
          if (cur > plan.max[b]) {
            cur = plan.max[b];
          } else if (cur < plan.min[b]) {
            cur = plan.min[b];
          }
        }
        break;
      case BlockType::ExternalInput: {
        cur = x[b];
        const auto n = static_cast<std::size_t>(b);
        if (!files_->inputDone[n]) {
          if (const auto sample = files_->input[n].Next()) {
            cur = *sample;
          } else {
            files_->inputDone[n] = true;
          }
        }
        break;
      }
      default:
        cur = x[b];
        break;
    }
    finite = finite & std::isfinite(cur);
    x[b] = cur;
  }
  if (!finite && overflowBlock_ == 0) {
    for (int b = 0; b < plan.count && overflowBlock_ == 0; ++b) {
      if (!std::isfinite(x[b])) overflowBlock_ = b + 1;
    }
  }
  return finite;
}

void SimulationRun::StepAll(double dt) {
  LoadPlan();
  PlanStep(dt);
  StorePlan();
}

void SimulationRun::WriteSamples() {
  if (!scheme_.Parameters.SaveData || runState_ != RunState::Recording) return;
  for (int n = 1; n <= scheme_.BlockCount; ++n) {
    const Block& block = scheme_.BlockAt(n);
    if (block.GetWatchNum() == 0) continue;
    auto& writer = files_->output[static_cast<std::size_t>(n - 1)];
    if (writer.is_open()) writer.Append(static_cast<float>(block.GetCurState()));
  }
}

bool SimulationRun::WriteAndCheck() {
  StorePlan();
  // A watched output beyond the single-precision range has no sample a signal file can hold
  // (an infinity in the binary layout, no number text in the text layout): the run stops as
  // for a state beyond the double range, before any sample of this time is written.
  if (scheme_.Parameters.SaveData && runState_ == RunState::Recording) {
    for (int n = 1; n <= scheme_.BlockCount; ++n) {
      const Block& block = scheme_.BlockAt(n);
      if (block.GetWatchNum() != 0 && std::fabs(block.GetCurState()) >= kSingleOverflow) {
        Fail(OverflowMessage(block), true);
        return false;
      }
    }
  }
  WriteSamples();
  for (const auto& writer : files_->output) {
    if (writer.failed()) {
      Fail(writer.status().message, false);
      return false;
    }
  }
  return true;
}

bool SimulationRun::CheckOverflow() {
  if (overflowBlock_ == 0) return true;
  StorePlan();
  const Block& block = scheme_.BlockAt(overflowBlock_);
  if (files_->input[static_cast<std::size_t>(overflowBlock_ - 1)].beyondRange()) {
    // A sample text beyond the double range: no value the input could hold.
    Fail("Файл внешнего входа \"" + block.GetBlockName() + "\" (" + block.GetFileName() +
             ") содержит число вне диапазона чисел при t = " +
             signalfile::SystemNumberText(t_, separator_) + ".\r\nВычисления остановлены.",
         true);
  } else {
    Fail(OverflowMessage(block), true);
  }
  return false;
}

std::string SimulationRun::OverflowMessage(const Block& block) const {
  return "Выход блока \"" + block.GetBlockName() + "\" вышел за пределы диапазона чисел при t = " +
         signalfile::SystemNumberText(t_, separator_) + ".\r\nВычисления остановлены.";
}

bool SimulationRun::AdvanceTowards(double target) {
  const double dt = computeStep_;
  if (target < t_ + dt) {
    PlanStep(dt);
    t_ = target;
    roundedT_ = signalfile::Round6(t_);
  } else {
    // Round6 gives back its own results unchanged, so the rounded t is t itself here.
    t_ = signalfile::Round6(t_ + dt);
    roundedT_ = t_;
    PlanStep(dt);
  }
  return CheckOverflow();
}

bool SimulationRun::Start() {
  if (!prepared_ || !ready_) {
    if (!PrepareRun()) return false;
  }
  if (!CheckRunParameters()) return false;
  t_ = 0.0;
  lastRecordTime_ = 0.0;
  if (tStart_ != 0) {
    SetState(RunState::Approaching);
  } else {
    SetState(RunState::Recording);
    if (!CheckOverflow() || !WriteAndCheck()) {
      ReportFailure();
      return false;
    }
  }
  return true;
}

bool SimulationRun::Approach() {
  LoadPlan();
  while (tStart_ > t_) {
    if (StopRequested()) {
      stopped_ = true;
      StorePlan();
      return false;
    }
    if (!AdvanceTowards(tStart_)) return false;
    progress_.store(t_, std::memory_order_relaxed);
  }
  StorePlan();
  return true;
}

bool SimulationRun::BeginRecording() {
  // The observer learns of the state in EndPress.
  runState_ = RunState::Recording;
  lastRecordTime_ = t_;
  return CheckOverflow() && WriteAndCheck();
}

bool SimulationRun::RecordingPass() {
  const double next = signalfile::Round6(lastRecordTime_ + displayStep_);
  roundedT_ = signalfile::Round6(t_);
  LoadPlan();
  while (tEnd_ > t_ && next > roundedT_) {
    if (!AdvanceTowards(tEnd_)) return false;
  }
  if (!WriteAndCheck()) return false;
  lastRecordTime_ = t_;
  return true;
}

void SimulationRun::EndRecordingPress() {
  observer_.ShowStatusText("");
  observer_.RedrawScheme();
  // t lands exactly on TEnd; it can pass it only when TEnd is not a six-decimal time and lies
  // exactly one step ahead, and the run must still end then.
  if (t_ >= tEnd_) Finish();
  if (runState_ == RunState::Finished) ShowFinished();
}

void SimulationRun::ShowFinished() {
  dialogs_.ShowMessage(kMessageCaption, kFinishedText, MessageIcon::Exclamation,
                       MessageButtons::Ok);
}

void SimulationRun::CalculateAll() {
  if (!BeginPress(true)) return;
  Compute();
  EndPress();
}

void SimulationRun::CalculateStep() {
  if (!BeginPress(false)) return;
  Compute();
  EndPress();
}

bool SimulationRun::BeginPress(bool all) {
  pressAll_ = all;
  approached_ = false;
  stopped_ = false;
  failure_.reset();
  try {
    if (runState_ == RunState::NotStarted && !Start()) return false;
  } catch (const std::bad_alloc&) {
    StorePlan();
    FailRun(signalfile::kOutOfMemoryRun, false);
    return false;
  }
  progress_.store(t_, std::memory_order_relaxed);
  if (runState_ == RunState::Finished) {
    ShowFinished();
    return false;
  }
  if (runState_ != RunState::Approaching && runState_ != RunState::Recording) return false;
  observer_.ShowStatusText(kBusyText);
  return true;
}

void SimulationRun::Compute() {
  try {
    if (pressAll_) {
      ComputeAll();
    } else {
      ComputeStep();
    }
  } catch (const std::bad_alloc&) {
    // The run's files are dropped, as after a failed write: the earlier files stay.
    StorePlan();
    Fail(signalfile::kOutOfMemoryRun, false);
  }
}

void SimulationRun::ComputeAll() {
  if (runState_ == RunState::Approaching && (!Approach() || !BeginRecording())) return;
  if (runState_ != RunState::Recording) return;
  while (tEnd_ > t_) {
    if (StopRequested()) {
      stopped_ = true;
      return;
    }
    if (!RecordingPass()) return;
    progress_.store(t_, std::memory_order_relaxed);
  }
}

void SimulationRun::ComputeStep() {
  if (runState_ == RunState::Approaching) {
    if (!Approach()) return;
    approached_ = true;
    BeginRecording();
    return;
  }
  if (runState_ == RunState::Recording && tEnd_ > t_) {
    if (StopRequested()) {
      stopped_ = true;
      return;
    }
    RecordingPass();
  }
}

void SimulationRun::EndPress() {
  try {
    if (failure_) return ReportFailure();
    // A stop asked for while the last steps ran ends the run as one that came between them.
    if (stopped_ || StopRequested()) return EndStopped();
    if (runState_ != shownState_) SetState(runState_);  // Recording from the end of approaching
    if (approached_) {
      observer_.ShowStatusText("");
      observer_.RedrawScheme();
    } else if (runState_ == RunState::Recording) {
      EndRecordingPress();
    }
  } catch (const std::bad_alloc&) {
    FailRun(signalfile::kOutOfMemoryRun, false);
  }
}

void SimulationRun::EndStopped() {
  stopped_ = true;
  if (stopAction_ == StopAction::KeepEarlierFiles) {
    AbandonOutputFiles();
    SetState(RunState::Finished);
    observer_.ShowStatusText("");
    observer_.RedrawScheme();
    return;
  }
  observer_.ShowStatusText("");
  observer_.RedrawScheme();
  Finish();
  dialogs_.ShowMessage(kMessageCaption,
                       kStoppedText + signalfile::SystemNumberText(t_, separator_) + ".",
                       MessageIcon::Exclamation, MessageButtons::Ok);
}

void SimulationRun::Finish() {
  SetState(RunState::Finished);
  CloseOutputFiles();
}

void SimulationRun::FailRun(const std::string& message, bool keepFiles) {
  Fail(message, keepFiles);
  ReportFailure();
}

void SimulationRun::Fail(const std::string& message, bool keepFiles) {
  runState_ = RunState::Finished;
  if (keepFiles) {
    for (auto& writer : files_->output) writer.Close();
  } else {
    AbandonOutputFiles();
  }
  failure_ = message;
}

void SimulationRun::ReportFailure() {
  if (!failure_) return;
  const std::string message = std::move(*failure_);
  failure_.reset();
  shownState_ = RunState::Finished;
  observer_.RunStateChanged(RunState::Finished);
  observer_.ShowStatusText("");
  observer_.RedrawScheme();
  ShowError(message);
}

void SimulationRun::CloseOutputFiles() {
  // A sample that could not reach the disk is reported once, with its file's path, and then no
  // file of the run replaces its target: the earlier files all stay as they were.
  bool failed = false;
  for (auto& writer : files_->output) {
    if (!writer.is_open()) continue;
    if (!writer.Flush()) {
      ShowError(writer.status().message);
      failed = true;
    }
  }
  if (failed) return AbandonOutputFiles();
  for (auto& writer : files_->output) {
    if (!writer.is_open()) continue;
    const signalfile::IoResult closed = writer.Close();
    if (!closed) ShowError(closed.message);
  }
}

void SimulationRun::AbandonOutputFiles() {
  for (auto& writer : files_->output) writer.Abandon();
}

void SimulationRun::CloseInputFiles() {
  for (auto& reader : files_->input) reader.Close();
  files_->inputDone = Files::AllDone();
}

void SimulationRun::DropRun() {
  AbandonOutputFiles();
  CancelRun();
}

void SimulationRun::CancelRun() {
  CloseOutputFiles();
  CloseInputFiles();
  prepared_ = false;
  ready_ = false;
  SetState(RunState::NotStarted);
}

}  // namespace orbalis
