#include "app/shell/uProjectSet.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uProjectInfoGroup.h"
#include "app/shell/uSetFormatNo.h"
#include "app/shell/uProjectSetTemplate.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

namespace {

TSettingsRecalcDrivers gDrivers;
TFormatNoEditor gFormatNoEditor = &ShowSetFormatNo;

const QString kTemplateFilter = QStringLiteral("工程设置模板(*.SZMB)");

struct TRadixKind {
  int kind;
  const char* field;
  const char* caption;
  int maximum;
  int fallback;
};
constexpr std::array<TRadixKind, 4> kRadixKinds = {{
    {1, "GCLRadix", "工程量小数位", 6, 3},
    {2, "PriceRadix", "单价小数位", 5, 2},
    {3, "TotalRadix", "合价小数位", 5, 2},
    {4, "RatioRadix", "比例小数位", 5, 2},
}};

QPushButton* MakeButton(QAction* action, QWidget* parent) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
  // Enter in a grid or a spin edit must never press a button of a window living on a tab page.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

// A section: its caption at the left, the content beside it.
QFrame* MakeSection(QWidget* parent, const QString& name, const QString& caption, QWidget* content) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(8, 4, 8, 4);
  auto* label = new QLabel(caption, panel);
  label->setObjectName(name + QStringLiteral("Caption"));
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->setMinimumWidth(label->sizeHint().width());
  label->setFixedWidth(qMax(110, label->sizeHint().width()));
  layout->addWidget(label);
  layout->addWidget(content, 1);
  return panel;
}

QWidget* WithButtonRow(QWidget* parent, QWidget* grid, const std::vector<QWidget*>& buttons) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid, 1);
  if (!buttons.empty()) {
    auto* row = new QHBoxLayout;
    for (QWidget* button : buttons) row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
  }
  return box;
}

widgets::GridView* MakeGrid(QWidget* parent, const QString& name) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(name);
  grid->SetIndicatorVisible(true);
  grid->SetRowHeight(22);
  widgets::ViewOptions options;
  options.moving = false;
  grid->SetOptions(options);
  return grid;
}

widgets::GridColumn* AddColumn(widgets::GridView* grid, const QString& name, const QString& caption,
                               const QString& field, int width, bool readOnly) {
  widgets::GridColumn* column = grid->CreateColumn(name, caption, field, width);
  if (readOnly) {
    widgets::EditorProperties properties = column->Properties();
    properties.readOnly = true;
    column->SetProperties(properties);
  }
  return column;
}

int RowCountOf(const db::DataSet& dataSet) { return dataSet.Active() ? dataSet.RecordCount() : 0; }

}  // namespace

TSettingsRecalcDrivers SetSettingsRecalcDrivers(TSettingsRecalcDrivers drivers) {
  return std::exchange(gDrivers, std::move(drivers));
}

TFormatNoEditor SetFormatNoEditor(TFormatNoEditor editor) { return std::exchange(gFormatNoEditor, std::move(editor)); }

void RegisterProjectSetForm() {
  RegisterModuleFormClass(QStringLiteral("TfmProjectSet"), [](QWidget* owner) { return new TfmProjectSet(owner); });
}

void SetRadixDecimals(TRadixFormat& format, int kind, int decimals) {
  switch (kind) {
    case 1:
      format.GCL = decimals;
      BuildDecimalFormat(decimals, format.GCLRadix);
      break;
    case 2:
      format.Price = decimals;
      BuildDecimalFormat(decimals, format.PriceRadix);
      break;
    case 3:
      format.Total = decimals;
      BuildDecimalFormat(decimals, format.TotalRadix);
      break;
    case 4:
      format.Ratio = decimals;
      BuildDecimalFormat(decimals, format.RatioRadix);
      break;
    default:
      break;
  }
}

// ---- the window ----

