#pragma once
// The datasets of one contract bill: one query per bill table, "CJZDWQTXM_QZSP" twice (visas
// ProID 1, claims ProID 2). Each dataset is paired with its own table by name through
// CJZBillTables, never by its place in a list. The bill window binds its grids to them, the
// package reader appends rows to them and the save writes them.
#include "platform/db/Query.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

class TfmShowProgress;

// The datasets in the order they are opened.
enum class TCJZSet {
  Tree,
  XMXX,
  GCZJHZ,
  PS,
  JSCX,
  JSCXMX,
  BJZB,
  DXGCXX,
  DXGCTZ,
  DXGCGK,
  DXGCZJHZ,
  DWGCXX,
  DWGCZJHZ,
  DWFBFX,
  DWZJCSXM,
  DWDJCSXM,
  DWPS,
  DWPSA,
  DWGFSJQD,
  DWGLJHZ,
  DWQTXM_ZLJE,
  DWQTXM_ZGJ,
  DWQTXM_JRG,
  DWQTXM_ZCBFWF,
  DWZZXXCE,
  DWJGZSCE,
  DWFBRTGCLJSB,
  DWQTXM_GCZGJ,
  DWQTXM_QT,
  DWQTXM_QZ,  // visas: CJZDWQTXM_QZSP with ProID 1
  DWQTXM_SP,  // claims: CJZDWQTXM_QZSP with ProID 2
  Count
};
constexpr int CJZSetCount = int(TCJZSet::Count);

// Whose bill it is. Kind 1 a contract (rows carry GUIDD only), kind 2 a contract fee row or visa
// (rows carry GUIDC only): a contract's re-import deletes by GUIDD and must not reach a fee row's
// bill. Another kind writes the keys as given.
struct TCJZOwner {
  int Kind = 0;
  QString HTGUID;    // the contract
  QString HTFYGUID;  // the fee row or visa
  QString GUIDD() const { return Kind == 2 ? QString() : HTGUID; }
  QString GUIDC() const { return Kind == 1 ? QString() : HTFYGUID; }
  // The key the bill is selected by: GUIDD for kind 1, GUIDC for kind 2.
  QString Key() const { return Kind == 2 ? HTFYGUID : HTGUID; }
};

class TCJZBillData {
 public:
  TCJZBillData();
  TCJZBillData(const TCJZBillData&) = delete;
  TCJZBillData& operator=(const TCJZBillData&) = delete;

  db::Query qryTree, qryXMXX, qryGCZJHZ, qryPS, qryJSCX, qryJSCXMX, qryBJZB, qryDXGCXX, qryDXGCTZ, qryDXGCGK,
      qryDXGCZJHZ, qryDWGCXX, qryDWGCZJHZ, qryDWFBFX, qryDWZJCSXM, qryDWDJCSXM, qryDWPS, qryDWPSA, qryDWGFSJQD,
      qryDWGLJHZ, qryDWQTXM_ZLJE, qryDWQTXM_ZGJ, qryDWQTXM_JRG, qryDWQTXM_ZCBFWF, qryDWZZXXCE, qryDWJGZSCE,
      qryDWFBRTGCLJSB, qryDWQTXM_GCZGJ, qryDWQTXM_QT, qryDWQTXM_QZ, qryDWQTXM_SP;

  db::Query& Set(TCJZSet set);
  // The table of a dataset, as CJZBillTables spells it.
  static QString TableOf(TCJZSet set);
  // The row kind a dataset is limited to (ProID 1 or 2 for the two datasets of CJZDWQTXM_QZSP), else 0.
  static int ProIDOf(TCJZSet set);
  // The 30 datasets a package bill is written from, each with its table, in writing order
  // (CJZBJZB, which only a pricing project fills, is not among them).
  std::vector<std::pair<db::Query*, QString>> SaveOrder();

  // The compilation notes ("编制说明") of the project information, taken out of its grid.
  QString Notes;

  // Display updates of every dataset off, or each back on at its first row.
  void DisableAllDataSets();
  void FirstAndEnableAllDataSets();

 private:
  std::array<db::Query*, CJZSetCount> sets_{};
  int disabled_ = 0;
};

// Which saved rows a bill is opened with: the owner's rows with that IsDel (0 live, 2 staged).
struct TCJZBillFilter {
  TCJZOwner Owner;
  int IsDel = 0;
};

// Opens every dataset in the order of TCJZSet: with `all` the owner's rows of the filter (the
// owner bound as a parameter), else as an empty shell for a reader to append to. The project
// information hides its "编制说明" row, whose text goes to data.Notes. Each dataset steps the
// progress window when one is given. An error is logged and shown as "CJZ窗体的InitKmt" and
// gives false; the datasets opened so far stay open.
bool LoadCJZTables(TCJZBillData& data, bool all, const TCJZBillFilter& filter, TfmShowProgress* progress = nullptr);

// The parent key followed by index + 1 as 8 digits.
QString MakeChildKey(const QString& parentKey, int index);
// JDPath of every single project (Leve 2), then every unit project (Leve 3): the parent's path +
// "\" + Name, or Name alone below the project. The tree's filter and row are kept.
void FillTreePaths(TCJZBillData& data);
// The bill total of the project information: "招标控制价" for a tender control price, "投标报价" for
// a bid, rounded as an amount; 0 when there is none.
double ReadBillTotal(TCJZBillData& data);
// IsDel of every row of the dataset.
void SetAllIsDel(db::DataSet& dataSet, int value);
// Rows under the filter (all rows for an empty one); the dataset's filter and row are kept.
int CountRows(db::DataSet& dataSet, const QString& filter);
