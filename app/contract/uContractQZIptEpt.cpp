/*
 * Runs the exchange dialog for visa ledgers: page 0 exports the ticked ledgers to a file, page 1
 * loads such a file and imports its ledgers below a chosen target. The drop-downs carry
 * TContractInfo records in entries_; choosing one queries the visas again and fills either the
 * export table or the candidates that the file's rows are matched against. CurSelParentTai() holds
 * the import target between that choice and ImportLedgers. The two free functions at the end set
 * direction and kind, fill the drop-downs and show the dialog. A file must have been loaded before
 * an import can start.
 */
#include "app/contract/uContractQZIptEpt.h"

#include "app/contract/uTempWorkFolder.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>

using namespace visaexchange;

namespace {

db::Connection& Db() { return dmData().ConJS; }

QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

// Text fields get a size of 200, other types 0. CreateDataSet comes last because it builds the
// table from the field definitions added before it.
void MakeTable(db::MemTable& table, std::initializer_list<std::pair<const char*, db::FieldType>> fields) {
  for (const auto& [name, type] : fields) table.AddFieldDef(QLatin1String(name), type, type == db::FieldType::Text ? 200 : 0);
  table.CreateDataSet();
}

}  // namespace

TfmContractQZIptEpt::TfmContractQZIptEpt(QWidget* parent) : TfmBaseEdit(parent) {
  setObjectName(QStringLiteral("TfmContractQZIptEpt"));
  setWindowTitle(QStringLiteral("导入导出"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  MakeTable(kmtExport, {{"IsSel", db::FieldType::Integer}, {"Code", db::FieldType::Text}, {"Name", db::FieldType::Text},
                        {"State", db::FieldType::Text}, {"Remark", db::FieldType::Text}, {"GUIDA", db::FieldType::Text}});
  // SonCount is text here: it passes as a string from the file record into the table and back out
  // through ImportRows, with no conversion on the way.
  MakeTable(kmtImport, {{"FileCode", db::FieldType::Text}, {"FileName", db::FieldType::Text}, {"GUIDA", db::FieldType::Text},
                        {"SonCount", db::FieldType::Text}, {"LocalCode", db::FieldType::Text},
                        {"LocalName", db::FieldType::Text}, {"Remark", db::FieldType::Text}, {"Op", db::FieldType::Text}});

  // The order of the pages counts: ShowPage selects them by index, so the export page has to be
  // added first (0) and the import page second (1).
  pcPages = new QStackedWidget(this);
  // The export page.
  auto* exportPage = new QWidget(pcPages);
  auto* exportLayout = new QVBoxLayout(exportPage);
  auto* exportChoice = new QHBoxLayout;
  exportLayout->addLayout(exportChoice);
  exportChoice->addWidget(new QLabel(QStringLiteral("段    落："), exportPage));
  ExportDLJD = new QComboBox(exportPage);
  ExportDLJD->setObjectName(QStringLiteral("ExportDLJD"));
  exportChoice->addWidget(ExportDLJD, 1);
  exportChoice->addWidget(new QLabel(QStringLiteral("合同台账："), exportPage));
  ExportType = new QComboBox(exportPage);
  ExportType->setObjectName(QStringLiteral("ExportType"));
  exportChoice->addWidget(ExportType, 1);
  chkAll = new QCheckBox(QStringLiteral("全选"), exportPage);
  chkAll->setObjectName(QStringLiteral("chkAll"));
  exportLayout->addWidget(chkAll);
  TabView_Export = new widgets::GridView(exportPage);
  TabView_Export->setObjectName(QStringLiteral("TabView_Export"));
  TabView_Export->BeginUpdate();
  // Only the tick and the remark can be edited. GUIDA is hidden but still needed in the table,
  // since Export reads it to identify each ticked ledger.
  for (const auto& [field, caption, width, editable, shown] :
       {std::tuple{"IsSel", "选择", 50, true, true}, std::tuple{"Code", "费用类台账编码", 140, false, true},
        std::tuple{"Name", "费用类台账名称", 200, false, true}, std::tuple{"State", "状态", 60, false, false},
        std::tuple{"Remark", "备注", 150, true, true}, std::tuple{"GUIDA", "GUIDA", 60, false, false}}) {
    widgets::GridColumn* column = TabView_Export->CreateColumn(QStringLiteral("TabView_Export") + QLatin1String(field),
                                                               QString::fromUtf8(caption), QLatin1String(field), width);
    column->SetEditing(editable);
    column->SetVisible(shown);
  }
  TabView_Export->ColumnByFieldName(QStringLiteral("IsSel"))
      ->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  // The same options are applied to the import grid further down. DeleteImportRow uses a grid row
  // as a table row index, which holds only while the grid shows the table's rows complete and in
  // their own order; hence no sorting and no filtering.
  widgets::ViewOptions fixed = TabView_Export->Options();
  fixed.sorting = false;
  fixed.moving = false;
  fixed.filtering = false;
  TabView_Export->SetOptions(fixed);
  TabView_Export->EndUpdate();
  TabView_Export->SetDataSet(&kmtExport);
  exportLayout->addWidget(TabView_Export, 1);
  pcPages->addWidget(exportPage);

  // The import page.
  auto* importPage = new QWidget(pcPages);
  auto* importLayout = new QVBoxLayout(importPage);
  auto* fields = new QGridLayout;
  importLayout->addLayout(fields);
  auto readOnly = [importPage](const char* name) {
    auto* box = new QLineEdit(importPage);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
  };
  edtFileDLJD = readOnly("edtFileDLJD");
  edtFileHTTai = readOnly("edtFileHTTai");
  edtFile = readOnly("edtFile");
  btnBrowse = new QPushButton(QStringLiteral("浏览"), importPage);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  ImportDLJDMain = new QComboBox(importPage);
  ImportDLJDMain->setObjectName(QStringLiteral("ImportDLJDMain"));
  ImportTypeMain = new QComboBox(importPage);
  ImportTypeMain->setObjectName(QStringLiteral("ImportTypeMain"));
  fields->addWidget(new QLabel(QStringLiteral("段    落："), importPage), 0, 0);
  fields->addWidget(edtFileDLJD, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("    对应本机段落："), importPage), 0, 2);
  fields->addWidget(ImportDLJDMain, 0, 3);
  fields->addWidget(new QLabel(QStringLiteral("台账分类："), importPage), 1, 0);
  fields->addWidget(edtFileHTTai, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("对应本机合同台账："), importPage), 1, 2);
  fields->addWidget(ImportTypeMain, 1, 3);
  fields->addWidget(new QLabel(QStringLiteral("数据来源："), importPage), 2, 0);
  auto* source = new QHBoxLayout;
  source->addWidget(edtFile, 1);
  source->addWidget(btnBrowse);
  fields->addLayout(source, 2, 1, 1, 3);
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);
  TabView_Import = new widgets::GridView(importPage);
  TabView_Import->setObjectName(QStringLiteral("TabView_Import"));
  TabView_Import->BeginUpdate();
  TabView_Import->CreateBand(QStringLiteral("当前导入"));
  TabView_Import->CreateBand(QStringLiteral("对应本机"));
  TabView_Import->CreateBand(QStringLiteral("其他"));
  TabView_Import->SetBandsVisible(true);
  // Bands separate the file's values (0) from the local match (1) and the rest (2). Only band 1
  // and the button column accept input, so what came from the file stays as read.
  for (const auto& [field, caption, width, band, shown] :
       {std::tuple{"FileCode", "费用类台账编码", 110, 0, true}, std::tuple{"FileName", "费用类台账名称", 130, 0, true},
        std::tuple{"GUIDA", "GUIDA", 60, 0, false}, std::tuple{"SonCount", "SonCount", 60, 0, false},
        std::tuple{"LocalCode", "费用类台账编码", 110, 1, true}, std::tuple{"LocalName", "费用类台账名称", 130, 1, true},
        std::tuple{"Remark", "备注", 90, 2, true}, std::tuple{"Op", "操作", 50, 2, true}}) {
    widgets::GridColumn* column = TabView_Import->CreateColumn(QStringLiteral("TabView_Import") + QLatin1String(field),
                                                               QString::fromUtf8(caption), QLatin1String(field), width);
    column->SetBandIndex(band);
    column->SetVisible(shown);
    column->SetEditing(band == 1 || QLatin1String(field) == QLatin1String("Op"));
  }
  widgets::EditorProperties remove = widgets::EditorProperties::Of(widgets::EditorKind::Button);
  remove.buttonCaption = QStringLiteral("删除");
  remove.buttonTextEditable = false;
  TabView_Import->ColumnByFieldName(QStringLiteral("Op"))->SetProperties(remove);
  TabView_Import->SetIndicatorVisible(true);
  TabView_Import->SetOptions(fixed);
  TabView_Import->EndUpdate();
  TabView_Import->SetDataSet(&kmtImport);
  importLayout->addWidget(TabView_Import, 1);
  for (const char* note : {"关于对应方式说明：", "1、首先软件根据台账编码和名称自动匹配，结果用户可以修改；",
                           "2、如果没有匹配上，用户可以手动匹配；",
                           "3、关联合同为必填项，未匹配的台账必须选择关联合同，则匹配上的不能再修改；",
                           "4、未匹配的台账会依次递增。"})
    importLayout->addWidget(new QLabel(QString::fromUtf8(note), importPage));
  pcPages->addWidget(importPage);
  // The item at position 0 of the inherited layout gives way to the pages. takeAt hands ownership
  // of the layout item to the caller, so it is deleted here.
  if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
    delete layout->takeAt(0);
    layout->insertWidget(0, pcPages, 1);
  }

  connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
    db::ControlsDisabled quiet(kmtExport);
    for (kmtExport.First(); !kmtExport.Eof(); kmtExport.Next()) {
      kmtExport.Edit();
      kmtExport.FieldByName(QStringLiteral("IsSel")).SetAsInteger(on ? 1 : 0);
      kmtExport.Post();
    }
  });
  // Clearing and filling a combo emits currentIndexChanged too. The filling_ test, repeated in the
  // three handlers below, drops those signals so that a half-filled list starts no query; the
  // filling methods apply the final choice themselves.
  connect(ExportDLJD, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) SectionChosen(true);
  });
  connect(ExportType, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ContractChosen(true);
  });
  connect(ImportDLJDMain, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) SectionChosen(false);
  });
  connect(ImportTypeMain, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ContractChosen(false);
  });
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), QString(), FileFilter(FKind));
    if (!file.isEmpty()) LoadExchangeFile(file);
  });
  connect(TabView_Import, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex& index, widgets::GridColumn* column) {
    if (column && column->FieldName() == QLatin1String("Op")) DeleteImportRow(index.row());
  });
  // An edit of either local cell is treated as a match for the whole row. Row and column are fixed
  // now because the queued call runs later, when the current record may have moved. RecNo counts
  // from 1 and the row index from 0, so record 3 gives row 2. The pointer in field can be captured
  // because it refers to a string literal, which outlives the loop.
  for (const char* field : {"LocalCode", "LocalName"})
    kmtImport.FieldByName(QLatin1String(field)).OnSetText = [this, field](db::Field&, const QString& text) {
      const int row = kmtImport.RecNo() - 1;
      const int column = qstrcmp(field, "LocalCode") == 0 ? 0 : 1;
      // Other rows change too: after the grid's edit is done.
      QMetaObject::invokeMethod(this, [this, row, column, text] { ApplyManualMatch(row, column, text); },
                                Qt::QueuedConnection);
    };
}