TfmProjectSet::TfmProjectSet(QWidget* parent) : TfmBaseClassD(parent) {
  setWindowTitle(QStringLiteral("工程设置"));
  setObjectName(QStringLiteral("fmProjectSet"));
  qrySetZD5 = CreateQuery(QStringLiteral("qrySetZD5"));
  qrySetFormat = CreateQuery(QStringLiteral("qrySetFormat"));
  qrySetMoney = CreateQuery(QStringLiteral("qrySetMoney"));
  qryRadix = CreateQuery(QStringLiteral("qryRadix"));
  qrySetBase = CreateQuery(QStringLiteral("qrySetBase"));
  qrySetGS = CreateQuery(QStringLiteral("qrySetGS"));
  qrySetGS2 = CreateQuery(QStringLiteral("qrySetGS2"));
  qrySetZD = CreateQuery(QStringLiteral("qrySetZD"));
  qrySetZD2 = CreateQuery(QStringLiteral("qrySetZD2"));
  qrySetZD3 = CreateQuery(QStringLiteral("qrySetZD3"));
  qrySetZD4 = CreateQuery(QStringLiteral("qrySetZD4"));
  // Rows without a key (the decimals row of older projects, the blank rows made here) get one when
  // they are written; the writers pass over keyless rows otherwise.
  for (db::Query* query : {qrySetFormat, qrySetMoney, qryRadix}) SetFieldAttr(*query, QStringLiteral("GUIDA"), {false, false, true});

  const auto action = [this](const char* name, const QString& caption, void (TfmProjectSet::*slot)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  connect(actOpenMoban, &QAction::triggered, this, &TfmProjectSet::LoadSettingsTemplate);
  connect(actSaveMoban, &QAction::triggered, this, &TfmProjectSet::SaveSettingsTemplate);
  actFormatDate = new QAction(QStringLiteral("应用更新"), this);
  actFormatDate->setObjectName(QStringLiteral("actFormatDate"));
  connect(actFormatDate, &QAction::triggered, this, [this] { ApplyDateUpdate(); });
  actBtnUniteFee = new QAction(QStringLiteral("应用更新"), this);
  actBtnUniteFee->setObjectName(QStringLiteral("actBtnUniteFee"));
  connect(actBtnUniteFee, &QAction::triggered, this, [this] { ApplyFeeUpdate(); });
  actRadix = new QAction(QStringLiteral("标准化小数位设置"), this);
  actRadix->setObjectName(QStringLiteral("actRadix"));
  connect(actRadix, &QAction::triggered, this, [this] { StandardizeRadix(); });
  actExePath = action("actExePath", QStringLiteral("选择清单计价程序路径"), &TfmProjectSet::ChooseBudgetProgram);

  BuildLayout();
  BuildGrids();
}

void TfmProjectSet::BuildLayout() {
  const auto fill = [](QFrame* panel, QWidget* content) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    panel->show();
  };
  nbProject = new widgets::NavBar(plBaseLeft);
  nbProject->setObjectName(QStringLiteral("nbProject"));
  widgets::NavBarGroup* group = nbProject->AddGroup(QStringLiteral("工程信息"));
  nbProject->AddItem(group, QStringLiteral("基本信息"), QStringLiteral("0"));
  nbProject->AddItem(group, QStringLiteral("工程设置"), QStringLiteral("1"));
  connect(nbProject, &widgets::NavBar::LinkClick, this,
          [this](widgets::NavBarItem* item) { NavigateTo(item->IndexInGroup()); });
  fill(plBaseLeft, nbProject);
  splitterBase->setSizes({160, 900});

  rbTemplate = new widgets::Ribbon(plBaseTop);
  rbTemplate->setObjectName(QStringLiteral("rbTemplate"));
  const int tab = rbTemplate->AddTab(QStringLiteral("模板"), QStringLiteral("tsTemplate"));
  tbTemplate = new QToolBar(QStringLiteral("模板维护"), rbTemplate);
  tbTemplate->setObjectName(QStringLiteral("tbTemplate"));
  tbTemplate->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbTemplate->addAction(actOpenMoban);
  tbTemplate->addAction(actSaveMoban);
  rbTemplate->AddGroup(tab, tbTemplate);
  rbTemplate->SetTabsVisible(false);
  fill(plBaseTop, rbTemplate);

  sbClient = new QScrollArea(plBaseClient);
  sbClient->setObjectName(QStringLiteral("sbClient"));
  sbClient->setWidgetResizable(true);
  sbClient->setFrameShape(QFrame::NoFrame);
  auto* client = new QWidget(sbClient);
  client->setObjectName(QStringLiteral("plClient"));
  auto* sections = new QVBoxLayout(client);
  sections->setContentsMargins(0, 4, 0, 4);
  sections->setSpacing(2);
  sbClient->setWidget(client);
  fill(plBaseClient, sbClient);

  gdDate = MakeGrid(client, QStringLiteral("gdDate"));
  btnFormatDate = MakeButton(actFormatDate, client);
  plDate = MakeSection(client, QStringLiteral("plDate"), QStringLiteral("日期格式："),
                       WithButtonRow(client, gdDate, {btnFormatDate}));

  gdFormat = MakeGrid(client, QStringLiteral("gdFormat"));
  plFormat = MakeSection(client, QStringLiteral("plFormat"), QStringLiteral("编号格式："), gdFormat);

  gdMoney = MakeGrid(client, QStringLiteral("gdMoney"));
  btnUniteFee = MakeButton(actBtnUniteFee, client);
  plMoney = MakeSection(client, QStringLiteral("plMoney"), QStringLiteral("统一取费："),
                        WithButtonRow(client, gdMoney, {btnUniteFee}));

  auto* radix = new QWidget(client);
  auto* radixRow = new QHBoxLayout(radix);
  radixRow->setContentsMargins(0, 0, 0, 0);
  for (const TRadixKind& kind : kRadixKinds) {
    auto* label = new QLabel(QString::fromUtf8(kind.caption), radix);
    auto* spin = new QSpinBox(radix);
    spin->setObjectName(QStringLiteral("edt") + QLatin1String(kind.field));
    spin->setRange(0, kind.maximum);
    spin->setMinimumWidth(56);
    label->setBuddy(spin);
    radixRow->addWidget(label);
    radixRow->addWidget(spin);
    radixRow->addSpacing(12);
    connect(spin, &QSpinBox::valueChanged, this, [this, k = kind.kind](int value) {
      if (!showingRadix_) ChangeRadix(k, value);
    });
  }
  edtGCLRadix = radix->findChild<QSpinBox*>(QStringLiteral("edtGCLRadix"));
  edtPriceRadix = radix->findChild<QSpinBox*>(QStringLiteral("edtPriceRadix"));
  edtTotalRadix = radix->findChild<QSpinBox*>(QStringLiteral("edtTotalRadix"));
  edtRatioRadix = radix->findChild<QSpinBox*>(QStringLiteral("edtRatioRadix"));
  btnRadix = MakeButton(actRadix, radix);
  radixRow->addWidget(btnRadix);
  radixRow->addStretch(1);
  plRadix = MakeSection(client, QStringLiteral("plRadix"), QStringLiteral("小数位设置："), radix);

  auto* exe = new QWidget(client);
  auto* exeRow = new QHBoxLayout(exe);
  exeRow->setContentsMargins(0, 0, 0, 0);
  edtExePath = new QLineEdit(exe);
  edtExePath->setObjectName(QStringLiteral("edtExePath"));
  edtExePath->setReadOnly(true);  // the path is only ever chosen through the button
  btnExePath = new QPushButton(QStringLiteral("指定程序路径"), exe);
  btnExePath->setObjectName(QStringLiteral("btnExePath"));
  btnExePath->setAutoDefault(false);
  btnExePath->setToolTip(actExePath->text());
  connect(btnExePath, &QPushButton::clicked, actExePath, &QAction::trigger);
  exeRow->addWidget(edtExePath, 1);
  exeRow->addWidget(btnExePath);
  plExe = MakeSection(client, QStringLiteral("plExe"), QStringLiteral("关联澄衡三号："), exe);

  for (QFrame* section : {plDate, plFormat, plMoney, plRadix, plExe}) sections->addWidget(section);
  sections->addStretch(1);

  // Top to bottom, as the sections stand.
  QWidget* order[] = {gdDate, btnFormatDate, gdFormat, gdMoney, btnUniteFee, edtGCLRadix, edtPriceRadix,
                      edtTotalRadix, edtRatioRadix, btnRadix, edtExePath, btnExePath};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TfmProjectSet::BuildGrids() {
  widgets::GridColumn* check = AddColumn(gdDate, QStringLiteral("colIsCheck"), QStringLiteral("选择"),
                                         QStringLiteral("IsCheck"), 50, false);
  check->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  // The tick goes through ChooseDateFormat, never through an edit of the cell.
  check->SetEditing(false);
  AddColumn(gdDate, QStringLiteral("colShowView"), QStringLiteral("日期格式"), QStringLiteral("ShowView"), 240, true);
  connect(gdDate, &widgets::GridView::CellClick, this, [this](int row, widgets::GridColumn* column) {
    if (column && column->FieldName() == QLatin1String("IsCheck")) ChooseDateFormat(row);
  });

  AddColumn(gdFormat, QStringLiteral("colExamplesCode"), QStringLiteral("示例"), QStringLiteral("ExamplesCode"), 140, true);
  widgets::GridColumn* pattern = AddColumn(gdFormat, QStringLiteral("colFormatValue"), QStringLiteral("编号格式"),
                                           QStringLiteral("FormatValue"), 260, false);
  widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
  button.buttonTextEditable = false;
  pattern->SetProperties(button);
  AddColumn(gdFormat, QStringLiteral("colView"), QStringLiteral("预览"), QStringLiteral("View"), 200, true);
  for (const char* hidden : {"LiuCode", "NoB", "NoE"})
    AddColumn(gdFormat, QStringLiteral("col") + QLatin1String(hidden), QString(), QLatin1String(hidden), 80, true)
        ->SetVisible(false);
  connect(gdFormat, &widgets::GridView::EditButtonClick, this, [this](const QModelIndex& index, widgets::GridColumn*) {
    EditFormatValue(index.row());
  });

  AddColumn(gdMoney, QStringLiteral("colNo"), QStringLiteral("序号"), QStringLiteral("No"), 50, true);
  AddColumn(gdMoney, QStringLiteral("colCode"), QStringLiteral("代号"), QStringLiteral("Code"), 60, true);
  AddColumn(gdMoney, QStringLiteral("colName"), QStringLiteral("名称"), QStringLiteral("Name"), 140, true);
  AddColumn(gdMoney, QStringLiteral("colJiShu"), QStringLiteral("公式"), QStringLiteral("JiShu"), 160, true);
  widgets::GridColumn* tax = AddColumn(gdMoney, QStringLiteral("colTax"), QStringLiteral("费率"), QStringLiteral("Tax"), 80, false);
  tax->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 4); };
  AddColumn(gdMoney, QStringLiteral("colMoneyType"), QStringLiteral("费用类别"), QStringLiteral("MoneyType"), 120, false);

  gdDate->SetDataSet(qrySetZD5);
  gdFormat->SetDataSet(qrySetFormat);
  gdMoney->SetDataSet(qrySetMoney);
}

