/*
 * Passes a file path to an oscilloscope that is already running, or starts one if none answers.
 * The exchange over a local socket is one line each way: the client sends the path and a newline,
 * the server calls its handler and replies with ok, full or error, then disconnects. The server
 * side works by signals and needs an event loop; HandToVizor blocks its caller while it waits.
 * Both sides must use the same name, normally that of VizorLinkName.
 */
#include "widgets/vizor_link.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "widgets/file_system_paths.h"
#include "widgets/programs.h"

namespace widgets {
namespace {

// A client that connects and says nothing is let go after this long.
constexpr int kServeMs = 5000;

// NoAnswer has no word of its own on the wire: a handler that returns it is reported as an error.
QByteArray AnswerLine(LinkAnswer answer) {
  switch (answer) {
    case LinkAnswer::Ok:
      return QByteArrayLiteral("ok\n");
    case LinkAnswer::Full:
      return QByteArrayLiteral("full\n");
    case LinkAnswer::Error:
    case LinkAnswer::NoAnswer:
      break;
  }
  return QByteArrayLiteral("error\n");
}

}  // namespace

QString VizorLinkName() {
  QString user;
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
    if (user.isEmpty()) user = qEnvironmentVariable(variable);
  }
  // A program started without them (by a service) still tells its user by the home folder.
  if (user.isEmpty()) user = QDir::home().dirName();
  if (user.isEmpty()) user = QStringLiteral("user");
  // The user name becomes part of a socket name or path, so separators are replaced: DOM\ann gives
  // DOM_ann.
  for (QChar& c : user) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
      c = QLatin1Char('_');
  }
  const QString name = QStringLiteral("analog-suite-vizor-") + user;
#ifdef _WIN32
  return name;
#else
  // The user's runtime folder is the user's alone; without one the socket goes where the
  // toolkit puts it (the temporary folder), still open to this user only.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + QLatin1Char('/') + name;
  return name;
#endif
}

VizorLinkServer::VizorLinkServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
  });
}

VizorLinkServer::~VizorLinkServer() = default;

bool VizorLinkServer::Listen(const QString& name) {
  // Closed before the probe, which would otherwise reach this server's own socket and take it for
  // another oscilloscope.
  server_->close();
  {
    // Another oscilloscope answering under the name keeps it.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(300)) {
      probe.abort();
      return false;
    }
  }
  if (server_->listen(name)) return true;
  // Removing the socket helps only when the name is taken; other failures are returned at once.
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  // Nobody answered: the socket of an oscilloscope that has ended.
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

bool VizorLinkServer::IsListening() const { return server_->isListening(); }

void VizorLinkServer::Serve(QLocalSocket* socket) {
  // Shared because the read lambda is copied into the connection and also called directly below:
  // both copies must see the same buffer and flag, which have to outlive this call.
  auto line = std::make_shared<QByteArray>();
  auto answered = std::make_shared<bool>(false);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  // A child of the socket, so it goes when the socket goes. It is not stopped after the answer and
  // therefore also limits how long a client may stay connected.
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  timer->start(kServeMs);
  auto read = [this, socket, line, answered] {
    if (*answered) {
      socket->readAll();
      return;
    }
    *line += socket->read(kMostLinkLineBytes + 1 - line->size());
    const qsizetype end = line->indexOf('\n');
    // At most one byte beyond the limit is ever buffered. A path of exactly kMostLinkLineBytes
    // still fits with its newline; that many bytes plus one without a newline is too long and is
    // answered with an error.
    if (end < 0 && line->size() <= kMostLinkLineBytes) return;
    *answered = true;
    // The flag is already set here, so bytes that arrive while the handler runs an event loop of
    // its own cannot call it a second time.
    const LinkAnswer answer = end < 0 ? LinkAnswer::Error : handler_(line->left(end).toStdString());
    socket->write(AnswerLine(answer));
    socket->flush();
    socket->disconnectFromServer();
  };
  connect(socket, &QLocalSocket::readyRead, socket, read);
  // Bytes that came before readyRead was connected may bring no further signal, so they are read
  // now.
  if (socket->bytesAvailable() > 0) read();
}

LinkAnswer HandToVizor(const QString& name, const std::string& path, int waitMs) {
  // A newline ends the request, so a path containing one would arrive cut short. It is left to the
  // caller's fallback.
  if (path.empty() || path.find('\n') != std::string::npos) return LinkAnswer::NoAnswer;
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(waitMs)) return LinkAnswer::NoAnswer;
  socket.write(QByteArray::fromStdString(path) + '\n');
  // One deadline covers both sending and the reply. Connecting has its own waitMs before it, so
  // the call can take about twice that time.
  const QDeadlineTimer deadline(waitMs);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return LinkAnswer::NoAnswer;
  }
  QByteArray reply;
  while (!reply.contains('\n') && reply.size() < 16) {
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      break;
    reply += socket.read(16);
  }
  // Picks up what is still buffered when the wait ended because the server had disconnected.
  reply += socket.read(16);
  // The newline is part of the match, so a reply cut off after "ok" counts as no answer.
  if (reply.startsWith("ok\n")) return LinkAnswer::Ok;
  if (reply.startsWith("full\n")) return LinkAnswer::Full;
  if (reply.startsWith("error\n")) return LinkAnswer::Error;
  return LinkAnswer::NoAnswer;
}

// The path is made absolute because the receiving program may have another current folder. Full
// counts as delivered, and after Error no second program is started; only NoAnswer leads to a
// start, with the path as its argument.
std::string ShowInVizor(const std::string& path, const std::string& program, const QString& name) {
  // Made absolute by Qt, with the bytes of folders whose names Qt cannot hold given back.
  const std::string absolute =
      PathFromQt(QDir::toNativeSeparators(QFileInfo(PathToQt(path)).absoluteFilePath()));
  switch (HandToVizor(name, absolute)) {
    case LinkAnswer::Ok:
    case LinkAnswer::Full:
      return {};
    case LinkAnswer::Error:
      return "Осцилограф не смог открыть файл " + absolute;
    case LinkAnswer::NoAnswer:
      break;
  }
  if (!StartDetached(program, std::string(), {absolute})) return kVizorStartFailure;
  return {};
}

}  // namespace widgets