// The tables are members and are destroyed before the base class deletes its child widgets. The
// grids would outlive the tables they show, so they are detached first.
TfmContractQZIptEpt::~TfmContractQZIptEpt() {
  SilenceViews();
  TabView_Export->SetDataSet(nullptr);
  TabView_Import->SetDataSet(nullptr);
}

void TfmContractQZIptEpt::ShowPage() {
  pcPages->setCurrentIndex(FDirection == 2 ? 1 : 0);
  if (FDirection == 2)
    resize(730, 610);
  else
    resize(600, 440);
}

// ---- entries of the drop-downs ----

const TContractInfo* TfmContractQZIptEpt::EntryOf(const QComboBox* combo) const {
  // The item data is an index into the combo's entries, or -1 for an item without a record. An
  // empty combo returns invalid data, which converts to 0, and the size check turns that into null
  // as well. The returned pointer lives only until the same combo's entries are cleared or
  // extended.
  const int index = combo->currentData().toInt();
  const auto found = entries_.find(combo);
  if (index < 0 || found == entries_.end() || index >= int(found->second.size())) return nullptr;
  return &found->second[size_t(index)];
}

void TfmContractQZIptEpt::ClearEntries(QComboBox* combo) {
  combo->clear();
  entries_[combo].clear();
}

