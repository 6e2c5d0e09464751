#pragma once
// A scratch root for calls with spoilt path arguments: a temporary folder that is the working
// folder while it lives (so that a path resolved against it stays inside), watched through
// inotify. Whatever opens, reads, writes, makes, removes or renames anything below it is reported;
// looking a path up (stat) is not. A call that is refused before it touches anything leaves no
// event and the same tree.
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace testsupport {

class ScratchRoot {
 public:
  ScratchRoot() : previous_(QDir::currentPath()) {
    QDir().mkpath(Path(QStringLiteral("cwd")));
    QDir::setCurrent(Path(QStringLiteral("cwd")));
  }
  ~ScratchRoot() {
    if (fd_ >= 0) ::close(fd_);
    QDir::setCurrent(previous_);
  }
  ScratchRoot(const ScratchRoot&) = delete;
  ScratchRoot& operator=(const ScratchRoot&) = delete;

  QString Root() const { return dir_.path(); }
  QString Path(const QString& below) const { return dir_.filePath(below); }

  // From now on: every folder below the root as it is now is watched. The tree is taken first, so
  // that taking it is no event.
  void Watch() {
    tree_ = Tree();
    QStringList folders{Root()};
    for (QDirIterator it(Root(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
      folders << it.next();
    if (fd_ >= 0) ::close(fd_);
    folders_.clear();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const QString& folder : folders) AddWatch(folder);
  }

  // What happened since Watch or the last call, one "path: EVENTS" line each; empty when nothing.
  std::string Touched() { return Events().join(QLatin1Char('\n')).toStdString(); }
  QStringList Events() {
    QStringList events;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t length = ::read(fd_, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        QString path = folders_.value(event->wd);
        if (event->len) path = QDir(path).filePath(QString::fromLocal8Bit(event->name));
        events << path + QStringLiteral(": ") + Names(event->mask);
        at += ssize_t(sizeof(inotify_event)) + event->len;
      }
    }
    return events;
  }

  // Whether the tree below the root is still as Watch found it (names, kinds and sizes); after
  // Events, since looking is an event.
  bool Unchanged() const { return Tree() == tree_; }

 private:
  void AddWatch(const QString& folder) {
    const int wd = ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_ALL_EVENTS | IN_ONLYDIR);
    if (wd >= 0) folders_.insert(wd, QDir(Root()).relativeFilePath(folder));
  }

  QStringList Tree() const {
    QStringList tree;
    for (QDirIterator it(Root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      const QFileInfo info(it.next());
      tree << QDir(Root()).relativeFilePath(info.filePath()) +
                  (info.isDir() ? QStringLiteral("/") : QStringLiteral(" %1").arg(info.size()));
    }
    tree.sort();
    return tree;
  }

  static QString Names(uint32_t mask) {
    static const struct {
      uint32_t bit;
      const char* name;
    } kBits[] = {{IN_OPEN, "OPEN"},     {IN_ACCESS, "ACCESS"},       {IN_MODIFY, "MODIFY"},
                 {IN_ATTRIB, "ATTRIB"}, {IN_CREATE, "CREATE"},       {IN_DELETE, "DELETE"},
                 {IN_MOVED_FROM, "MOVED_FROM"}, {IN_MOVED_TO, "MOVED_TO"}, {IN_CLOSE_WRITE, "CLOSE_WRITE"},
                 {IN_CLOSE_NOWRITE, "CLOSE_NOWRITE"}};
    QStringList names;
    for (const auto& bit : kBits)
      if (mask & bit.bit) names << QLatin1String(bit.name);
    return names.join(QLatin1Char(' '));
  }

  QTemporaryDir dir_;
  QString previous_;
  int fd_ = -1;
  QHash<int, QString> folders_;
  QStringList tree_;
};

}  // namespace testsupport
