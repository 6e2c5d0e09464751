#include "platform/sys/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sys {

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A child nobody waits for is reaped in the background so that it does not linger as a zombie.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

ProcessOutcome Decode(pid_t pid, int status) {
  ProcessOutcome outcome;
  outcome.pid = pid;
  outcome.finished = true;
  if (WIFSIGNALED(status)) {
    outcome.crashed = true;
    outcome.exitCode = WTERMSIG(status);
  } else {
    outcome.exitCode = WEXITSTATUS(status);
  }
  return outcome;
}

Result<ProcessOutcome> Wait(pid_t pid, int timeoutMs) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  long pauseNs = 200'000;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (done == pid) return Decode(pid, status);
    if (done < 0 && errno != EINTR) {
      return Result<ProcessOutcome>::Failure(
          QStringLiteral("cannot wait for process %1: %2").arg(pid).arg(ErrnoText(errno)));
    }
    if (timeoutMs >= 0) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      const qint64 elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
      if (elapsedMs >= timeoutMs) {
        ReapLater(pid);
        ProcessOutcome outcome;
        outcome.pid = pid;
        return outcome;
      }
      const timespec pause{0, pauseNs};
      ::nanosleep(&pause, nullptr);
      pauseNs = std::min(pauseNs * 2, 10'000'000L);
    }
  }
}

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawnattr_init(&attr_);
    ::posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSetup() {
    ::posix_spawnattr_destroy(&attr_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

Result<ProcessOutcome> StartProcess(const QString& program, const QStringList& arguments,
                                    const ProcessOptions& options) {
  if (program.isEmpty()) return Result<ProcessOutcome>::Failure(QStringLiteral("no program given"));
  std::vector<std::string> storage;
  storage.reserve(static_cast<size_t>(arguments.size()) + 1);
  storage.push_back(QFile::encodeName(program).toStdString());
  for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit().toStdString());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (!options.wait) flags |= POSIX_SPAWN_SETSID;
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  ::posix_spawnattr_setsigmask(&setup.attr_, &none);
  ::posix_spawnattr_setsigdefault(&setup.attr_, &all);
  ::posix_spawnattr_setflags(&setup.attr_, flags);
  const QByteArray folder = QFile::encodeName(options.workingDirectory);
  if (!options.workingDirectory.isEmpty()) {
    ::posix_spawn_file_actions_addchdir_np(&setup.actions_, folder.constData());
  }

  pid_t pid = 0;
  const int rc = program.contains(QChar('/'))
                     ? ::posix_spawn(&pid, argv[0], &setup.actions_, &setup.attr_, argv.data(), environ)
                     : ::posix_spawnp(&pid, argv[0], &setup.actions_, &setup.attr_, argv.data(), environ);
  if (rc != 0) {
    return Result<ProcessOutcome>::Failure(QStringLiteral("cannot start %1: %2").arg(program, ErrnoText(rc)));
  }
  // The program may run a moment at normal priority first; that is harmless for background work.
  if (options.idlePriority) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);

  if (!options.wait) {
    ReapLater(pid);
    ProcessOutcome outcome;
    outcome.pid = pid;
    return outcome;
  }
  return Wait(pid, options.waitTimeoutMs);
}

namespace {
QString& OpenerSetting() {
  static QString opener = QStringLiteral("xdg-open");
  return opener;
}
}  // namespace

void SetDesktopOpener(const QString& program) { OpenerSetting() = program; }
QString DesktopOpener() { return OpenerSetting(); }

Status OpenWithDefaultProgram(const QString& target, const QString& workingDirectory) {
  if (target.trimmed().isEmpty()) return Status::Failure(QStringLiteral("nothing to open"));
  const QUrl url(target);
  const bool isAddress = url.isValid() && url.scheme().size() > 1 && !target.startsWith(QChar('/'));
  const QString local = workingDirectory.isEmpty() ? QFileInfo(target).absoluteFilePath()
                                                   : QFileInfo(QDir(workingDirectory), target).absoluteFilePath();
  const QString argument = isAddress ? target : QUrl::fromLocalFile(local).toString(QUrl::FullyEncoded);
  ProcessOptions options;
  options.workingDirectory = workingDirectory;
  const Result<ProcessOutcome> started = StartProcess(DesktopOpener(), {argument}, options);
  if (!started.Ok()) return Status::Failure(started.Error());
  return {};
}

}  // namespace sys
