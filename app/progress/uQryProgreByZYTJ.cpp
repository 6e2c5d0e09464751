/*
 * Shows the bill items bound to one trade of a contract with their figures for a period, and below
 * them the bill rows behind the focused item. Trade tab, period box, merging, resetting and trade
 * setup change the selection or the stored bindings and then go through RunQuery, which refills
 * Items and from there Details. Both trees read these in-memory tables, which are created before
 * they are attached and detached before they are destroyed. The first reading waits for the first
 * show and runs in the order tabs, periods, items. Changes to the bindings go through Change,
 * which logs and reports an exception.
 */
#include "app/progress/uQryProgreByZYTJ.h"

#include "app/import/uProgressWorkbooks.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uSetProgreZY.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The order is shared with the values array in FillItemTree, which fills these fields by index:
// position 3 is SDL in both. A new figure has to go into the same place in both lists.
const char* const kFigures[] = {"YSGCL", "QBGCL", "YSMoney", "SDL", "SDMoney", "LJL", "LJMoney", "SYL", "SYMoney"};
const QColor kMergedColour(237, 199, 213);

// Only the displayed text goes through FormatRateText; the value in the table stays as it is. A
// field without a column is skipped.
void NumberColumnsShowNothingForZero(widgets::TreeList& tree, const QStringList& fields) {
  for (const QString& field : fields)
    if (widgets::GridColumn* column = tree.ColumnByFieldName(field)) {
      column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Number));
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
    }
}

}  // namespace

TfmQryProgreByZYTJ::TfmQryProgreByZYTJ(const QString& contract, int period, QWidget* parent)
    : QDialog(parent), ContractGUID(contract), Period(period), stats_(contract) {
  setObjectName(QStringLiteral("TfmQryProgreByZYTJ"));
  setWindowTitle(QStringLiteral("工程量汇总查询"));
  resize(1108, 684);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  plTop = new QWidget(this);
  plTop->setObjectName(QStringLiteral("plTop"));
  plTop->setFixedHeight(64);
  layout->addWidget(plTop);
  plTabs = new QWidget(plTop);
  plTabs->setObjectName(QStringLiteral("plTabs"));
  btnTabLeft = new QPushButton(QStringLiteral("<<"), plTop);
  btnTabRight = new QPushButton(QStringLiteral(">>"), plTop);
  for (QPushButton* b : {btnTabLeft, btnTabRight}) b->setFixedSize(32, 26);
  connect(btnTabLeft, &QPushButton::clicked, this, [this] { ScrollTabs(1); });
  connect(btnTabRight, &QPushButton::clicked, this, [this] { ScrollTabs(-1); });
  auto* periodLabel = new QLabel(QStringLiteral("进度期数选择"), plTop);
  periodLabel->setGeometry(8, 36, 84, 24);
  cbPeriodLabel = new QComboBox(plTop);
  cbPeriodLabel->setObjectName(QStringLiteral("cbPeriodLabel"));
  cbPeriodLabel->setGeometry(96, 36, 150, 24);
  connect(cbPeriodLabel, &QComboBox::activated, this, &TfmQryProgreByZYTJ::ChoosePeriod);
  int x = 262;
  // Places the buttons from left to right in the order of the calls. The first starts at 262, and
  // a caption 70 pixels wide makes a button of 94, so the next one starts at 262 + 94 + 6 = 362.
  const auto button = [&](QPushButton*& b, const char* name, const char* caption, void (TfmQryProgreByZYTJ::*slot)()) {
    b = new QPushButton(QString::fromUtf8(caption), plTop);
    b->setObjectName(QLatin1String(name));
    const int width = QFontMetrics(b->font()).horizontalAdvance(b->text()) + 24;
    b->setGeometry(x, 35, width, 26);
    x += width + 6;
    connect(b, &QPushButton::clicked, this, slot);
  };
  button(btnExport, "btnExport", "导出EXCEL", &TfmQryProgreByZYTJ::ExportExcel);
  button(btnSetZY, "btnSetZY", "设置统计专业", &TfmQryProgreByZYTJ::SetTrades);
  button(btnMerge, "btnMerge", "合并勾选项清单", &TfmQryProgreByZYTJ::MergeTicked);
  button(btnReset, "btnReset", "重置勾选项清单", &TfmQryProgreByZYTJ::ResetTicked);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  layout->addWidget(splitter, 1);
  gdTreeList = new widgets::TreeList(splitter);
  gdTreeList->setObjectName(QStringLiteral("gdTreeList"));
  gdDetailList = new widgets::TreeList(splitter);
  gdDetailList->setObjectName(QStringLiteral("gdDetailList"));
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  // Needs both trees to exist, as it creates their columns and attaches their tables.
  BuildTrees();
}

