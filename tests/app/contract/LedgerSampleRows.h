/*
 * Writes one fixed ledger into the open project through the shared connection dmData().ConJS. Row
 * inserts the tree nodes into ContractHT, and AddSampleLedgers then adds the companion rows, which
 * share the node's GUIDA, and the fee rows, whose GUIDB names the entry they belong to. Nothing
 * here calculates amounts, so the totals on the nodes are set at the end by updates that must
 * agree with the fee rows. The GUIDA and DataID values are literals, so the function is meant to
 * run once on a project that does not hold these rows yet.
 */
#pragma once
// The ledger of a sample project as a cost engineer meets it: a section, a contract with fee rows and
// a child contract, a visa with fee rows, a letter. Plain inserts into the template's ledger tables.
#include "app/tools/uDataModule.h"

#include <QString>
#include <cstring>

namespace ledger_sample {

inline void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }

// The level comes from the length of dataID, eight digits a step less one: "0000000000000001"
// gives 1, and the 32 digits of the child contract give 3. parent must be dataID without its last
// eight digits; nothing checks this. isSon fills both IsSon and SonCount.
inline void Row(const char* guid, const char* parent, const char* dataID, int kind, const char* name, const char* code,
                int isSon = 0) {
  dmData().ConJS.Execute(
      QStringLiteral("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, IsDel, IsSon, SonCount, "
                     "TaiTypeLabel) Values (:g, :p, :d, :l, :t, :n, :c, 0, :s, :s, :k)"),
      {{"g", QString::fromUtf8(guid)},
       {"p", QString::fromUtf8(parent)},
       {"d", QString::fromUtf8(dataID)},
       {"l", int(strlen(dataID) / 8 - 1)},
       {"t", kind},
       {"n", QString::fromUtf8(name)},
       {"c", QString::fromUtf8(code)},
       {"s", isSon},
       {"k", kind == 1 ? QStringLiteral("合同") : kind == 2 ? QStringLiteral("签证") : kind == 3 ? QStringLiteral("往来函件")
                                                                                             : QStringLiteral("段落")}});
}

inline void AddSampleLedgers() {
  Row("S1", "00000000", "0000000000000001", 4, "一标段（主体结构）", "");
  // The flag at the end makes this contract count as one with child items, which puts it in the
  // navigation tree.
  Row("A", "0000000000000001", "000000000000000100000001", 1, "一标段土建施工总承包合同", "HT-2024-001", 1);
  Row("K", "000000000000000100000001", "00000000000000010000000100000001", 1, "基坑支护专业分包合同", "HT-2024-002");
  Row("V", "000000000000000100000001", "00000000000000010000000100000002", 2, "基坑加深签证", "QZ-001");
  Row("L", "0000000000000001", "000000000000000100000002", 3, "关于工期顺延的函", "HJ-001");
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, Money, JJFS, ZYLB, CBDW, FBDW, MakeDate, KGDate, JGDate, "
                      "GongQi, JZMJ, MakeMan, LinkMan, JLDW, GKDW, IsDel) Values ('A', 'HT-2024-001', "
                      "'一标段土建施工总承包合同', 12800000, '固定单价', '建筑工程', '城建第三工程有限公司', "
                      "'新区开发建设有限公司', '2024-3-5', '2024-4-1', '2025-10-31', '578', '36500', '王工', "
                      "'0571-88886666', '华诚监理', '正衡造价', 0), ('K', 'HT-2024-002', '基坑支护专业分包合同', 960000, "
                      "'固定总价', '市政工程', '岩土工程公司', '城建第三工程有限公司', '2024-4-10', '', '', '', '', '', "
                      "'', '', '', 0)"));
  // The three fees add up to 12500000 + 200000 + 100000 = 12800000, the Money of the contract
  // above and the TaiMoney set below. Change them together.
  Exec(QStringLiteral("Insert Into ContractHTB (GUIDA, GUIDB, Name, Money, IsHTQDFY, FileFormat, IsDel) Values "
                      "('F1', 'A', '预算合同清单关联费用', 12500000, 1, '预算清单', 0), "
                      "('F2', 'A', '安全文明施工费', 200000, 0, '', 0), ('F3', 'A', '暂列金额', 100000, 0, '', 0)"));
  Exec(QStringLiteral("Insert Into ContractQZA (GUIDA, Code, Name, ZY, TH, SGBW, ZYLB, BZDate, JYNR, BSJZ, IsDel) Values "
                      "('V', 'QZ-001', '基坑加深签证', '基坑局部加深1.2米', 'JG-03', '1#楼基坑', '建筑工程', "
                      "'2024-6-18', '因地质条件变化，1#楼基坑东侧局部加深1.2米，增加土方开挖及支护。', '审核中', 0)"));
  // CEMoney is approved less submitted, 52000 - 56000 = -4000. The approved sides add up to
  // 138500, the visa's amount below.
  Exec(QStringLiteral("Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, CEMoney, IsDel) Values "
                      "('Q1', 'V', '土方开挖', 56000, 52000, -4000, 0), ('Q2', 'V', '支护桩', 88000, 86500, -1500, 0)"));
  Exec(QStringLiteral("Insert Into ContractHJA (GUIDA, Code, Name, ZYNR, ZLLB, FWUnit, SDDate, BZDate, BZR, IsDel) Values "
                      "('L', 'HJ-001', '关于工期顺延的函', '因连续降雨申请工期顺延15天。', '工程联系单', "
                      "'城建第三工程有限公司', '2024-7-2', '2024-7-1', '李工', 0)"));
  Exec(QStringLiteral("Update ContractHT Set TaiMoney = 12800000, HTMoney = 12800000 Where GUIDA In ('A')"));
  Exec(QStringLiteral("Update ContractHT Set TaiMoney = 138500, HTNMoney = 138500, SPStateLabel = '审核中' Where GUIDA = 'V'"));
  // "绿色" of 填充颜色 on the child contract.
  Exec(QStringLiteral("Update ContractHT Set gdBkColor = '%1' Where GUIDA = 'K'").arg(0x50D092));
}

}  // namespace ledger_sample
