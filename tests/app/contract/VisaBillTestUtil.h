#pragma once
// A small priced contract bill written straight into the contract bill tables of a template
// project, and the nine datasets of a visa's contract-bill pricing over the visa tables.
#include "app/contract/uVisaBillPricing.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Query.h"

#include <QString>

namespace visabilltest {

inline void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }

// Contract `c` (a ContractHT/ContractHTA row of that GUIDA, SID given back) with two unit projects
// "土建" (unit key c + "-U1") and "安装" (c + "-U2") below one single item:
// - 土建: items 1 (挖土方, 2 at 50, quota labour 10; lines 人工 3 and 砂 1) and 2 (回填, 5 at 20, quota
//   labour 4; line 人工 5); total-price measures: the safety group 200201 with its item 20020101
//   (300), and 其他总价 (2002, 100);
//   unit-price measure 5 (脚手架, 1 at 40, quota labour 8; line 人工 1); 计日工 普工 30; resources 人工
//   (100 / 120) and 砂 (owner-supplied, 50 / 60); fee summary A = FBFXGCF, B = DJCSF+ZJCSF,
//   E (1010) = E.1 expanded from the fees-and-taxes rows 1 (1010, DERGF*费率 at 5 %) and 1.1
//   (101001, at 3 %), total ZJ (1001) = A+B+E.
// - 安装: item 1 (配管, 10 at 8, quota labour 2; line 人工 2), unit-price measure 6 (2 at 10),
//   total-price measure 安全文明施工费 (50), resource 人工, fee summary A and ZJ (1001) = A.
inline int AddContractBill(const QString& c) {
  Exec(QStringLiteral("Insert Into ContractHT (GUIDA, Name, Code, TaiType, Parent, DataID, Level, IsDel, SonCount) "
                      "Values ('%1', '合同%1', 'HT-%1', 1, '00000000', '00000001', 0, 0, 0)").arg(c));
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Name, Code, IsHTQD, FjName, IsDel) "
                      "Values ('%1', '合同%1', 'HT-%1', '清单.CJZ', '清单.CJZ', 0)").arg(c));
  const QString u1 = c + "-U1", u2 = c + "-U2";
  Exec(QStringLiteral("Insert Into CJZTree (GUIDD, AutoID, PID, GUIDA, GUIDB, Name, Leve, IsDel) Values "
                      "('%1', 1, 0, '%1-T1', '', '项目', 1, 0), ('%1', 2, 1, '%1-T2', '%1-T1', '单项', 2, 0), "
                      "('%1', 3, 2, '%2', '%1-T2', '土建', 3, 0), ('%1', 4, 2, '%3', '%1-T2', '安装', 3, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral(
           "Insert Into CJZDWFBFX (GUIDD, GUIDE, GUIDA, AutoID, PID, ProID, QDID, Code, Name, Unit, GGXH, GCL, ZHDJ, ZHHJ, "
           "DERGF, RGF, RGFHJ, CLF, CLFHJ, IsDel) Values "
           "('%1', '%2', '%1-I1', 10, 0, 1, 1, '010101001001', '挖土方', 'm3', '', 2, 50, 100, 10, 0, 0, 0, 0, 0), "
           "('%1', '%2', '%1-L1', 11, 10, 3, 1, 'R1', '人工', '工日', '', 3, 10, 30, 0, 10, 30, 0, 0, 0), "
           "('%1', '%2', '%1-L2', 12, 10, 3, 1, 'M1', '砂', 'm3', '', 1, 20, 20, 0, 0, 0, 20, 20, 0), "
           "('%1', '%2', '%1-I2', 20, 0, 1, 2, '010103001001', '回填', 'm3', '', 5, 20, 100, 4, 0, 0, 0, 0, 0), "
           "('%1', '%2', '%1-L3', 21, 20, 3, 2, 'R1', '人工', '工日', '', 5, 10, 50, 0, 10, 50, 0, 0, 0), "
           "('%1', '%3', '%1-I3', 30, 0, 1, 1, '030411001001', '配管', 'm', '', 10, 8, 80, 2, 0, 0, 0, 0, 0), "
           "('%1', '%3', '%1-L4', 31, 30, 3, 1, 'R1', '人工', '工日', '', 2, 10, 20, 0, 10, 20, 0, 0, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral("Insert Into CJZDWZJCSXM (GUIDD, GUIDE, GUIDA, GUIDB, AutoID, ProID, QDID, CSType, Code, Name, FYLB, "
                      "GCL, ZHDJ, ZHHJ, IsDel) Values "
                      "('%1', '%2', '%1-S0', '', 1, 0, 0, 1, '011707001', '安全文明施工费', '200201', 1, 0, 0, 0), "
                      "('%1', '%2', '%1-S1', '%1-S0', 2, 1, 0, 1, '011707001001', '安全文明施工', '20020101', 1, 300, 300, 0), "
                      "('%1', '%2', '%1-S9', '', 3, 1, 0, 1, '011707009001', '其他总价', '2002', 1, 100, 100, 0), "
                      "('%1', '%3', '%1-S8', '', 4, 1, 0, 1, '031302001001', '安全文明施工费', '200201', 1, 50, 50, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral("Insert Into CJZDWDJCSXM (GUIDD, GUIDE, GUIDA, AutoID, PID, ProID, QDID, CSType, Code, Name, Unit, "
                      "GGXH, GCL, ZHDJ, ZHHJ, DERGF, IsDel) Values "
                      "('%1', '%2', '%1-D1', 40, 0, 1, 5, 2, '011701001001', '脚手架', 'm2', '', 1, 40, 40, 8, 0), "
                      "('%1', '%2', '%1-D2', 41, 40, 3, 5, 2, 'R1', '人工', '工日', '', 1, 10, 10, 0, 0), "
                      "('%1', '%3', '%1-D3', 42, 0, 1, 6, 2, '031301017001', '脚手架', 'm2', '', 2, 10, 20, 1, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral("Insert Into CJZDWQTXM_JRG (GUIDD, GUIDE, GUIDA, GUIDB, Name, Unit, SJHJ, IsDel) Values "
                      "('%1', '%2', '%1-Q1', '', '普工', '工日', 30, 0)")
           .arg(c, u1));
  Exec(QStringLiteral("Insert Into CJZDWGLJHZ (GUIDD, GUIDE, GUIDA, AutoID, Code, Name, GGXH, DW, SL, CLDJ, DEJ, IsJGCL, "
                      "IsDel) Values "
                      "('%1', '%2', '%1-G1', 1, 'R1', '人工', '', '工日', 8, 100, 120, 0, 0), "
                      "('%1', '%2', '%1-G2', 2, 'M1', '砂', '', 'm3', 2, 50, 60, 1, 0), "
                      "('%1', '%3', '%1-G3', 3, 'R1', '人工', '', '工日', 2, 100, 120, 0, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral("Insert Into CJZDWGCZJHZ (GUIDD, GUIDE, GUIDA, AutoID, HDH, XMMC, JSGSA, FYLB, FL, Money, IsDel) "
                      "Values ('%1', '%2', '%1-F1', 1, 'A', '分部分项工程费', 'FBFXGCF', '1002', 0, 200, 0), "
                      "('%1', '%2', '%1-F2', 2, 'B', '措施项目费', 'DJCSF+ZJCSF', '1003', 0, 440, 0), "
                      "('%1', '%2', '%1-F3', 3, 'E', '规费', 'E.1', '1010', 0, 0, 0), "
                      "('%1', '%2', '%1-F4', 4, 'ZJ', '合计', 'A+B+E', '1001', 0, 640, 0), "
                      "('%1', '%3', '%1-F5', 1, 'A', '分部分项工程费', 'FBFXGCF', '1002', 0, 80, 0), "
                      "('%1', '%3', '%1-F6', 2, 'ZJ', '合计', 'A', '1001', 0, 80, 0)")
           .arg(c, u1, u2));
  Exec(QStringLiteral("Insert Into CJZDWGFSJQD (GUIDD, GUIDE, GUIDA, AutoID, HDH, Name, JSGSA, FYLB, FL, Money, IsDel) "
                      "Values ('%1', '%2', '%1-X1', 1, '1', '规费', 'DERGF*费率', '1010', 5, 0, 0), "
                      "('%1', '%2', '%1-X2', 2, '1.1', '社会保险费', 'DERGF*费率', '101001', 3, 0, 0)")
           .arg(c, u1));
  return dmData().ConJS.ScalarValue(QStringLiteral("Select SID From ContractHTA Where GUIDA = '%1'").arg(c)).toInt();
}

// The nine datasets of one pricing (fee and source) over the visa tables, measures once.
struct VisaBillSets {
  explicit VisaBillSets(const QString& fee = QStringLiteral("F1"), int source = 1) {
    const std::pair<db::Query*, const char*> tables[] = {
        {&tree, "QZZJ_EditHTQD_Tree"}, {&items, "QZZJ_EditHTQD_FBFX"},  {&itemLines, "QZZJ_EditHTQD_FBFXMX"},
        {&measures, "QZZJ_EditHTQD_CSXM"}, {&measureLines, "QZZJ_EditHTQD_CSXMMX"}, {&others, "QZZJ_EditHTQD_QTXM"},
        {&resources, "QZZJ_EditHTQD_GLJ"}, {&fees, "QZZJ_EditHTQD_FYHZ"}};
    for (const auto& [q, table] : tables) {
      q->SetConnection(&dmData().ConJS);
      q->SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And Method = %2 And GUIDC = '%3'")
                    .arg(QLatin1String(table))
                    .arg(source)
                    .arg(fee));
      q->SetUpdateTable(QLatin1String(table));
      q->Open();
    }
  }
  void ApplyAll() {
    for (db::Query* q : {&tree, &items, &itemLines, &measures, &measureLines, &others, &resources, &fees}) q->ApplyUpdates();
  }
  TVisaBillSheets Sheets() { return {tree, items, itemLines, measures, measureLines, others, resources, fees}; }
  db::Query tree, items, itemLines, measures, measureLines, others, resources, fees;
};

// The row of the dataset with that field value, whatever the filter; -1 when none.
inline double NumberOf(db::DataSet& d, const QString& keyField, const QString& key, const QString& field) {
  d.SetFiltered(false);
  const int row = d.FindRow(keyField, key);
  return row < 0 ? -999 : d.RowValue(row, d.FieldIndex(field)).toDouble();
}

}  // namespace visabilltest
