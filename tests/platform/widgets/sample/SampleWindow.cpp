// Sample windows for looking at the widgets: a tree list and a banded grid with fixed bands and the
// indicator column over memory tables; and a module-style window with a ribbon, a navigation bar, a
// vertical grid and a status bar with its gauge. With --screenshot FILE both are saved, one above
// the other, in one picture and the program ends.
#include "platform/db/MemTable.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "tests/support/MemTableRows.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QWidgetAction>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QTimer>

namespace {

// Builds an open table from "Name:type" specs, where i is integer, f is float and anything else,
// including no type, is text. The caller owns the table and must keep it alive for as long as a
// widget is attached to it.
std::unique_ptr<db::MemTable> Table(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& spec : fields) {
    const QStringList parts = spec.split(u':');
    const QString type = parts.value(1);
    table->AddFieldDef(parts[0], type == u"i" ? db::FieldType::Integer
                                 : type == u"f" ? db::FieldType::Float
                                                : db::FieldType::Text);
  }
  // The field list has to be complete before the dataset is created, and rows go in only after
  // that, with their values in the order of the specs.
  table->CreateDataSet();
  testsupport::AppendRows(*table, rows);
  return table;
}

// The second window: bars, navigation, a card of one contract and the status bar.
QWidget* ModuleWindow(db::DataSet* contract, QStyle* style) {
  // Has no parent, so the caller must delete it; the ribbon, splitter and status bar go with it as
  // its children.
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("进度支付"));
  window->resize(1100, 430);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bars = new widgets::BarManager(window);
  // The position in this list is the category number passed below: 1 for the contract file bar, 2
  // for 合同内 and 3 for 显示, with 0 as the default category.
  for (const char* c : {"默认", "预算合同文件", "合同内", "显示"}) bars->AddCategory(QString::fromUtf8(c));
  auto* ribbon = new widgets::Ribbon(window);
  const int tab = ribbon->AddTab(QStringLiteral("进度支付"));
  ribbon->AddTab(QStringLiteral("报表"));
  QToolBar* contracts = bars->AddBar("barHTWJ", QStringLiteral("预算合同文件"), 1);
  QToolBar* inside = bars->AddBar("barHTN", QStringLiteral("合同内"), 2);
  QToolBar* show = bars->AddBar("barShow", QStringLiteral("显示"), 3);
  bars->LinkItem(contracts, bars->AddItem("actHTWJSel", QStringLiteral("选择合同"), 1, {},
                                          style->standardIcon(QStyle::SP_DirOpenIcon)), true);
  bars->LinkItem(inside, bars->AddItem("actImportSS", QStringLiteral("导入"), 2, {},
                                       style->standardIcon(QStyle::SP_ArrowDown)));
  bars->LinkItem(inside, bars->AddItem("actExportSS", QStringLiteral("导出"), 2, {},
                                       style->standardIcon(QStyle::SP_ArrowUp)));
  QAction* sub = bars->AddSubItem("subSelGCL", QStringLiteral("选用工程量"), 2,
                                  style->standardIcon(QStyle::SP_FileDialogContentsView));
  // SubMenu looks the sub item up by name, so AddSubItem must have run first.
  bars->SubMenu("subSelGCL")->addAction(bars->AddItem("actFromJL", QStringLiteral("从计量管理导入")));
  bars->LinkItem(inside, sub, true);
  bars->LinkItem(show, bars->AddItem("btnSetGrid", QStringLiteral("表格设置"), 3, {},
                                     style->standardIcon(QStyle::SP_FileDialogDetailedView)));
  bars->LinkItem(show, bars->AddCheckItem("cbHideQD", QStringLiteral("隐藏工程量为0清单"), 3));
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("本期产值*支付比例"), QStringLiteral("本期产值")});
  // The combo box is made without a parent and enters the bar through the item that AddControlItem
  // returns, linked like a plain action.
  bars->LinkItem(show, bars->AddControlItem("cbFYHZMode", combo, 3));
  ribbon->AddGroup(tab, contracts);
  ribbon->AddGroup(tab, inside);
  ribbon->AddGroup(tab, show);
  bars->SetBarEnabled(show, false);  // no sheet is open yet
  layout->addWidget(ribbon);

  auto* split = new QSplitter(window);
  auto* nav = new widgets::NavBar(split);
  // Groups and items take an index into this list: 0 folder, 1 file, 2 info. The item added with
  // -1 points at no entry.
  nav->SetImages({style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileIcon),
                  style->standardIcon(QStyle::SP_FileDialogInfoView)});
  widgets::NavBarGroup* root = nav->AddGroup(QStringLiteral("某某大厦施工合同"), "{HT1}", 0);
  nav->AddItem(root, QStringLiteral("编制说明"), "{SM}", 2);
  widgets::NavBarGroup* period = nav->AddGroup(QStringLiteral("第1期"), "{P1}", 0, root);
  for (const char* page : {"形象进度编辑", "合同内", "合同外", "本期费用汇总"})
    nav->AddItem(period, QString::fromUtf8(page), QString(), 1);
  widgets::NavBarItem* add = nav->AddItem(root, QStringLiteral("增加一期进度"), "{ADD}", -1);
  add->SetItalic(true);
  add->SetTextColor(rtl::ToQColor(6579300));
  widgets::NavBarGroup* kinds = nav->AddGroup(QStringLiteral("统计专业"), "{ZY}", 0);
  widgets::CheckListBox* checks = kinds->CheckList();
  for (const char* k : {"土建", "安装", "市政"}) checks->AddItem(QString::fromUtf8(k));
  checks->SetChecked(1, true);
  // Eighteen pixels for each entry, here 54 for three, so this has to follow the AddItem calls.
  kinds->SetControlHeight(18 * checks->count());
  // The page items have an empty key, so this one is found by its caption.
  nav->SelectItem(nav->ItemByCaption(QStringLiteral("合同内")));

  auto* card = new widgets::VerticalGrid(split);
  card->SetRowHeaderWidth(130);
  widgets::VerticalGridRow* basic = card->AddCategory("catBasic", QStringLiteral("合同信息"));
  card->AddEditorRow("rowName", QStringLiteral("合同名称"), "Name", basic);
  widgets::VerticalGridRow* money = card->AddEditorRow("rowMoney", QStringLiteral("合同金额"), "Money", basic);
  money->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::Number);
  widgets::VerticalGridRow* pay = card->AddCategory("catPay", QStringLiteral("支付设置"));
  // An empty field name makes the row unbound: its value comes from StoreOwnValue and not from the
  // contract table.
  widgets::VerticalGridRow* rate = card->AddEditorRow("rowRate", QStringLiteral("支付比例"), QString(), pay);
  rate->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::Number);
  // Formats the shown text only; the stored value stays 80.
  rate->OnGetDisplayText = [](QString& text) { widgets::RateText(text); };
  rate->StoreOwnValue(80);
  widgets::VerticalGridRow* mode = card->AddEditorRow("rowMode", QStringLiteral("计算方式"), QString(), pay);
  mode->Properties() = widgets::EditorProperties::List({QStringLiteral("按风险系数计算"), QStringLiteral("直接录入")});
  mode->StoreOwnValue(QStringLiteral("按风险系数计算"));
  widgets::VerticalGridRow* check = card->AddEditorRow("rowEnd", QStringLiteral("已结束"), QString(), pay);
  check->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
  check->StoreOwnValue(1);
  widgets::VerticalGridRow* date = card->AddEditorRow("rowDate", QStringLiteral("截止日期"), QString(), pay);
  date->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::Date);
  date->StoreOwnValue(QStringLiteral("2024-06-30"));
  // Only rowName and rowMoney read this table. The grid does not own it, so the table must outlive
  // the window.
  card->SetDataSet(contract);
  card->SetFocusedRow(money);
  split->addWidget(nav);
  split->addWidget(card);
  split->setSizes({230, 870});
  // Stretch 1 gives the spare height to the splitter rather than to the ribbon or the status bar.
  layout->addWidget(split, 1);

  auto* status = new widgets::StatusBar(window);
  status->AddPanel(80, QStringLiteral("工程文件"));
  status->AddPanel(320, QStringLiteral("/home/user/工程/某某大厦.JSF"));
  status->AddPanel(60, QStringLiteral("第1期"));
  status->AddPanel(120, QStringLiteral("正在保存数据..."));
  status->SetStretchPanel(3);
  status->StartGauge(10);
  status->StepGauge(6);
  layout->addWidget(status);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Comes after QApplication, which Qt's font classes need, and before the widgets are built.
  widgets::InstallSystemFonts();

  // Parent holds the DataID of the row above: 000100010001 lies under 00010001, which lies under
  // 0001. 00000000 is no row's DataID and marks the top level.
  auto tree = Table({"DataID", "Parent", "Name", "Money:f"},
                    {{"0001", "00000000", "某某大厦施工合同", 0.0},
                     {"00010001", "0001", "土建工程", 1523400.0},
                     {"000100010001", "00010001", "第1期", 320000.0},
                     {"000100010002", "00010001", "第2期", 415500.0},
                     {"00010002", "0001", "安装工程", 602300.0},
                     {"0002", "00000000", "配套道路合同", 0.0},
                     {"00020001", "0002", "道路工程", 88000.0}});
  // Kind 1 marks a heading and 2 a bill item; it gets no column and is read only by the draw hook
  // further down. In item rows Money is GCL times Price, as in 1250 * 4.2 = 5250.
  auto bills = Table({"Code", "Name", "Unit", "GCL:f", "Price:f", "Money:f", "FL:f", "IsCheck:i", "Kind:i"},
                     {{"01", "土石方工程", "", 0.0, 0.0, 48500.0, 0.0, 1, 1},
                      {"010101001", "平整场地", "m2", 1250.0, 4.2, 5250.0, 0.0, 1, 2},
                      {"010101002", "挖一般土方", "m3", 860.0, 32.5, 27950.0, 3.5, 0, 2},
                      {"010103001", "回填方", "m3", 560.0, 27.0, 15120.0, 0.0, -1, 2},
                      {"04", "砌筑工程", "", 0.0, 0.0, 91200.0, 0.0, 0, 1},
                      {"010401001", "砖基础", "m3", 120.0, 420.0, 50400.0, 2.0, 1, 2},
                      {"010401003", "实心砖墙", "m3", 96.0, 425.0, 40800.0, 0.0, 0, 2}});

  // Declared after the tables, so it is destroyed before them, along with the list and grid it
  // owns, while their datasets still exist.
  QSplitter window;
  window.setWindowTitle(QStringLiteral("表格示例"));
  window.resize(1100, 360);

  auto* list = new widgets::TreeList(&window);
  // Bands and columns are added as one batch up to EndUpdate. The last argument of CreateColumn is
  // the band's index in the order of creation: 0 for the fixed band, 1 for the details.
  list->BeginUpdate();
  list->CreateBand(QStringLiteral("合同"), widgets::BandFixed::Left);
  list->CreateBand(QStringLiteral("明细"));
  list->CreateColumn("colName", QStringLiteral("名称"), "Name", 170, 0);
  list->CreateColumn("colID", QStringLiteral("编码"), "DataID", 110, 1);
  list->CreateColumn("colMoney", QStringLiteral("金额"), "Money", 90, 1)->OnGetDisplayText =
      [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  list->EndUpdate();
  list->SetIndicatorVisible(true);
  list->SetCheckBoxes(true);
  list->SetImages({app.style()->standardIcon(QStyle::SP_DirIcon), app.style()->standardIcon(QStyle::SP_FileIcon)});
  // The result indexes the images set above: 0 is the folder for nodes with children, 1 the file
  // for leaves.
  list->OnGetNodeImageIndex = [](const widgets::TreeNode& node) { return node.HasChildren() ? 0 : 1; };
  // The last three arguments are the key field, the parent field and the parent value of top-level
  // nodes, so 0001 and 0002 become the roots.
  list->SetDataSet(tree.get(), "DataID", "Parent", "00000000");
  list->FullExpand();
  list->FindNodeByKey("00010001").SetCheckState(Qt::Checked);
  list->FindNodeByKey("000100010001").SetCheckState(Qt::Unchecked);

  auto* grid = new widgets::GridView(&window);
  grid->BeginUpdate();
  // Columns refer to these bands as 0 to 3. The outer two are fixed at the edges, which leaves the
  // middle two to scroll.
  grid->CreateBand(QStringLiteral("清单项目"), widgets::BandFixed::Left);
  grid->CreateBand(QStringLiteral("工程量"));
  grid->CreateBand(QStringLiteral("金额"));
  grid->CreateBand(QStringLiteral("选择"), widgets::BandFixed::Right);
  grid->CreateColumn("colCode", QStringLiteral("编码"), "Code", 90, 0);
  grid->CreateColumn("colName", QStringLiteral("名称"), "Name", 110, 0);
  grid->CreateColumn("colUnit", QStringLiteral("单位"), "Unit", 45, 1);
  auto* gcl = grid->CreateColumn("colGCL", QStringLiteral("工程量"), "GCL", 75, 1);
  auto* price = grid->CreateColumn("colPrice", QStringLiteral("单价"), "Price", 65, 2);
  auto* money = grid->CreateColumn("colMoney", QStringLiteral("合价"), "Money", 85, 2);
  auto* rate = grid->CreateColumn("colFL", QStringLiteral("费率"), "FL", 55, 2);
  auto* check = grid->CreateColumn("colCheck", QStringLiteral("选"), "IsCheck", 36, 3);
  // The heading rows hold 0.0 as quantity and price, which BlankZeroText leaves empty instead of
  // showing a zero.
  for (auto* c : {gcl, price, money}) {
    c->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::Number);
    c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  }
  rate->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::Number);
  rate->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
  check->Properties() = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
  grid->EndUpdate();
  grid->SetIndicatorVisible(true);
  grid->SetDataSet(bills.get());
  grid->OnCustomDrawCell = [grid](widgets::CellDrawInfo& info) {
    // A selected cell keeps the colours it came with, so the selection stays visible.
    if (info.selected) return;
    if (grid->Value(info.index.row(), "Kind").toInt() == 1) {
      info.font.setBold(true);
      info.background = rtl::ToQColor(rtl::RGB(222, 232, 245));
    }
    // Applies to headings and items alike; only the bold type and the background are special to
    // Kind 1.
    info.textColor = QColor(0x14, 0x45, 0x8B);
  };
  bills->SetRecNo(3);

  window.addWidget(list);
  window.addWidget(grid);
  window.setSizes({330, 770});
  window.show();

  auto contract = Table({"Name", "Money:f"}, {{"某某大厦施工合同", 2125700.0}});
  QWidget* module = ModuleWindow(contract.get(), app.style());
  module->move(window.x(), window.y() + window.height() + 40);
  module->show();

  const QStringList args = app.arguments();
  const int at = args.indexOf("--screenshot");
  // A --screenshot without a file name after it is ignored, and the windows stay open as usual.
  if (at >= 0 && at + 1 < args.size()) {
    const QString file = args[at + 1];
    // Waits 300 ms so that the event loop, started below, can show and lay out both windows before
    // they are grabbed.
    QTimer::singleShot(300, [&] {
      // Scrolled to the far right, so that the picture shows the fixed band staying put.
      QScrollBar* bar = list->View()->horizontalScrollBar();
      bar->setValue(bar->maximum());
      const QPixmap grid = window.grab();
      const QPixmap second = module->grab();
      // As wide as the wider picture, and as high as both plus an 8-pixel gap. Pictures of 1100 by
      // 360 and 1100 by 430 make 1100 by 798.
      QPixmap both(std::max(grid.width(), second.width()), grid.height() + second.height() + 8);
      both.fill(Qt::darkGray);
      QPainter painter(&both);
      painter.drawPixmap(0, 0, grid);
      painter.drawPixmap(0, grid.height() + 8, second);
      // Painting has to end before the pixmap is saved.
      painter.end();
      const bool saved = both.save(file);
      // Ends exec() below with 0 when the picture was written and 1 when it was not, so a calling
      // script can tell.
      app.exit(saved ? 0 : 1);
    });
  }
  const int result = app.exec();
  // Must happen before main returns: the window has no parent to delete it, its card is still
  // attached to contract, and widgets may not outlive the QApplication.
  delete module;
  return result;
}
