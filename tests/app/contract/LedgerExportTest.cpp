// The ledger written to a workbook: the whole tree, and the ticked rows of the export dialog.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContract.h"
#include "app/contract/uExportTaiExcel.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uGridExcel.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

const QString kS = "0000000000000001";

class LedgerExport : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("S", "00000000", kS, 4, "一标段");
    AddLedgerRow("A", kS, kS + "00000001", 1, "土建合同", "HT-1", 1200.5);
    AddLedgerRow("K", kS + "00000001", kS + "0000000100000001", 1, "分包合同", "HT-2", 0.000000001);
    AddLedgerRow("V", kS + "00000001", kS + "0000000100000002", 2, "签证一", "QZ-1", 0.00000001);
    AddLedgerRow("C", "00000000", "0000000000000002", 3, "来函", "HJ-1");
    Exec("Update ContractHT Set FYTaiTypeGUID = (Select GUIDA From ContractFYTaiCustom Where Name = '签证') Where GUIDA = 'V'");
    Exec("Update ContractHT Set FYTaiTypeGUID = (Select GUIDA From ContractFYTaiCustom Where Name = '往来函件') Where GUIDA = 'C'");
  }
  // "A1|B1|...", one text per row of the first sheet's used cells, numbers as %g.
  QStringList Read(const QString& path) {
    xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
    xls::Sheet& sheet = book.SheetAt(0);
    xls::CellRange range;
    QStringList rows;
    if (!sheet.UsedRange(&range)) return rows;
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
      QStringList cells;
      for (int c = range.firstCol; c <= qMin(range.lastCol, 2); ++c) {
        const xls::CellValue v = sheet.Cell(r, c);
        cells << (v.kind == xls::CellKind::Number ? QString::number(v.number, 'g', 12) : v.text);
      }
      rows << cells.join("|");
    }
    return rows;
  }
  QTemporaryDir dir_;
};

TEST_F(LedgerExport, TheWholeTreeIsWrittenWithIndentsAndAmountsAndReadsBack) {
  TfmContract form;
  form.resize(1000, 600);
  form.show();
  const QString path = dir_.filePath("台账.xls");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({path}));
  ASSERT_TRUE(form.ExportLedger());
  EXPECT_EQ(Texts(), QStringList{"导出Excel台账成功！"});
  // Name, code, ledger amount; the tiny amount that rounds to 0 at eight places stays empty.
  EXPECT_EQ(Read(path), (QStringList{"台账名称|台账编码|台账金额", "一标段||", "  土建合同|HT-1|1200.5",
                                     "    分包合同|HT-2|", "    签证一|QZ-1|1e-08", "来函|HJ-1|"}));
  // The caption row as high as the tree's band line (25), the rows as its rows (22).
  {
    xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
    const int charHeight = ExcelReferenceMetrics().charHeight;
    EXPECT_EQ(book.SheetAt(0).RowHeight(0), ExcelRowHeight(25, charHeight));
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(book.SheetAt(0).RowHeight(row), ExcelRowHeight(22, charHeight)) << row;
  }
  // The progress window went up to the row count and is gone.
  ASSERT_TRUE(ShowProgressFormExists());
  EXPECT_EQ(ShowProgressForm()->Label(), "正在导出数据...……");
  EXPECT_EQ(ShowProgressForm()->Maximum(), 5);
  EXPECT_EQ(ShowProgressForm()->Position(), 5);
  EXPECT_FALSE(ShowProgressForm()->isVisible());

  // Over an existing file only after OK.
  shown_.clear();
  answers_ = {3};
  hook.Push(widgets::DialogAnswer::Files({path}));
  EXPECT_FALSE(form.ExportLedger());
  EXPECT_EQ(Texts(), QStringList{"当前Excel文档已存在，是否覆盖？"});
}

TEST_F(LedgerExport, TheDialogWritesTheTickedRowsOfEveryTypeAndAsksForATick) {
  TfmExportTaiExcel dialog;
  dialog.LoadRows();
  EXPECT_FALSE(dialog.ExportTicked());
  EXPECT_EQ(Texts(), QStringList{"请选择需要导出的台账！"});

  // Ticked under two type filters, exported under a third.
  const QStringList types = [&] {
    QStringList names;
    for (QAbstractButton* b : dialog.RdoGp_TaiType->buttons()) names << b->text();
    return names;
  }();
  ASSERT_EQ(types.value(0), "全部");
  dialog.FilterByType(types.indexOf("签证"));
  EXPECT_EQ(dialog.qryTaiList->RecordCount(), 1);
  dialog.SetTicked("V", true);
  dialog.FilterByType(types.indexOf("往来函件"));
  dialog.SetTicked("C", true);
  dialog.FilterByType(types.indexOf("段落"));

  const QString path = dir_.filePath("选中.xls");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  shown_.clear();
  answers_ = {2, 1};  // No: another name; then the new name is free
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({path}));
  hook.Push(widgets::DialogAnswer::Files({dir_.filePath("选中二.xls")}));
  ASSERT_TRUE(dialog.ExportTicked());
  EXPECT_EQ(Read(dir_.filePath("选中二.xls")), (QStringList{"台账名称|台账编码|台账金额", "    签证一|QZ-1|1e-08", "来函|HJ-1|"}));
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old");  // No never overwrites
  EXPECT_EQ(dialog.qryTaiList->RecordCount(), 0);  // the filter of 段落 is back: no section rows here
}

}  // namespace
