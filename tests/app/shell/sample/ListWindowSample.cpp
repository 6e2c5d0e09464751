// A list window on the list window base over a small ledger in a temporary project, for looking
// at it under a virtual screen: two bands with Chinese captions, the indicator column, and the
// same list grouped by its category. With --screenshot FILE both states are saved, one above the
// other, in one picture and the program ends.
#include "app/shell/uBaseClassC.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Connection.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// SetgdField starts empty. The six contracts fall into three categories of three, two and one
// rows, which gives the grouped window groups of different sizes. ShiFuMoney is 0 in rows 2 and 5,
// so the zero handling of the amount columns has something to act on.
const char* const kLedger = R"(
CREATE TABLE SetgdField ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "GUIDA" VARCHAR(100), "fmName" TEXT,
  "fmGUID" TEXT, "gdName" VARCHAR(100), "gdType" INTEGER, "Name" VARCHAR(100), "DBFieldName" VARCHAR(100),
  "Origin" TEXT, "SysCaption" VARCHAR(100), "UseCaption" VARCHAR(100), "IsShow" INTEGER DEFAULT 0,
  "IsMoving" INTEGER DEFAULT 0, "IsSorting" INTEGER DEFAULT 0, "FieldWidth" REAL, "FieldHeight" REAL,
  "FieldColIndex" INTEGER, "FieldBandIndex" INTEGER, "BandCaption" VARCHAR(100), "BandIndex" INTEGER,
  "BandColIndex" INTEGER, "BandHeight" INTEGER, "BandFixedKind" INTEGER, "IsShowMoudle" INTEGER DEFAULT 0,
  "OrderA" INTEGER);
CREATE TABLE ContractHT ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "AutoID" INTEGER, "GUIDA" TEXT,
  "GUIDB" TEXT, "Code" TEXT, "Name" TEXT, "LeiB" TEXT, "JJFS" TEXT, "Money" REAL, "ShiFuMoney" REAL,
  "CBDW" TEXT, "MakeDate" TEXT, "OrderA" INTEGER, "IsDrf" INTEGER DEFAULT 0, "IsDel" INTEGER DEFAULT 0,
  "UpdateA" TEXT);
INSERT INTO ContractHT (AutoID, GUIDA, Code, Name, LeiB, JJFS, Money, ShiFuMoney, CBDW, MakeDate, OrderA) VALUES
  (1, '{1}-C', 'HT-2024-001', '土建施工总承包合同', '施工合同', '固定单价', 12500000.5, 3750000, '华建第一工程局有限公司', '2024-03-05', 1),
  (2, '{2}-C', 'HT-2024-002', '机电设备安装工程合同', '施工合同', '固定总价', 8600000, 0, '恒通机电安装有限公司', '2024-04-12', 2),
  (3, '{3}-C', 'FB-2024-001', '钢结构制作与安装分包合同', '分包合同', '可调合同价', 2350000, 1200000, '远大钢构股份有限公司', '2024-05-20', 3),
  (4, '{4}-C', 'CG-2024-007', '商品混凝土采购合同', '采购合同', '固定单价', 1780000, 900000, '城东建材供应站', '2024-06-01', 4),
  (5, '{5}-C', 'FB-2024-002', '幕墙工程专业分包合同', '分包合同', '固定总价', 5430000, 0, '光华幕墙装饰工程有限公司', '2024-07-15', 5),
  (6, '{6}-C', 'HT-2024-003', '室外市政配套工程合同', '施工合同', '成本加酬金', 3120000, 500000, '市政建设集团有限公司', '2024-08-09', 6);
)";

