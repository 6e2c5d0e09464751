/*
 * Drives a window the way a user would and reports what each of its commands did. Discovery clicks
 * open the menus, notes every visible button, link and menu entry it finds as a reach, and closes
 * the menus again; running then clicks the reaches one by one. Around each click the code compares
 * database writes, model contents, clipboard, windows and finally a picture, and any difference
 * becomes evidence. Menus and modal windows may block in their own event loops, so a zero-interval
 * timer calls the watcher from inside those loops, where it collects entries, clicks them or
 * closes what is in the way. The probing, pending-entry and running fields tell the watcher which
 * job it has, so they must be set before the timer starts.
 */
#include "CommandSweep.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cstdio>
#include <sqlite3.h>

#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

namespace testsupport {
namespace {

// Enough rounds of the event loop for a menu shown by popup() or a queued call to come through.
constexpr int kPumpRounds = 30;

// Several rounds, so that work queued by a handler in one round still gets its turn in the next.
void Pump() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Every ampersand goes, the doubled ones too: "&Save" becomes "Save" and "Find && Replace" becomes
// "Find Replace". Both sides of a caption comparison have to pass through here.
QString Plain(QString caption) { return caption.remove(QLatin1Char('&')).simplified(); }

// The object name is preferred because it stays the same when a caption changes with the state.
// FindEntry accepts either form.
QString Key(const QAction* action) { return action->objectName().isEmpty() ? Plain(action->text()) : action->objectName(); }

// Turns raw pointers into guarded ones, which become null when their object is deleted. Loops that
// run the event loop must iterate over these and test each item before use.
template <typename T>
QList<QPointer<T>> Guarded(const QList<T*>& items) {
  QList<QPointer<T>> guards;
  for (T* item : items) guards << item;
  return guards;
}

// A widget by its object name, else by its nearest named parent's.
QString Name(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
  // No named widget up to the top of the parent chain: the class name still gives the report
  // something to show.
  return QString::fromLatin1(widget->metaObject()->className());
}

// The first match wins, so among entries with the same key the topmost is taken. Separators never
// match.
QAction* FindEntry(const QMenu* menu, const QString& key) {
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && (action->objectName() == key || Plain(action->text()) == key)) return action;
  return nullptr;
}

// Closing a sub-menu makes its parent menu the active popup, so this goes on until none is left.
// The limit of ten keeps a popup that refuses to close from hanging the sweep.
void CloseAllPopups() {
  for (int i = 0; i < 10; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

// Buttons that belong to a Qt control rather than to the window: a tab bar's scroll buttons, the
// arrows of a spin box, a combo box's, a calendar's, a line edit's clear button, a tool bar's
// extension button.
bool IsPartOfAControl(const QWidget* button, const QWidget* window) {
  if (button->objectName().startsWith(QLatin1String("qt_"))) return true;
  // The walk stops at the swept window, so whatever the window itself is embedded in has no say.
  for (const QWidget* p = button->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QScrollBar*>(p) || qobject_cast<const QLineEdit*>(p) ||
        qobject_cast<const QCalendarWidget*>(p))
      return true;
  return false;
}

QString RequestText(const widgets::DialogRequest& r) {
  QString kind;
  switch (r.kind) {
    case widgets::DialogKind::Modal: kind = QStringLiteral("dialog"); break;
    case widgets::DialogKind::Message: kind = QStringLiteral("message"); break;
    case widgets::DialogKind::InputText: kind = QStringLiteral("input box"); break;
    case widgets::DialogKind::Font: kind = QStringLiteral("font dialog"); break;
    default: kind = QStringLiteral("file dialog"); break;
  }
  // A modal dialog is told apart by its object name, the other kinds by their text. A message
  // titled "Delete" with the text "Sure?" reads "message Delete Sure?".
  const QString what = r.kind == widgets::DialogKind::Modal ? r.objectName : r.text;
  return QStringLiteral("%1 %2 %3").arg(kind, r.title, what).simplified();
}

// A message box closed without going ahead: its cancel, no or close button, else its only one.
int CancelButton(const widgets::DialogRequest& r) {
  // The order decides: Yes, No and Cancel together give Cancel, Yes and No give No, and a lone Ok
  // gives Ok. A box with none of the listed buttons yields NoButton.
  for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close,
                                                   QMessageBox::Abort, QMessageBox::Ignore, QMessageBox::Ok})
    if (r.buttons & button) return button;
  return QMessageBox::NoButton;
}

// The point of a right click on a view: its current row, else its first one.
QPoint ContextPoint(QWidget* target, QWidget* clickOn) {
  if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model()) {
    QModelIndex index = view->currentIndex();
    if (!index.isValid() && view->model()->rowCount() > 0) index = view->model()->index(0, 0);
    // The first column whose centre lies inside the click area is used, since cells may be hidden
    // or scrolled out of sight. If no cell qualifies, or the model is empty, the click goes to the
    // middle of the area.
    for (int column = 0; index.isValid() && column < view->model()->columnCount(index.parent()); ++column) {
      const QRect cell = view->visualRect(index.siblingAtColumn(column));
      if (cell.isValid() && clickOn->rect().contains(cell.center())) return cell.center();
    }
  }
  return clickOn->rect().center();
}

