#pragma once
// The pricing project of the import benchmark, shared with the benchmarks that read such projects:
// one unit project whose bill grid 3003 holds 20,000 rows (100 divisions, 4,000 bill items, 6,000
// quotas, 9,900 resources, each with code, name, unit, quantity, ten amounts, fee-template text
// and notes) and small other grids.
#include "tests/app/import/PricingProjectBuilder.h"

namespace bench_import {

using import_test::BillGrid;
using import_test::BillRow;
using import_test::PricingProjectBuilder;

inline constexpr int kDivisions = 100;
inline constexpr int kBillItems = 4000;
inline constexpr int kQuotas = 6000;
inline constexpr int kResources = 9900;

// A row as the pricing program writes it: code, name, unit, quantity, ten amounts, fee text, notes.
inline gcfx::GridRow Row(int rowNo, int parentRow, int type, int n) {
  const QString amount = QString::number(100 + n % 997) + QStringLiteral(".25");
  QStringList cells{QStringLiteral("0101%1  ").arg(n, 5, 10, QLatin1Char('0')), QStringLiteral("项目名称%1 规格").arg(n),
                    QStringLiteral("m3"), QString::number(1 + n % 50)};
  for (int i = 0; i < 10; ++i) cells << amount;
  cells << QStringLiteral("人工费调整4|abcd3|10%2|2.5|费用模板文本");
  gcfx::GridRow row = BillRow(rowNo, parentRow, type, cells, type == 4 ? QStringLiteral("XM_N3QD") : QStringLiteral("DE_SC15"),
                              QStringLiteral("TJ"));
  row.Cells.last().Notes = QStringLiteral("备注说明");
  return row;
}

inline gcfx::GridFile LargeBillGrid() {
  const QList<int> fields = {3, 4, 5, 2001, 8, 2004, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 36, 20};
  QList<gcfx::GridRow> rows;
  int rowNo = 1;
  int quotas = 0;
  int resources = 0;
  for (int d = 0; d < kDivisions; ++d) {
    const int division = ++rowNo;
    rows << Row(division, -1, 5, division);
    for (int b = 0; b < kBillItems / kDivisions; ++b) {
      const int bill = ++rowNo;
      rows << Row(bill, division, 4, bill);
      const int billIndex = d * (kBillItems / kDivisions) + b;
      for (int q = 0; q < (billIndex < kQuotas - kBillItems ? 2 : 1); ++q) {
        const int quota = ++rowNo;
        rows << Row(quota, bill, 3, quota);
        for (int r = 0; r < (quotas < kResources - kQuotas ? 2 : 1) && resources < kResources; ++r, ++resources) {
          const int resource = ++rowNo;
          rows << Row(resource, quota, 0, resource);
        }
        ++quotas;
      }
    }
  }
  return BillGrid(fields, rows);
}

inline PricingProjectBuilder LargeProject() {
  PricingProjectBuilder b;
  import_test::NodeSpec& project = b.Node(1);
  project.Caption = QStringLiteral("大工程");
  import_test::NodeSpec& single = b.Node(2);
  single.ParentId = 1, single.Caption = QStringLiteral("一号楼"), single.Types = 1, single.SerialNumber = 1;
  import_test::NodeSpec& unit = b.Node(3);
  unit.ParentId = 2, unit.Caption = QStringLiteral("建筑"), unit.Types = 2, unit.SerialNumber = 1;
  unit.Grids[20] = import_test::PlainGrid({import_test::PlainRow(1, {"1", "", "工程名称", "建筑"})});
  unit.Grids[22] = LargeBillGrid();
  unit.Grids[23] = import_test::SmallMeasureGrid();
  unit.Grids[24] = import_test::SmallOtherItemsGrid();
  unit.Grids[26] = import_test::SmallResourceGrid();
  unit.Grids[33] = import_test::SmallPriceIndexGrid();
  return b.WithEveryGrid();
}

}  // namespace bench_import
