#pragma once
// Writing visa records into an exchange file: the records chosen, their fee rows, the pricing rows
// of those fee rows and the fee rows' annexes with their files. Reads the project database only;
// each table is read with one query over all exported keys.
#include "app/contract/uVisaExchangeFile.h"
#include "platform/zip/Pack.h"

#include <QList>
#include <QString>
#include <functional>
#include <pugixml.hpp>

namespace visaexchange {

// What the export page shows of where the records come from, written into the root.
struct TExportHeader {
  QString section;      // text of the section drop-down
  QString sectionGuid;  // its entry's GUIDA; written when `sectionChosen`
  bool sectionChosen = false;
  QString ledger;       // text of the contract or kind drop-down
  QString ledgerGuid;
  bool ledgerChosen = false;
};

// A checked row of the export list: the record and the remark typed for it.
struct TExportRecord {
  QString guid;
  QString remark;
};

// Progress of a long run: a new maximum with its label, and steps.
struct TProgress {
  std::function<void(int maximum, const QString& label)> reset;
  std::function<void(int step)> step;
};

// Writes the file of the kind; the target is replaced only by a complete archive, so a failure keeps
// a file already there. Every failure is shown (kind 3) and gives false; success shows "导出成功！".
bool ExportLedgers(const QString& target, int kind, const TExportHeader& header, const QList<TExportRecord>& records,
                   const TProgress& progress = {});

// The live rows of a contract-bill pricing table behind the fee rows (either source), each a
// "ListInfo" of the table's element below `group` ("合同清单组价"), without the other side's figures.
// Nothing for no fee rows. `step` is told of every row.
void WriteBillPricingNode(const QStringList& fees, pugi::xml_node group, const TPricingTable& table, int kind,
                          const std::function<void(int)>& step = {});
// The same for a quantity-pricing table below "Excel组价": only the rows of the kind's side.
void WriteQuantityPricingNode(const QStringList& fees, pugi::xml_node group, const TPricingTable& table, int kind,
                              const std::function<void(int)>& step = {});
// "附件信息" below the root: the live annex rows of the fee rows of the kind's side or of both
// sides; a row whose file is there gets CopyState "1" and its file joins `files` (under its stored
// name), "-1" when it cannot be read. Nothing for no fee rows.
void WriteAnnexNode(const QStringList& fees, pugi::xml_node root, int kind, QList<zip::PackEntry>& files,
                    const std::function<void(int)>& step = {});

// The rows a record brings along, by record (SonCount of the file): fee rows, annex rows of the kind,
// and the pricing rows of its fee rows. 0 for a record the database cannot count.
QHash<QString, int> CountExchangeRows(const QStringList& records, int kind);

}  // namespace visaexchange
