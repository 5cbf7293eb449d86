// The generator's link to the oscilloscope: a server and its clients in one program, each client
// on a thread of its own while the server's events run here.
#include "widgets/vizor_link.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using widgets::LinkAnswer;

// A server name of the test's own, so that no oscilloscope of the user's is reached.
QString TestName(const testsupport::TempDir& dir) {
#ifdef _WIN32
  return QStringLiteral("vizor-link-test-%1").arg(QCoreApplication::applicationPid());
#else
  return QString::fromStdString(dir.File("link"));
#endif
}

// Runs `client` on a thread while this thread serves events (waiting as long as a loaded machine
// may take); its result.
template <typename T>
T OnThread(const std::function<T()>& client) {
  std::atomic<bool> done{false};
  T result{};
  std::thread thread([&] {
    result = client();
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
  thread.join();
  return result;
}

LinkAnswer Hand(const QString& name, const std::string& path, int waitMs = widgets::kLinkWaitMs) {
  return OnThread<LinkAnswer>([&] { return widgets::HandToVizor(name, path, waitMs); });
}

TEST(VizorLink, EachLineGetsTheServersAnswer) {
  testsupport::TempDir dir;
  std::vector<std::string> asked;
  widgets::VizorLinkServer server([&asked](const std::string& path) {
    asked.push_back(path);
    if (path.find("full") != std::string::npos) return LinkAnswer::Full;
    if (path.find("bad") != std::string::npos) return LinkAnswer::Error;
    return LinkAnswer::Ok;
  });
  const QString name = TestName(dir);
  ASSERT_TRUE(server.Listen(name));
  EXPECT_TRUE(server.IsListening());
  const std::string cyrillic = "/tmp/Сигнал 1.dbn";
  EXPECT_EQ(Hand(name, cyrillic), LinkAnswer::Ok);
  EXPECT_EQ(Hand(name, "/tmp/full.dxt"), LinkAnswer::Full);
  EXPECT_EQ(Hand(name, "/tmp/bad.dxt"), LinkAnswer::Error);
  EXPECT_EQ(asked, (std::vector<std::string>{cyrillic, "/tmp/full.dxt", "/tmp/bad.dxt"}));
  // A path that would break the line is not sent at all.
  EXPECT_EQ(Hand(name, "/tmp/two\nlines"), LinkAnswer::NoAnswer);
  EXPECT_EQ(asked.size(), 3u);
}

TEST(VizorLink, AnOverlongLineIsAnsweredErrorWithoutTheHandler) {
  testsupport::TempDir dir;
  int asked = 0;
  widgets::VizorLinkServer server([&asked](const std::string&) {
    ++asked;
    return LinkAnswer::Ok;
  });
  const QString name = TestName(dir);
  ASSERT_TRUE(server.Listen(name));
  EXPECT_EQ(Hand(name, "/" + std::string(widgets::kMostLinkLineBytes + 10, 'a')),
            LinkAnswer::Error);
  EXPECT_EQ(asked, 0);
}

TEST(VizorLink, OnlyTheFirstServerListensUnderAName) {
  testsupport::TempDir dir;
  const QString name = TestName(dir);
  std::vector<std::string> first;
  widgets::VizorLinkServer one([&first](const std::string& path) {
    first.push_back(path);
    return LinkAnswer::Ok;
  });
  widgets::VizorLinkServer two([](const std::string&) { return LinkAnswer::Error; });
  ASSERT_TRUE(one.Listen(name));
  EXPECT_FALSE(two.Listen(name));
  EXPECT_FALSE(two.IsListening());
  EXPECT_EQ(Hand(name, "/tmp/a.dbn"), LinkAnswer::Ok);
  EXPECT_EQ(first, std::vector<std::string>{"/tmp/a.dbn"});
}

TEST(VizorLink, WithNoServerTheClientHearsNothing) {
  testsupport::TempDir dir;
  EXPECT_EQ(Hand(TestName(dir), "/tmp/a.dbn"), LinkAnswer::NoAnswer);
}

TEST(VizorLink, AServerThatNeverAnswersIsGivenUpAfterTheWait) {
  testsupport::TempDir dir;
  const QString name = TestName(dir);
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(name));
  EXPECT_EQ(Hand(name, "/tmp/a.dbn", 300), LinkAnswer::NoAnswer);
}

#ifndef _WIN32
TEST(VizorLink, TheSocketOfAServerThatHasEndedIsTakenOver) {
  testsupport::TempDir dir;
  const QString name = TestName(dir);
  // A socket file nobody listens on, as an oscilloscope that was killed leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = name.toStdString();
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(path));

  widgets::VizorLinkServer server([](const std::string&) { return LinkAnswer::Full; });
  ASSERT_TRUE(server.Listen(name));
  EXPECT_EQ(Hand(name, "/tmp/a.dbn"), LinkAnswer::Full);
}

