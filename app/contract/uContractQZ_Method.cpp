#include "app/contract/uContractQZ_Method.h"

#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uContractSelHTQD.h"
#include "app/contract/uPricingRowsSave.h"
#include "app/contract/uVisaGrids.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QDateTime>
#include <functional>
#include <QFileInfo>
#include <QSet>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

widgets::TreeList* SheetTree(QWidget* holder, const char* name, db::DataSet* data, const char* key, const char* parent,
                             const QString& root, std::initializer_list<TVisaCol> columns) {
  auto* tree = new widgets::TreeList(holder);
  tree->setObjectName(QLatin1String(name));
  AddVisaColumns(*tree, QLatin1String(name), columns);
  tree->SetIndicatorVisible(true);
  tree->SetDataSet(data, QLatin1String(key), QLatin1String(parent), root);
  return tree;
}

// Runs its routine when Up or Down is released in a view: the focused row has moved by then.
class ArrowKeysReleased : public QObject {
 public:
  ArrowKeysReleased(QObject* parent, std::function<void()> routine) : QObject(parent), routine_(std::move(routine)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) routine_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> routine_;
};

void OnArrowKeysReleased(widgets::TreeList* list, std::function<void()> routine) {
  auto* filter = new ArrowKeysReleased(list, std::move(routine));
  for (QTreeView* view : {list->LeftView(), list->View(), list->RightView()})
    if (view) view->installEventFilter(filter);
}

// The detail lines' figures of the side: the columns show the side's quantity and amounts.
const std::initializer_list<TVisaCol> kLineColumns = {
    {"Code", "编号", 90},         {"Name", "名称", 140},        {"Unit", "单位", 50},        {"SSGCL", "工程量", 70, "", false, 1},
    {"ZHDJ", "综合单价", 70, "", false, 1}, {"SSZHHJ", "综合合价", 70, "", false, 1}, {"RGDJ", "人工单价", 70, "", false, 1},
    {"SSRGHJ", "人工合价", 70, "", false, 1}, {"CLDJ", "材料单价", 70, "", false, 1}, {"SSCLHJ", "材料合价", 70, "", false, 1},
    {"JXDJ", "机械单价", 70, "", false, 1}, {"SSJXHJ", "机械合价", 70, "", false, 1}, {"ZHFDJ", "综合费单价", 80, "", false, 1},
    {"SSZHFHJ", "综合费合价", 80, "", false, 1}, {"Remarks", "备注", 100}};

// Copies every row of `from` (whatever it shows) into `to` after the rows `to` held are deleted;
// every field of both but SID, as its value. An unchosen row keeps no visa figures.
void ReplaceRows(db::DataSet& from, db::DataSet& to) {
  db::ControlsDisabled quietTo(to);
  to.SetFiltered(false);
  while (!to.IsEmpty()) {
    to.First();
    to.Delete();
  }
  std::vector<std::pair<db::Field*, db::Field*>> fields;
  for (int i = 0; i < from.FieldCount(); ++i) {
    db::Field& f = from.Fields(i);
    if (f.FieldName().compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0) continue;
    if (db::Field* t = to.FindField(f.FieldName())) fields.emplace_back(&f, t);
  }
  db::Field* isSel = to.FindField(QStringLiteral("IsSel"));
  KeepView keep(from);
  from.SetFiltered(false);
  for (from.First(); !from.Eof(); from.Next()) {
    to.Append();
    for (const auto& [source, target] : fields) target->SetValue(source->Value());
    if (db::Field* drf = to.FindField(QStringLiteral("IsDrf"))) drf->SetAsInteger(1);
    if (isSel && isSel->AsInteger() == 0)
      for (const char* figure : {"SSGCL", "SSMoney", "SDGCL", "SDMoney"})
        if (db::Field* f = to.FindField(QLatin1String(figure))) f->SetValue(QVariant());
    to.Post();
  }
  to.First();
}

