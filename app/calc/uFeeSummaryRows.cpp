#include "app/calc/uFeeSummaryRows.h"

#include "app/calc/uFormula.h"
#include "app/tools/uGuid.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Field.h"

#include <algorithm>
#include <vector>

namespace {

const QString kLiveRows = QStringLiteral(" IsDel >=0");

QString TextAt(const db::DataSet& query, int row, int field) { return db::ValueToText(query.RowValue(row, field)); }

void ApplyFilter(db::DataSet& query, const QString& filter) {
  query.SetFilter(filter);
  query.SetFiltered(true);
}

// The highest running number directly below the key among the rows of the query. Rows added since
// the last save are not in the table yet, so the keys the table hands out are checked against them.
int HighestNumberInQuery(const db::DataSet& query, const QString& parentKey) {
  const int dataID = query.FieldIndex(QStringLiteral("DataID"));
  if (dataID < 0) return 0;
  int highest = 0;
  for (int row = 0; row < query.RecordCount(); ++row) {
    const QString key = TextAt(query, row, dataID);
    if (key.size() == parentKey.size() + 8 && key.startsWith(parentKey))
      highest = std::max(highest, key.right(8).toInt());
  }
  return highest;
}

void SetText(db::DataSet& query, const char* field, const QString& value) {
  query.FieldByName(QString::fromLatin1(field)).SetAsString(value);
}
void SetNumber(db::DataSet& query, const char* field, qint64 value) {
  query.FieldByName(QString::fromLatin1(field)).SetAsInteger(value);
}

// Sets the filter for its lifetime and puts the one before back, whatever happens.
class TemporaryFilter {
 public:
  TemporaryFilter(db::DataSet& query, const QString& filter)
      : query_(query), filter_(query.Filter()), filtered_(query.Filtered()) {
    ApplyFilter(query_, filter);
  }
  ~TemporaryFilter() {
    query_.SetFilter(filter_);
    query_.SetFiltered(filtered_);
  }
  TemporaryFilter(const TemporaryFilter&) = delete;
  TemporaryFilter& operator=(const TemporaryFilter&) = delete;

 private:
  db::DataSet& query_;
  QString filter_;
  bool filtered_;
};

}  // namespace

void AddFeeSummaryRow(db::DataSet& query, const TFeeRowContext& context) {
  TTreeClass tree;
  MakeTreeKeyForParent(-1, context.TableName, tree);
  const int number = std::max(tree.DataID.right(8).toInt(), HighestNumberInQuery(query, kRootDataID) + 1);

  query.Insert();
  SetText(query, "GUIDA", NewGUIDString());
  SetText(query, "GUIDB", context.NavBarGUIDA);
  SetText(query, "GUIDE", context.HTGUID);
  SetNumber(query, "IsDel", 0);
  SetNumber(query, "Period", context.Period);
  SetNumber(query, "IsType", 1000);
  SetNumber(query, "OrderA", 0);
  SetNumber(query, "IsDrf", 1);
  SetNumber(query, "ProID", context.ProID);
  SetText(query, "TypeName", QString());
  SetText(query, "Parent", kRootDataID);
  SetText(query, "DataID", kRootDataID + DataIDNumber(number));
  query.Post();
}