// The generator's end: a program that writes its arguments into a file, in the place of vizor.
std::string FakeVizor(const std::string& folder) {
  const std::string program = folder + "/fake-vizor";
  testsupport::WriteFileBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

std::string Show(const std::string& path, const std::string& program, const QString& name) {
  return OnThread<std::string>([&] { return widgets::ShowInVizor(path, program, name); });
}

TEST(ShowInVizor, WithNoOscilloscopeAnsweringOneIsStartedWithTheFile) {
  testsupport::TempDir dir;
  const std::string program = FakeVizor(dir.path().string());
  const std::string file = dir.File("out.dbn");
  EXPECT_EQ(Show(file, program, TestName(dir)), "");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return testsupport::ReadFileBytes(program + ".args") == file + "\n"; }, 20000))
      << testsupport::ReadFileBytes(program + ".args");

  EXPECT_EQ(Show(file, dir.File("missing-vizor"), TestName(dir)), widgets::kVizorStartFailure);
}

TEST(ShowInVizor, TheOscilloscopeListeningGetsTheAbsolutePathAndNothingIsStarted) {
  testsupport::TempDir dir;
  const std::string program = FakeVizor(dir.path().string());
  const QString name = TestName(dir);
  std::vector<std::string> asked;
  LinkAnswer answer = LinkAnswer::Ok;
  widgets::VizorLinkServer server([&](const std::string& path) {
    asked.push_back(path);
    return answer;
  });
  ASSERT_TRUE(server.Listen(name));
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(Show("out.dbn", program, name), "");
  std::filesystem::current_path(here);
  EXPECT_EQ(asked, std::vector<std::string>{dir.File("out.dbn")});
  answer = LinkAnswer::Full;  // the oscilloscope itself says that no slot is free
  EXPECT_EQ(Show(dir.File("out.dbn"), program, name), "");
  answer = LinkAnswer::Error;
  EXPECT_EQ(Show(dir.File("out.dbn"), program, name),
            "Осцилограф не смог открыть файл " + dir.File("out.dbn"));
  QTest::qWait(200);
  EXPECT_FALSE(std::filesystem::exists(program + ".args"));
}

// A folder named in Windows-1251 bytes ("Проба"), which no UTF-8 text holds: the file's path
// keeps its bytes on the way to the oscilloscope, started or listening, also when it is named
// from such a current folder.
TEST(ShowInVizor, PathsInFoldersNotNamedInUtf8KeepTheirBytes) {
  testsupport::TempDir dir;
  const std::string folder = dir.File("\xcf\xf0\xee\xe1\xe0");
  std::filesystem::create_directory(folder);
  const std::string program = FakeVizor(folder);
  const std::string file = folder + "/out.dbn";
  EXPECT_EQ(Show(file, program, TestName(dir)), "");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return testsupport::ReadFileBytes(program + ".args") == file + "\n"; }, 20000))
      << testsupport::ReadFileBytes(program + ".args");

  std::vector<std::string> asked;
  widgets::VizorLinkServer server([&](const std::string& path) {
    asked.push_back(path);
    return LinkAnswer::Ok;
  });
  ASSERT_TRUE(server.Listen(TestName(dir)));
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  EXPECT_EQ(Show("out.dbn", program, TestName(dir)), "");
  std::filesystem::current_path(here);
  EXPECT_EQ(asked, std::vector<std::string>{file});
}
#endif

}  // namespace