// The ticks chosen again in the pick window, row by row (matched by the key field), on the
// window's own rows. The unit projects (GUIDE) of the rows whose tick changed are added to `units`.
void TakeTicks(db::DataSet& from, db::DataSet& to, const QString& keyField, QSet<QString>& units) {
  KeepView keepFrom(from);
  KeepView keepTo(to);
  from.SetFiltered(false);
  to.SetFiltered(false);
  const int key = to.FieldIndex(keyField);
  const int sel = to.FieldIndex(QStringLiteral("IsSel"));
  const int unit = to.FindField(QStringLiteral("GUIDE")) ? to.FieldIndex(QStringLiteral("GUIDE")) : -1;
  for (from.First(); !from.Eof(); from.Next()) {
    const QString value = from.FieldByName(keyField).AsString();
    const int state = int(from.FieldByName(QStringLiteral("IsSel")).AsInteger());
    for (int r = 0; r < to.RecordCount(); ++r) {
      if (to.RowValue(r, key).toString() != value || to.RowValue(r, sel).toInt() == state) continue;
      if (unit >= 0) units.insert(to.RowValue(r, unit).toString());
      to.SetRecNo(r + 1);
      to.Edit();
      to.Fields(sel).SetAsInteger(state);
      if (state == 0)
        for (const char* figure : {"SSGCL", "SSMoney", "SDGCL", "SDMoney"})
          if (db::Field* f = to.FindField(QLatin1String(figure))) f->SetValue(QVariant());
      to.Post();
    }
  }
}

}  // namespace

QString ContractBillFile(const QString& contractGuid, const QString& storedName) {
  if (storedName.isEmpty()) return QString();
  try {
    const QVariant address = dmData().ConJS.ScalarValue(
        QStringLiteral("Select Address From ContractFjList Where IsDel >= 0 And Source = 3 And GUIDD = :c And FjNewName = :n"),
        {{QStringLiteral("c"), contractGuid}, {QStringLiteral("n"), storedName}});
    const QString folder = address.isNull() ? AnnexSubPath(QStringLiteral("台账管理/") + AnnexSystemFolderName)
                                            : AnnexDiskPath(address.toString());
    return AnnexChildPath(folder, storedName);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContractQZ_Method.ContractBillFile"), ErrorText(e));
    return QString();
  }
}