// Item position and entry index can differ, which is why the index is stored with the item. After
// a blank item without a record, two contracts get the data 0 and 1 while they stand at positions
// 1 and 2.
void TfmContractQZIptEpt::AddEntry(QComboBox* combo, const QString& text, const TContractInfo* info) {
  if (!info) {
    combo->addItem(text, -1);
    return;
  }
  entries_[combo].push_back(*info);
  combo->addItem(text, int(entries_[combo].size()) - 1);
}

// Puts ledger kinds into the drop-downs that FillContracts otherwise fills with contracts. The
// section drop-downs are not touched, so in a dialog prepared this way they stay empty and the
// choice of a ledger alone decides the lists.
void TfmContractQZIptEpt::FillLedgerKinds(db::DataSet* ledgers) {
  const QScopedValueRollback<bool> filling(filling_, true);
  for (QComboBox* combo : {ExportType, ImportTypeMain}) {
    ClearEntries(combo);
    TContractInfo standard;
    standard.IsLedgerKind = true;
    AddEntry(combo, QStringLiteral("签证台账"), &standard);
    if (ledgers && ledgers->Active()) {
      // The dataset belongs to the caller and is walked twice, once for each combo. The bookmark
      // puts its current record back afterwards; an empty dataset has none to restore, which 0
      // stands for.
      const db::Bookmark mark = ledgers->IsEmpty() ? 0 : ledgers->GetBookmark();
      for (ledgers->First(); !ledgers->Eof(); ledgers->Next()) {
        if (ledgers->FieldByName(QStringLiteral("Type")).AsInteger() != 1) continue;
        TContractInfo kind;
        kind.IsLedgerKind = true;
        kind.GUIDA = Text(*ledgers, "GUIDA");
        kind.Name = Text(*ledgers, "Name");
        AddEntry(combo, kind.Name, &kind);
      }
      if (mark) ledgers->GotoBookmark(mark);
    }
  }
  ExportType->setCurrentIndex(0);
  ImportTypeMain->setCurrentIndex(0);
  // The signals were suppressed during the filling, so the first entry is applied explicitly for
  // both pages.
  filling_ = false;
  ContractChosen(true);
  ContractChosen(false);
}