// Feeds the shape, display text and check state of a model into the hash, depth first. The budget
// counts cells and is shared by reference across all levels, so a huge tree stays affordable; what
// lies past it does not influence the digest. A row once begun is finished, so a budget of 1 on a
// four-column row ends at -3, which is why the loop tests for more than zero.
void HashModel(QCryptographicHash& hash, const QAbstractItemModel& model, const QModelIndex& parent, int& budget) {
  const int rows = model.rowCount(parent), columns = model.columnCount(parent);
  // With the counts in the hash, adding or removing a row shows even when its cells are blank.
  hash.addData(QByteArray::number(rows) + ',' + QByteArray::number(columns));
  for (int row = 0; row < rows && budget > 0; ++row) {
    for (int column = 0; column < columns; ++column, --budget) {
      const QModelIndex index = model.index(row, column, parent);
      hash.addData(model.data(index, Qt::DisplayRole).toString().toUtf8());
      hash.addData(model.data(index, Qt::CheckStateRole).toByteArray());
    }
    // Children are looked for under the first column only, where Qt's tree models keep them by
    // convention.
    const QModelIndex first = model.index(row, 0, parent);
    if (model.hasChildren(first)) HashModel(hash, model, first, budget);
  }
}

}  // namespace

QString SweptCommand::Line() const {
  // A problem hides any evidence. Without a problem, evidence such as "3 rows written" and "the
  // clipboard changed" is joined by semicolons, and an empty list reads "nothing".
  const QString did = !problem.isEmpty() ? problem : evidence.isEmpty() ? QStringLiteral("nothing") : evidence.join(QStringLiteral("; "));
  return QStringLiteral("%1 (%2) via %3: %4").arg(caption, name, via, did);
}

CommandSweep::CommandSweep(QWidget& window, sqlite3* project)
    : window_(&window), project_(project), watcher_(new QTimer) {
  // An interval of zero makes the timer fire whenever an event loop has nothing else to do,
  // including the loop of a blocking menu or dialog.
  watcher_->setInterval(0);
  QObject::connect(watcher_, &QTimer::timeout, [this] { Watch(); });
  // A blinking caret would change the picture between two grabs.
  flashTime_ = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  // Each dialog request is noted as evidence first and then answered. The test's own answer takes
  // precedence; if it is unset or returns no value, the request is cancelled, so by default a
  // command does not go ahead past its first question.
  hook_.handler = [this](const widgets::DialogRequest& request) -> widgets::DialogAnswer {
    shown_ << RequestText(request);
    if (answer)
      if (std::optional<widgets::DialogAnswer> given = answer(request)) return *given;
    if (request.kind == widgets::DialogKind::Message) return widgets::DialogAnswer::Result(CancelButton(request));
    return widgets::DialogAnswer::Cancel();
  };
}

// The timer's lambda holds a bare pointer to this object, so the timer has to go with it. The
// cursor flash time is application-wide and is put back for whatever runs next.
CommandSweep::~CommandSweep() {
  delete watcher_;
  QApplication::setCursorFlashTime(flashTime_);
}

void CommandSweep::Skip(const QString& nameOrCaption, const QString& reason) { skips_.insert(nameOrCaption, reason); }

void CommandSweep::AddContextTarget(QWidget* widget) { contextTargets_ << widget; }

// The opener is kept with every entry found in its menu and runs again each time such an entry is
// clicked, so it must be able to open the menu repeatedly.
void CommandSweep::AddMenuOpener(const QString& via, std::function<void()> open) { openers_.push_back({via, std::move(open)}); }

// Lets the test add evidence of its own. It counts for a command only while that command is being
// performed, because Perform clears the list at its start.
void CommandSweep::Shown(const QString& what) { shown_ << what; }