TfmContractQZ_Method::TfmContractQZ_Method(QWidget* parent) : TfmVisaBillForm(parent) {
  setObjectName(QStringLiteral("TfmContractQZ_Method"));
  setWindowTitle(QStringLiteral("合同清单组价编辑"));

  btnSelGCL = RowButton("btnSelGCL", QStringLiteral("选择工程量"), this, topBar);
  btnSelHTQD = RowButton("btnSelHTQD", QStringLiteral("选用合同清单"), this, topBar);
  btnAnewSelHTQD = RowButton("btnAnewSelHTQD", QStringLiteral("重新选择"), this, topBar);
  topBar->addStretch(1);

  const std::initializer_list<TVisaCol> itemColumns = {
      {"Code", "编码", 110},        {"Name", "名称", 170},        {"YSGCL", "原始工程量", 80, "", false, 1},
      {"SSGCL", "送审工程量", 80, "", true, 1}, {"Unit", "单位", 50}, {"Price", "单价", 80, "", false, 1},
      {"SSMoney", "送审金额", 90, "", false, 1}, {"SDGCL", "审定工程量", 80, "", true, 1}, {"SDMoney", "审定金额", 90, "", true, 1}};
  tlFBFX = SheetTree(pageFBFX, "tlFBFX", qryFBFX, "AutoID", "PID", QStringLiteral("-1"), itemColumns);
  tlFBFXMX = SheetTree(pageFBFX, "tlFBFXMX", qryFBFXMX, "AutoID", "PID", QStringLiteral("0"), kLineColumns);
  PlaceListWithDetails(pageFBFX, tlFBFX, tlFBFXMX, false);
  tlDJCS = SheetTree(pageDJCS, "tlDJCS", qryCSXM, "AutoID", "PID", QStringLiteral("-1"), itemColumns);
  tlCSXMMX = SheetTree(pageDJCS, "tlCSXMMX", qryCSXMMX, "AutoID", "PID", QStringLiteral("0"), kLineColumns);
  PlaceListWithDetails(pageDJCS, tlDJCS, tlCSXMMX, true);
  tlZJCS = SheetTree(pageZJCS, "tlZJCS", qryCSXM, "AutoID", "PID", QStringLiteral("-1"),
                     {{"Code", "编码", 110}, {"Name", "名称", 180}, {"YSGCL", "工程量", 70, "", false, 1},
                      {"Unit", "单位", 50}, {"Price", "单价", 80, "", false, 1}, {"SSMoney", "送审金额", 90, "", false, 1},
                      {"SDMoney", "审定金额", 90, "", false, 1}});
  pageZJCS->layout()->addWidget(tlZJCS);
  tlQTXM = SheetTree(pageQTXM, "tlQTXM", qryQTXM, "GUIDA", "GUIDB", QString(),
                     {{"Name", "名称", 180}, {"Unit", "单位", 50}, {"SSGCL", "送审工程量", 80, "", true, 1},
                      {"SSPrice", "送审单价", 80, "", true, 1}, {"SSHJ", "送审合价", 90, "", false, 1},
                      {"SDGCL", "审定工程量", 80, "", true, 1}, {"SDPrice", "审定单价", 80, "", true, 1},
                      {"SDHJ", "审定合价", 90, "", false, 1}});
  pageQTXM->layout()->addWidget(tlQTXM);
  gdGLJ = new widgets::GridView(pageGLJ);
  gdGLJ->setObjectName(QStringLiteral("gdGLJ"));
  AddVisaColumns(*gdGLJ, QStringLiteral("gdGLJ"),
                 {{"Code", "材料编码", 90}, {"Name", "材料名称", 140}, {"GGXH", "规格型号", 90}, {"Unit", "单位", 50},
                  {"HTSL", "合同数量", 80, "", false, 1}, {"SSSL", "数量", 70, "", false, 1}, {"JJ", "基价", 70, "", false, 1},
                  {"TJ", "调价", 70, "", false, 1}, {"SSDJC", "单价差", 70, "", false, 1}, {"SSFJC", "复价差", 80, "", false, 1},
                  {"SSHJ", "合价", 90, "", false, 1}, {"IsJGCL", "甲供材料", 60}});
  gdGLJ->ColumnByFieldName(QStringLiteral("IsJGCL"))->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  gdGLJ->SetDataSet(qryGLJ);
  pageGLJ->layout()->addWidget(gdGLJ);
  tlFYHZ = SheetTree(pageFYHZ, "tlFYHZ", qryFYHZ, "GUIDA", "GUIDB", QString(),
                     {{"Code", "费用编号", 80}, {"Name", "费用名称", 160}, {"JSGS", "计算公式", 200},
                      {"FL", "费率", 60, "", false, 2}, {"SSMoney", "送审金额", 100, "", false, 1},
                      {"SDMoney", "审定金额", 100, "", false, 1}});
  pageFYHZ->layout()->addWidget(tlFYHZ);

  bottomBar->addStretch(1);
  btnSSSD = RowButton("btnSSSD", QStringLiteral("批量置审定工程量为送审工程量"), this, bottomBar);
  btnOK = RowButton("btnOK", QStringLiteral("确定"), this, bottomBar);
  btnCancel = RowButton("btnCancel", QStringLiteral("取消"), this, bottomBar);

  connect(btnSelHTQD, &QPushButton::clicked, this, [this] { actSelHTQDExecute(); });
  connect(btnAnewSelHTQD, &QPushButton::clicked, this, &TfmContractQZ_Method::actAnewSelHTQDExecute);
  connect(btnSSSD, &QPushButton::clicked, this, &TfmContractQZ_Method::BtnSSSDClick);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(tlFBFX, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode&, widgets::GridColumn*) { ShowItemDetails(); });
  connect(tlDJCS, &widgets::TreeList::CellClick, this,
          [this](const widgets::TreeNode&, widgets::GridColumn*) { ShowMeasureDetails(); });
  OnArrowKeysReleased(tlFBFX, [this] { ShowItemDetails(); });
  OnArrowKeysReleased(tlDJCS, [this] { ShowMeasureDetails(); });

  // Which cells take typing: the window's side, never while the visa is applied.
  tlFBFX->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column, widgets::EditorProperties& p) {
    const QString field = column.FieldName();
    const bool own = FSide == 1 ? field == QLatin1String("SSGCL")
                                : field == QLatin1String("SDGCL") || field == QLatin1String("SDMoney");
    p.readOnly = applied_ || !own;
  };
  tlDJCS->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column, widgets::EditorProperties& p) {
    const QString field = column.FieldName();
    const bool measureItem = qryCSXM->Active() && !qryCSXM->IsEmpty() && qryCSXM->FieldByName(QStringLiteral("QDID")).AsInteger() > 0;
    const bool own = FSide == 1 ? field == QLatin1String("SSGCL")
                                : field == QLatin1String("SDGCL") || field == QLatin1String("SDMoney");
    p.readOnly = applied_ || !own || !measureItem;
  };
  tlQTXM->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column, widgets::EditorProperties& p) {
    const QString field = column.FieldName();
    const QString prefix = VisaSidePrefix(FSide);
    const bool own = field == prefix + QStringLiteral("GCL") || field == prefix + QStringLiteral("Price");
    const bool leaf = qryQTXM->Active() && !qryQTXM->IsEmpty() && qryQTXM->FieldByName(QStringLiteral("SonCount")).AsInteger() == 0;
    p.readOnly = applied_ || !own || !leaf;
  };
  for (widgets::ColumnView* view : {static_cast<widgets::ColumnView*>(tlFBFXMX), static_cast<widgets::ColumnView*>(tlCSXMMX),
                                    static_cast<widgets::ColumnView*>(tlZJCS), static_cast<widgets::ColumnView*>(gdGLJ),
                                    static_cast<widgets::ColumnView*>(tlFYHZ)}) {
    widgets::ViewOptions options = view->Options();
    options.editing = false;
    view->SetOptions(options);
  }
}