void TfmProjectSet::showEvent(QShowEvent* event) {
  TfmBaseClassD::showEvent(event);
  PrepareLists();
}

// ---- loading ----

void TfmProjectSet::LoadData() { LoadSettings(); }

void TfmProjectSet::LoadSettings(TReload reload) {
  const std::pair<db::Query*, const char*> queries[] = {
      {qrySetZD5, "Select * from SetZiD Where Type=5"}, {qrySetFormat, "Select * from SetFormat"},
      {qrySetMoney, "Select * from SetMoney"},          {qryRadix, "Select * from SetRadix"},
      {qrySetBase, "Select * from SetBase"},            {qrySetGS, "Select * from SetGS Where Type=1"},
      {qrySetGS2, "Select * from SetGS Where Type=2"},  {qrySetZD, "Select * from SetZiD Where Type=1"},
      {qrySetZD2, "Select * from SetZiD Where Type=2"}, {qrySetZD3, "Select * from SetZiD Where Type=3"},
      {qrySetZD4, "Select * from SetZiD Where Type=4"},
  };
  for (const auto& [query, sql] : queries) {
    // Rows replaced in the table leave nothing of the window's edits to write.
    if (reload == TReload::Discard) query->Close();
    OpenSQLData(query, QString::fromUtf8(sql), reload == TReload::Force, QString());
  }
  // Typed text of a rate is stored rounded by the ratio format; text that is no number as 0.
  if (db::Field* tax = qrySetMoney->Active() ? qrySetMoney->FindField(QStringLiteral("Tax")) : nullptr)
    tax->OnSetText = [](db::Field& field, const QString& text) {
      QString rounded;
      StrRoundTextByFormat4(text, rounded);
      field.SetAsFloat(rounded.toDouble());
    };

  if (qryRadix->Active()) {
    try {
      if (qryRadix->IsEmpty()) qryRadix->Append();
      else qryRadix->First();
      for (const TRadixKind& kind : kRadixKinds) {
        db::Field& field = qryRadix->FieldByName(QLatin1String(kind.field));
        bool number = false;
        const int value = field.AsString().trimmed().toInt(&number);
        if (number && value > 0 && value <= kind.maximum) continue;
        if (qryRadix->State() == db::DataSetState::Browse) qryRadix->Edit();
        field.SetAsInteger(kind.fallback);
      }
      if (qryRadix->State() != db::DataSetState::Browse) qryRadix->Post();
    } catch (const std::exception& e) {
      qryRadix->Cancel();
      WriteLog(QStringLiteral("TfmProjectSet.LoadSettings"), ErrorText(e));
    }
    ApplyRadixRows();
    if (!qryRadix->IsEmpty())
      for (const TRadixKind& kind : kRadixKinds)
        SetRadixDecimals(RadixFormat, kind.kind, int(qryRadix->FieldByName(QLatin1String(kind.field)).AsInteger()));
  }
  ShowRadix();
}

