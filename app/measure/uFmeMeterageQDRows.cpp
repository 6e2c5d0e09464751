// The bill menu of a measurement sheet.
#include "app/measure/uFmeMeterageQD.h"

#include "app/measure/uMeterageBillRows.h"
#include "app/measure/uMeterageModify.h"
#include "app/shell/uInputBox.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QMenu>

// Each entry is bound by reference to its own QAction member, which is how pmQDListPopup can later
// enable or disable it. The six add and insert entries share AddRow and differ only in the flags
// (item, sameLevel, insert); the two insert entries also pass sameLevel as true. The frame owns
// the menu and, through it, the actions.
void TFmeMeterageQD::BuildBillMenu() {
  pmQDList = new QMenu(this);
  pmQDList->setObjectName(QStringLiteral("pmQDList"));
  const auto entry = [this](QAction*& action, const char* name, const char* caption, std::function<void()> run) {
    action = pmQDList->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, std::move(run));
  };
  entry(mniEditDL, "mniEditDL", "编辑...", [this] { mniEditDLClick(); });
  pmQDList->addSeparator();
  entry(N13, "N13", "添加同级段落...", [this] { AddRow(false, true, false); });
  entry(N14, "N14", "添加子级段落...", [this] { AddRow(false, false, false); });
  entry(N18, "N18", "插入段落...", [this] { AddRow(false, true, true); });
  pmQDList->addSeparator();
  entry(N16, "N16", "添加同级清单...", [this] { AddRow(true, true, false); });
  entry(N17, "N17", "添加子级清单...", [this] { AddRow(true, false, false); });
  entry(N19, "N19", "插入清单...", [this] { AddRow(true, true, true); });
  pmQDList->addSeparator();
  entry(N21, "N21", "删除...", [this] { N21Click(); });
  // Enabling is worked out anew each time the menu is about to open, so moving to another row
  // needs no menu update.
  connect(pmQDList, &QMenu::aboutToShow, this, [this] { pmQDListPopup(); });
}

// Answered from the parents_ set without a query, so it is only as fresh as the last time that set
// was filled.
bool TFmeMeterageQD::CurrentHasChildren() const { return parents_.contains(CurrentText("GUIDC")); }

void TFmeMeterageQD::pmQDListPopup() {
  if (!qryList.Active()) {
    for (QAction* a : pmQDList->actions()) a->setEnabled(false);
    return;
  }
  const bool current = !qryList.IsEmpty();
  const bool item = CurrentText("ProID") == QLatin1String("1");
  // These entries act on or relate to an existing row. N13 and N16 stay enabled without one, so an
  // empty sheet can receive its first heading or item.
  for (QAction* a : {mniEditDL, N14, N18, N17, N19, N21}) a->setEnabled(current);
  // A row with ProID 1 is an item and is offered no child entries; only headings are.
  if (item) {
    N14->setEnabled(false);
    N17->setEnabled(false);
  }
  N13->setEnabled(true);
  N16->setEnabled(true);
}

void TFmeMeterageQD::AddRow(bool item, bool sameLevel, bool insert) {
  ErrorText.clear();
  if (!qryList.Active()) return;
  measure::TBillRowPlace place;
  place.node = ContractGUID;
  place.project = ProjectGUID;
  place.qdType = QDType;
  // On an empty sheet the place keeps just node, project and sheet kind. The empty guid then tells
  // AddRowWords that there is no row to relate to.
  if (!qryList.IsEmpty()) {
    place.guid = CurrentText("GUIDA");
    place.guidc = CurrentText("GUIDC");
    place.guidd = CurrentText("GUIDD");
    place.level = CurrentText("Level").toInt();
    place.orderIndex = CurrentText("OrderIndex").toInt();
  }
  const QString words = measure::AddRowWords(item, sameLevel, insert, !place.guid.isEmpty());
  measure::TBillRowValues values;
  if (item) {
    TMeterageModify dialog(this);
    // Cancelling here or in the name prompt below leaves before anything is written.
    if (dialog.Execute(values, words) != QDialog::Accepted) return;
  } else {
    QString name;
    if (!ShowInputBox(QString(), QStringLiteral("请输入") + words + QStringLiteral("名称"), QString(), false, false, name)) return;
    values.name = name.trimmed();
    // A name of blanks only is treated like a cancel.
    if (values.name.isEmpty()) return;
  }
  QString added;
  try {
    added = measure::AddBillRow(place, item, sameLevel, insert, values);
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.AddRow"), e);
  }
  LoadStageValues(ProjectGUID);
  RefreshStageCells(false);
  // The new row must be located before gdTreeListClick, which takes whatever row the query stands
  // on as the current item. False marks the move as not the user's own choice.
  if (!added.isEmpty()) qryList.Locate(QStringLiteral("GUIDA"), added);
  gdTreeListClick(false);
}