QString AddFeeSummaryChildRow(db::DataSet& query, const TFeeRowContext& context) {
  query.CheckBrowseMode();
  const db::Bookmark parent = query.GetBookmark();
  const QString parentGUIDA = query.FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString parentDataID = query.FieldByName(QStringLiteral("DataID")).AsString();
  const QString parentCode = query.FieldByName(QStringLiteral("Code")).AsString();

  QString code;
  {
    TemporaryFilter live(query, QStringLiteral(" IsDel >=0 "));
    for (int n = 1;; ++n) {
      code = parentCode + u'.' + QString::number(n);
      if (query.FindRow(QStringLiteral("Code"), code) < 0) break;
    }
  }
  query.GotoBookmark(parent);

  query.Edit();
  db::Field& base = query.FieldByName(QStringLiteral("JSJC"));
  base.SetAsString(base.AsString().isEmpty() ? code : base.AsString() + u'+' + code);
  query.Post();

  // The tree key: the next number below the parent that neither the table nor the unsaved rows of
  // the query hold. A parent not yet saved is not in the table; its children are numbered by the
  // query alone.
  TTreeClass tree;
  tree.IsNew = true;
  tree.Parent = parentDataID;
  const bool parentSaved = GetTreeInfo(tree, context.TableName);
  tree.Parent = parentDataID;
  tree.ParSonCount = std::max(parentSaved ? tree.ParSonCount : 0, HighestNumberInQuery(query, parentDataID) + 1);
  tree.DataID = parentDataID + DataIDNumber(tree.ParSonCount);

  if (query.RecNo() == query.RecordCount()) {
    query.Append();
  } else {
    query.Next();
    query.Insert();
  }
  const QString guidA = NewGUIDString();
  SetText(query, "GUIDA", guidA);
  SetText(query, "GUIDB", context.NavBarGUIDA);
  SetText(query, "GUIDC", parentGUIDA);
  SetText(query, "GUIDE", context.HTGUID);
  SetText(query, "Code", code);
  SetNumber(query, "IsDel", 0);
  SetNumber(query, "Period", context.Period);
  SetNumber(query, "ProID", context.ProID);
  SetNumber(query, "IsType", 1000);
  SetNumber(query, "OrderA", 0);
  SetNumber(query, "ZFType", 1);
  SetText(query, "Name", context.Name);
  SetText(query, "TypeName", QString());
  query.FieldByName(QStringLiteral("Tax")).SetAsFloat(100);
  SetText(query, "TaxLabel", QStringLiteral("100"));
  if (!context.ZFGroupID.isEmpty()) SetText(query, "ZFGroupID", context.ZFGroupID);
  SetNumber(query, "ZFID", context.ZFID);
  SetText(query, "Parent", tree.Parent);
  SetText(query, "DataID", tree.DataID);
  query.Post();
  if (parentSaved) UpdateSonCount(tree);

  ApplyFilter(query, kLiveRows);
  return guidA;
}

bool DeleteFeeSummaryRow(db::DataSet& query) {
  if (query.IsEmpty()) return false;
  query.CheckBrowseMode();
  if (query.FieldByName(QStringLiteral("IsType")).AsInteger() <= 999) {
    ShowMessageBox(QStringLiteral("系统数据禁止删除。"), 1);
    return false;
  }
  // The row and every row whose parent key lies below its key. A row without a key has no rows
  // below it: an empty key would be the prefix of every row.
  const QString dataID = query.FieldByName(QStringLiteral("DataID")).AsString();
  std::vector<db::Bookmark> doomed{query.GetBookmark()};
  const int parent = query.FieldIndex(QStringLiteral("Parent"));
  if (!dataID.isEmpty() && parent >= 0) {
    for (int row = 0; row < query.RecordCount(); ++row)
      if (TextAt(query, row, parent).startsWith(dataID, Qt::CaseInsensitive) && query.RowBookmark(row) != doomed[0])
        doomed.push_back(query.RowBookmark(row));
  }

  QStringList codes;
  for (const db::Bookmark row : doomed) {
    if (!query.GotoBookmark(row)) continue;
    codes << query.FieldByName(QStringLiteral("Code")).AsString();
    query.Edit();
    SetNumber(query, "IsDel", -1);
    query.Post();
  }
  ApplyFilter(query, QStringLiteral(" IsDel >= 0"));
  RemoveCodesFromFeeFormulas(codes, query);
  return true;
}

void RemoveCodesFromFeeFormulas(const QStringList& codes, db::DataSet& query) {
  if (codes.isEmpty() || query.IsEmpty()) return;
  query.CheckBrowseMode();
  const db::Bookmark current = query.GetBookmark();
  const int base = query.FieldByName(QStringLiteral("JSJC")).Index();
  const TFormula formula;
  for (int row = 0; row < query.RecordCount(); ++row) {
    const QString before = TextAt(query, row, base);
    QString after = before;
    for (const QString& code : codes) {
      if (code.isEmpty() || !after.contains(code)) continue;
      QString result;
      formula.RemoveOperand(after, code, result);
      after = result;
    }
    if (after == before) continue;
    query.SetRecNo(row + 1);
    query.Edit();
    query.Fields(base).SetAsString(after);
    query.Post();
  }
  query.GotoBookmark(current);
}

bool ValidateLetterCode(const QString& text) {
  const QString code = text.trimmed();
  if (code.isEmpty()) return false;
  if (!IsLatinLettersOnly(code.left(1)) || (code.size() > 1 && code.at(1) != u'.')) {
    ShowMessageBox(QStringLiteral("输入编码格式错误。"), 1);
    return false;
  }
  return true;
}

bool ExtractBetween(const QString& text, const QString& startMark, const QString& endMark, QString& part) {
  part.clear();
  const qsizetype start = text.indexOf(startMark);
  if (start < 0) return false;
  const qsizetype from = start + startMark.size();
  const qsizetype end = text.indexOf(endMark, from);
  if (end < 0) return false;
  part = text.mid(from, end - from);
  return true;
}
