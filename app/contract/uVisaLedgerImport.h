#pragma once
// Taking the visa records of an exchange file into the project: a record paired with a local one
// brings its fee rows and their annexes into it; an unpaired one becomes a new visa record below the
// import target; then the pricing rows of every imported fee row follow. One project transaction:
// all of it goes in, or nothing does. The file decides values, never which columns are written:
// keys, deletion and applied marks, audit states and the columns that never travel are the
// project's own.
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uVisaLedgerExport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <pugixml.hpp>

namespace visaexchange {

// A local record or tree node as the drop-downs of the exchange dialog carry it.
struct TContractInfo {
  QString GLHTID, GLHT, GUIDA, Code, Name, FYTaiTypeGUID, DataID, Parent;
  QString Remarks;  // a record's remark, which the export list starts with
  int SonCount = 0;
  int Level = 0;
  int IsApply = 0;
  int SPState = 0;
  // A visa ledger (from the visa ledger window): GUIDA its custom ledger, empty for "签证台账".
  bool IsLedgerKind = false;
};

// Where new records go (TCurSelParentTai): a node of the contract ledger tree, kept between uses of
// the dialog while the project stays open; a new record is placed below it and linked to it.
struct TImportTarget {
  QString GUIDA, Code, Name, DataID, Parent;
  int SonCount = 0;
  bool IsSon = false;
};
TImportTarget& CurSelParentTai();
// Forgets the target: a project was opened or closed.
void ResetCurSelParentTai();

// A record of the file on the import page, with the local record it is paired with (none: new).
struct TImportRow {
  TFileRecord file;
  QString localCode, localName;
  bool Paired() const { return !localCode.isEmpty(); }
};

// Pairs every row with the first local record, in list order, that is neither applied nor under
// or through audit and whose code or name equals the file's (letter case ignored); a local record
// is taken by one row only, the first.
void AutoMatchLedgers(QList<TImportRow>& rows, const QList<TContractInfo>& candidates);
// The user's pick for a row (nullptr: none). An applied or passed record is refused with the text
// given back (the row left unpaired); another row holding the record loses it.
QString ApplyManualMatch(QList<TImportRow>& rows, int row, const TContractInfo* candidate);

// A fee row the import brought in.
struct TCurImportFYInfo {
  QString localFee, fileRecord, fileFee;
  int method = 0;  // the imported side's pricing method as stored after the import
};

enum TImportMode { imAutoMatch = 0, imOverwrite = 1 };

struct TImportInput {
  pugi::xml_node root;
  int kind = 1;
  QString unpackFolder;    // where the file's annexes lie
  QString annexSubFolder;  // below the project's annex folder; their folder is its "系统文件夹"
  QList<TImportRow> rows;
  QList<TContractInfo> candidates;  // the local records of the page
  TProgress progress;
};

struct TImportResult {
  QString resultGuid;  // the local record of the last row taken in
  QList<TCurImportFYInfo> fees;
};

// The whole import with its questions and messages. False when the user declined, a paired record
// may not take data (applied or passed), or the import failed and was rolled back ("导入台账信息错误！"
// with the reason); true once it is committed ("导入成功！").
bool ImportLedgers(const TImportInput& input, TImportTarget& target, TImportResult& result);

// Every fee element of a paired row has a live local fee row of that name in its local record.
bool AllFeeNamesMatch(const pugi::xml_node& root, const QList<TImportRow>& rows,
                      const QList<TContractInfo>& candidates);

// The pricing rows of one table for the imported fee rows, inside the running transaction; an
// attribute that names no column of the table raises.
void ImportPricingTable(const TPricingTable& table, const pugi::xml_node& container, int kind,
                        const QList<TCurImportFYInfo>& fees, const std::function<void()>& step = {});

}  // namespace visaexchange