int CommandSweep::CancelMessage(int kind) { return kind == 2 || kind == 5 || kind == 6 ? 3 : 1; }

// ---- finding the commands

void CommandSweep::Discover() {
  reaches_.clear();
  offered_.clear();
  probedMenus_.clear();
  if (!window_) return;
  // Buttons and links come first in the list. As Run clicks an action once, a command found both
  // on a tool bar and in a menu is normally clicked on its button.
  DiscoverClickables(true);
  for (const QPointer<QMenuBar>& bar : Guarded(window_->findChildren<QMenuBar*>())) {
    if (!bar || !bar->isVisible()) continue;
    for (const QPointer<QAction>& title : Guarded(bar->actions())) {
      if (!title || !title->isVisible() || !title->menu()) continue;
      // The lambda outlives this loop inside the reaches, so it captures guarded copies and tests
      // them at each call.
      QPointer<QMenuBar> on(bar);
      QPointer<QAction> which(title);
      Probe([on, which] {
        if (on && which) QTest::mouseClick(on, Qt::LeftButton, {}, on->actionGeometry(which).center());
      }, QStringLiteral("menu bar > ") + Plain(title->text()), bar);
    }
  }
  // Registered targets are joined by every widget that asks for custom context menus. A widget in
  // both groups is probed twice, and once one of its entries has been clicked Run passes over the
  // repeat.
  QList<QPointer<QWidget>> targets = contextTargets_;
  for (QWidget* widget : window_->findChildren<QWidget*>())
    if (widget->contextMenuPolicy() == Qt::CustomContextMenu) targets << widget;
  if (!window_) return;
  for (QWidget* target : targets)
    if (target && target->isVisible()) AddContextMenus(target);
  for (const auto& [via, open] : openers_) Probe(open, via, nullptr);
}

// Appends to the reaches and does not clear them. Without menus no popup is opened, which lets
// Refind call this in the middle of a run.
void CommandSweep::DiscoverClickables(bool withMenus) {
  // Opening menus runs the event loop, which may delete widgets: each is held by a guard.
  for (const QPointer<QAbstractButton>& button : Guarded(window_->findChildren<QAbstractButton*>()))
    if (button) AddButton(button, withMenus);
  // Nothing in this loop runs the event loop, so plain pointers are enough here.
  for (widgets::NavBarItem* link : window_->findChildren<widgets::NavBarItem*>()) {
    if (!link->isVisible()) continue;
    Reach reach;
    reach.caption = link->Caption();
    reach.name = link->Hint();
    reach.via = QStringLiteral("link of ") + Name(&link->Group());
    reach.button = link;
    reach.mask = link;
    reaches_.push_back(reach);
  }
}

// Finds a button or link again after its widget was destroyed and rebuilt, by comparing the way
// that leads to it. Menu entries need no such search, because their menu is reopened and the entry
// looked up by key at each click.
bool CommandSweep::Refind(Reach& reach) {
  if (!reach.entry.isEmpty() || reach.button || !window_) return true;
  std::vector<Reach> found;
  // DiscoverClickables appends to the member list, so the real list is swapped out while it works.
  // The second swap puts it back and leaves the fresh reaches in the local one. Run walks the
  // member list by index and relies on its staying intact.
  std::swap(found, reaches_);
  DiscoverClickables(false);
  std::swap(found, reaches_);
  for (const Reach& fresh : found)
    if (Way(fresh) == Way(reach)) {
      reach = fresh;
      return true;
    }
  return false;
}

// The identity of a reach, made of text so that it survives a rebuilt widget. An unnamed entry CSV
// in a sub-menu Export of the File menu gives "menu bar > File > Export|Export>CSV||CSV".
QString CommandSweep::Way(const Reach& reach) {
  return reach.via + u'|' + reach.entry.join(u'>') + u'|' + reach.name + u'|' + reach.caption;
}