void TfmProjectSet::PrepareLists() {
  const auto blankRows = [](db::Query* query, widgets::GridView* grid) {
    if (!query->Active() || !query->IsEmpty()) return;
    GridRowView view(*grid);
    int counter = 0;
    AppendRowsAutoID(counter, *query, &view, 10);
  };
  try {
    blankRows(qrySetFormat, gdFormat);
    blankRows(qrySetMoney, gdMoney);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProjectSet.PrepareLists"), ErrorText(e));
  }
  SetSectionHeights();
  if (widgets::NavBarItem* item = nbProject->ItemByCaption(QStringLiteral("工程设置"))) nbProject->SelectItem(item);
  edtExePath->setText(BudgetProgramPath);
}

void TfmProjectSet::SetSectionHeights() {
  plDate->setFixedHeight(23 * RowCountOf(*qrySetZD5) + 68);
  plFormat->setFixedHeight(23 * RowCountOf(*qrySetFormat) + 48);
  plMoney->setFixedHeight(23 * RowCountOf(*qrySetMoney) + 68);
}

void TfmProjectSet::CollectDataLists() {
  AddDataList(qrySetZD5, QStringLiteral("SetZiD"));
  AddDataList(qrySetFormat, QStringLiteral("SetFormat"));
  AddDataList(qrySetMoney, QStringLiteral("SetMoney"));
  AddDataList(qryRadix, QStringLiteral("SetRadix"));
}

