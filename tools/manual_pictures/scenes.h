#pragma once
// The windows put into the states the manual shows, one function per program. Every box a
// scene does not picture is answered without being shown (and printed, so that the build log
// tells of a box nobody expected); file dialogs are answered with the scene's own files.

#include <QString>
#include <functional>
#include <utility>

namespace manualpictures {

class PictureBook;

/// Where the scenes work: a copy of the ready labs that may be written, one folder per lab,
/// and the folder of the built programs (the generator's tables, the generator and the
/// oscilloscope beside the workbench).
struct Stage {
  QString labs;
  QString programs;
};

/// The workbench: start-up, a lab loaded, the panels, a connection mode, the calculation mode
/// and its end, the settings; every lab with a scheme run, so that its watch files exist.
void WorkbenchScenes(PictureBook& book, const Stage& stage);
/// The generator: its window, the file type, the parameters of one and of two variables, the
/// error window of a failed point, a syntax error.
void GeneratorScenes(PictureBook& book, const Stage& stage);
/// The oscilloscope: empty, the rescale question, a lab's traces, the slot menu, the signal's
/// information, an error, the rectangle zoom; every lab's picture.
void OscilloscopeScenes(PictureBook& book, const Stage& stage);

/// Prints a box that no scene pictures, as "caption: text", to standard error.
void Untold(const QString& caption, const QString& text);

/// What a scene's dialogs share: whether the next dialog is the real one (and only that one).
struct ShownOnce {
  bool shown = false;
  bool TakeShown() { return std::exchange(shown, false); }
};

/// `step` run with the next dialog of `dialogs` shown for real.
inline std::function<void()> Shown(ShownOnce& dialogs, std::function<void()> step) {
  return [&dialogs, step = std::move(step)] {
    dialogs.shown = true;
    step();
    dialogs.shown = false;
  };
}

}  // namespace manualpictures
