// A Qt generic plugin that looks into a running window program from outside its code, for
// checking an installed program offscreen: loaded through QT_QPA_GENERIC_PLUGINS=windowprobe, it
// prints every modal dialog (title and texts) to standard error and answers it with its default
// button (as Enter would), or accepts it, and once the program has been idle for a moment prints
// its main window (title, icon, label texts) and ends the program with status 0. After 30
// seconds it ends the program with status 3. With PROBE_KEY=F1 it first presses F1 in the main
// window and prints every file the program hands to the browser ("url PATH"; the browser itself
// is replaced).

#include <QAbstractButton>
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

namespace {

void Print(const QString& line) {
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  std::fflush(stderr);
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
  ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

 public slots:
  void Open(const QUrl& url) { Print(QStringLiteral("url ") + url.toLocalFile()); }
};

/// The button that Enter presses in `dialog`, if it has one.
QPushButton* DefaultButton(const QWidget& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible() && button->isEnabled()) return button;
  }
  return nullptr;
}

class Probe : public QObject {
 public:
  Probe() {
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
      if (QPushButton* button = DefaultButton(*modal))
        button->click();
      else if (auto* dialog = qobject_cast<QDialog*>(modal))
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
    if (!keyPressed_ && qEnvironmentVariable("PROBE_KEY") == QLatin1String("F1")) {
      keyPressed_ = true;
      idleTicks_ = 0;
      QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser_, "Open");
      main->activateWindow();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : main, Qt::Key_F1);
      return;
    }
    timer_.stop();
    Print(QStringLiteral("window ") + main->windowTitle() + QStringLiteral(" icon=") +
          (main->windowIcon().isNull() ? QStringLiteral("none") : QStringLiteral("yes")) +
          QStringLiteral(": ") + TextsOf(main));
    QCoreApplication::exit(0);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  int idleTicks_ = 0;
  bool keyPressed_ = false;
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