// The inner block limits the filling_ guard to the filling. The two calls after it then load
// contracts and visas for the first entry, work the suppressed signals did not do.
void TfmContractQZIptEpt::FillSections() {
  {
    const QScopedValueRollback<bool> filling(filling_, true);
    // The root, whose child count covers every top-level row ever numbered.
    TContractInfo root;
    root.DataID = kRootDataID;
    root.SonCount = Db().ScalarValue(QStringLiteral("Select Count(*) From ContractHT Where Parent = :p"),
                                     {{QStringLiteral("p"), kRootDataID}})
                        .toInt();
    // The import target starts at the root, so it has a DataID even before a section is chosen.
    CurSelParentTai().DataID = kRootDataID;
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("Select GUIDA, Name, DataID, Parent, SonCount, FYTaiTypeGUID From ContractHT Where IsDel >= 0 "
                            "And TaiType = 4 Order By SID"));
    q.Open();
    // One query result serves both combos; First() rewinds it for the second pass.
    for (QComboBox* combo : {ExportDLJD, ImportDLJDMain}) {
      ClearEntries(combo);
      AddEntry(combo, QString(), &root);
      for (q.First(); !q.Eof(); q.Next()) {
        TContractInfo section;
        section.GUIDA = Text(q, "GUIDA");
        section.Name = Text(q, "Name");
        section.DataID = Text(q, "DataID");
        section.Parent = Text(q, "Parent");
        section.SonCount = int(q.FieldByName(QStringLiteral("SonCount")).AsInteger());
        section.FYTaiTypeGUID = Text(q, "FYTaiTypeGUID");
        AddEntry(combo, section.Name, &section);
      }
      combo->setCurrentIndex(0);
    }
  }
  SectionChosen(true);
  SectionChosen(false);
}

// Lists the contracts at any depth below the section by comparing the start of Parent with its
// DataID: for "AB", the parents "AB" and "ABC" match and "AC" does not. This relies on a node's
// key beginning with the key of the node above it. The blank first item has no record, so
// ContractChosen falls back to the section.
void TfmContractQZIptEpt::FillContracts(const TContractInfo* section, QComboBox* combo) {
  const QScopedValueRollback<bool> filling(filling_, true);
  ClearEntries(combo);
  AddEntry(combo, QString(), nullptr);
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("Select GUIDA, Name, DataID, Parent, SonCount, Level, FYTaiTypeGUID From ContractHT Where IsDel >= 0 "
                          "And TaiType = 1 And substr(Parent, 1, length(:d)) = :d Order By SID"));
  q.SetParam(QStringLiteral("d"), section ? section->DataID : QString());
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    TContractInfo contract;
    contract.GUIDA = Text(q, "GUIDA");
    contract.Name = Text(q, "Name");
    contract.DataID = Text(q, "DataID");
    contract.Parent = Text(q, "Parent");
    contract.SonCount = int(q.FieldByName(QStringLiteral("SonCount")).AsInteger());
    contract.Level = int(q.FieldByName(QStringLiteral("Level")).AsInteger());
    contract.FYTaiTypeGUID = Text(q, "FYTaiTypeGUID");
    AddEntry(combo, contract.Name, &contract);
  }
  combo->setCurrentIndex(0);
}