void CommandSweep::AddButton(QAbstractButton* button, bool withMenus) {
  auto* tool = qobject_cast<QToolButton*>(button);
  auto* push = qobject_cast<QPushButton*>(button);
  if ((!tool && !push) || !button->isVisible() || IsPartOfAControl(button, window_)) return;
  QAction* action = tool ? tool->defaultAction() : nullptr;
  QMenu* menu = tool ? tool->menu() : push->menu();
  if (!menu && action) menu = action->menu();
  // Clicking such a button only opens its menu, so it has no command of its own and gets no reach;
  // its entries do. A tool button in another popup mode yields both.
  const bool menuOnly = menu && (push || tool->popupMode() == QToolButton::InstantPopup);
  const QString caption = Plain(action ? action->text() : button->text());
  if (!menuOnly) {
    Reach reach;
    // A button that shows just an icon has no text, so its tool tip stands in as the caption.
    reach.caption = caption.isEmpty() ? button->toolTip() : caption;
    reach.name = action && !action->objectName().isEmpty() ? action->objectName() : button->objectName();
    auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
    reach.via = bar ? QStringLiteral("bar ") + bar->objectName() : QStringLiteral("button");
    reach.button = button;
    reach.action = action;
    reach.mask = button;
    reaches_.push_back(reach);
    // Unreached later takes the actions in this set off its list.
    if (action) offered_ << action;
  }
  if (!menu || !withMenus) return;
  QPointer<QAbstractButton> opener(button);
  std::function<void()> open;
  if (menuOnly) {
    open = [opener] {
      if (!opener) return;
      // The press opens the menu and may not return until the menu has closed. The button can be
      // gone by then, hence the second test before the release.
      QTest::mousePress(opener, Qt::LeftButton);
      if (opener) QTest::mouseRelease(opener, Qt::LeftButton);
    };
  } else {
    // The arrow of a button that also runs a command of its own.
    open = [opener] {
      // showMenu blocks until the menu is closed, so this must run while the watcher is ticking.
      if (auto* t = qobject_cast<QToolButton*>(opener.data())) t->showMenu();
    };
  }
  Probe(open, QStringLiteral("menu of ") + (caption.isEmpty() ? button->objectName() : caption), button);
}

void CommandSweep::AddContextMenus(QWidget* target) {
  auto* area = qobject_cast<QAbstractScrollArea*>(target);
  // In a scroll area the viewport receives the mouse events, while the area itself is what the
  // report names.
  QPointer<QWidget> clickOn(area ? area->viewport() : target);
  QPointer<QWidget> owner(target);
  Probe([owner, clickOn] {
    if (!owner || !clickOn) return;
    const QPoint at = ContextPoint(owner, clickOn);
    // The press goes ahead of the menu request because a view may change its current row on it,
    // and the menu may depend on that row. The simulated clicks go straight to the widget, so the
    // context menu event is sent as a step of its own.
    QTest::mousePress(clickOn, Qt::RightButton, {}, at);
    if (clickOn) QTest::mouseRelease(clickOn, Qt::RightButton, {}, at);
    if (!clickOn) return;
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, clickOn->mapToGlobal(at));
    QCoreApplication::sendEvent(clickOn, &event);
  }, QStringLiteral("context menu of ") + Name(target), nullptr);
}

// Opens one menu and lets Watch collect its entries. The fields are filled and the timer started
// before the opener is called, since a blocking menu returns only after Watch has closed it. A
// menu that opens later gets a limited number of event rounds. If none appears, no reach is added
// and no error is raised.
void CommandSweep::Probe(const std::function<void()>& open, const QString& via, QWidget* mask) {
  probing_ = true;
  probeOpen_ = open;
  probeVia_ = via;
  probeMask_ = mask;
  watcher_->start();
  open();
  for (int i = 0; i < kPumpRounds && probing_; ++i) QCoreApplication::processEvents();
  watcher_->stop();
  probing_ = false;
  CloseAllPopups();
}

void CommandSweep::AddEntries(QMenu* menu, const QStringList& path, const std::function<void()>& open,
                              const QString& via, QWidget* mask) {
  // Remembered so that Watch does not add the entries again when a command opens this same menu.
  probedMenus_ << menu;
  // Disabled entries are listed too and judged just before the click; hidden ones are left out.
  // Sub-menus are read without being opened, and an entry that leads to one is not a command
  // itself.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible() || qobject_cast<QWidgetAction*>(action)) continue;
    offered_ << action;
    if (action->menu()) {
      AddEntries(action->menu(), path + QStringList{Key(action)}, open, via + QStringLiteral(" > ") + Plain(action->text()), mask);
      continue;
    }
    Reach reach;
    reach.caption = Plain(action->text());
    reach.name = action->objectName();
    reach.via = via;
    reach.action = action;
    reach.open = open;
    // The path holds the keys from the opened menu down to the entry, for example Export then CSV.
    // Watch follows it one level at a time.
    reach.entry = path + QStringList{Key(action)};
    reach.mask = mask;
    reaches_.push_back(reach);
  }
}

