#include "app/contract/uCJZBillData.h"

#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uDefine.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"

#include <QHash>
#include <stdexcept>

namespace {

struct TSetInfo {
  const char* dataSetName;
  const char* tableName;
  int proID;
};

// In the order of TCJZSet.
const TSetInfo kSets[CJZSetCount] = {
    {"qryTree", "CJZTree", 0},
    {"qryXMXX", "CJZXMXX", 0},
    {"qryGCZJHZ", "CJZGCZJHZ", 0},
    {"qryPS", "CJZPS", 0},
    {"qryJSCX", "CJZJSCX", 0},
    {"qryJSCXMX", "CJZJSCXMX", 0},
    {"qryBJZB", "CJZBJZB", 0},
    {"qryDXGCXX", "CJZDXGCXX", 0},
    {"qryDXGCTZ", "CJZDXGCTZ", 0},
    {"qryDXGCGK", "CJZDXGCGK", 0},
    {"qryDXGCZJHZ", "CJZDXGCZJHZ", 0},
    {"qryDWGCXX", "CJZDWGCXX", 0},
    {"qryDWGCZJHZ", "CJZDWGCZJHZ", 0},
    {"qryDWFBFX", "CJZDWFBFX", 0},
    {"qryDWZJCSXM", "CJZDWZJCSXM", 0},
    {"qryDWDJCSXM", "CJZDWDJCSXM", 0},
    {"qryDWPS", "CJZDWPS", 0},
    {"qryDWPSA", "CJZDWPSA", 0},
    {"qryDWGFSJQD", "CJZDWGFSJQD", 0},
    {"qryDWGLJHZ", "CJZDWGLJHZ", 0},
    {"qryDWQTXM_ZLJE", "CJZDWQTXM_ZLJE", 0},
    {"qryDWQTXM_ZGJ", "CJZDWQTXM_ZGJ", 0},
    {"qryDWQTXM_JRG", "CJZDWQTXM_JRG", 0},
    {"qryDWQTXM_ZCBFWF", "CJZDWQTXM_ZCBFWF", 0},
    {"qryDWZZXXCE", "CJZDWZZXXCE", 0},
    {"qryDWJGZSCE", "CJZDWJGZSCE", 0},
    {"qryDWFBRTGCLJSB", "CJZDWFBRTGCLJSB", 0},
    {"qryDWQTXM_GCZGJ", "CJZDWQTXM_GCZGJ", 0},
    {"qryDWQTXM_QT", "CJZDWQTXM_QT", 0},
    {"qryDWQTXM_QZ", "CJZDWQTXM_QZSP", 1},
    {"qryDWQTXM_SP", "CJZDWQTXM_QZSP", 2},
};

// The datasets a package bill is written from, in writing order.
const TCJZSet kSaveOrder[] = {
    TCJZSet::Tree,          TCJZSet::XMXX,          TCJZSet::GCZJHZ,      TCJZSet::PS,
    TCJZSet::JSCX,          TCJZSet::JSCXMX,        TCJZSet::DXGCXX,      TCJZSet::DXGCTZ,
    TCJZSet::DXGCGK,        TCJZSet::DXGCZJHZ,      TCJZSet::DWGCXX,      TCJZSet::DWGCZJHZ,
    TCJZSet::DWFBFX,        TCJZSet::DWZJCSXM,      TCJZSet::DWDJCSXM,    TCJZSet::DWPS,
    TCJZSet::DWPSA,         TCJZSet::DWGFSJQD,      TCJZSet::DWGLJHZ,     TCJZSet::DWQTXM_ZLJE,
    TCJZSet::DWQTXM_ZGJ,    TCJZSet::DWQTXM_JRG,    TCJZSet::DWQTXM_ZCBFWF, TCJZSet::DWQTXM_GCZGJ,
    TCJZSet::DWQTXM_QZ,     TCJZSet::DWQTXM_SP,     TCJZSet::DWQTXM_QT,   TCJZSet::DWFBRTGCLJSB,
    TCJZSet::DWZZXXCE,      TCJZSet::DWJGZSCE};

const QString kNotesName = QStringLiteral("编制说明");

}  // namespace