void TfmProjectSet::DoMsgInfo(const TMsgInfoEvent& event) {
  if (event.MsgType == MSG_PROJECTCHANGED) {
    LoadSettings(TReload::Force);
    SetSectionHeights();
  } else if (event.MsgType == MSG_SAVEMODULEDATA) SaveModuleData();
}

// ---- decimals ----

QSpinBox* TfmProjectSet::SpinOf(int kind) const {
  switch (kind) {
    case 1: return edtGCLRadix;
    case 2: return edtPriceRadix;
    case 3: return edtTotalRadix;
    case 4: return edtRatioRadix;
    default: return nullptr;
  }
}

void TfmProjectSet::ShowRadix() {
  showingRadix_ = true;
  for (const TRadixKind& kind : kRadixKinds) {
    const bool hasRow = qryRadix->Active() && !qryRadix->IsEmpty();
    SpinOf(kind.kind)->setValue(hasRow ? int(qryRadix->FieldByName(QLatin1String(kind.field)).AsInteger()) : kind.fallback);
  }
  showingRadix_ = false;
}

void TfmProjectSet::ChangeRadix(int kind, int decimals) {
  const auto it = std::find_if(kRadixKinds.begin(), kRadixKinds.end(), [kind](const TRadixKind& k) { return k.kind == kind; });
  if (it == kRadixKinds.end() || !qryRadix->Active() || qryRadix->IsEmpty()) return;
  qryRadix->DisableControls();
  try {
    qryRadix->First();
    qryRadix->Edit();
    qryRadix->FieldByName(QLatin1String(it->field)).SetAsInteger(decimals);
    qryRadix->Post();
    SetRadixDecimals(RadixFormat, kind, decimals);
  } catch (const std::exception& e) {
    qryRadix->Cancel();
    WriteLog(QStringLiteral("TfmProjectSet.ChangeRadix"), ErrorText(e));
  }
  qryRadix->EnableControls();
}