// The trees are child widgets and are deleted by the QWidget base class, after the members Items
// and Details are gone. Detaching them here keeps them from reaching into destroyed tables.
TfmQryProgreByZYTJ::~TfmQryProgreByZYTJ() {
  gdTreeList->SetDataSet(nullptr, {}, {}, {});
  gdDetailList->SetDataSet(nullptr, {}, {}, {});
}

// For each tree the fields are defined first, then the table is created, and the tree is attached
// to it last.
void TfmQryProgreByZYTJ::BuildTrees() {
  Items.AddFieldDef(QStringLiteral("GUIDC"), db::FieldType::Text);
  Items.AddFieldDef(QStringLiteral("Parent"), db::FieldType::Text);
  Items.AddFieldDef(QStringLiteral("IsSel"), db::FieldType::Integer);
  for (const char* f : {"Name", "Unit"}) Items.AddFieldDef(QLatin1String(f), db::FieldType::Text);
  Items.AddFieldDef(QStringLiteral("HBCount"), db::FieldType::Integer);
  for (const char* f : kFigures) Items.AddFieldDef(QLatin1String(f), db::FieldType::Float);
  Items.AddFieldDef(QStringLiteral("SID"), db::FieldType::Integer);
  Items.AddFieldDef(QStringLiteral("HBTag"), db::FieldType::Integer);
  Items.CreateDataSet();

  widgets::TreeList& t = *gdTreeList;
  t.BeginUpdate();
  t.CreateBand(QStringLiteral("清单信息"), widgets::BandFixed::Left);
  for (const char* band : {"预算合计", "审定合计", "累计合计", "剩余合计"}) t.CreateBand(QString::fromUtf8(band));
  // The last number is the index of the band in the order of creation above: 0 is the fixed band
  // on the left, and 2 is the one that takes SDL and SDMoney. Inserting a band shifts the numbers
  // after it.
  const struct {
    const char* name;
    const char* caption;
    const char* field;
    int width, band;
  } columns[] = {{"gdTreeListIsSel", "选择", "IsSel", 40, 0},      {"gdTreeListName", "名称", "Name", 240, 0},
                 {"gdTreeListUnit", "单位", "Unit", 60, 0},        {"gdTreeListHBCount", "合并清单数", "HBCount", 80, 0},
                 {"gdTreeListYSGCL", "预算工程量", "YSGCL", 90, 1}, {"gdTreeListQBGCL", "清标工程量", "QBGCL", 90, 1},
                 {"gdTreeListYSMoney", "预算金额", "YSMoney", 90, 1}, {"gdTreeListSDL", "本期审定量", "SDL", 90, 2},
                 {"gdTreeListSDMoney", "本期审定金额", "SDMoney", 100, 2}, {"gdTreeListLJL", "累计量", "LJL", 90, 3},
                 {"gdTreeListLJMoney", "累计金额", "LJMoney", 90, 3}, {"gdTreeListSYL", "剩余量", "SYL", 90, 4},
                 {"gdTreeListSYMoney", "剩余金额", "SYMoney", 90, 4}};
  for (const auto& c : columns) {
    widgets::GridColumn* column = t.CreateColumn(QLatin1String(c.name), QString::fromUtf8(c.caption),
                                                 QLatin1String(c.field), c.width, c.band);
    // The tick is the one column that can be edited; the other cells are results of the query.
    column->SetEditing(QLatin1String(c.field) == QLatin1String("IsSel"));
  }
  t.EndUpdate();
  t.ColumnByName(QStringLiteral("gdTreeListIsSel"))->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  QStringList figures{QStringLiteral("HBCount")};
  for (const char* f : kFigures) figures << QLatin1String(f);
  NumberColumnsShowNothingForZero(t, figures);
  widgets::ViewOptions options = t.Options();
  options.multiSelect = true;
  t.SetOptions(options);
  t.SetIndicatorVisible(true);
  t.OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdTreeList, info); };
  // Colours the HBCount cell of rows whose HBTag is 1 and leaves the rest of the row alone. The
  // column is tested for null before its field name is read.
  t.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    if (info.column && info.column->FieldName() == QLatin1String("HBCount") &&
        gdTreeList->NodeOf(info.index).Value(QStringLiteral("HBTag")).toInt() == 1)
      info.background = kMergedColour;
  };
  t.SetDataSet(&Items, QStringLiteral("GUIDC"), QStringLiteral("Parent"), QString());
  // While the list is being refilled, focus changes are ignored, since each would run the detail
  // query. FillItemTree asks for the detail itself at its end.
  connect(gdTreeList, &widgets::TreeList::FocusedNodeChanged, this, [this] {
    if (!filling_) ShowItemDetail();
  });
  t.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdTreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("全选"), this, [this] { TickAll(true); });
    menu.addAction(QStringLiteral("全消"), this, [this] { TickAll(false); });
    menu.exec(gdTreeList->mapToGlobal(at));
  });

  // Key and Parent hold the three levels built by FillItemDetail, with the group names in XMGS and
  // the bill data in the other columns.
  for (const char* f : {"Key", "Parent", "XMGS", "Code", "Name", "Unit"}) Details.AddFieldDef(QLatin1String(f), db::FieldType::Text);
  for (const char* f : {"GCL", "QBGCL", "SDL", "SDHJ", "LJL", "LJMoney", "SYL", "SYMoney"})
    Details.AddFieldDef(QLatin1String(f), db::FieldType::Float);
  Details.CreateDataSet();
  widgets::TreeList& d = *gdDetailList;
  d.BeginUpdate();
  const std::pair<const char*, const char*> details[] = {
      {"XMGS", "项目归属"},   {"Code", "编码"},         {"Name", "名称"},     {"Unit", "单位"},
      {"GCL", "预算工程量"},  {"QBGCL", "清标工程量"},  {"SDL", "本期审定量"}, {"SDHJ", "本期审定金额"},
      {"LJL", "累计量"},     {"LJMoney", "累计金额"},  {"SYL", "剩余量"},    {"SYMoney", "剩余金额"}};
  for (const auto& [field, caption] : details)
    d.CreateColumn(QStringLiteral("gdDetailList") + QLatin1String(field), QString::fromUtf8(caption), QLatin1String(field),
                   QLatin1String(field) == QLatin1String("XMGS") || QLatin1String(field) == QLatin1String("Name") ? 200 : 90)
        ->SetEditing(false);
  d.EndUpdate();
  NumberColumnsShowNothingForZero(d, {"GCL", "QBGCL", "SDL", "SDHJ", "LJL", "LJMoney", "SYL", "SYMoney"});
  widgets::ViewOptions detailOptions = d.Options();
  detailOptions.editing = false;
  d.SetOptions(detailOptions);
  d.SetIndicatorVisible(true);
  d.SetIndicatorWidth(35);
  d.OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdDetailList, info); };
  d.SetDataSet(&Details, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
}