QList<TContractInfo> TfmContractQZIptEpt::LedgerList(const TContractInfo* node, bool exact) const {
  QList<TContractInfo> records;
  db::Query q(&Db());
  // A visa made in the ledger may have no ContractHT row, hence the Left Join. The IsDel test on h
  // belongs to the join condition: a visa whose tree row is deleted then counts as having none and
  // is still listed, whereas the same test in the Where clause would drop it.
  if (node && node->IsLedgerKind) {
    // The visas of that ledger, made in it (no row of the ledger tree) or hanging below no node.
    q.SetSQL(QStringLiteral("Select a.GUIDA, h.DataID, h.Parent, h.SonCount, h.Level, h.SPState, a.Code, a.Name, a.GLHT, "
                            "a.GLHTID, a.IsApply, a.Remarks From ContractQZA a Left Join ContractHT h On h.GUIDA = a.GUIDA "
                            "And h.IsDel >= 0 Where a.IsDel >= 0 And IfNull(a.GUIDB, '') = :k And IfNull(h.Parent, '') = '' "
                            "And IfNull(h.TaiType, 2) = 2 Order By a.SID"));
    q.SetParam(QStringLiteral("k"), node->GUIDA);
  } else {
    // Here the tree decides, so visas without an undeleted ContractHT row are left out. With exact
    // set only direct children match; otherwise the whole branch does. For DataID "AB", exact
    // takes the parent "AB" alone, the prefix test also takes "ABC".
    q.SetSQL(QStringLiteral("Select h.GUIDA, h.DataID, h.Parent, h.SonCount, h.Level, h.SPState, a.Code, a.Name, a.GLHT, "
                            "a.GLHTID, a.IsApply, a.Remarks From ContractHT h Join ContractQZA a On a.GUIDA = h.GUIDA And "
                            "a.IsDel >= 0 Where h.IsDel >= 0 And h.TaiType = 2 And ") +
             (exact ? QStringLiteral("IfNull(h.Parent, '') = :d") : QStringLiteral("substr(h.Parent, 1, length(:d)) = :d")) +
             QStringLiteral(" Order By h.SID"));
    q.SetParam(QStringLiteral("d"), node ? node->DataID : QString());
  }
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    TContractInfo r;
    r.GUIDA = Text(q, "GUIDA");
    r.DataID = Text(q, "DataID");
    r.Parent = Text(q, "Parent");
    r.SonCount = int(q.FieldByName(QStringLiteral("SonCount")).AsInteger());
    r.Level = int(q.FieldByName(QStringLiteral("Level")).AsInteger());
    r.SPState = int(q.FieldByName(QStringLiteral("SPState")).AsInteger());
    r.Code = Text(q, "Code");
    r.Name = Text(q, "Name");
    r.GLHT = Text(q, "GLHT");
    r.GLHTID = Text(q, "GLHTID");
    r.IsApply = int(q.FieldByName(QStringLiteral("IsApply")).AsInteger());
    r.Remarks = Text(q, "Remarks");
    records << r;
  }
  return records;
}

// Replaces the whole list with no row ticked, so ticks and edited remarks are lost whenever
// another section or contract is chosen.
void TfmContractQZIptEpt::ShowExportList(const QList<TContractInfo>& records) {
  db::ControlsDisabled quiet(kmtExport);
  kmtExport.EmptyTable();
  for (const TContractInfo& r : records) {
    kmtExport.Append();
    kmtExport.FieldByName(QStringLiteral("IsSel")).SetAsInteger(0);
    kmtExport.FieldByName(QStringLiteral("Code")).SetAsString(r.Code);
    kmtExport.FieldByName(QStringLiteral("Name")).SetAsString(r.Name);
    kmtExport.FieldByName(QStringLiteral("Remark")).SetAsString(r.Remarks);
    kmtExport.FieldByName(QStringLiteral("GUIDA")).SetAsString(r.GUIDA);
    kmtExport.Post();
  }
  kmtExport.First();
}

void TfmContractQZIptEpt::SetCandidates(const QList<TContractInfo>& records) {
  // The candidates are kept as a member because manual matching and Import use the same list that
  // fills the two pick lists here. Codes and names are collected in the same order as the records.
  candidates_ = records;
  QStringList codes, names;
  for (const TContractInfo& r : records) {
    codes << r.Code;
    names << r.Name;
  }
  TabView_Import->ColumnByFieldName(QStringLiteral("LocalCode"))->SetProperties(widgets::EditorProperties::List(codes));
  TabView_Import->ColumnByFieldName(QStringLiteral("LocalName"))->SetProperties(widgets::EditorProperties::List(names));
  // Matches made so far may refer to visas of the previous target, so the rows go through the
  // automatic match again with the new candidates.
  QList<TImportRow> rows = ImportRows();
  AutoMatchLedgers(rows, candidates_);
  ShowImportRows(rows);
}

// Copies the chosen node into the shared import target. A section sets IsSon from its child count,
// 0 giving false; ContractChosen passes keepIsSon and leaves the flag as it was.
void TfmContractQZIptEpt::TargetFrom(const TContractInfo& entry, bool keepIsSon) {
  TImportTarget& target = CurSelParentTai();
  target.GUIDA = entry.GUIDA;
  target.Code = entry.Code;
  target.Name = entry.Name;
  target.DataID = entry.DataID;
  target.Parent = entry.Parent;
  target.SonCount = entry.SonCount;
  if (!keepIsSon) target.IsSon = entry.SonCount > 0;
}

