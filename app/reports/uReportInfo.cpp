#include "app/reports/uReportInfo.h"

#include "app/import/uTreeLevels.h"
#include "app/reports/uEventPump.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/shell/uShowProgress.h"
#include "platform/sys/IniFile.h"

#include <QCoreApplication>

namespace {

// A number column's text: rounded to eight places at most, empty for null and for 0. A number the
// column holds is rounded as it stands; its shortest text would round to the same.
QString EightPlacesText(const db::Field& field) {
  const QVariant value = field.Value();
  if (!value.isValid() || value.isNull()) return {};
  QString rounded;
  const int type = value.typeId();
  if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
    RoundTextTo8Places(rounded, value.toDouble());
  else
    StrRoundTextTo8Places(field.AsString().trimmed(), rounded);
  // Only a text that starts as zero can be zero.
  const bool zero = (rounded.startsWith(u'0') || rounded.startsWith(QLatin1String("-0"))) && rounded.toDouble() == 0;
  return zero ? QString() : rounded;
}

}  // namespace

TSummaryRule::TSummaryRule(const TReportInfo& entry, const db::DataSet& data)
    : level_(entry.Level),
      programIndex_(entry.ProgramIndex),
      table_(entry.ReportTable),
      proId_(data.FindField(QStringLiteral("ProID"))),
      cjzLeve_(data.FindField(QStringLiteral("CJZLeve"))),
      dataId_(data.FindField(QStringLiteral("DataID"))) {}

bool TSummaryRule::IsSummaryRow(TSummaryTest test, int value) const {
  if (test == TSummaryTest::DataIDLength) return dataId_ && dataId_->AsString().size() == value;
  const db::Field* f = test == TSummaryTest::ProID ? proId_ : cjzLeve_;
  return f && f->AsInteger() == value;
}

bool TSummaryRule::operator()() const {
  const bool topRow = IsSummaryRow(TSummaryTest::ProID, 1) || IsSummaryRow(TSummaryTest::DataIDLength, 8);
  switch (level_) {
    case 2:
      if ((programIndex_ >= 15 && programIndex_ <= 18) || table_.compare(QLatin1String("ProgreHTNGLJHZ"), Qt::CaseInsensitive) == 0)
        return true;
      return topRow;
    case 3:
    case 12: return true;
    case 4: return programIndex_ == 4 ? IsSummaryRow(TSummaryTest::ProID, 1) : topRow;
    case 5: return IsSummaryRow(TSummaryTest::ProID, 0) || IsSummaryRow(TSummaryTest::CJZLeve, 1) || programIndex_ == 4;
    case 9: return table_.compare(QLatin1String("FinishWork_JSGLJHZ"), Qt::CaseInsensitive) == 0;
    case 11: return IsSummaryRow(TSummaryTest::ProID, 0) || IsSummaryRow(TSummaryTest::CJZLeve, 1);
    default: return topRow;
  }
}

bool IsReportSummaryRow(const TReportInfo& entry, const db::DataSet& data) { return TSummaryRule(entry, data)(); }

QString GetRptField(db::DataSet& query, const QString& tableName, const QString& chineseField,
                    const QString& resultField) {
  try {
    if (!query.Active()) return {};
    query.First();
    const int row = query.FindRow(QStringLiteral("TableName;ChineseField"), QVariantList{tableName, chineseField});
    if (row < 0) return {};
    const int field = query.FieldIndex(resultField);
    return field < 0 ? QString() : query.RowValue(row, field).toString();
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("GetRptField"), QString::fromUtf8(error.what()));
    return {};
  }
}

void FillReportInfoFromRow(TReportInfo& e, const db::DataSet& rows) {
  const auto text = [&rows](const char* field) { return rows.FieldByName(QString::fromLatin1(field)).AsString(); };
  const auto number = [&rows](const char* field) {
    return int(rows.FieldByName(QString::fromLatin1(field)).AsInteger());
  };
  e.ReportName = text("ReportName");
  e.ReportFileName = text("ReportFileName");
  e.ReportType = number("ReportType");
  e.ReportClass = number("ReportClass");
  e.ProgramIndex = number("ProgramIndex");
  e.ReportGroupIndex = number("ReportGroupIndex");
  e.ReportGroupName = text("ReportGroupName");
  e.ReportDatasource = number("ReportDatasource");
  e.ReportOtherDatasource = text("ReportOtherDatasource");
  e.ReportIniKeyNode = text("ReportIniKeyNode");
  e.ReportTable = text("ReportTable");
  e.Level = number("Level");
  e.IndentNames = true;
  e.CacheKey = DicNull;
  e.CacheFilter.clear();
  e.CacheScope.clear();
  e.Statement.clear();
  e.OwnData.reset();
}