void TfmQryProgreByZYTJ::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // std::exchange returns the old value, so the first show goes on and a later one returns here.
  // The order below matters: the tabs set CurrentSpecialty, which RunQuery needs.
  if (std::exchange(shown_, true)) return;
  BuildSpecialtyTabs();
  LoadPeriods();
  RunQuery();
}

void TfmQryProgreByZYTJ::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceTabs();
}

// Returns whether the work ran to its end, so a caller can leave the list untouched after a
// failure. The message has been shown by then.
bool TfmQryProgreByZYTJ::Change(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmQryProgreByZYTJ"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("工程量汇总数据处理失败"), e), 3);
    return false;
  }
}

// Can run again after the trades were changed: tabs, keys, selection and scroll position all start
// afresh. Without an assigned trade CurrentSpecialty stays empty, and RunQuery then shows an empty
// list.
void TfmQryProgreByZYTJ::BuildSpecialtyTabs() {
  Change([this] { stats_.InitDefaultSpecialties(); });
  for (QPushButton* tab : tabs_) delete tab;
  tabs_.clear();
  tradeKeys_.clear();
  CurrentSpecialty.clear();
  tabShift_ = 0;
  auto* group = new QButtonGroup(plTabs);
  group->setExclusive(true);
  for (const auto& [key, name] : stats_.AssignedTrades()) {
    auto* tab = new QPushButton(name, plTabs);
    tab->setCheckable(true);
    // Taken before the tab is added, so it equals the position of the tab in tabs_ and of its key
    // in tradeKeys_. The two lists must grow together, because ChooseTrade uses one index for
    // both.
    const int index = int(tabs_.size());
    tab->setFixedSize(qMax(108, QFontMetrics(tab->font()).horizontalAdvance(name) + 10), 28);
    group->addButton(tab);
    connect(tab, &QPushButton::clicked, this, [this, index] { ChooseTrade(index); });
    tabs_.push_back(tab);
    tradeKeys_.push_back(key);
    tab->show();
  }
  if (!tabs_.empty()) {
    tabs_.front()->setChecked(true);
    CurrentSpecialty = tradeKeys_.front();
  }
  PlaceTabs();
}