// Lists what the window offers without running any of the commands found. Menus are still opened
// for it.
QStringList CommandSweep::Commands() {
  if (beforeEach) beforeEach();
  Discover();
  QStringList lines;
  for (const Reach& reach : reaches_)
    lines << QStringLiteral("%1 (%2) via %3%4").arg(reach.caption, reach.name, reach.via, Enabled(reach) ? QString() : QStringLiteral(", disabled"));
  return lines;
}

// Names the usable actions that no discovered button or menu offers. It relies on the set filled
// by Discover, so Commands, Run or Click has to come first.
QStringList CommandSweep::Unreached() const {
  QStringList names;
  if (!window_) return names;
  // Qt creates a show/hide action for each tool bar and dock by itself; these are not commands of
  // the window and would only clutter the list.
  QSet<QAction*> viewToggles;
  for (QToolBar* bar : window_->findChildren<QToolBar*>()) viewToggles << bar->toggleViewAction();
  for (QDockWidget* dock : window_->findChildren<QDockWidget*>()) viewToggles << dock->toggleViewAction();
  for (QAction* action : window_->findChildren<QAction*>()) {
    if (action->isSeparator() || action->menu() || !action->isEnabled() || !action->isVisible() ||
        Plain(action->text()).isEmpty() || qobject_cast<QWidgetAction*>(action) || viewToggles.contains(action) ||
        offered_.contains(action))
      continue;
    names << QStringLiteral("%1 (%2)").arg(Plain(action->text()), action->objectName());
  }
  return names;
}

// ---- clicking them

bool CommandSweep::IsSkipped(const Reach& reach) {
  for (const QString& key : {reach.name, reach.caption}) {
    const auto found = skips_.constFind(key);
    // The empty test matters: unnamed commands have an empty name, and a skip registered under an
    // empty key would otherwise match them all.
    if (key.isEmpty() || found == skips_.constEnd()) continue;
    const QString line = QStringLiteral("%1 (%2): %3").arg(reach.caption, reach.name, *found);
    // A command reached in several ways is still reported once.
    if (!skipped_.contains(line)) skipped_ << line;
    return true;
  }
  return false;
}

// A button must be visible and enabled itself, besides its action. A menu entry that passes here
// is checked again by Watch once its menu is open, because a menu may change its entries while
// opening.
bool CommandSweep::Enabled(const Reach& reach) const {
  if (reach.action && (!reach.action->isEnabled() || !reach.action->isVisible())) return false;
  if (reach.entry.isEmpty()) return reach.button && reach.button->isVisible() && reach.button->isEnabled();
  return true;
}

std::vector<SweptCommand> CommandSweep::Run() {
  skipped_.clear();
  // What the window offers depends on the state the commands start from.
  if (beforeEach) beforeEach();
  Discover();
  std::vector<SweptCommand> outcomes;
  QSet<QAction*> clicked;
  QSet<QString> ways;
  // The size is read anew on each pass because the list can grow: when a button's command opens a
  // menu, Watch appends its entries and they are swept as well.
  for (size_t i = 0; i < reaches_.size() && window_; ++i) {
    // A copy, because Refind may rewrite it and the list may move its elements when it grows.
    Reach reach = reaches_[i];
    const QString way = Way(reach);
    if ((reach.action && clicked.contains(reach.action)) || ways.contains(way) || IsSkipped(reach)) continue;
    // Whether the command is offered is judged in the state it starts from.
    if (beforeEach) beforeEach();
    Pump();
    // A button or link made again since (a bar filled anew) is found again by its name.
    if (!Refind(reach) || !Enabled(reach)) continue;
    // Marked only now, after the enabled check, so an action that cannot be used through one reach
    // may still be clicked through a later one.
    ways << way;
    if (reach.action) clicked << reach.action;
    SweptCommand outcome = Perform(reach);
    // This text has to match the one Watch sets for an entry that turns out disabled in its open
    // menu. Such a command was not run, so it gets no outcome.
    if (outcome.problem != QLatin1String("disabled")) outcomes.push_back(outcome);
  }
  return outcomes;
}

// Leaves the via empty, which makes the other overload accept a match on either the name or the
// caption.
SweptCommand CommandSweep::Click(const QString& nameOrCaption) {
  SweptCommand wanted;
  wanted.name = wanted.caption = nameOrCaption;
  return Click(wanted);
}