void TfmContractQZIptEpt::SectionChosen(bool exportPage) {
  QComboBox* sections = exportPage ? ExportDLJD : ImportDLJDMain;
  // True in a dialog filled by FillLedgerKinds, where no section exists to choose.
  if (sections->count() == 0) return;
  const TContractInfo* section = EntryOf(sections);
  if (exportPage) {
    FillContracts(section, ExportType);
    // For the root only the visas directly below it are listed; for a real section the whole
    // branch is.
    ShowExportList(LedgerList(section, !section || section->DataID == kRootDataID));
    return;
  }
  // FillContracts resets the contract combo with signals suppressed, so ContractChosen does not
  // run and the candidates are set here. The section pointer stays valid meanwhile, because only
  // the other combo's entries are rebuilt.
  if (section) TargetFrom(*section, false);
  FillContracts(section, ImportTypeMain);
  SetCandidates(LedgerList(section, true));
}

// On the export page a chosen entry lists its own visas, while the blank item lists the visas at
// every depth below the section.
void TfmContractQZIptEpt::ContractChosen(bool exportPage) {
  QComboBox* contracts = exportPage ? ExportType : ImportTypeMain;
  const TContractInfo* entry = EntryOf(contracts);
  if (exportPage) {
    if (entry)
      ShowExportList(LedgerList(entry, true));
    else
      ShowExportList(LedgerList(EntryOf(ExportDLJD), false));
    return;
  }
  // Without a contract the section itself becomes the import target. Its GUIDA is the provisional
  // result, which Import replaces when the import reports a GUID of its own.
  const TContractInfo* node = entry ? entry : EntryOf(ImportDLJDMain);
  if (node) TargetFrom(*node, true);
  FResultGUID = CurSelParentTai().GUIDA;
  SetCandidates(LedgerList(node, true));
}

// ---- the import list ----

QList<TImportRow> TfmContractQZIptEpt::ImportRows() const {
  // Reads the table by row index and leaves the current record alone. The result keeps the table's
  // order, so an index into it is also a table row. The file values are set by position and are
  // strings throughout: two swapped ones would still compile.
  QList<TImportRow> rows;
  for (int r = 0; r < kmtImport.RecordCount(); ++r) {
    auto at = [&](const char* field) { return kmtImport.RowValue(r, kmtImport.FieldIndex(QLatin1String(field))).toString(); };
    TImportRow row;
    row.file = {at("GUIDA"), at("FileCode"), at("FileName"), at("SonCount"), at("Remark")};
    row.localCode = at("LocalCode");
    row.localName = at("LocalName");
    rows << row;
  }
  return rows;
}

void TfmContractQZIptEpt::ShowImportRows(const QList<TImportRow>& rows) {
  // Remembered before the table is emptied and bounded to the new size at the end: with record 5
  // current and 4 rows left, record 4 becomes current, and a position of 0 becomes 1.
  const int current = kmtImport.RecNo();
  db::ControlsDisabled quiet(kmtImport);
  kmtImport.EmptyTable();
  for (const TImportRow& row : rows) {
    kmtImport.Append();
    const std::pair<const char*, QString> values[] = {
        {"FileCode", row.file.code}, {"FileName", row.file.name}, {"GUIDA", row.file.guid}, {"SonCount", row.file.sonCount},
        {"LocalCode", row.localCode}, {"LocalName", row.localName}, {"Remark", row.file.remark}, {"Op", QStringLiteral("删除")}};
    for (const auto& [field, value] : values) kmtImport.FieldByName(QLatin1String(field)).SetAsString(value);
    kmtImport.Post();
  }
  if (kmtImport.RecordCount() > 0) kmtImport.SetRecNo(qBound(1, current, kmtImport.RecordCount()));
}

// Runs from the event queue after a local code (column 0) or local name (column 1) was edited. It
// works on a copy of the rows and then rewrites the table, since a match can change more than the
// edited row.
void TfmContractQZIptEpt::ApplyManualMatch(int row, int column, const QString& text) {
  QList<TImportRow> rows = ImportRows();
  const TContractInfo* candidate = nullptr;
  // The first candidate with the text wins, so of two visas with the same name the later one can
  // only be picked by its code. An empty or unknown text leaves the candidate null.
  for (const TContractInfo& c : candidates_)
    if (!text.isEmpty() && (column == 0 ? c.Code : c.Name) == text) {
      candidate = &c;
      break;
    }
  // The namespace must be written out: inside the class, the plain name finds this method and not
  // the function. The rows are shown again even after a refusal, so the grid reflects what the
  // match left in them.
  const QString refusal = visaexchange::ApplyManualMatch(rows, row, candidate);
  if (!refusal.isEmpty()) ShowMessageBox(refusal, 4);
  ShowImportRows(rows);
  if (row >= 0 && row < kmtImport.RecordCount()) kmtImport.SetRecNo(row + 1);
}