// Neighbours overlap by one pixel, so each tab adds its width less one and the last pixel is put
// back at the end: three tabs of 108 give 3 * 107 + 1 = 322.
int TfmQryProgreByZYTJ::TabsWidth() const {
  int width = 0;
  for (const QPushButton* tab : tabs_) width += tab->width() - 1;
  return tabs_.empty() ? 0 : width + 1;
}

void TfmQryProgreByZYTJ::PlaceTabs() {
  // The 69 pixels leave room for the two arrows and the margins. With a top panel 1108 wide the
  // strip gets 1039, and the arrows stand at 1041 and 1073, the second ending at 1105.
  const int panel = plTop->width() - 69;
  plTabs->setGeometry(2, 2, qMax(0, panel), 30);
  // One pixel of overlap between neighbours.
  int x = tabShift_;
  for (QPushButton* tab : tabs_) {
    tab->move(x, 1);
    x += tab->width() - 1;
  }
  const bool overflow = TabsWidth() >= panel && !tabs_.empty();
  btnTabLeft->setVisible(overflow);
  btnTabRight->setVisible(overflow);
  btnTabLeft->move(panel + 2, 3);
  btnTabRight->move(panel + 34, 3);
}

// tabShift_ is 0 or negative and moves by 107, the narrowest tab less its overlap. Ten tabs of 108
// take 1071 pixels; in a strip of 1039 the first step to the right gives -107, and the next is
// refused because 1071 - 107 = 964 already fits. Going back stops at 0.
void TfmQryProgreByZYTJ::ScrollTabs(int direction) {
  const int panel = plTabs->width();
  if (direction > 0) {
    if (tabShift_ < 0) tabShift_ = qMin(0, tabShift_ + 107);
  } else if (-tabShift_ < TabsWidth() && TabsWidth() + tabShift_ > panel) {
    tabShift_ -= 107;
  }
  PlaceTabs();
}