SweptCommand CommandSweep::Click(const SweptCommand& command) {
  if (beforeEach) beforeEach();
  Pump();
  Discover();
  // The same way first; else the command reached another way (a menu's button may have changed
  // its caption with the state).
  const Reach* found = nullptr;
  for (const Reach& reach : reaches_) {
    const bool same = command.via.isEmpty() ? (reach.name == command.name || reach.caption == command.caption)
                                            : (reach.name == command.name && reach.caption == command.caption);
    if (!same || !Enabled(reach)) continue;
    // The first usable match is kept as a fallback, and a later one with the same via replaces it
    // and ends the search.
    if (!found || reach.via == command.via) found = &reach;
    if (reach.via == command.via) break;
  }
  if (found) return Perform(*found);
  SweptCommand none = command;
  // The command passed in may be an earlier outcome, whose evidence does not belong to this failed
  // attempt.
  none.evidence.clear();
  none.problem = QStringLiteral("not reachable or disabled");
  return none;
}

// Repeats the commands that did nothing, this time with extra preparation before the click.
// Matching outcomes are replaced in place, and those that already showed an effect are kept as
// they are.
void CommandSweep::Again(std::vector<SweptCommand>& outcomes, const QString& nameOrCaption,
                         const std::function<void()>& prepare) {
  const std::function<void()> saved = beforeEach;
  // The previous callback is captured by value and runs first. Calling the member from here
  // instead would make it call itself without end.
  beforeEach = [saved, prepare] {
    if (saved) saved();
    prepare();
  };
  bool clicked = false;
  for (SweptCommand& outcome : outcomes) {
    if (outcome.name != nameOrCaption && outcome.caption != nameOrCaption) continue;
    clicked = true;
    if (!outcome.Idle()) continue;
    outcome = Click(outcome);
    outcome.via += QStringLiteral(" (again)");
  }
  // No outcome matches when the command was disabled in the usual state and so never clicked. The
  // prepared state gives it its first try, and the result is appended.
  if (!clicked) {
    SweptCommand outcome = Click(nameOrCaption);
    outcome.via += QStringLiteral(" (disabled before)");
    outcomes.push_back(outcome);
  }
  beforeEach = saved;
}

// Clicks one reach and gathers the evidence. Buttons are pressed and released here; for a menu
// entry this only opens the menu, and Watch does the clicking. Dialogs noted by the hook come
// first in the evidence, then new windows, then differences in state.
SweptCommand CommandSweep::Perform(const Reach& reach) {
  SweptCommand outcome{reach.caption, reach.name, reach.via, {}, {}};
  shown_.clear();
  // The picture to compare with is taken under the pressed button or the open menu.
  State before = Capture();
  running_ = true;
  if (reach.entry.isEmpty()) {
    QPointer<QWidget> button = reach.button;
    // If this button's command opens a menu, Watch stores this function with the menu's entries,
    // so that they can be reached again later.
    runningOpen_ = [button] {
      if (button) QTest::mouseClick(button, Qt::LeftButton);
    };
    runningVia_ = QStringLiteral("menu opened by ") + reach.caption;
    QTest::mousePress(button, Qt::LeftButton);
    Pump();
    // Pressing changes the button's look and may take the focus; only what the release does counts.
    before.picture = Picture(reach.mask);
    // Started only after the picture is taken and before the release, which may run the command
    // and block in its event loop.
    watcher_->start();
    if (button) QTest::mouseRelease(button, Qt::LeftButton);
    Pump();
  } else {
    // Empty for menu entries: a menu opened by one is noted as evidence, but its entries are not
    // added as commands.
    runningOpen_ = nullptr;
    pendingEntry_ = reach.entry;
    pendingDepth_ = 0;
    entryDone_ = false;
    entryProblem_.clear();
    pictureBeforeEntry_ = QImage();
    entryMask_ = reach.mask;
    watcher_->start();
    reach.open();
    // Waits for a menu that was shown without blocking. If the opener blocked, the entry is
    // usually settled already and the loop ends at once.
    for (int i = 0; i < kPumpRounds && !entryDone_ && entryProblem_.isEmpty(); ++i) QCoreApplication::processEvents();
    if (!entryDone_ && entryProblem_.isEmpty()) entryProblem_ = QStringLiteral("its menu did not open");
    pendingEntry_.clear();
    CloseAllPopups();
    Pump();
    before.picture = pictureBeforeEntry_;
    outcome.problem = entryProblem_;
  }
  watcher_->stop();
  running_ = false;
  Pump();
  outcome.evidence = shown_;
  if (!window_) {
    outcome.evidence << QStringLiteral("the window was destroyed");
    return outcome;
  }
  // Extra windows are closed before the state is captured, so that one command's window does not
  // stand in the way of the next.
  CloseNewWindows(before.windows, outcome.evidence);
  if (!window_->isVisible()) {
    outcome.evidence << QStringLiteral("the window was closed");
    // Shown again because the remaining commands need a visible window to be clicked.
    window_->show();
    Pump();
  }
  // The picture is the dearest part: only looked at when nothing else shows what the command did.
  const State after = Capture();
  Compare(before, after, outcome.evidence);
  if (outcome.evidence.isEmpty() && Picture(reach.mask) != before.picture)
    outcome.evidence << QStringLiteral("the window changed");
  // QV_SWEEP_TRACE=1 prints each command as it is done, to find the one that upset the next.
  if (qEnvironmentVariableIsSet("QV_SWEEP_TRACE")) std::printf("sweep: %s\n", qPrintable(outcome.Line()));
  return outcome;
}