TCJZBillData::TCJZBillData()
    : sets_{&qryTree,          &qryXMXX,         &qryGCZJHZ,       &qryPS,          &qryJSCX,       &qryJSCXMX,
            &qryBJZB,          &qryDXGCXX,       &qryDXGCTZ,       &qryDXGCGK,      &qryDXGCZJHZ,   &qryDWGCXX,
            &qryDWGCZJHZ,      &qryDWFBFX,       &qryDWZJCSXM,     &qryDWDJCSXM,    &qryDWPS,       &qryDWPSA,
            &qryDWGFSJQD,      &qryDWGLJHZ,      &qryDWQTXM_ZLJE,  &qryDWQTXM_ZGJ,  &qryDWQTXM_JRG, &qryDWQTXM_ZCBFWF,
            &qryDWZZXXCE,      &qryDWJGZSCE,     &qryDWFBRTGCLJSB, &qryDWQTXM_GCZGJ, &qryDWQTXM_QT, &qryDWQTXM_QZ,
            &qryDWQTXM_SP} {
  for (int i = 0; i < CJZSetCount; ++i) {
    sets_[size_t(i)]->SetName(QString::fromLatin1(kSets[i].dataSetName));
    sets_[size_t(i)]->SetConnection(&dmData().ConJS);
    sets_[size_t(i)]->SetUpdateTable(TableOf(TCJZSet(i)));
    sets_[size_t(i)]->SetKeyField(QStringLiteral("GUIDA"));
  }
}

db::Query& TCJZBillData::Set(TCJZSet set) { return *sets_.at(size_t(set)); }

QString TCJZBillData::TableOf(TCJZSet set) {
  const QString name = QString::fromLatin1(kSets[int(set)].tableName);
  const int index = CJZBillTables.indexOf(name);
  if (index < 0) throw std::logic_error("a bill dataset without its table");
  return CJZBillTables.at(index);
}

int TCJZBillData::ProIDOf(TCJZSet set) { return kSets[int(set)].proID; }

std::vector<std::pair<db::Query*, QString>> TCJZBillData::SaveOrder() {
  std::vector<std::pair<db::Query*, QString>> order;
  for (TCJZSet set : kSaveOrder) order.emplace_back(&Set(set), TableOf(set));
  return order;
}

void TCJZBillData::DisableAllDataSets() {
  for (db::Query* q : sets_) q->DisableControls();
  ++disabled_;
}

void TCJZBillData::FirstAndEnableAllDataSets() {
  for (db::Query* q : sets_) {
    if (q->Active()) q->First();
    if (disabled_ > 0) q->EnableControls();
  }
  if (disabled_ > 0) --disabled_;
}

bool LoadCJZTables(TCJZBillData& data, bool all, const TCJZBillFilter& filter, TfmShowProgress* progress) {
  try {
    if (!PrepareQuery(&data.qryTree)) throw std::runtime_error("无法连接工程数据库");
    const QString ownerColumn = filter.Owner.Kind == 2 ? QStringLiteral("GUIDC") : QStringLiteral("GUIDD");
    for (int i = 0; i < CJZSetCount; ++i) {
      const TCJZSet set = TCJZSet(i);
      db::Query& q = data.Set(set);
      PrepareQuery(&q);
      q.Close();
      q.ClearParams();
      QString sql = QStringLiteral("Select * From ") + db::QuoteIdentifier(TCJZBillData::TableOf(set));
      sql += all ? QStringLiteral(" Where IsDel=:IsDel And ") + ownerColumn + QStringLiteral("=:Owner")
                 : QStringLiteral(" Where SID = -1");
      if (const int proID = TCJZBillData::ProIDOf(set)) sql += QStringLiteral(" And ProID = %1").arg(proID);
      q.SetSQL(sql);
      if (all) {
        q.SetParam(QStringLiteral("IsDel"), filter.IsDel);
        q.SetParam(QStringLiteral("Owner"), filter.Owner.Key());
      }
      q.Open();
      MakeSIDReadOnly(q);
      if (progress) progress->Run(1);
    }
    data.qryTree.First();
    data.Notes.clear();
    db::Query& info = data.qryXMXX;
    info.SetFiltered(false);
    if (info.Locate(QStringLiteral("Name"), kNotesName)) data.Notes = info.FieldByName(QStringLiteral("Content")).AsString();
    info.SetFilter(QStringLiteral(" name<>\"编制说明\""));
    info.SetFiltered(true);
    info.First();
    return true;
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("CJZ窗体的InitKmt");
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(routine, e), 3);
    return false;
  }
}