TfmContractQZ_Method::~TfmContractQZ_Method() = default;

QString TfmContractQZ_Method::ItemsFilter(const QString& unit) const { return Pricing(unit).ItemsView(); }
QString TfmContractQZ_Method::UnitMeasuresFilter(const QString& unit) const { return Pricing(unit).UnitMeasuresView(); }
QString TfmContractQZ_Method::TotalMeasuresFilter(const QString& unit) const { return Pricing(unit).TotalMeasuresView(); }
QString TfmContractQZ_Method::ResourcesFilter(const QString& unit) const { return Pricing(unit).ResourcesView(); }

TVisaBillPricing TfmContractQZ_Method::Pricing(const QString& unit) const {
  TVisaBillPricing pricing(Sheets());
  pricing.Unit = unit;
  return pricing;
}

void TfmContractQZ_Method::SetColumnsEditable(bool applied) {
  applied_ = applied;
  btnSelHTQD->setEnabled(!applied);
  btnAnewSelHTQD->setEnabled(!applied);
}

void TfmContractQZ_Method::LoadData() {
  if (loaded_) return;
  loaded_ = true;
  LoadVisaRows();
}

void TfmContractQZ_Method::LoadVisaRows() {
  TProgressShown progress(9, QStringLiteral("正在解析数据，请稍后...."));
  OpenRows(FFeeGUID, FSource);
  progress.Step(8);
  BindFields();
  MarkTreeSelection(*qryTree);
  ClearSheetViews();
  tvTree->FullExpand();
  progress.Step();
}

