#pragma once
// The link by which the generator hands a file it has just written to the oscilloscope. One
// oscilloscope per logged-in user listens on a local socket (a named pipe on Windows) that only
// this user may reach. A client connects and writes one line, the file's absolute path in UTF-8
// ending in "\n"; it gets one line back: "ok\n" when the oscilloscope took the file (it opens it
// into a free slot, or reads again the slot that shows it), "full\n" when no slot was free,
// "error\n" for anything else. With no oscilloscope answering, the generator starts one with the
// file, as "Сгенерировать" starts the generator beside the oscilloscope.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace widgets {

enum class LinkAnswer { Ok, Full, Error, NoAnswer };

/// The oscilloscope's server name for this user: "analog-suite-vizor-" + the user's name (from
/// USER, LOGNAME or USERNAME, else the home folder's name); on POSIX a socket of that name in the
/// user's own runtime folder (XDG_RUNTIME_DIR) when there is one, which no other user may enter.
QString VizorLinkName();

/// The longest line a server reads; a longer one is answered "error".
inline constexpr int kMostLinkLineBytes = 65536;
/// How long a client waits for each step (connect, write, answer), in milliseconds.
inline constexpr int kLinkWaitMs = 2000;

/// The oscilloscope's end: answers every client with what `handler` says of its path.
class VizorLinkServer : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<LinkAnswer(const std::string& path)>;

  explicit VizorLinkServer(Handler handler, QObject* parent = nullptr);
  ~VizorLinkServer() override;

  /// Listens under `name`. False, listening to nothing, when another server answers under that
  /// name (or the system refuses); a socket left behind by a server that has ended is taken over.
  bool Listen(const QString& name);
  bool IsListening() const;

 private:
  void Serve(QLocalSocket* socket);

  Handler handler_;
  QLocalServer* server_ = nullptr;
};

/// Hands `path` to the server listening under `name`: its answer, or NoAnswer when none
/// connects or answers within `waitMs` for each step. A path holding a line end is not sent.
LinkAnswer HandToVizor(const QString& name, const std::string& path, int waitMs = kLinkWaitMs);

/// Shown when the oscilloscope could be neither reached nor started.
inline constexpr const char* kVizorStartFailure = "Не удалось вызвать \"Осцилограф\" !";

/// The generator's end after a finished run: hands `path` (made absolute) to the oscilloscope
/// listening under `name`; when none answers, starts `program` with the path as its argument.
/// The message to show the user, empty when there is none ("full" is said by the oscilloscope).
std::string ShowInVizor(const std::string& path, const std::string& program, const QString& name);

}  // namespace widgets
