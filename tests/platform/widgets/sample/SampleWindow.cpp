// A sample window for looking at the grids: a tree list and a banded grid with fixed bands and the
// indicator column over memory tables. With --screenshot FILE it saves a picture of itself and ends.
#include "platform/db/MemTable.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QSplitter>
#include <QStyle>
#include <QTimer>

namespace {

std::unique_ptr<db::MemTable> Table(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const QString& spec : fields) {
    const QStringList parts = spec.split(u':');
    const QString type = parts.value(1);
    table->AddFieldDef(parts[0], type == u"i" ? db::FieldType::Integer
                                 : type == u"f" ? db::FieldType::Float
                                                : db::FieldType::Text);
  }
  table->CreateDataSet();
  for (const QVariantList& row : rows) {
    table->Append();
    for (int i = 0; i < row.size(); ++i) table->Fields(i).SetValue(row[i]);
    table->Post();
  }
  table->First();
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();

  auto tree = Table({"DataID", "Parent", "Name", "Money:f"},
                    {{"0001", "00000000", "某某大厦施工合同", 0.0},
                     {"00010001", "0001", "土建工程", 1523400.0},
                     {"000100010001", "00010001", "第1期", 320000.0},
                     {"000100010002", "00010001", "第2期", 415500.0},
                     {"00010002", "0001", "安装工程", 602300.0},
                     {"0002", "00000000", "配套道路合同", 0.0},
                     {"00020001", "0002", "道路工程", 88000.0}});
  auto bills = Table({"Code", "Name", "Unit", "GCL:f", "Price:f", "Money:f", "FL:f", "IsCheck:i", "Kind:i"},
                     {{"01", "土石方工程", "", 0.0, 0.0, 48500.0, 0.0, 1, 1},
                      {"010101001", "平整场地", "m2", 1250.0, 4.2, 5250.0, 0.0, 1, 2},
                      {"010101002", "挖一般土方", "m3", 860.0, 32.5, 27950.0, 3.5, 0, 2},
                      {"010103001", "回填方", "m3", 560.0, 27.0, 15120.0, 0.0, -1, 2},
                      {"04", "砌筑工程", "", 0.0, 0.0, 91200.0, 0.0, 0, 1},
                      {"010401001", "砖基础", "m3", 120.0, 420.0, 50400.0, 2.0, 1, 2},
                      {"010401003", "实心砖墙", "m3", 96.0, 425.0, 40800.0, 0.0, 0, 2}});

  QSplitter window;
  window.setWindowTitle(QStringLiteral("表格示例"));
  window.resize(1100, 360);

  auto* list = new widgets::TreeList(&window);
  list->BeginUpdate();
  list->CreateBand(QStringLiteral("合同"));
  list->CreateColumn("colName", QStringLiteral("名称"), "Name", 170, 0);
  list->CreateColumn("colMoney", QStringLiteral("金额"), "Money", 90, 0)->OnGetDisplayText =
      [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  list->EndUpdate();
  list->SetIndicatorVisible(true);
  list->SetCheckBoxes(true);
  list->SetImages({app.style()->standardIcon(QStyle::SP_DirIcon), app.style()->standardIcon(QStyle::SP_FileIcon)});
  list->OnGetNodeImageIndex = [](const widgets::TreeNode& node) { return node.HasChildren() ? 0 : 1; };
  list->SetDataSet(tree.get(), "DataID", "Parent", "00000000");
  list->FullExpand();
  list->FindNodeByKey("00010001").SetCheckState(Qt::Checked);
  list->FindNodeByKey("000100010001").SetCheckState(Qt::Unchecked);

  auto* grid = new widgets::GridView(&window);
  grid->BeginUpdate();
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
    if (info.selected) return;
    if (grid->Value(info.index.row(), "Kind").toInt() == 1) {
      info.font.setBold(true);
      info.background = rtl::ToQColor(rtl::RGB(222, 232, 245));
    }
    info.textColor = QColor(0x14, 0x45, 0x8B);
  };
  bills->SetRecNo(3);

  window.addWidget(list);
  window.addWidget(grid);
  window.setSizes({330, 770});
  window.show();

  const QStringList args = app.arguments();
  const int at = args.indexOf("--screenshot");
  if (at >= 0 && at + 1 < args.size()) {
    const QString file = args[at + 1];
    QTimer::singleShot(300, [&] {
      const bool saved = window.grab().save(file);
      app.exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