void TfmContractQZ_Method::BindFields() {
  const QString prefix = VisaSidePrefix(FSide);
  auto bind = [](db::Query* q, const QString& field, std::function<void(const QString&)> edit) {
    if (db::Field* f = q->FindField(field)) f->OnSetText = [edit](db::Field&, const QString& text) { edit(text); };
  };
  bind(qryFBFX, prefix + QStringLiteral("GCL"), [this](const QString& text) {
    Pricing(FUnit).QuantityEdited(false, FSide, text);
  });
  bind(qryCSXM, prefix + QStringLiteral("GCL"), [this](const QString& text) {
    Pricing(FUnit).QuantityEdited(true, FSide, text);
  });
  bind(qryQTXM, prefix + QStringLiteral("GCL"), [this, prefix](const QString& text) {
    qryQTXM->FieldByName(prefix + QStringLiteral("GCL")).SetAsString(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
    qryQTXM->Post();
    TVisaBillPricing pricing = Pricing(FUnit);
    pricing.ReckonQTXM(FSide);
    pricing.ReckonFYHZ(FSide);
  });
  bind(qryQTXM, prefix + QStringLiteral("Price"), [this, prefix](const QString& text) {
    TVisaBillPricing pricing = Pricing(FUnit);
    try {
      QString price;
      StrRoundTextByFormat2(text.trimmed().isEmpty() ? QStringLiteral("0") : text, price);
      qryQTXM->FieldByName(prefix + QStringLiteral("Price")).SetAsString(price);
      qryQTXM->Post();
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmContractQZ_Method.qryQTXMPriceSetText"), ErrorText(e));
      ShowMessageBox(QStringLiteral("TfmContractQZ_Method.qryQTXMPriceSetText\n222") + ErrorText(e), 1);
      return;
    }
    pricing.ReckonQTXM(FSide);
    pricing.ReckonFYHZ(FSide);
  });
}

void TfmContractQZ_Method::ApplyColumns() {
  const bool approvedShown = FSide == 2;
  const bool submittedShown = !(FSide == 2 && FSource == 2);
  for (widgets::ColumnView* view : {static_cast<widgets::ColumnView*>(tlFBFX), static_cast<widgets::ColumnView*>(tlDJCS),
                                    static_cast<widgets::ColumnView*>(tlZJCS), static_cast<widgets::ColumnView*>(tlQTXM),
                                    static_cast<widgets::ColumnView*>(tlFYHZ)}) {
    for (int i = 0; i < view->ColumnCount(); ++i) {
      widgets::GridColumn* column = view->Column(i);
      const QString field = column->FieldName();
      if (field.startsWith(QLatin1String("SD"))) column->SetVisible(approvedShown);
      if (field.startsWith(QLatin1String("SS"))) column->SetVisible(submittedShown);
    }
  }
  // The detail lines and the resources show the side's own figures.
  const QString prefix = VisaSidePrefix(FSide);
  for (widgets::ColumnView* view : {static_cast<widgets::ColumnView*>(tlFBFXMX), static_cast<widgets::ColumnView*>(tlCSXMMX),
                                    static_cast<widgets::ColumnView*>(gdGLJ)}) {
    for (int i = 0; i < view->ColumnCount(); ++i) {
      widgets::GridColumn* column = view->Column(i);
      const QString field = column->FieldName();
      if (field.startsWith(QLatin1String("SS"))) column->SetFieldName(prefix + field.mid(2));
    }
  }
  const bool commands = !(FSide == 2 && FSource == 1);
  // "选择工程量" has no action of its own: it is not offered.
  btnSelGCL->setVisible(false);
  btnSelHTQD->setVisible(commands);
  btnAnewSelHTQD->setVisible(commands);
  btnSSSD->setVisible(FSide == 2 && FSource == 1);
  if (FSide == 2) setWindowTitle(FSource == 1 ? QStringLiteral("审定数据编辑（在送审基础上）") : QStringLiteral("合同清单组价编辑"));
}

void TfmContractQZ_Method::showEvent(QShowEvent* event) {
  TfmVisaBillForm::showEvent(event);
  for (QTabWidget* tabs : findChildren<QTabWidget*>()) tabs->tabBar()->hide();
  pcSheets->setCurrentIndex(0);
  pcMeasures->setCurrentIndex(0);
  FRowsReplaced = false;
  FAnnexChanged = false;
  ApplyColumns();
  SelectFirstLeaf();
}

bool TfmContractQZ_Method::actSelHTQDExecute() {
  for (widgets::TreeList* list : {tlFBFX, tlDJCS}) list->PostEditor();
  if (applied_) return false;
  TfmContractSelHTQD chooser(this);
  QString preselect = qryTree->Active() && !qryTree->IsEmpty() ? qryTree->FieldByName(QStringLiteral("HTCode")).AsString()
                                                               : QString();
  if (preselect.isEmpty()) preselect = FLinkedContract;
  chooser.LoadContracts(preselect);
  if (widgets::Dialogs::ShowModal(chooser) != QDialog::Accepted) return false;
  db::MemTable& contracts = chooser.kmtSelHT;
  const QString guid = chooser.SelectedGuid();
  if (guid.isEmpty() || !contracts.Locate(QStringLiteral("GUIDA"), guid)) return false;
  const QString storedName = contracts.FieldByName(QStringLiteral("IsHTQD")).AsString();
  const QString jsonName = contracts.FieldByName(QStringLiteral("FjJsonName")).AsString();
  const QString annexName = contracts.FieldByName(QStringLiteral("FjName")).AsString();
  const int number = int(contracts.FieldByName(QStringLiteral("HTID")).AsInteger());
  if (!OpenCJZ(guid, number)) return false;
  FRowsReplaced = true;
  FAnnexChanged = true;
  FResultName = annexName;
  FResultStoredName = storedName;
  FResultJson = jsonName;
  FResultFile = ContractBillFile(guid, storedName);
  FResultExt = storedName.contains(u'.') ? storedName.mid(storedName.lastIndexOf(u'.')) : QString();
  FResultSize = FResultFile.isEmpty() ? QString() : FormatFileSize(FResultFile);
  FResultDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  SelectFirstLeaf();
  return true;
}

bool TfmContractQZ_Method::OpenCJZ(const QString& contractKey, int contractNumber) {
  try {
    TfmContractQZ_SelCJZInfo pick(this);
    pick.FFeeGUID = FFeeGUID;
    pick.FContractGUID = contractKey;
    pick.FSource = FSource;
    pick.FLoadMode = 1;
    pick.LoadContractBill(contractKey, contractNumber, 0);
    if (widgets::Dialogs::ShowModal(pick) != QDialog::Accepted) return false;
    // The stored rows as they are read, each replaced by the chosen bill.
    OpenRows(FFeeGUID, FSource);
    const QList<db::Query*> from = pick.Datasets();
    const QList<db::Query*> to = Datasets();
    for (int i = 0; i < from.size(); ++i) ReplaceRows(*from[i], *to[i]);
    BindFields();
    MarkTreeSelection(*qryTree);
    ClearSheetViews();
    tvTree->FullExpand();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContractQZ_Method.OpenCJZ"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 4);
    return false;
  }
}

void TfmContractQZ_Method::actAnewSelHTQDExecute() {
  if (applied_) return;
  {
    KeepView keep(*qryTree);
    qryTree->SetFiltered(false);
    if (qryTree->IsEmpty()) {
      if (ShowMessageBox(QStringLiteral("当前组价文件不存在，是否导入？"), 6) == 1) actSelHTQDExecute();
      return;
    }
  }
  const QString keptNode = qryTree->FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString keptUnit = FUnit;
  QSet<QString> retickedUnits;
  {
    TfmContractQZ_SelCJZInfo pick(this);
    pick.FFeeGUID = FFeeGUID;
    pick.FSource = FSource;
    pick.OpenTables();
    const QList<db::Query*> from = Datasets();
    const QList<db::Query*> to = pick.Datasets();
    for (int i = 0; i < from.size(); ++i) ReplaceRows(*from[i], *to[i]);
    if (widgets::Dialogs::ShowModal(pick) == QDialog::Accepted) {
      QSet<QString> ignored;  // a unit node follows the ticks of its rows
      TakeTicks(*pick.qryTree, *qryTree, QStringLiteral("GUIDA"), ignored);
      TakeTicks(*pick.qryFBFX, *qryFBFX, QStringLiteral("AutoID"), retickedUnits);
      TakeTicks(*pick.qryCSXM, *qryCSXM, QStringLiteral("AutoID"), retickedUnits);
      TakeTicks(*pick.qryGLJ, *qryGLJ, QStringLiteral("GUIDA"), retickedUnits);
      ClearSheetViews();
    }
  }
  MarkTreeSelection(*qryTree);
  tvTree->FullExpand();
  if (!keptNode.isEmpty() && qryTree->Locate(QStringLiteral("GUIDA"), keptNode)) {
    const widgets::TreeNode node = tvTree->FindNodeByKey(qryTree->FieldByName(QStringLiteral("AutoID")).AsString());
    if (node.Valid()) tvTree->SetFocusedNode(node);
  }
  TreeViewClick();
  if (FUnit.isEmpty() && !keptUnit.isEmpty()) FUnit = keptUnit;
  // The unit shown and every unit whose ticks changed: their totals make the visa's.
  retickedUnits.insert(FUnit);
  for (const QString& unit : std::as_const(retickedUnits)) {
    if (unit.isEmpty()) continue;
    TVisaBillPricing pricing = Pricing(unit);
    pricing.ReckonSummaries(FSide);
    if (FFillBoth && FSide != 2) pricing.ReckonSummaries(2);
  }
  ShowItemDetails();
  ShowMeasureDetails();
}

void TfmContractQZ_Method::BtnSSSDClick() {
  if (applied_) return;
  Pricing(FUnit).CopySSToSD();
}

bool TfmContractQZ_Method::SaveRows() {
  for (db::Query* q : Datasets())
    if (q->Active() && q->State() != db::DataSetState::Browse) q->Post();
  TVisaBillPricing pricing = Pricing(FUnit);
  FSDTotal = pricing.SumVisaTotal(QStringLiteral("SD"));
  FSSTotal = FSide == 1 ? pricing.SumVisaTotal(QStringLiteral("SS")) : 0;
  TProgressShown progress(1, QStringLiteral("正在解析数据，请稍后...."));
  // Tree, items, item lines, measures, measure lines, resources, other items, fee summary.
  const QList<db::Query*> datasets = Datasets();
  QList<TPricingRows> sets;
  for (int i : {0, 1, 2, 3, 4, 6, 5, 7}) sets.append({datasets[i], QLatin1String(TableOf(i)), QStringLiteral("GUIDC")});
  QString error;
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmContractQZ_Method.FormCloseQuery"),
                                             [&] { ReplacePricingRows(sets, FFeeGUID, FSource); }, error);
  progress.Step();
  if (!saved) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
    return false;
  }
  CommitPricingRows(sets);
  FRowsReplaced = false;
  return true;
}

void TfmContractQZ_Method::done(int result) {
  if (result == QDialog::Accepted && !SaveRows()) return;
  TfmVisaBillForm::done(result);
}
