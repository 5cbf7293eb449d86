// A Qt generic plugin that looks into a running window program from outside its code, for
// checking an installed program offscreen: loaded through QT_QPA_GENERIC_PLUGINS=windowprobe, it
// prints every modal dialog (title and texts) to standard error and answers it with its default
// button (or else its first), and once the program has been idle for a moment prints what its
// standard descriptors 0, 1 and 2 are open on and its main window (title, icon, label texts) and
// ends the program with status 0, after printing its disabled actions. After 30 seconds it ends
// the program with status 3. With WINDOW_PROBE_LOG=FILE it writes to FILE instead (for a program
// whose standard error is closed); WINDOW_PROBE_CLICK=NAME,NAME... first triggers the actions or
// clicks the buttons of those object names in turn, each once the program is idle, and
// WINDOW_PROBE_KEY=F1 then presses that key in the main window. Every file the program hands to
// the browser is printed as "url PATH" instead (the browser is replaced).

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Print(const QString& line) {
  if (const char* log = std::getenv("WINDOW_PROBE_LOG"); log != nullptr && *log != '\0') {
    if (std::FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%s\n", line.toUtf8().constData());
      std::fclose(file);
    }
    return;
  }
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  std::fflush(stderr);
}

// What standard descriptor `fd` is open on, as the system names it.
QString DescriptorTarget(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return QStringLiteral("closed");
  return QString::fromLocal8Bit(target, static_cast<int>(length));
}

// The button a person presses to answer `dialog`: its default one, or else its first.
QPushButton* AnswerButton(const QDialog* dialog) {
  QPushButton* first = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (!button->isVisible() || !button->isEnabled()) continue;
    if (button->isDefault()) return button;
    if (first == nullptr) first = button;
  }
  return first;
}

// The texts a person reads in `widget`, in child order, joined by " | ".
QString TextsOf(const QWidget* widget) {
  QStringList texts;
  for (const QObject* child : widget->findChildren<QObject*>()) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(child))
      text = label->text();
    else if (const auto* edit = qobject_cast<const QPlainTextEdit*>(child))
      text = edit->toPlainText();
    else if (const auto* rich = qobject_cast<const QTextEdit*>(child))
      text = rich->toPlainText();
    text = text.simplified();
    if (!text.isEmpty()) texts << text;
  }
  return texts.join(QStringLiteral(" | "));
}

/// The browser, replaced: prints the files it is asked to show.
class Browser : public QObject {
  Q_OBJECT

 public:
  Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

 public slots:
  void Open(const QUrl& url) { Print(QStringLiteral("url ") + url.toLocalFile()); }
};

class Probe : public QObject {
 public:
  Probe() {
    const QString clicks = qEnvironmentVariable("WINDOW_PROBE_CLICK");
    if (!clicks.isEmpty()) clicks_ = clicks.split(QLatin1Char(','));
    key_ = qEnvironmentVariable("WINDOW_PROBE_KEY");
    clock_.start();
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(50);
  }

 private:
  void Tick() {
    if (clock_.elapsed() > 30000) {
      Print(QStringLiteral("probe: timed out"));
      std::fflush(nullptr);
      std::_Exit(3);
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      idleTicks_ = 0;
      Print(QStringLiteral("dialog ") + modal->windowTitle() + QStringLiteral(": ") +
            TextsOf(modal));
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (QPushButton* answer = dialog != nullptr ? AnswerButton(dialog) : nullptr)
        answer->click();
      else if (dialog != nullptr)
        dialog->accept();
      else
        modal->close();
      return;
    }
    QMainWindow* main = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
        main = window;
    }
    if (main == nullptr || ++idleTicks_ < 5) return;
    if (!clicks_.isEmpty()) {
      // After this tick, so that the dialogs the click opens are answered by the ticks to come.
      idleTicks_ = 0;
      QTimer::singleShot(0, this, [this, name = clicks_.takeFirst()] { Click(name); });
      return;
    }
    if (key_ == QLatin1String("F1")) {
      key_.clear();
      idleTicks_ = 0;
      Print(QStringLiteral("key F1"));
      main->activateWindow();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : main, Qt::Key_F1);
      return;
    }
    timer_.stop();
    QStringList off;
    for (const QAction* action : main->findChildren<QAction*>()) {
      if (!action->objectName().isEmpty() && !action->isEnabled()) off << action->objectName();
    }
    off.sort();
    Print(QStringLiteral("actions off: ") + off.join(QLatin1Char(' ')));
    for (int fd = 0; fd <= 2; ++fd)
      Print(QStringLiteral("descriptor %1: ").arg(fd) + DescriptorTarget(fd));
    Print(QStringLiteral("window ") + main->windowTitle() + QStringLiteral(" icon=") +
          (main->windowIcon().isNull() ? QStringLiteral("none") : QStringLiteral("yes")) +
          QStringLiteral(": ") + TextsOf(main));
    QCoreApplication::exit(0);
  }

  // Triggers the action or clicks the button of that object name, as a person would.
  void Click(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (QAction* action = window->findChild<QAction*>(name)) {
        Print(QStringLiteral("click ") + name);
        action->trigger();
        return;
      }
      auto* button = window->findChild<QAbstractButton*>(name);
      if (button != nullptr && button->isVisible()) {
        Print(QStringLiteral("click ") + name);
        button->click();
        return;
      }
    }
    Print(QStringLiteral("click ") + name + QStringLiteral(": not found"));
  }

  QTimer timer_;
  QElapsedTimer clock_;
  int idleTicks_ = 0;
  QStringList clicks_;  ///< WINDOW_PROBE_CLICK: object names to click in turn once idle
  QString key_;         ///< WINDOW_PROBE_KEY: the key to press after them
  Browser browser_;
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key.compare(QLatin1String("windowprobe"), Qt::CaseInsensitive) == 0 ? new Probe
                                                                               : nullptr;
  }
};

#include "window_probe.moc"