// Takes the ledger out of the import list only; the loaded file is unchanged. Import builds its
// input from the remaining rows, so the removed ledger is not passed on.
void TfmContractQZIptEpt::DeleteImportRow(int row) {
  if (row < 0 || row >= kmtImport.RecordCount()) return;
  if (ShowMessageBox(QStringLiteral("确定删除当前选中台账？"), 6) != 1) return;
  QList<TImportRow> rows = ImportRows();
  rows.removeAt(row);
  ShowImportRows(rows);
}

void TfmContractQZIptEpt::LoadExchangeFile(const QString& file) {
  edtFile->setText(file);
  // The state of the previous file is dropped before the new one is read. If reading fails, the
  // list stays empty and loadedFile_ stays blank, and RunOperation refuses to import even though
  // the path is still shown.
  ShowImportRows({});
  loadedFile_.clear();
  document_.reset();
  unpacked_ = std::make_unique<TTempWorkFolder>(QStringLiteral("visaexchange"));
  if (LoadFile(file, FKind, *unpacked_, document_) != TLoadResult::Loaded) {
    document_.reset();
    ShowMessageBox(QStringLiteral("此文件不是正确的【") + KindName(FKind) + QStringLiteral("】！"), 3);
    return;
  }
  loadedFile_ = file;
  const pugi::xml_node root = document_.document_element();
  const THeader header = ReadHeader(root);
  QList<TImportRow> rows;
  for (const TFileRecord& record : FileRecords(root)) rows << TImportRow{record, QString(), QString()};
  // The rows have to be in the table before the combos change below, because SetCandidates matches
  // the rows it reads from there.
  ShowImportRows(rows);
  edtFileDLJD->setText(header.section);
  edtFileHTTai->setText(header.ledger);
  // The section goes first: choosing it refills the contract combo, so the file's ledger name can
  // be looked up only afterwards. A name with no local counterpart leaves the current choice in
  // place.
  const int section = ImportDLJDMain->findText(header.section);
  if (section >= 0 && section != ImportDLJDMain->currentIndex()) ImportDLJDMain->setCurrentIndex(section);
  const int contract = ImportTypeMain->findText(header.ledger);
  if (contract >= 0 && contract != ImportTypeMain->currentIndex()) ImportTypeMain->setCurrentIndex(contract);
  // If neither combo changed, no signal has matched the new rows, so it is done here. The rows are
  // read back first to include matches that a changed combo has already made.
  rows = ImportRows();
  AutoMatchLedgers(rows, candidates_);
  ShowImportRows(rows);
}

// ---- the operations ----

bool TfmContractQZIptEpt::RunOperation() {
  // Commits a tick or remark still open in the export grid's editor, which would otherwise be
  // missing when the table is read below.
  TabView_Export->PostEditor();
  TabView_Import->PostEditor();
  if (FDirection != 1 && FDirection != 2) {
    ShowMessageBox(QStringLiteral("内部错误，请重启软件使用！"), 4);
    return true;
  }
  if (FDirection == 1) {
    bool any = false;
    const int isSel = kmtExport.FieldIndex(QStringLiteral("IsSel"));
    for (int r = 0; r < kmtExport.RecordCount(); ++r) any = any || kmtExport.RowValue(r, isSel).toInt() == 1;
    if (!any) {
      ShowMessageBox(QStringLiteral("请选择需要导出的台账！"), 4);
      return false;
    }
  } else {
    if (kmtImport.RecordCount() == 0) {
      ShowMessageBox(QStringLiteral("请导入的台账！"), 4);
      return false;
    }
    // Two conditions: the path shown must still be a file on disk, and loadedFile_ must be set,
    // which happens only after LoadFile has succeeded.
    if (!QFileInfo(edtFile->text()).isFile() || loadedFile_.isEmpty()) {
      ShowMessageBox(QStringLiteral("请选择需要导入的文件！"), 3);
      return false;
    }
  }
  setEnabled(false);
  const bool done = FDirection == 1 ? Export() : Import();
  setEnabled(true);
  return done;
}