void CopyReportInfo(TReportInfo& t, const TReportInfo& s) {
  t.ReportName = s.ReportName;
  t.ReportFileName = s.ReportFileName;
  t.ProgramIndex = s.ProgramIndex;
  t.ReportType = s.ReportType;
  t.ReportClass = s.ReportClass;
  t.ReportGroupIndex = s.ReportGroupIndex;
  t.ReportGroupName = s.ReportGroupName;
  t.ReportDatasource = s.ReportDatasource;
  t.ReportOtherDatasource = s.ReportOtherDatasource;
  t.ReportIniKeyNode = s.ReportIniKeyNode;
  t.ReportTable = s.ReportTable;
  t.Level = s.Level;
  t.IndentNames = s.IndentNames;
  t.Statement = s.Statement;
  t.CacheFilter = s.CacheFilter;
  t.CacheKey = s.CacheKey;
  t.CacheScope = s.CacheScope;
  t.OwnData.reset();
  t.SetDataSet(s.OwnData.get());
}

void TReportInfo::SetDataSet(const db::DataSet* source) {
  if (!source) return;
  OwnData = std::make_unique<db::MemTable>();
  OwnData->CopyStructure(*source);
  OwnData->CreateDataSet();
  OwnData->LoadFromDataSet(*source, false);
  OwnData->First();
}

void TReportInfo::RestoreSysFields() {
  TReportCentre* centre = ReportCentre();
  if (DataInfo) {
    OpenReportSysFields();
    for (const auto& [name, value] : DataInfo->SysFields) SetReportSysField(name, value);
  }
  if (centre && centre->SysFields && centre->SysFields->Active()) {
    centre->SysFields->SetFiltered(false);
    centre->SysFields->SetFilter(QString());
    centre->SysFields->First();
  }
}