void TfmQryProgreByZYTJ::ChooseTrade(int index) {
  // An index outside the list changes nothing and runs no query.
  if (index < 0 || index >= int(tradeKeys_.size())) return;
  tabs_[size_t(index)]->setChecked(true);
  CurrentSpecialty = tradeKeys_[size_t(index)];
  RunQuery();
}

void TfmQryProgreByZYTJ::LoadPeriods() {
  cbPeriodLabel->clear();
  periods_.clear();
  for (const QVariantList& row :
       progress::TPreparedStatement(QStringLiteral("Select Period, Name From ProgreTree Where ProType = 2 And IsType = -1 "
                                                   "And IsDel = 0 And GUIDE = :c Order By Period"))
           .Rows({{QStringLiteral("c"), ContractGUID}})) {
    // periods_ runs parallel to the entries of the box, so ChoosePeriod can turn the chosen index
    // into a period number.
    periods_.push_back(row[0].toInt());
    cbPeriodLabel->addItem(row[1].toString());
    // Setting the index in code does not emit activated, so filling the box starts no query.
    if (row[0].toInt() == Period) cbPeriodLabel->setCurrentIndex(cbPeriodLabel->count() - 1);
  }
}

void TfmQryProgreByZYTJ::ChoosePeriod(int index) {
  if (index < 0 || index >= int(periods_.size())) return;
  Period = periods_[size_t(index)];
  RunQuery();
}

// Without a trade both collections stay empty, and FillItemTree still runs, so rows of an earlier
// trade are cleared.
void TfmQryProgreByZYTJ::RunQuery() {
  std::vector<QVariantList> items;
  QHash<QString, TTradeFigures> figures;
  if (!CurrentSpecialty.isEmpty()) {
    // Holds the figures by item key, which FillItemTree matches with the GUIDC of each row read
    // below.
    figures = TradeItemFigures(ContractGUID, Period);
    // Rows with a HBHide other than 0 are left out, and the SID order becomes the order of the
    // nodes.
    items = progress::TPreparedStatement(
                QStringLiteral("Select a.GUIDC, b.Name, b.Unit, a.SID, a.HBTag From SetQDBindListA a "
                               "Join CJZDWFBFX b On b.GUIDA = a.GUIDA And b.ProID = 1 And b.GUIDD = :c "
                               "Where a.HBHide = 0 And a.MasterGroupID = :m And a.GUIDE = :c Order By a.SID"))
                .Rows({{QStringLiteral("c"), ContractGUID}, {QStringLiteral("m"), CurrentSpecialty}});
  }
  FillItemTree(items, figures);
}

void TfmQryProgreByZYTJ::FillItemTree(const std::vector<QVariantList>& items, const QHash<QString, TTradeFigures>& figures) {
  filling_ = true;
  {
    // The inner block lets the controls wake up while filling_ is still true, so focus changes
    // caused by that do not start the detail query.
    db::ControlsDisabled stopped(Items);
    Items.EmptyTable();
    for (const QVariantList& row : items) {
      Items.Append();
      Items.FieldByName(QStringLiteral("GUIDC")).SetAsString(row[0].toString());
      Items.FieldByName(QStringLiteral("Parent")).SetAsString(QString());
      // Every refill clears the ticks, so a merge or reset leaves none behind.
      Items.FieldByName(QStringLiteral("IsSel")).SetAsInteger(0);
      Items.FieldByName(QStringLiteral("Name")).SetAsString(row[1].toString());
      Items.FieldByName(QStringLiteral("Unit")).SetAsString(row[2].toString());
      Items.FieldByName(QStringLiteral("SID")).SetAsInteger(row[3].toLongLong());
      Items.FieldByName(QStringLiteral("HBTag")).SetAsInteger(row[4].toInt());
      const auto found = figures.constFind(row[0].toString());
      // An item without an entry is still listed, with its count and figures left unset.
      if (found != figures.cend()) {
        const TTradeFigures& f = *found;
        Items.FieldByName(QStringLiteral("HBCount")).SetAsInteger(f.HBCount);
        const double values[] = {f.YSGCL, f.QBGCL, f.YSMoney, f.SDL, f.SDMoney, f.LJL, f.LJMoney, f.SYL, f.SYMoney};
        for (int i = 0; i < 9; ++i) Items.FieldByName(QLatin1String(kFigures[i])).SetAsFloat(values[i]);
      }
      Items.Post();
    }
    Items.First();
  }
  filling_ = false;
  if (const widgets::TreeNode first = gdTreeList->TopNode(0)) gdTreeList->SetFocusedNode(first);
  // Called directly as well, because an empty list has no node to focus and the detail of the
  // previous item still has to go.
  ShowItemDetail();
}