void TFmeMeterageQD::mniEditDLClick() {
  if (!qryList.Active() || qryList.IsEmpty()) return;
  const qint64 sid = qryList.FieldByName(QStringLiteral("SID")).AsInteger();
  try {
    // Headings, and items that have rows below them, can only be renamed. The full dialog opens
    // just for items without children.
    if (CurrentText("ProID") != QLatin1String("1") || CurrentHasChildren()) {
      const QString present = CurrentText("Name");
      QString name;
      if (!ShowInputBox(QStringLiteral("段落"), QStringLiteral("输入新的名称"), present, false, false, name)) return;
      // The comparison ignores letter case, so changing "abc" to "ABC" counts as no change and
      // nothing is stored.
      if (name.isEmpty() || name.compare(present, Qt::CaseInsensitive) == 0) return;
      measure::RenameBillRow(sid, name);
    } else {
      measure::TBillRowValues values = measure::ReadBillRow(sid);
      TMeterageModify dialog(this);
      if (dialog.Execute(values, QStringLiteral("编辑")) != QDialog::Accepted) return;
      measure::StoreBillRow(sid, values);
    }
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.mniEditDLClick"), e);
  }
  // Neither kind of edit adds or moves rows, so refreshing the current row is enough.
  RefreshStageCells(true);
}

void TFmeMeterageQD::N21Click() {
  if (!qryList.Active() || qryList.IsEmpty()) return;
  if (ShowMessageBox(QStringLiteral("确认删除 ") + CurrentText("Name") + QStringLiteral(" ?"), 6) != 1) return;
  const qint64 sid = qryList.FieldByName(QStringLiteral("SID")).AsInteger();
  // The row to show afterwards: the next visible one, else the previous, else the parent.
  QVariant next;
  const widgets::TreeNode node = gdTreeList->FocusedNode();
  const std::vector<widgets::TreeNode> nodes = gdTreeList->AllNodes();
  std::vector<widgets::TreeNode> visible;
  // A row counts as visible only if every ancestor is expanded; one collapsed level anywhere above
  // hides it.
  for (const widgets::TreeNode& n : nodes) {
    bool shown = true;
    for (widgets::TreeNode up = n.Parent(); up; up = up.Parent())
      if (!up.Expanded()) shown = false;
    if (shown) visible.push_back(n);
  }
  const auto here = std::find(visible.begin(), visible.end(), node);
  if (here != visible.end()) {
    // Past the rows below the deleted one: they go with it.
    auto after = here + 1;
    // With A, A1, A2, B visible and A1, A2 under A, deleting A steps past both children and picks
    // B. Deleting B finds nothing after it and picks A2.
    while (after != visible.end() && [&] {
      for (widgets::TreeNode up = after->Parent(); up; up = up.Parent())
        if (up == node) return true;
      return false;
    }())
      ++after;
    // The SID is read now, while the row positions still match the tree; after the delete and
    // reload they may not.
    if (after != visible.end())
      next = RowValue(after->DataSetRow(), "SID");
    else if (here != visible.begin())
      next = RowValue((here - 1)->DataSetRow(), "SID");
    else if (node.Parent())
      next = RowValue(node.Parent().DataSetRow(), "SID");
  }
  ErrorText.clear();
  try {
    measure::DeleteBillRow(sid);
  } catch (const std::exception& e) {
    // The leading :: is needed because the member ErrorText hides the function of the same name.
    ErrorText = ::ErrorText(e);
    WriteLog(QStringLiteral("TFmeMeterageQD.N21Click"), ErrorText);
    ShowMessageBox(QStringLiteral("TFmeMeterageQD.N21Click\n") + ErrorText, 3);
    // A failed delete leaves without reloading or moving, so the user stays on the same row.
    return;
  }
  LoadStageValues(ProjectGUID);
  RefreshStageCells(false);
  // If no neighbour was found, or it can no longer be located, the first row becomes current.
  if (!next.isValid() || !qryList.Locate(QStringLiteral("SID"), next)) qryList.First();
  gdTreeListClick(false);
}