bool TReportInfo::Organize(bool showProgress) {
  TReportCentre* centre = ReportCentre();
  if (!centre) return false;
  db::Query* fieldList = centre->RptFieldIni.get();
  if (fieldList && fieldList->Active()) {
    fieldList->SetFiltered(false);
    fieldList->SetFilter(QString());
    fieldList->First();
  }
  if (!fieldList || !fieldList->Active() || fieldList->IsEmpty()) {
    WriteLog(QStringLiteral("组织报表："), QStringLiteral("FQryRptField为空，报表定义字段为空，数据库表数据为空！"));
    centre->PreviewStop = true;
    ShowMessageBox(QStringLiteral("系统组件不匹配，请重新修复安装系统文件！"), 3);
    return false;
  }
  std::unique_ptr<TfmShowProgress> progress;
  std::unique_ptr<db::DataSet> owned;
  bool result = false;
  try {
    RestoreSysFields();
    centre->DetailRowCounter = 0;
    centre->NumberingBase = 1;
    centre->Sheet.Clear();
    if (showProgress) {
      progress = std::make_unique<TfmShowProgress>();
      progress->InitShow(100, QStringLiteral("正在分析数据，请稍后...."));
      QCoreApplication::processEvents();
    }
    db::DataSet* data = nullptr;
    // A cache entry of another scope holds another contract's rows: the statement runs instead.
    db::Query* cached = CacheKey == DicNull ? nullptr : centre->CachedQuery(CacheKey, CacheScope);
    if (cached) {
      data = cached;
      FilterFirst(*data, CacheFilter);
    } else if (OwnData) {
      owned = std::move(OwnData);
      data = owned.get();
    } else {
      if (Statement.trimmed().isEmpty()) throw std::runtime_error("报表没有取数语句");
      auto query = std::make_unique<db::Query>();
      if (!OpenProjectQuery(query.get(), Statement))
        throw std::runtime_error("the project database is not open");
      owned = std::move(query);
      data = owned.get();
    }
    const QStringList keys = centre->PrintDataSource ? centre->PrintDataSource->Keys(ReportIniKeyNode) : QStringList();
    centre->Sheet.SetColCount(int(keys.size()));
    if (progress) progress->InitShow(std::max(1, data->RecordCount() - 1), QStringLiteral("正在生成报表，请稍后...."));
    QCoreApplication::processEvents();
    progress_ = progress.get();
    data->First();
    TReportSheet& sheet = centre->Sheet;
    if (ReportIniKeyNode.compare(QStringLiteral("进度支付_工程说明"), Qt::CaseInsensitive) == 0 ||
        ReportIniKeyNode.compare(QStringLiteral("竣工结算_编制说明"), Qt::CaseInsensitive) == 0)
      OrganizeNotes(*data, keys, sheet);
    else if (ReportIniKeyNode == u"进度支付_形象进度编辑")
      OrganizeProgressImage(*data, sheet);
    else if (Level == 2)
      OrganizeContractSummary(*data, keys, sheet);
    else if (Level == 6)
      OrganizeFeeSummary(*data, keys, sheet);
    else if (Level == 13)
      OrganizeMeasurementStages(*data, sheet);
    else
      OrganizeDefault(*data, keys, sheet);
    progress_ = nullptr;
    result = true;
  } catch (const std::exception& error) {
    progress_ = nullptr;
    centre->PreviewStop = true;
    WriteLog(QStringLiteral("RptData，组织报表失败："), QString::fromUtf8(error.what()) + QStringLiteral("\r报表：") + ReportName +
                                                       QStringLiteral("SQL语句：") + Statement);
    ShowMessageBox(QStringLiteral("报表生成失败，请联系管理员！"), 3);
    result = false;
  }
  progress.reset();
  owned.reset();
  QCoreApplication::processEvents();
  return result;
}

void TReportInfo::OrganizeDefault(db::DataSet& data, const QStringList& keys, TReportSheet& sheet) {
  if (!data.Active() || data.IsEmpty()) return;
  TReportCentre* centre = ReportCentre();
  db::Query* fieldList = centre ? centre->RptFieldIni.get() : nullptr;
  const bool indent = IndentNames;
  data.First();
  const int baseLevel = GetTreeBaseLevel(data);
  // Each column's database field, looked up once.
  struct Column {
    int field = -1;
    bool number = false;
    bool name = false;
  };
  std::vector<Column> columns(size_t(keys.size()));
  for (int i = 0; i < keys.size(); ++i) {
    const QString keyField = fieldList ? GetRptField(*fieldList, ReportTable, keys[i]) : QString();
    Column& c = columns[size_t(i)];
    c.field = keyField.isEmpty() ? -1 : data.FieldIndex(keyField);
    if (c.field < 0) continue;
    const db::FieldType type = data.Fields(c.field).DataType();
    c.number = type == db::FieldType::Integer || type == db::FieldType::Float;
    c.name = keyField.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
  }
  const TSummaryRule isSummary(*this, data);
  EventPump pump(progress_);
  int r = 1;
  try {
    for (data.First(); !data.Eof(); data.Next()) {
      const bool summary = isSummary();
      for (int i = 0; i < keys.size(); ++i) {
        sheet.SetCell(i, r, QString());
        const Column& c = columns[size_t(i)];
        if (c.field < 0) continue;
        const db::Field& field = data.Fields(c.field);
        QString text;
        if (c.number) {
          text = EightPlacesText(field);
          if (summary) text += kSubtotalMark;
        } else if (!field.IsNull()) {
          text = field.AsString().trimmed();
          if (text == u"0") text.clear();
        }
        if (indent && c.name) text.prepend(MakeLevelIndent(data, baseLevel));
        sheet.SetCell(i, r, text);
      }
      ++r;
      sheet.SetRowCount(r);
      pump.MaybeRun();
    }
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("组织报表失败！"), QStringLiteral("报表名：") + ReportName + QStringLiteral("\rSQL语句：") + Statement +
                                               QStringLiteral("\r") + QString::fromUtf8(error.what()));
  }
}