// The rows are filled in a separate method so that its ControlsDisabled has ended before the tree
// is expanded; only then can the tree have the new nodes.
void TfmQryProgreByZYTJ::ShowItemDetail() {
  FillItemDetail();
  gdDetailList->FullExpand();
}

// Rebuilds the detail of the focused item as three levels. Without a focused node the table is
// emptied and stays empty.
void TfmQryProgreByZYTJ::FillItemDetail() {
  db::ControlsDisabled stopped(Details);
  Details.EmptyTable();
  const widgets::TreeNode focused = gdTreeList->FocusedNode();
  const QString item = focused ? focused.Value(QStringLiteral("GUIDC")).toString() : QString();
  if (!item.isEmpty()) {
    // The table name is put into the text through %1, since a bound parameter cannot stand for a
    // table. The two left joins keep bill rows that have no matching tree row.
    const auto rows = progress::TPreparedStatement(
                          QStringLiteral("Select u.GUIDB, s.Name, u.GUIDA, u.Name, b.GUIDA, b.Code, b.Name, b.Unit, b.GCL, "
                                         "b.QBGCL, p.SDL, p.SDHJ, p.LJL, p.LJMoney, p.SYL, p.SYMoney From SetQDBindListB g "
                                         "Join CJZDWFBFX b On b.GUIDA = g.GUIDA And b.ProID = 1 And b.GUIDD = :c "
                                         "Join %1 p On p.GUIDC = g.GUIDA And p.ProID = 1 And p.Period = :p "
                                         "And p.GUIDE = :c And p.IsDel = 0 "
                                         "Left Join CJZTree u On u.GUIDA = g.GUIDD Left Join CJZTree s On s.GUIDA = u.GUIDB "
                                         "Where g.GroupID = :g And g.GUIDE = :c Order By s.SID, u.SID, b.SID")
                              .arg(progress::QuotedItemTable(ContractGUID)))
                          .Rows({{QStringLiteral("c"), ContractGUID}, {QStringLiteral("p"), Period}, {QStringLiteral("g"), item}});
    QSet<QString> added;
    // Adds a group row the first time its key appears and skips an empty key. The set is needed
    // because bill rows of one group repeat the group's keys.
    const auto node = [&](const QString& key, const QString& parent, const QString& name) {
      if (key.isEmpty() || added.contains(key)) return;
      added.insert(key);
      Details.Append();
      Details.FieldByName(QStringLiteral("Key")).SetAsString(key);
      Details.FieldByName(QStringLiteral("Parent")).SetAsString(parent);
      Details.FieldByName(QStringLiteral("XMGS")).SetAsString(name);
      Details.Post();
    };
    // Parents are added before their children. Two bill rows of the same unit give four records:
    // the first adds the top group, the unit and itself, the second only itself.
    for (const QVariantList& row : rows) {
      node(row[0].toString(), QString(), row[1].toString());
      node(row[2].toString(), row[0].toString(), row[3].toString());
      Details.Append();
      Details.FieldByName(QStringLiteral("Key")).SetAsString(row[4].toString());
      Details.FieldByName(QStringLiteral("Parent")).SetAsString(row[2].toString());
      for (int i = 5; i <= 7; ++i)
        Details.FieldByName(QLatin1String(i == 5 ? "Code" : i == 6 ? "Name" : "Unit")).SetAsString(row[i].toString());
      const char* numbers[] = {"GCL", "QBGCL", "SDL", "SDHJ", "LJL", "LJMoney", "SYL", "SYMoney"};
      // The figures start at column 8 of the query, so GCL comes from row[8] and SYMoney from
      // row[15]. The names must keep the order of the select list.
      for (int i = 0; i < 8; ++i) Details.FieldByName(QLatin1String(numbers[i])).SetAsFloat(row[8 + i].toDouble());
      Details.Post();
    }
  }
  Details.First();
}