// Runs from the event loop while a menu is being opened or a command runs, nested loops included.
void CommandSweep::Watch() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (probing_) {
    if (!menu) return;
    // Cleared first, so that later ticks do not collect the same menu twice and the waiting loop
    // in Probe ends.
    probing_ = false;
    AddEntries(menu, {}, probeOpen_, probeVia_, probeMask_);
    CloseAllPopups();
    return;
  }
  if (!pendingEntry_.isEmpty() && !entryDone_ && entryProblem_.isEmpty()) {
    // The menu is not up yet; a later tick tries again, and Perform sets the limit on the wait.
    if (!menu) return;
    const QString key = pendingEntry_.value(pendingDepth_);
    QAction* entry = FindEntry(menu, key);
    if (!entry) {
      entryProblem_ = QStringLiteral("no entry %1 in its menu").arg(key);
      CloseAllPopups();
      return;
    }
    if (!entry->isEnabled() || !entry->isVisible()) {
      entryProblem_ = QStringLiteral("disabled");
      CloseAllPopups();
      return;
    }
    const QRect place = menu->actionGeometry(entry);
    // With the path Export, CSV the first tick finds Export at depth 0, opens its sub-menu and
    // returns. On a later tick that sub-menu is the active popup, and CSV is looked up there at
    // depth 1 and clicked.
    if (pendingDepth_ + 1 < pendingEntry_.size()) {
      // The user points at the entry and its sub-menu opens beside it.
      ++pendingDepth_;
      menu->setActiveAction(entry);
      if (entry->menu()) entry->menu()->popup(menu->mapToGlobal(place.topRight()));
      return;
    }
    // Set before the click, so that any tick that comes while the command runs does not click the
    // entry a second time.
    entryDone_ = true;
    pictureBeforeEntry_ = Picture(entryMask_);
    QPointer<QMenu> clickedIn(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    // A menu closes when one of its ordinary entries is triggered. If it is still visible, the
    // click had no effect.
    if (clickedIn && clickedIn->isVisible() && !entry->menu()) {
      entryProblem_ = QStringLiteral("its entry did not answer the click");
      clickedIn->close();
    }
    return;
  }
  if (!running_) return;
  if (menu) {
    // A menu the command opened: its entries are commands too, reached the same way.
    shown_ << QStringLiteral("menu ") + (menu->objectName().isEmpty() ? menu->title() : menu->objectName());
    // A menu already read during discovery is not added again, which also keeps the list from
    // growing each time the same menu opens.
    if (runningOpen_ && !probedMenus_.contains(menu)) AddEntries(menu, {}, runningOpen_, runningVia_, nullptr);
    CloseAllPopups();
  }
  // A modal window that did not come through the dialog hook would block the command for good, so
  // it is noted and dismissed. Rejecting a dialog ends its exec loop with the cancel result.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    shown_ << QStringLiteral("a modal window past the hooks: ") + QString::fromLatin1(modal->metaObject()->className());
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  }
}

// ---- judging them

QSet<QWidget*> CommandSweep::ShownWindows() const {
  QSet<QWidget*> shown;
  // Menus, tool tips and popups come and go by themselves and are not counted as windows a command
  // opened.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !qobject_cast<QMenu*>(top) && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup)
      shown << top;
  return shown;
}