QString MakeChildKey(const QString& parentKey, int index) {
  return parentKey + QStringLiteral("%1").arg(index + 1, 8, 10, QLatin1Char('0'));
}

void FillTreePaths(TCJZBillData& data) {
  db::Query& tree = data.qryTree;
  if (!tree.Active()) return;
  KeepView keep(tree);
  tree.SetFiltered(false);
  struct TNode {
    QString parent;
    QString name;
    QString leve;
  };
  QHash<QString, TNode> nodes;
  db::Field& dataID = tree.FieldByName(QStringLiteral("DataID"));
  db::Field& parent = tree.FieldByName(QStringLiteral("Parent"));
  db::Field& name = tree.FieldByName(QStringLiteral("Name"));
  db::Field& leve = tree.FieldByName(QStringLiteral("Leve"));
  for (tree.First(); !tree.Eof(); tree.Next())
    nodes.insert(dataID.AsString(), TNode{parent.AsString(), name.AsString(), leve.AsString().trimmed()});
  // A path climbs at most as many nodes as there are, so a looping tree cannot hang it.
  const auto pathOf = [&](QString key) {
    QStringList parts;
    for (int guard = 0; guard <= nodes.size(); ++guard) {
      const auto it = nodes.constFind(key);
      if (it == nodes.constEnd() || it->leve.isEmpty() || it->leve == QLatin1String("1")) break;
      parts.prepend(it->name);
      key = it->parent;
    }
    return parts.join(QLatin1Char('\\'));
  };
  db::Field& path = tree.FieldByName(QStringLiteral("JDPath"));
  for (const char* wanted : {"2", "3"}) {
    for (tree.First(); !tree.Eof(); tree.Next()) {
      if (leve.AsString().trimmed() != QLatin1String(wanted)) continue;
      const QString parentPath = pathOf(parent.AsString());
      tree.Edit();
      path.SetAsString(parentPath.isEmpty() ? name.AsString() : parentPath + QLatin1Char('\\') + name.AsString());
      tree.Post();
    }
  }
}

double ReadBillTotal(TCJZBillData& data) {
  db::Query& info = data.qryXMXX;
  if (!info.Active()) return 0;
  KeepView keep(info);
  info.SetFiltered(false);
  const auto contentOf = [&](const QString& rowName) {
    return info.Locate(QStringLiteral("Name"), rowName) ? info.FieldByName(QStringLiteral("Content")).AsString()
                                                        : QString();
  };
  const QString type = contentOf(QStringLiteral("数据类型"));
  if (type != QStringLiteral("招标控制价") && type != QStringLiteral("投标报价")) return 0;
  const QString total = contentOf(type);
  return total.trimmed().isEmpty() ? 0 : StrRoundByFormat3(total);
}

void SetAllIsDel(db::DataSet& dataSet, int value) {
  KeepView keep(dataSet);
  dataSet.SetFiltered(false);
  db::Field& isDel = dataSet.FieldByName(QStringLiteral("IsDel"));
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    dataSet.Edit();
    isDel.SetAsInteger(value);
    dataSet.Post();
  }
}

int CountRows(db::DataSet& dataSet, const QString& filter) {
  KeepView keep(dataSet);
  dataSet.SetFilter(filter);
  dataSet.SetFiltered(!filter.trimmed().isEmpty());
  return dataSet.RecordCount();
}