// Every item is a top-level node, in the order of the rows.
QStringList TfmQryProgreByZYTJ::TickedKeys() const {
  QStringList keys;
  for (int i = 0; i < gdTreeList->Count(); ++i) {
    const widgets::TreeNode node = gdTreeList->TopNode(i);
    // The ticks are read from the nodes, so collecting the keys does not move the current row of
    // Items.
    if (node.Value(QStringLiteral("IsSel")).toInt() == 1) keys << node.Value(QStringLiteral("GUIDC")).toString();
  }
  return keys;
}

void TfmQryProgreByZYTJ::TickAll(bool ticked) {
  // Keeps the tree from following the cursor and from redrawing at each posted row.
  db::ControlsDisabled stopped(Items);
  for (Items.First(); !Items.Eof(); Items.Next()) {
    Items.Edit();
    Items.FieldByName(QStringLiteral("IsSel")).SetAsInteger(ticked ? 1 : 0);
    Items.Post();
  }
}

void TfmQryProgreByZYTJ::MergeTicked() {
  const QStringList keys = TickedKeys();
  if (keys.isEmpty()) return;
  // The list is read again only after a successful merge; after a failure the rows and their ticks
  // stay, so the user can try again.
  if (Change([&] { stats_.MergeItems(keys); })) RunQuery();
}

void TfmQryProgreByZYTJ::ResetTicked() {
  const QStringList keys = TickedKeys();
  if (keys.isEmpty()) return;
  // Unlike merging, resetting also needs the current trade, which is passed along with the ticked
  // keys.
  if (Change([&] { stats_.ResetItems(keys, CurrentSpecialty); })) RunQuery();
}

void TfmQryProgreByZYTJ::SetTrades() {
  TfmSetProgreZY dialog(ContractGUID, this);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The bindings are rebuilt before the tabs and the list are read from them. The result is not
  // tested, so both are read again after a failure too, and the first tab becomes the current one.
  Change([this] { stats_.RebuildAll(); });
  BuildSpecialtyTabs();
  RunQuery();
}

void TfmQryProgreByZYTJ::ExportExcel() {
  const QString contract = dmData()
                               .ConJS.ScalarValue(QStringLiteral("Select Name From ContractHT Where GUIDA = :c"),
                                                  {{QStringLiteral("c"), ContractGUID}})
                               .toString();
  QString path = widgets::Dialogs::GetSaveFileName(
      this, QStringLiteral("工程量汇总"),
      SafePathComponent(QStringLiteral("【") + contract + cbPeriodLabel->currentText() + QStringLiteral("】工程量汇总")),
      QStringLiteral("工程量汇总(*.xls)"), false);
  if (path.isEmpty()) return;
  // The ending is added before the test for an existing file, so that the test sees the final
  // name. A name like a.xlsx becomes a.xlsx.xls, while a.XLS is kept.
  if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0) path += QStringLiteral(".xls");
  if (QFileInfo::exists(path) && ShowMessageBox(QStringLiteral("导出工程量汇总文件已存在，是否继续？"), 6) != 1) return;
  // Stays false when the export throws, so an exception and a false result lead to the same
  // failure message; the exception is also logged.
  bool written = false;
  try {
    written = ExportSpecialityStatistics(*gdTreeList, ContractGUID, Period, path);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmQryProgreByZYTJ.ExportExcel"), ErrorText(e));
  }
  ShowMessageBox(written ? QStringLiteral("导出成功！") : QStringLiteral("导出失败！"), written ? 1 : 3);
}