// ---- writing ----

bool TfmProjectSet::ChooseDateFormat(int row) {
  if (!qrySetZD5->Active() || row < 0 || row >= qrySetZD5->RecordCount()) return false;
  if (qrySetZD5->State() != db::DataSetState::Browse) qrySetZD5->Cancel();
  qrySetZD5->SetRecNo(row + 1);
  const QString guida = qrySetZD5->FieldByName(QStringLiteral("GUIDA")).AsString();
  QString error;
  const bool written = RunInProjectTransaction(QStringLiteral("TfmProjectSet.ChooseDateFormat"), [&guida] {
    ExecProjectSQLEx(QStringLiteral("Update SetZiD Set IsCheck=0 Where Type=5"), {});
    ExecProjectSQLEx(QStringLiteral("Update SetZiD Set IsCheck=1 Where Type=5 And GUIDA=:guida"), {{QStringLiteral("guida"), guida}});
  }, error);
  if (!written) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("日期格式设置失败，已保留原来的日期格式！"), error), 3);
    return false;
  }
  // The table holds the ticks now; the rows show them.
  qrySetZD5->DisableControls();
  const db::Bookmark chosen = qrySetZD5->GetBookmark();
  for (qrySetZD5->First(); !qrySetZD5->Eof(); qrySetZD5->Next()) {
    const int tick = qrySetZD5->GetBookmark() == chosen ? 1 : 0;
    if (qrySetZD5->FieldByName(QStringLiteral("IsCheck")).AsInteger() == tick) continue;
    qrySetZD5->Edit();
    qrySetZD5->FieldByName(QStringLiteral("IsCheck")).SetAsInteger(tick);
    qrySetZD5->Post();
  }
  qrySetZD5->GotoBookmark(chosen);
  qrySetZD5->EnableControls();
  LoadDateFormatSetting();
  return true;
}

bool TfmProjectSet::ApplyDateAndFeeRows() {
  return ZCArrSaveData({qrySetZD5, qrySetMoney}, {QStringLiteral("SetZiD"), QStringLiteral("SetMoney")}, false);
}

bool TfmProjectSet::ApplyRadixRows() { return ZCSaveData(qryRadix, QStringLiteral("SetRadix")); }

bool TfmProjectSet::ApplyWithDriver(const QString& routine, const std::function<bool()>& driver,
                                    const std::function<bool()>& writeRows) {
  if (!driver) {
    ShowMessageBox(kUnderDevelopment, 1);
    return false;
  }
  gdMoney->PostEditor();
  bool owner = false;
  try {
    BeginProjectTransaction(owner);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("数据更新失败！"), e), 3);
    return false;
  }
  // The writers show their own failure; only what comes after them is shown here.
  QString failure;
  bool ok = writeRows();
  if (ok) {
    try {
      ok = driver();
      if (!ok) failure = QStringLiteral("数据更新失败，已恢复原来的数据！");
    } catch (const std::exception& e) {
      ok = false;
      failure = ErrorMessage(QStringLiteral("数据更新失败，已恢复原来的数据！"), e);
    }
  }
  try {
    EndProjectTransaction(owner, ok ? 0 : -1, routine);
  } catch (const std::exception& e) {
    ok = false;
    failure = ErrorMessage(QStringLiteral("数据更新失败，已恢复原来的数据！"), e);
  }
  if (!failure.isEmpty()) {
    WriteLog(routine, failure);
    ShowMessageBox(failure, 3);
  }
  return ok;
}

bool TfmProjectSet::ApplyDateUpdate() {
  return ApplyWithDriver(QStringLiteral("TfmProjectSet.ApplyDateUpdate"), gDrivers.RefreshAllModuleDates,
                         [this] { return ApplyDateAndFeeRows(); });
}

