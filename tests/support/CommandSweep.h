#pragma once
// Clicks every command a user can reach on a shown window, the way the user reaches it: its push
// and tool buttons, the links of its navigation bars, the entries of the menus those buttons open, of its menu bars and of the context
// menus its views open on a right click, each by a mouse press and release on the widget. Dialogs are
// answered through the dialog hook (and the program's message hook, which reports here), recorded
// and cancelled, so that the sweep goes on. Each command is judged by what it left behind: a dialog
// or message, rows of the project written, another window, a changed picture of the window, changed
// data in its views, the clipboard or the test's own state. A command that left nothing is idle.
#include "platform/widgets/Dialogs.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
class QAbstractButton;
namespace widgets {
class ColumnView;
}
class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace testsupport {

struct SweptCommand {
  QString caption;
  QString name;          // the object name of the action or button
  QString via;           // how the user reaches it
  QStringList evidence;  // what it did; empty: nothing
  QString problem;       // why the user's click could not reach it
  bool Idle() const { return evidence.isEmpty() || !problem.isEmpty(); }
  QString Line() const;
};

class CommandSweep {
 public:
  // project: the project connection whose writes count (null: none).
  CommandSweep(QWidget& window, sqlite3* project);
  ~CommandSweep();
  CommandSweep(const CommandSweep&) = delete;
  CommandSweep& operator=(const CommandSweep&) = delete;

  // A command not clicked (by object name or caption), with the reason the test gives.
  void Skip(const QString& nameOrCaption, const QString& reason);
  // A widget that opens a context menu on a right click though its policy does not say so.
  void AddContextTarget(QWidget* widget);
  // A menu the user opens in a way the sweep cannot find (a cell's button...): `open` does what
  // the user does to open it; its entries are commands reached that way.
  void AddMenuOpener(const QString& via, std::function<void()> open);

  // Before every command: the test puts the window back into the state the commands start from.
  std::function<void()> beforeEach;
  // Further state a command may change (settings files, a stand-in program's record...).
  std::function<QByteArray()> extraState;
  // Answers a dialog in place of the sweep's cancel; return no value to let the sweep cancel.
  std::function<std::optional<widgets::DialogAnswer>(const widgets::DialogRequest&)> answer;

  // What a message hook of the program was asked to show.
  void Shown(const QString& what);

  // Clicks every enabled, visible command once; the outcome of each clicked.
  std::vector<SweptCommand> Run();
  // Clicks the command of that object name or caption again (the test changed the data); its
  // outcome, with "not reachable" or "disabled" as its evidence when it could not be clicked.
  SweptCommand Click(const QString& nameOrCaption);
  // The same command the same way again.
  SweptCommand Click(const SweptCommand& command);
  // Each idle outcome of that name or caption clicked again once `prepare` (after beforeEach)
  // has put data there on which the command can act; the new outcome takes the old one's place.
  // A command the run found disabled is clicked in that state too, its outcome added.
  void Again(std::vector<SweptCommand>& outcomes, const QString& nameOrCaption, const std::function<void()>& prepare);

  // The idle commands of a run, one a line; empty when every command did something.
  static QString Idle(const std::vector<SweptCommand>& outcomes);
  // Every outcome, one a line (for a test's log).
  static QString Describe(const std::vector<SweptCommand>& outcomes);
  // Every command the window offers now, one a line (for a test's log).
  QStringList Commands();
  // "name: reason" of every command skipped.
  QStringList Skipped() const { return skipped_; }
  // Enabled, visible actions with a caption that no widget of the window offers (those of hidden
  // parts, or of menus opened in ways the sweep was not told of), for the test's log.
  QStringList Unreached() const;

  // The answer that closes a message of the main program's kinds without going ahead
  // (1 information, 2 question, 3 error, 4 warning, 5 retry, 6 confirmation).
  static int CancelMessage(int kind);

 private:
  // One way of reaching a command. An entry is found by the path of its keys (object name or
  // caption) from the menu that `open` shows.
  struct Reach {
    QString caption, name, via;
    QPointer<QWidget> button;          // clicked (a button, a link), when it is no menu entry
    QPointer<QAction> action;          // the command, when it is an action
    std::function<void()> open;        // opens the menu of an entry
    QStringList entry;                 // empty: a click on `button`
    QPointer<QWidget> mask;            // left out of the pictures (it changes its own look)
  };
  struct State {
    int writes = 0;
    QImage picture;
    QByteArray models, clipboard, extra;
    QSet<QWidget*> windows;
  };

  void Discover();
  // The buttons and links; with their menus opened to take the entries, or not.
  void DiscoverClickables(bool withMenus);
  void AddButton(QAbstractButton* button, bool withMenus);
  // A button or link deleted since it was found: the one made in its place, if any.
  bool Refind(Reach& reach);
  static QString Way(const Reach& reach);
  void AddContextMenus(QWidget* target);
  // Opens a menu the way `open` does and takes its entries as commands reached that way.
  void Probe(const std::function<void()>& open, const QString& via, QWidget* mask);
  void AddEntries(QMenu* menu, const QStringList& path, const std::function<void()>& open, const QString& via,
                  QWidget* mask);
  bool IsSkipped(const Reach& reach);
  bool Enabled(const Reach& reach) const;
  SweptCommand Perform(const Reach& reach);
  void Watch();
  QSet<QWidget*> ShownWindows() const;
  void CloseNewWindows(const QSet<QWidget*>& before, QStringList& evidence);
  QImage Picture(QWidget* mask) const;
  QByteArray ModelDigest() const;
  // All but the picture, which is taken under the pressed button or the open menu.
  State Capture() const;
  void Compare(const State& before, const State& after, QStringList& evidence) const;

  QPointer<QWidget> window_;
  sqlite3* project_;
  widgets::DialogHook hook_;
  QTimer* watcher_;
  std::vector<Reach> reaches_;
  QSet<QAction*> offered_;
  QSet<QMenu*> probedMenus_;
  QList<QPointer<QWidget>> contextTargets_;
  std::vector<std::pair<QString, std::function<void()>>> openers_;
  QHash<QString, QString> skips_;
  QStringList skipped_;
  QStringList shown_;  // what the command running now showed
  // A probe takes the entries of the menu that opens instead of clicking in it.
  bool probing_ = false;
  std::function<void()> probeOpen_;
  QString probeVia_;
  QPointer<QWidget> probeMask_;
  // The entry being clicked: its path, how far its menus are open, the picture under them.
  QStringList pendingEntry_;
  int pendingDepth_ = 0;
  bool entryDone_ = false;
  QString entryProblem_;
  QPointer<QWidget> entryMask_;
  QImage pictureBeforeEntry_;
  // The command running now, and how a menu it opens is opened again.
  bool running_ = false;
  std::function<void()> runningOpen_;
  QString runningVia_;
  int flashTime_ = 0;
};

// What a user does to reach a cell's button: double-clicks the cell of that field in the focused row (the
// first row when none is focused) of whichever part of the grid shows it, and then the button of
// the editor that opens. False when no such button showed.
bool ClickCellButton(widgets::ColumnView& grid, const QString& field);

}  // namespace testsupport