class TfmSampleLedger : public TfmBaseClassC {
 public:
  TfmSampleLedger() {
    // Must match the table created in kLedger, and the field names given to the columns below must
    // match its columns.
    FTableName = QStringLiteral("ContractHT");
    setWindowTitle(QStringLiteral("合同台账"));
    resize(1120, 300);
    widgets::GridView& v = *gdListView;
    v.BeginUpdate();
    // Band 0 is already there and only gets a caption and its place fixed at the left; CreateBand
    // below adds band 1 for the columns that scroll.
    v.Band(0)->SetCaption(QStringLiteral("固定列"));
    v.Band(0)->SetFixed(widgets::BandFixed::Left);
    v.CreateColumn(QStringLiteral("colCode"), QStringLiteral("合同编号"), QStringLiteral("Code"), 100, 0);
    v.CreateColumn(QStringLiteral("colName"), QStringLiteral("合同名称"), QStringLiteral("Name"), 190, 0);
    v.CreateBand(QStringLiteral("移动列"));
    leiB = v.CreateColumn(QStringLiteral("colLeiB"), QStringLiteral("合同类别"), QStringLiteral("LeiB"), 80, 1);
    v.CreateColumn(QStringLiteral("colJJFS"), QStringLiteral("合同计价方式"), QStringLiteral("JJFS"), 100, 1);
    auto* money = v.CreateColumn(QStringLiteral("colMoney"), QStringLiteral("签约合同金额(元)"), QStringLiteral("Money"), 130, 1);
    auto* paid = v.CreateColumn(QStringLiteral("colShiFu"), QStringLiteral("应付金额"), QStringLiteral("ShiFuMoney"), 100, 1);
    for (auto* c : {money, paid}) {
      c->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      // The text arrives by reference, so the handler changes what the cell displays and not the
      // stored amount.
      c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
    v.CreateColumn(QStringLiteral("colCBDW"), QStringLiteral("承包单位"), QStringLiteral("CBDW"), 190, 1);
    v.CreateColumn(QStringLiteral("colMakeDate"), QStringLiteral("编制日期"), QStringLiteral("MakeDate"), 90, 1);
    v.SetBandsVisible(true);
    v.EndUpdate();
  }
  // Kept so that main can group by this column; it belongs to this window's own grid and must not
  // be passed to another window's.
  widgets::GridColumn* leiB;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  // Declared before the windows, so it is destroyed after them and the folder outlives everything
  // that uses it.
  QTemporaryDir dir;
  ProjectWorkDir = dir.path();
  // The column template goes into the temporary folder as the program folder.
  AppDir = dir.path() + QStringLiteral("/");
  QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
  {
    // The inner block ends this connection before ConnectProjectDB opens the same file.
    db::Connection c;
    c.Open(ProjectDBFileName(), db::Connection::OpenMode::CreateIfMissing);
    c.Execute(QString::fromUtf8(kLedger));
  }
  if (!ConnectProjectDB()) return 1;

  TfmSampleLedger plain;
  plain.show();
  TfmSampleLedger grouped;
  grouped.setWindowTitle(QStringLiteral("合同台账（按类别分组）"));
  grouped.resize(1120, 400);
  grouped.show();
  grouped.gdListView->SetGroupColumn(grouped.leiB);

  const int at = app.arguments().indexOf(QStringLiteral("--screenshot"));
  if (at < 0) return app.exec();
  // value() yields an empty string when --screenshot is the last argument, where indexing would
  // run past the list.
  const QString file = app.arguments().value(at + 1);
  // The timer fires only once app.exec() below is running, which leaves the windows 300 ms to be
  // laid out and painted. Capturing by reference works because main's locals live until exec
  // returns.
  QTimer::singleShot(300, [&] {
    const QPixmap a = plain.grab(), b = grouped.grab();
    // As wide as the wider window and as high as both plus a gap of 10. Windows of 1120 x 300 and
    // 1120 x 400 at a pixel ratio of 1 give an image of 1120 x 710, with the second drawn from y =
    // 310.
    QImage image(std::max(a.width(), b.width()), a.height() + b.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(0, 0, a);
    p.drawPixmap(0, a.height() + 10, b);
    // Painting has to be finished before the image is saved.
    p.end();
    image.save(file);
    plain.close();
    grouped.close();
    // Makes the exec call below return, so that the project is disconnected before the program
    // ends.
    app.quit();
  });
  const int result = app.exec();
  DisconnectProjectDB();
  return result;
}