bool TfmContractQZIptEpt::Export() {
  QString target = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("保存"), QString(), FileFilter(FKind));
  if (target.isEmpty()) return false;
  // The extension is completed before the question about replacing, so the test looks at the name
  // that will really be written.
  if (!target.endsWith(Extension(FKind), Qt::CaseInsensitive)) target += Extension(FKind);
  if (QFileInfo::exists(target) && ShowMessageBox(QStringLiteral("当前文件已存在，是否替换？"), 6) != 1) return false;
  TExportHeader header;
  header.section = ExportDLJD->currentText();
  // The blank section item carries the root record and therefore counts as chosen. The blank
  // contract item has no record and leaves ledgerChosen at its default.
  if (const TContractInfo* section = EntryOf(ExportDLJD)) {
    header.sectionGuid = section->GUIDA;
    header.sectionChosen = true;
  }
  header.ledger = ExportType->currentText();
  if (const TContractInfo* ledger = EntryOf(ExportType)) {
    header.ledgerGuid = ledger->GUIDA;
    header.ledgerChosen = true;
  }
  QList<TExportRecord> records;
  for (int r = 0; r < kmtExport.RecordCount(); ++r) {
    auto at = [&](const char* field) { return kmtExport.RowValue(r, kmtExport.FieldIndex(QLatin1String(field))); };
    // The remark comes from the grid as the user left it and not from the database.
    if (at("IsSel").toInt() == 1) records.append({at("GUIDA").toString(), at("Remark").toString()});
  }
  TfmShowProgress progress(this);
  // The callbacks refer to the local progress window, so they may be used only until this method
  // returns.
  TProgress sink{[&progress](int maximum, const QString& label) { progress.InitShow(maximum, label); },
                 [&progress](int n) { progress.Run(n); }};
  const bool written = ExportLedgers(target, FKind, header, records, sink);
  progress.close();
  raise();
  return written;
}

bool TfmContractQZIptEpt::Import() {
  TImportInput input;
  // The node is only a handle into document_, which owns the tree and must not be reset while the
  // import runs.
  input.root = document_.document_element();
  input.kind = FKind;
  input.unpackFolder = unpacked_ ? unpacked_->Path() : QString();
  input.annexSubFolder = FAnnexSubFolder;
  input.rows = ImportRows();
  input.candidates = candidates_;
  TfmShowProgress progress(this);
  input.progress = {[&progress](int maximum, const QString& label) { progress.InitShow(maximum, label); },
                    [&progress](int n) { progress.Run(n); }};
  TImportResult result;
  // The target was set by the last choice of section or contract. On failure FResultGUID and
  // FImportedFees keep their former values.
  const bool imported = ImportLedgers(input, CurSelParentTai(), result);
  progress.close();
  if (!imported) return false;
  // Without a GUID from the import, the one of the chosen target remains the result.
  if (!result.resultGuid.isEmpty()) FResultGUID = result.resultGuid;
  FImportedFees = result.fees;
  return true;
}

// Offers ledger kinds as targets and takes them from the caller's dataset. Direction and kind must
// be set before ShowPage, which picks the page by direction.
bool ShowContractQZImport(db::DataSet* ledgers, const QString& caption, int direction, int kind) {
  TfmContractQZIptEpt dialog(MainForm());
  dialog.setWindowTitle(caption);
  dialog.FDirection = direction;
  dialog.FKind = kind;
  dialog.ShowPage();
  dialog.FillLedgerKinds(ledgers);
  // The window on the registry's current row, taken before anything runs: the one opened or shown
  // last, the caller (the window opened last may be another, when the caller was shown again).
  db::MemTable& registry = ModuleFormList();
  const auto caller = registry.IsEmpty() ? sys::WindowHandle(0)
                                         : sys::WindowHandle(registry.FieldByName(QStringLiteral("Handle")).AsInteger());
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  // The calling window is told only after an accepted dialog, whichever direction was run; with an
  // empty registry there is no one to tell.
  if (caller) {
    TMsgInfoEvent event;
    ClearMsgInfoEvent(event);
    event.MsgType = MSG_PROJECTCHANGED;
    SendMsgInfo(caller, WM_MSGINFO, event);
  }
  return true;
}

// Offers the sections and contracts of the project as targets. Despite the name, direction decides
// between export and import, and the annex folder is used by Import only.
bool ShowContractQZExport(const QString& caption, const QString& annexSubFolder, int direction, QString& recordGuid,
                          int kind) {
  TfmContractQZIptEpt dialog(MainForm());
  dialog.setWindowTitle(caption);
  dialog.FDirection = direction;
  dialog.FKind = kind;
  // Trailing separators of both kinds are cut, so "annex\/" and "annex" give the same folder.
  QString folder = annexSubFolder.trimmed();
  while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
  dialog.FAnnexSubFolder = folder;
  dialog.ShowPage();
  dialog.FillSections();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  // Written only after an accepted dialog; a cancelled one leaves the caller's value untouched.
  recordGuid = dialog.FResultGUID;
  return true;
}