bool TfmProjectSet::ApplyFeeUpdate() {
  return ApplyWithDriver(QStringLiteral("TfmProjectSet.ApplyFeeUpdate"), gDrivers.ApplyAdjustFeeTemplate,
                         [this] { return ZCSaveData(qrySetMoney, QStringLiteral("SetMoney")); });
}

bool TfmProjectSet::StandardizeRadix() {
  return ApplyWithDriver(QStringLiteral("TfmProjectSet.StandardizeRadix"), gDrivers.RecalcAllContracts,
                         [this] { return ApplyRadixRows(); });
}

// ---- the other commands ----

void TfmProjectSet::ChooseBudgetProgram() {
  const QString chosen = widgets::Dialogs::GetOpenFileName(this, actExePath->text(), QFileInfo(BudgetProgramPath).path(),
                                                           QStringLiteral("运行程序(*)"));
  if (chosen.isEmpty()) return;
  const QString previous = BudgetProgramPath;
  BudgetProgramPath = chosen;
  if (!SaveBudgetProgramPath()) {
    BudgetProgramPath = previous;
    ShowMessageBox(QStringLiteral("程序路径保存失败，配置文件无法写入！"), 3);
    return;
  }
  edtExePath->setText(BudgetProgramPath);
}

void TfmProjectSet::SaveSettingsTemplate() {
  QString file = widgets::Dialogs::GetSaveFileName(this, actSaveMoban->text(), QString(), kTemplateFilter);
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".SZMB");
  if (QFileInfo::exists(file) && ShowMessageBox(QStringLiteral("当前目录下已存在此文件，是否覆盖？"), 6) != 1) return;
  gdDate->PostEditor();
  gdFormat->PostEditor();
  gdMoney->PostEditor();
  bool saved = false;
  try {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    db::DataSet* queries[] = {qrySetZD5, qrySetFormat, qrySetMoney, qryRadix};
    const auto& sections = SettingsTemplateSections();
    for (size_t i = 0; i < sections.size(); ++i) AddTemplateSection(document, *queries[i], sections[i].Member);
    saved = WriteJsonFile(file, document, QStringLiteral("工程设置保存失败"));
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("工程设置保存失败"), ErrorText(e));
  }
  ShowMessageBox(saved ? QStringLiteral("工程设置保存成功！") : QStringLiteral("工程设置保存失败！"), 4);
}

void TfmProjectSet::LoadSettingsTemplate() {
  const QString file = widgets::Dialogs::GetOpenFileName(this, actOpenMoban->text(), QString(), kTemplateFilter);
  if (file.isEmpty()) return;
  const QStringList failed = ImportSettingsTemplate(file);
  LoadSettings(TReload::Discard);
  SetSectionHeights();
  LoadDateFormatSetting();
  // The working database changed: the project file has yet to get it.
  if (failed.size() < int(SettingsTemplateSections().size())) ProjectModified = 1;
  if (!failed.isEmpty())
    ShowMessageBox(QStringLiteral("工程设置模板未能全部加载，以下部分保持原样：") + QLatin1Char('\n') +
                       failed.join(QLatin1Char('\n')),
                   3);
}

void TfmProjectSet::EditFormatValue(int row) {
  if (!qrySetFormat->Active() || row < 0 || row >= qrySetFormat->RecordCount()) return;
  if (!gFormatNoEditor) {
    ShowMessageBox(kUnderDevelopment, 1);
    return;
  }
  qrySetFormat->SetRecNo(row + 1);
  try {
    if (gFormatNoEditor(*qrySetFormat, this) && qrySetFormat->State() != db::DataSetState::Browse) qrySetFormat->Post();
  } catch (const std::exception& e) {
    if (qrySetFormat->State() != db::DataSetState::Browse) qrySetFormat->Cancel();
    WriteLog(QStringLiteral("TfmProjectSet.EditFormatValue"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("编号格式修改失败！"), e), 3);
  }
}

void TfmProjectSet::NavigateTo(int index) {
  if (index != 0 && index != 1) return;
  if (widgets::NavBarItem* item = nbProject->ItemByCaption(QStringLiteral("工程设置"))) nbProject->SelectItem(item);
  OpenProjectInfoGroupItem(index);
}