void CommandSweep::CloseNewWindows(const QSet<QWidget*>& before, QStringList& evidence) {
  for (QWidget* top : ShownWindows()) {
    if (before.contains(top) || top == window_) continue;
    evidence << QStringLiteral("new window %1 %2").arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
    // Closing may delete the window, hence the guard. One that refuses to close is hidden, so that
    // it does not stay in front.
    QPointer<QWidget> guard(top);
    top->close();
    if (guard && guard->isVisible()) guard->hide();
  }
}

QImage CommandSweep::Picture(QWidget* mask) const {
  if (!window_) return {};
  QImage picture = window_->grab().toImage();
  // The clicked widget is painted over in one flat colour, so that its own pressed or focused look
  // does not count as a change. The ancestor test is needed because mapTo only works towards a
  // parent.
  if (mask && window_->isAncestorOf(mask) && mask->isVisible()) {
    QPainter painter(&picture);
    painter.fillRect(QRect(mask->mapTo(window_, QPoint(0, 0)), mask->size()), Qt::magenta);
  }
  return picture;
}

QByteArray CommandSweep::ModelDigest() const {
  QCryptographicHash hash(QCryptographicHash::Md5);
  QSet<const QAbstractItemModel*> done;
  if (window_)
    for (const QAbstractItemView* view : window_->findChildren<QAbstractItemView*>()) {
      const QAbstractItemModel* model = view->model();
      // Several views may share one model, which is hashed once. Each model gets a cell budget of
      // its own, so a large one does not crowd out the next.
      if (!model || done.contains(model)) continue;
      done << model;
      int budget = 50000;
      HashModel(hash, *model, {}, budget);
    }
  return hash.result();
}

CommandSweep::State CommandSweep::Capture() const {
  State state;
  // SQLite keeps a running total of changed rows for the connection, so only the difference
  // between two captures means anything. Without a database both are zero. The picture is left
  // empty here and taken by Perform when needed.
  state.writes = project_ ? sqlite3_total_changes(project_) : 0;
  state.models = ModelDigest();
  state.clipboard = QApplication::clipboard()->text().toUtf8();
  if (extraState) state.extra = extraState();
  state.windows = ShownWindows();
  return state;
}

void CommandSweep::Compare(const State& before, const State& after, QStringList& evidence) const {
  // A total of 120 before and 123 after reads "3 rows written".
  if (after.writes != before.writes) evidence << QStringLiteral("%1 rows written").arg(after.writes - before.writes);
  if (after.models != before.models) evidence << QStringLiteral("the views' data changed");
  if (after.clipboard != before.clipboard) evidence << QStringLiteral("the clipboard changed");
  if (after.extra != before.extra) evidence << QStringLiteral("the test's state changed");
}

// One line for each command without effect. The result is empty when there is none, so a test can
// compare it with an empty string and print the offenders on failure.
QString CommandSweep::Idle(const std::vector<SweptCommand>& outcomes) {
  QStringList lines;
  for (const SweptCommand& outcome : outcomes)
    if (outcome.Idle()) lines << outcome.Line();
  return lines.join(u'\n');
}

QString CommandSweep::Describe(const std::vector<SweptCommand>& outcomes) {
  QStringList lines;
  for (const SweptCommand& outcome : outcomes) lines << outcome.Line();
  return lines.join(u'\n');
}

// Double-clicks a cell of the given field to open its editor, then clicks the button in that
// editor. False means that the field is unknown or that no view showed the cell with such an
// editor.
bool ClickCellButton(widgets::ColumnView& grid, const QString& field) {
  const widgets::GridColumn* column = grid.ColumnByFieldName(field);
  if (!column) return false;
  for (QAbstractItemView* view : grid.findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || !view->model()) continue;
    QModelIndex row = grid.FocusView()->currentIndex();
    // Without a current row the first one is taken. In an empty model that index is invalid too,
    // and the view is passed over below.
    if (!row.isValid()) row = view->model()->index(0, 0);
    const QModelIndex cell = row.siblingAtColumn(column->Id());
    // The grid can hold several views, and a column may have no width in some of them; the click
    // must go to one that really shows the cell.
    if (!cell.isValid() || !view->visualRect(cell).isValid() || view->visualRect(cell).width() <= 0) continue;
    // A double click: press, release, double click, release.
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    // The editor is looked for only now because the double click is what brings it up in the
    // viewport. Hidden editors are ignored.
    for (auto* editor : view->viewport()->findChildren<widgets::ButtonEdit*>())
      if (editor->isVisible()) {
        QTest::mouseClick(editor->Button(), Qt::LeftButton);
        return true;
      }
  }
  return false;
}

}  // namespace testsupport
