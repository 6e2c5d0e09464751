/*
 * Adds and edits ledger entries of four kinds: contract, fee, non-fee and section. LoadEdit lists
 * the types; a new entry then goes through NextStep from the type page to the page of its kind,
 * while an existing row opens there directly. LoadEntry fills that page, and Entry() gathers it
 * back into one TLedgerEntry, which both ValidateEdit and SaveEdit use. FTaiType ties it all
 * together: it is the page index, the prefix of the box keys and the branch taken when loading and
 * gathering. The types themselves can be added, renamed and deleted from the type page.
 */
#include "app/contract/uContractEdit.h"

#include "app/contract/uCardFields.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QStringList kProfessions{"总承包", "安装工程", "地铁工程", "建筑工程", "市政工程", "园林建筑", "园林绿化", "装饰工程"};
// Indexed by kind minus one, so the order must follow kinds 1 to 4.
const char* const kEntryTitles[] = {"合同台账编辑", "费用类台账编辑", "非费用类台账编辑", "段落编辑"};

// A shift of zero days, used to pass a date through ShiftDateText; loading and gathering both go
// through here and so share one date form.
QString DateOf(const QString& stored) {
  QString text;
  ShiftDateText(stored, duDay, 0, text);
  return text;
}

QString Today() {
  QString text;
  ShiftDateToText(duDay, 0, text, QDate::currentDate());
  return text;
}

// Lays captions and editors out in two columns.
class PageGrid {
 public:
  explicit PageGrid(QWidget* page) : page_(page), grid_(new QGridLayout(page)) {}
  // A cell is one caption and editor pair, two cells to a row. On the contract page six fields
  // fill cells 0 to 5, the wide "摘要内容" takes cell 6, which is row 3, with its editor across
  // columns 1 to 3, and the count moves to 8, so the next field starts row 4.
  void Add(const QString& caption, QWidget* editor, bool required = false, bool wide = false) {
    // A wide field must start a row, so an odd cell is left blank before it.
    if (wide && cell_ % 2) ++cell_;
    const int row = cell_ / 2, column = (cell_ % 2) * 2;
    grid_->addWidget(new QLabel(required ? caption + QStringLiteral("<font color=red>*</font>") : caption, page_), row, column);
    grid_->addWidget(editor, row, column + 1, 1, wide ? 3 : 1);
    cell_ += wide ? 2 : 1;
  }
  // Gives the spare height to an empty row below the last one; without it the fields would spread
  // over the page.
  void End() { grid_->setRowStretch(cell_ / 2 + 1, 1); }

 private:
  QWidget* page_;
  QGridLayout* grid_;
  int cell_ = 0;
};

}  // namespace

// ---- TfmContractAddCT ----

TfmContractAddCT::TfmContractAddCT(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmContractAddCT"));
  setWindowTitle(QStringLiteral("自定义台账"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  cxRadioButton1 = new QRadioButton(QStringLiteral("费用类别台账"), this);
  cxRadioButton1->setObjectName(QStringLiteral("cxRadioButton1"));
  cxRadioButton1->setChecked(true);
  cxRadioButton2 = new QRadioButton(QStringLiteral("非费用类别台账"), this);
  cxRadioButton2->setObjectName(QStringLiteral("cxRadioButton2"));
  grid->addWidget(cxRadioButton1, 0, 0);
  grid->addWidget(cxRadioButton2, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("自定义名称："), this), 1, 0);
  cxTextEdit1 = new QLineEdit(this);
  cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
  grid->addWidget(cxTextEdit1, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);
  cxTextEdit1->setMinimumWidth(220);
  // As large as its few controls, not the size of the base window.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The name is tested only on accept. When renaming, the type's own GUID is passed along so that it
// can be told from the others; when adding, that argument is empty.
void TfmContractAddCT::done(int result) {
  if (result == QDialog::Accepted && LedgerTypeNameTaken(cxTextEdit1->text(), FEditMode == 2 ? FEditGUID : QString())) {
    ShowMessageBox(QStringLiteral("当前台账名称已存在，请重新填写！"), 4);
    cxTextEdit1->setFocus();
    return;
  }
  TfmBaseForm::done(result);
}

// ---- TfmContractEdit ----

TfmContractEdit::TfmContractEdit(QWidget* parent) : TfmBaseEdit(parent) {
  setObjectName(QStringLiteral("TfmContractEdit"));
  resize(760, 520);
  auto* body = new QWidget(this);
  auto* outer = new QVBoxLayout(body);
  lblTitle = new QLabel(QStringLiteral("台账编辑"), body);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont bold = lblTitle->font();
  bold.setBold(true);
  lblTitle->setFont(bold);
  outer->addWidget(lblTitle);
  // The order of addPage calls matters: the type page is 0 and the pages after it are 1 to 4,
  // because NextStep and LoadEdit use the kind as the index.
  pages = new QStackedWidget(body);
  pages->setObjectName(QStringLiteral("pages"));
  outer->addWidget(pages, 1);

  // Type page.
  auto* typePage = new QWidget(pages);
  auto* typeLayout = new QVBoxLayout(typePage);
  auto* note = new QLabel(QStringLiteral("说明：\n台账合同（业主：总包合同、专业分包；施工单位：总包、分包）\n"
                                         "费用类别台账：签证、变更、索赔\n非费用类别台账：往来函件"),
                          typePage);
  typeLayout->addWidget(note);
  auto* scroll = new QScrollArea(typePage);
  scroll->setObjectName(QStringLiteral("scrollTypes"));
  scroll->setWidgetResizable(true);
  typeList = new QWidget(scroll);
  typeListLayout = new QVBoxLayout(typeList);
  // This stretch stays last; LoadTypes and AddCustomType insert their buttons at count() - 1, just
  // above it, which keeps the list packed at the top.
  typeListLayout->addStretch(1);
  scroll->setWidget(typeList);
  typeLayout->addWidget(scroll, 1);
  // The button ids are positions in types_, so the two must be changed together.
  RdoGp_TaiType = new QButtonGroup(this);
  auto* nexus = new QGroupBox(QStringLiteral("费用台账金额归属"), typePage);
  auto* nexusLayout = new QHBoxLayout(nexus);
  rbInside = new QRadioButton(QStringLiteral("合同内"), nexus);
  rbInside->setChecked(true);
  rbOutside = new QRadioButton(QStringLiteral("合同外"), nexus);
  nexusLayout->addWidget(rbInside);
  nexusLayout->addWidget(rbOutside);
  // Not shown, but still in use: LoadEntry reads it for a new fee entry and sets it from an
  // existing one. Inside is checked at the start, so a new entry gets 0.
  nexus->hide();
  typeLayout->addWidget(nexus);
  auto* typeMenu = new QMenu(this);
  typeMenu->addAction(QStringLiteral("修改"), this, &TfmContractEdit::RenameSelectedType)->setObjectName(QStringLiteral("N1"));
  typeMenu->addAction(QStringLiteral("删除"), this, &TfmContractEdit::DeleteSelectedType)->setObjectName(QStringLiteral("N2"));
  typeList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(typeList, &QWidget::customContextMenuRequested, this,
          [this, typeMenu](const QPoint& pos) { typeMenu->popup(typeList->mapToGlobal(pos)); });
  pages->addWidget(typePage);

  // Registers each box under "page.column", for example "1.Code". The part after the dot is also
  // the database column for most boxes, which lets LoadEntry and Entry() work from plain lists of
  // column names; renaming a key here means changing those lists too.
  auto line = [this](QWidget* page, const QString& key, bool readOnly = false) {
    auto* e = new QLineEdit(page);
    e->setObjectName(key);
    e->setReadOnly(readOnly);
    boxes.insert(key, e);
    return e;
  };
  auto combo = [](QWidget* page, const QStringList& items) {
    auto* c = new QComboBox(page);
    c->addItems(items);
    return c;
  };

  // Contract page.
  auto* contract = new QWidget(pages);
  PageGrid c(contract);
  c.Add(QStringLiteral("台账编号"), line(contract, "1.Code"), true);
  c.Add(QStringLiteral("台账名称"), line(contract, "1.Name"), true);
  c.Add(QStringLiteral("编制日期"), line(contract, "1.MakeDate"));
  c.Add(QStringLiteral("开工日期"), line(contract, "1.KGDate"));
  c.Add(QStringLiteral("竣工日期"), line(contract, "1.JGDate"));
  c.Add(QStringLiteral("专业类别"), cbbHTZYLB = combo(contract, kProfessions));
  c.Add(QStringLiteral("摘要内容"), line(contract, "1.ZhaiYao"), false, true);
  c.Add(QStringLiteral("金额(元)"), line(contract, "1.Money", true));
  // Display only. Entry() does not put the amount into the companion values, so a save from this
  // card does not send it.
  boxes["1.Money"]->setEnabled(false);
  c.Add(QStringLiteral("原始单据编号"), line(contract, "1.OldBillSN"));
  c.Add(QStringLiteral("编 制 人"), line(contract, "1.MakeMan"));
  c.Add(QStringLiteral("发包单位"), line(contract, "1.FBDW"));
  c.Add(QStringLiteral("承包单位"), line(contract, "1.CBDW"));
  c.Add(QStringLiteral("自定义类别"), line(contract, "1.ZDY1"));
  c.Add(QStringLiteral("合同计价方式"), CbbJJFS = combo(contract, {"固定总价", "固定单价", "可调合同价", "成本加酬金"}));
  CbbJJFS->setCurrentText(QStringLiteral("固定单价"));
  // Kept off the grid and hidden, yet it carries ZJLB: LoadEntry shows the stored choice in it and
  // Entry() writes it back.
  CbbZJLX = combo(contract, {"费用项组价", "子费用项组价"});
  CbbZJLX->hide();
  c.Add(QStringLiteral("联系方式"), line(contract, "1.LinkMan"));
  c.Add(QStringLiteral("工期(日历天)"), line(contract, "1.GongQi"));
  c.Add(QStringLiteral("建筑面积(m2)"), line(contract, "1.JZMJ"));
  c.Add(QStringLiteral("争议金额"), line(contract, "1.Dispute", true));
  boxes["1.Dispute"]->setEnabled(false);
  c.Add(QStringLiteral("监理单位"), line(contract, "1.JLDW"));
  c.Add(QStringLiteral("监理人员"), line(contract, "1.JLRY"));
  c.Add(QStringLiteral("过控单位"), line(contract, "1.GKDW"));
  c.Add(QStringLiteral("过控人员"), line(contract, "1.GKRY"));
  c.Add(QStringLiteral("备    注"), line(contract, "1.Memo"), false, true);
  c.End();
  pages->addWidget(contract);

  // Fee-category page.
  auto* fee = new QWidget(pages);
  PageGrid f(fee);
  f.Add(QStringLiteral("工程名称"), line(fee, "2.GCName", true));
  f.Add(QStringLiteral("台账名称"), line(fee, "2.Name"), true);
  f.Add(QStringLiteral("摘要"), line(fee, "2.ZY"));
  f.Add(QStringLiteral("图号"), line(fee, "2.TH"));
  f.Add(QStringLiteral("施工部位"), line(fee, "2.SGBW"));
  f.Add(QStringLiteral("专业类别"), CbbZYLB = combo(fee, kProfessions));
  f.Add(QStringLiteral("编码"), line(fee, "2.Code"), true);
  f.Add(QStringLiteral("日期"), line(fee, "2.BZDate"));
  f.Add(QStringLiteral("台账类型"), line(fee, "2.Type", true));
  f.Add(QStringLiteral("备    注"), line(fee, "2.Remarks"));
  mmXXNR = new QPlainTextEdit(fee);
  f.Add(QStringLiteral("现场签证详细内容"), mmXXNR, false, true);
  // Holds the linked contract's name so that it survives loading and saving, although nobody can
  // edit it on this page.
  edtHTName = line(fee, "2.GLHT", true);
  edtHTName->hide();  // its chooser belongs to the visa windows
  f.End();
  pages->addWidget(fee);

  // Non-fee page.
  auto* letter = new QWidget(pages);
  PageGrid l(letter);
  l.Add(QStringLiteral("文档编号"), line(letter, "3.Code"), true);
  l.Add(QStringLiteral("文档名称"), line(letter, "3.Name"), true);
  l.Add(QStringLiteral("资料类别"), line(letter, "3.ZLLB"));
  l.Add(QStringLiteral("发文单位"), line(letter, "3.FWUnit"));
  l.Add(QStringLiteral("收到日期"), line(letter, "3.SDDate"));
  l.Add(QStringLiteral("编制日期"), line(letter, "3.BZDate"));
  l.Add(QStringLiteral("原始单据编号"), line(letter, "3.YSDJBH"));
  l.Add(QStringLiteral("编制人"), line(letter, "3.BZR"));
  l.Add(QStringLiteral("台账类型"), line(letter, "3.Type", true));
  // The linked contract and the pricing kind are kept, not edited here.
  line(letter, "3.GLHT", true)->hide();
  line(letter, "3.ZJLB", true)->hide();
  mmJYNR = new QPlainTextEdit(letter);
  l.Add(QStringLiteral("简要内容"), mmJYNR, false, true);
  mmRemark = new QPlainTextEdit(letter);
  l.Add(QStringLiteral("备注"), mmRemark, false, true);
  l.End();
  pages->addWidget(letter);

  // Section page.
  auto* section = new QWidget(pages);
  PageGrid s(section);
  s.Add(QStringLiteral("段落名称"), line(section, "4.Name"), true);
  s.End();
  pages->addWidget(section);

  // Runs after all pages are built, because the boxes are looked up by key. ValidateEdit checks
  // the dates again before saving.
  for (const char* date : {"1.MakeDate", "1.KGDate", "1.JGDate", "2.BZDate", "3.SDDate", "3.BZDate"})
    GuardDateBox(boxes.value(QLatin1String(date)));

  // The base form's first layout item gives way to this form's body, so this relies on the base
  // keeping its content area first. The other items, the bottom strip among them, stay below.
  if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
    delete layout->takeAt(0);
    layout->insertWidget(0, body, 1);
  }
  // The bottom strip: "增加自定义台账" and "下一步" before the base buttons.
  if (auto* strip = qobject_cast<QHBoxLayout*>(plD->layout())) {
    BtnAddCusTom = new QPushButton(QStringLiteral("增加自定义台账"), plD);
    BtnAddCusTom->setObjectName(QStringLiteral("BtnAddCusTom"));
    btnNext = new QPushButton(QStringLiteral("下一步"), plD);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    strip->insertWidget(1, BtnAddCusTom);
    // The index of btnOK is looked up after the first insertion has shifted the strip, so btnNext
    // lands directly before it.
    strip->insertWidget(strip->indexOf(btnOK), btnNext);
  }
  connect(btnNext, &QPushButton::clicked, this, &TfmContractEdit::NextStep);
  connect(BtnAddCusTom, &QPushButton::clicked, this, &TfmContractEdit::AddCustomType);
}

// Null when the kind has no such box: a section has no code, and kind 0 has neither. Callers test
// the result before using it.
QLineEdit* TfmContractEdit::CodeBox() const { return boxes.value(QString::number(FTaiType) + ".Code"); }
QLineEdit* TfmContractEdit::NameBox() const { return boxes.value(QString::number(FTaiType) + ".Name"); }

// Rebuilds the buttons and types_ from the table. It is used for the first load and again after a
// deletion, so old buttons are removed first.
void TfmContractEdit::LoadTypes() {
  for (QAbstractButton* b : RdoGp_TaiType->buttons()) {
    RdoGp_TaiType->removeButton(b);
    delete b;
  }
  types_.clear();
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("Select GUIDA, Name, TaiType From ContractFYTaiCustom Where IfNull(IsDel,0) >= 0 Order By SID"));
  q.Open();
  int preselected = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    TypeItem item{q.Fields(0).AsString(), q.Fields(1).AsString(), static_cast<int>(q.Fields(2).AsInteger())};
    // Taken before the push, so the size is the index this item is about to get.
    if (item.guid == FTypeGUID) preselected = static_cast<int>(types_.size());
    auto* button = new QRadioButton(item.name, typeList);
    RdoGp_TaiType->addButton(button, static_cast<int>(types_.size()));
    typeListLayout->insertWidget(typeListLayout->count() - 1, button);
    types_.push_back(item);
  }
  // Editing selects the row's own type, or the first one if that type is no longer listed. An
  // empty table leaves nothing selected, and SelectedType() then returns -1.
  if (!types_.empty()) RdoGp_TaiType->button(FEditMode == 2 ? preselected : 0)->setChecked(true);
}

// QButtonGroup gives -1 when nothing is checked; callers must test for it before indexing types_.
int TfmContractEdit::SelectedType() const { return RdoGp_TaiType->checkedId(); }

QStringList TfmContractEdit::TypeNames() const {
  QStringList names;
  for (const TypeItem& t : types_) names << t.name;
  return names;
}

// Exact comparison, and the first match wins. Without a match the selection stays as it was.
bool TfmContractEdit::SelectType(const QString& name) {
  for (size_t i = 0; i < types_.size(); ++i)
    if (types_[i].name == name) {
      RdoGp_TaiType->button(static_cast<int>(i))->setChecked(true);
      return true;
    }
  return false;
}

void TfmContractEdit::ShowTypePage() {
  FOnTypePage = true;
  pages->setCurrentIndex(0);
  lblTitle->setText(QStringLiteral("台账编辑"));
  btnNext->setText(QStringLiteral("下一步"));
  BtnAddCusTom->setVisible(true);
  // Nothing can be saved from the type page; ValidateEdit refuses there as well.
  btnOK->setEnabled(false);
}

// Types are loaded before anything else because LoadEntry looks names up in types_. Adding stops
// on the type page with kind 0 until NextStep sets one.
void TfmContractEdit::LoadEdit() {
  LoadTypes();
  ShowTypePage();
  if (FEditMode == 1) {
    FTaiType = 0;
    return;
  }
  // Without these buttons an existing row cannot be moved to another kind.
  btnNext->hide();
  BtnAddCusTom->hide();
  // Any other kind leaves the type page up with btnOK disabled, since there is no page or title
  // for it.
  if (FTaiType >= 1 && FTaiType <= 4) {
    // Edit mode opens on the row's own kind.
    FOnTypePage = false;
    pages->setCurrentIndex(FTaiType);
    lblTitle->setText(QString::fromUtf8(kEntryTitles[FTaiType - 1]));
    btnOK->setEnabled(true);
    LoadEntry();
  }
}

// One button serves both directions, told apart by FOnTypePage. Going back and forward again
// reruns LoadEntry, which for a new entry draws a new GUID and, on the contract page, clears what
// was typed.
void TfmContractEdit::NextStep() {
  if (!FOnTypePage) {
    ShowTypePage();
    return;
  }
  const int index = SelectedType();
  if (index < 0) return;
  const int kind = types_[static_cast<size_t>(index)].taiType;
  // The kind comes from the table and is about to index both the pages and kEntryTitles, so values
  // outside 1 to 4 stop here.
  if (kind < 1 || kind > 4) {
    ShowMessageBox(QStringLiteral("台账类型错误！"), 4);
    return;
  }
  FTaiType = kind;
  FOnTypePage = false;
  pages->setCurrentIndex(kind);
  lblTitle->setText(QString::fromUtf8(kEntryTitles[kind - 1]));
  btnNext->setText(QStringLiteral("上一步"));
  BtnAddCusTom->setVisible(false);
  btnOK->setEnabled(true);
  LoadEntry();
}

// Fills the page of FTaiType and settles the state that Entry() needs but no box shows:
// FEntryGUID, FLinkedContractGUID and FFeeNexus. New entries get suggestions, existing ones their
// stored values.
void TfmContractEdit::LoadEntry() {
  const int index = SelectedType();
  const QString typeName = index >= 0 ? types_[static_cast<size_t>(index)].name : QString();
  // A row that already exists shows the type it was saved with, found by GUID; otherwise the name
  // of the checked type is shown.
  if (FEditMode == 2 || FEditSID > 0) {
    for (const TypeItem& t : types_)
      if (t.guid == FTypeGUID) boxes["2.Type"]->setText(t.name), boxes["3.Type"]->setText(t.name);
  } else {
    boxes["2.Type"]->setText(typeName);
    boxes["3.Type"]->setText(typeName);
  }
  // The anchor row: the future parent of a new child, or the edited row itself.
  db::Query anchor(&dmData().ConJS);
  anchor.SetSQL(QStringLiteral("Select GUIDA, Name, TaiType, FYTaiNexus From ContractHT Where IsDel >= 0 And SID = :S"));
  anchor.SetParam(QStringLiteral("S"), FEditMode == 2 ? FEditSID : FAnchor.SID);
  anchor.Open();
  // Stays empty when the anchor row is absent or deleted; the reads below then look for an empty
  // GUID.
  const QString anchorGuid = anchor.IsEmpty() ? QString() : anchor.Fields(0).AsString();

  // Returns the query open, and it lives as long as the caller's pointer. The table name is one of
  // the literals below, while the GUID goes in as a parameter.
  auto read = [](const char* table, const QString& guid) {
    auto q = std::make_unique<db::Query>(&dmData().ConJS);
    q->SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And GUIDA = :G").arg(QLatin1String(table)));
    q->SetParam(QStringLiteral("G"), guid);
    q->Open();
    return q;
  };
  // Columns missing from either the boxes or the query are passed over, so a list may name a
  // column that one side lacks.
  auto fill = [this](db::Query& q, const QString& prefix, const QStringList& columns) {
    for (const QString& column : columns)
      if (QLineEdit* box = boxes.value(prefix + column); box && q.FindField(column))
        box->setText(q.FieldByName(column).AsString());
  };
  const bool isNew = FEditMode == 1;
  QString code;
  switch (FTaiType) {
    case 1:
      if (isNew) {
        // Clears only line boxes with this page's prefix; the drop-downs are not in the map and
        // keep their choice unless set below.
        for (const QString& key : boxes.keys())
          if (key.startsWith(QStringLiteral("1."))) boxes[key]->clear();
        // FNowNo is filled together with the suggested code and handed to InsertLedgerEntry on
        // saving. Contracts use number format 1, fee entries 4 and letters 8; if no number comes
        // back, the box is not filled.
        if (GetNextFormatNo(1, FNowNo, code)) boxes["1.Code"]->setText(code);
        cbbHTZYLB->setCurrentText(SysInfo.ZY);
        boxes["1.MakeMan"]->setText(SysInfo.MakeName);
        boxes["1.MakeDate"]->setText(Today());
        // Chosen before saving, so checking and inserting use the same GUID and SaveEdit can
        // report it as FResultGUID.
        FEntryGUID = NewGUIDString();
      } else {
        auto q = read("ContractHTA", anchorGuid);
        FEntryGUID = anchorGuid;
        if (!q->IsEmpty()) {
          fill(*q, "1.", {"Code", "Name", "MakeMan", "Money", "ZhaiYao", "CBDW", "FBDW", "LinkMan", "OldBillSN", "Memo",
                          "GongQi", "JZMJ", "ZDY1", "JLDW", "JLRY", "GKDW", "GKRY"});
          ShowStoredChoice(CbbJJFS, q->FieldByName("JJFS").AsString());
          ShowStoredChoice(cbbHTZYLB, q->FieldByName("ZYLB").AsString());
          ShowStoredChoice(CbbZJLX, q->FieldByName("ZJLB").AsString());
          for (const char* date : {"MakeDate", "KGDate", "JGDate"})
            boxes[QStringLiteral("1.") + QLatin1String(date)]->setText(DateOf(q->FieldByName(QLatin1String(date)).AsString()));
        }
      }
      break;
    case 2:
      if (isNew) {
        // Looks the anchor up among the contracts. If it is not one, both the link and the shown
        // name stay empty.
        auto contract = read("ContractHTA", anchorGuid);
        edtHTName->setText(contract->IsEmpty() ? QString() : contract->FieldByName("Name").AsString());
        FLinkedContractGUID = contract->IsEmpty() ? QString() : contract->FieldByName("GUIDA").AsString();
        if (GetNextFormatNo(4, FNowNo, code)) boxes["2.Code"]->setText(code);
        boxes["2.GCName"]->setText(ProjectName);
        FEntryGUID = NewGUIDString();
        // 0 is inside the contract and 1 outside; the edit branch maps it back in the same way,
        // treating everything but 1 as inside.
        FFeeNexus = rbInside->isChecked() ? 0 : 1;
      } else {
        auto q = read("ContractQZA", anchorGuid);
        FEntryGUID = anchorGuid;
        FFeeNexus = anchor.IsEmpty() ? 0 : static_cast<int>(anchor.Fields(3).AsInteger());
        (FFeeNexus == 1 ? rbOutside : rbInside)->setChecked(true);
        // The ledger row exists without its companion row. Only a fresh code is suggested, and the
        // other fee fields are not loaded.
        if (q->IsEmpty()) {
          if (GetNextFormatNo(4, FNowNo, code)) boxes["2.Code"]->setText(code);
        } else {
          fill(*q, "2.", {"GCName", "GLHT", "Name", "ZY", "Code", "TH", "SGBW", "Remarks"});
          ShowStoredChoice(CbbZYLB, q->FieldByName("ZYLB").AsString());
          mmXXNR->setPlainText(q->FieldByName("JYNR").AsString());
          boxes["2.BZDate"]->setText(DateOf(q->FieldByName("BZDate").AsString()));
          FLinkedContractGUID = q->FieldByName("GLHTID").AsString();
        }
      }
      break;
    case 3:
      if (isNew) {
        if (GetNextFormatNo(8, FNowNo, code)) boxes["3.Code"]->setText(code);
        FEntryGUID = NewGUIDString();
        FLinkedContractGUID.clear();  // no contract named, none linked
      } else {
        auto q = read("ContractHJA", anchorGuid);
        FEntryGUID = anchorGuid;
        if (!q->IsEmpty()) {
          fill(*q, "3.", {"Code", "Name", "BZR", "ZLLB", "YSDJBH", "FWUnit", "GLHT", "ZJLB"});
          mmJYNR->setPlainText(q->FieldByName("ZYNR").AsString());
          mmRemark->setPlainText(q->FieldByName("Remarks").AsString());
          boxes["3.BZDate"]->setText(DateOf(q->FieldByName("BZDate").AsString()));
          boxes["3.SDDate"]->setText(DateOf(q->FieldByName("SDDate").AsString()));
          FLinkedContractGUID = q->FieldByName("GLHTID").AsString();
        }
      }
      break;
    case 4:
      if (isNew) {
        FEntryGUID = NewGUIDString();
      } else {
        // A section has no companion table here; its name comes from the anchor row itself.
        FEntryGUID = anchorGuid;
        boxes["4.Name"]->setText(anchor.IsEmpty() ? QString() : anchor.Fields(1).AsString());
      }
      break;
    default:
      break;
  }
  if (QLineEdit* name = NameBox()) name->setFocus();
}

// Builds the entry from the controls alone, without touching the database, so it can be called for
// the check and again for the save. The remark is also set on the entry itself, beside the
// companion column.
TLedgerEntry TfmContractEdit::Entry() const {
  TLedgerEntry e;
  e.taiType = FTaiType;
  e.guid = FEntryGUID;
  const int index = SelectedType();
  // Editing keeps the stored type even if another button is checked; adding takes the checked one,
  // or empty when there is none.
  e.typeGuid = FEditMode == 2 ? FTypeGUID : (index >= 0 ? types_[static_cast<size_t>(index)].guid : QString());
  // The key must be one registered in the constructor, because the looked-up pointer is used
  // without a test.
  auto text = [this](const QString& key) { return boxes.value(key)->text(); };
  if (FTaiType == 4) {
    e.name = text("4.Name");
    e.remark = text("1.Memo");
    return e;
  }
  const QString prefix = QString::number(FTaiType) + ".";
  e.code = text(prefix + "Code");
  e.name = text(prefix + "Name");
  // Keyed by column name. A column left out of this map is not passed to the save at all, so a new
  // box needs an entry here as well as in LoadEntry.
  QVariantMap& m = e.companion;
  if (FTaiType == 1) {
    for (const char* column : {"ZhaiYao", "CBDW", "FBDW", "LinkMan", "MakeMan", "OldBillSN", "Memo", "GongQi", "JZMJ",
                               "ZDY1", "JLDW", "JLRY", "GKDW", "GKRY"})
      m.insert(QLatin1String(column), text(prefix + QLatin1String(column)));
    for (const char* date : {"MakeDate", "KGDate", "JGDate"})
      m.insert(QLatin1String(date), DateOf(text(prefix + QLatin1String(date))));
    m.insert(QStringLiteral("JJFS"), CbbJJFS->currentText());
    m.insert(QStringLiteral("ZYLB"), cbbHTZYLB->currentText());
    m.insert(QStringLiteral("ZJLB"), CbbZJLX->currentText());
    e.remark = text("1.Memo");
  } else if (FTaiType == 2) {
    for (const char* column : {"GCName", "GLHT", "ZY", "TH", "SGBW", "Remarks"})
      m.insert(QLatin1String(column), text(prefix + QLatin1String(column)).trimmed());
    m.insert(QStringLiteral("BZDate"), DateOf(text("2.BZDate")));
    m.insert(QStringLiteral("ZYLB"), CbbZYLB->currentText());
    m.insert(QStringLiteral("JYNR"), mmXXNR->toPlainText().trimmed());
    m.insert(QStringLiteral("GLHTID"), FLinkedContractGUID);
    // Owner and operation values are supplied for new entries only; an update leaves them out of
    // the map.
    if (FEditMode == 1) {
      m.insert(QStringLiteral("GUIDB"), FOwnerGUID);
      m.insert(QStringLiteral("AOperType"), FOperType);
      m.insert(QStringLiteral("ABillType"), FBillType);
      m.insert(QStringLiteral("AIEditID"), FEditID);
    }
    e.remark = text("2.Remarks");
    // Set for fee entries alone; the other kinds keep the default of TLedgerEntry.
    e.feeNexus = FFeeNexus;
  } else if (FTaiType == 3) {
    for (const char* column : {"BZR", "ZLLB", "YSDJBH", "FWUnit", "GLHT", "ZJLB"})
      m.insert(QLatin1String(column), text(prefix + QLatin1String(column)));
    m.insert(QStringLiteral("BZDate"), DateOf(text("3.BZDate")));
    m.insert(QStringLiteral("SDDate"), DateOf(text("3.SDDate")));
    m.insert(QStringLiteral("ZYNR"), mmJYNR->toPlainText());
    m.insert(QStringLiteral("Remarks"), mmRemark->toPlainText());
    m.insert(QStringLiteral("GLHTID"), FLinkedContractGUID);
    if (FEditMode == 1) m.insert(QStringLiteral("GUIDB"), FOwnerGUID);
    e.remark = mmRemark->toPlainText();
  }
  return e;
}

// Stops at the first problem: type page, then dates, then the entry's own rules. Only the page in
// front has its dates checked.
bool TfmContractEdit::ValidateEdit() {
  if (FOnTypePage) return false;
  if (!CheckDateBoxes(pages->currentWidget())) return false;
  // Also an update when adding with a row already named by FEditSID, except for letters. With
  // FEditMode 1 and FEditSID 57, kind 1 updates row 57 while kind 3 inserts. SaveEdit repeats this
  // expression and must stay equal to it, or an entry would be checked as one thing and saved as
  // another.
  const bool update = FEditMode == 2 || (FEditSID > 0 && FTaiType != 3);
  const TLedgerPlace place = update ? PlaceOfRow(FEditSID) : PlaceOfNewEntry(FAddAsChild, FAnchor.DataID);
  // On an update the entry's own GUID goes along so the check can tell the row from its
  // neighbours; a new entry passes an empty one.
  const TLedgerEntryProblem problem = CheckLedgerEntry(Entry(), place, update ? FEntryGUID : QString());
  if (problem.Ok()) return true;
  ShowMessageBox(problem.text, problem.boxKind);
  // Puts the cursor on the box at fault. Box kind 4 also selects its text, so typing replaces it.
  if (QLineEdit* box = problem.onCode ? CodeBox() : NameBox()) {
    box->setFocus();
    if (problem.boxKind == 4) box->selectAll();
  }
  return false;
}

bool TfmContractEdit::SaveEdit() {
  const bool update = FEditMode == 2 || (FEditSID > 0 && FTaiType != 3);
  // Gathered once, before the transaction starts, so the saved row and FResultGUID come from the
  // same values.
  const TLedgerEntry entry = Entry();
  QString error;
  // The insert or update runs inside the transaction, and a failure comes back as false with the
  // reason in error. A new entry goes under the anchor when added as a child, otherwise its parent
  // is given as -1.
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmContractEdit.SaveInput"), [&] {
    if (update)
      UpdateLedgerEntry(entry, FEditSID);
    else
      InsertLedgerEntry(entry, FAddAsChild ? FAnchor.SID : -1, FNowNo);
  }, error);
  if (!saved) {
    // Nothing of the entry went in; the card stays open with what was typed.
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存台账失败！"), error), 3);
    return false;
  }
  // Set only after a successful save, so a caller does not find the GUID of an entry that was not
  // stored.
  FResultGUID = entry.guid;
  return true;
}

void TfmContractEdit::AddCustomType() {
  TfmContractAddCT dialog(this);
  dialog.FEditMode = 1;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  try {
    const QString name = dialog.cxTextEdit1->text().trimmed();
    // Custom types are fee (2) or non-fee (3); contract and section types cannot be made here.
    const int kind = dialog.cxRadioButton1->isChecked() ? 2 : 3;
    // The table comes first: if this throws, no button or list item has been added and the page
    // still matches the database.
    const QString guid = AddLedgerType(name, kind);
    auto* button = new QRadioButton(name, typeList);
    // The id is the size before the push below, which is the index the new item then takes.
    // Swapping the two would make SelectedType() point one past it.
    RdoGp_TaiType->addButton(button, static_cast<int>(types_.size()));
    typeListLayout->insertWidget(typeListLayout->count() - 1, button);
    types_.push_back({guid, name, kind});
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorMessage(QStringLiteral("增加自定义台账失败！"), e), 3);
  }
}

void TfmContractEdit::RenameSelectedType() {
  const int index = SelectedType();
  if (index < 0) return;
  // A reference into types_, written to after the dialog closes; it would dangle if the list were
  // reloaded or extended in between.
  TypeItem& item = types_[static_cast<size_t>(index)];
  if (IsSystemLedgerType(item.name)) {
    ShowMessageBox(QStringLiteral("不能修改系统定义的类型名称！"), 1);
    return;
  }
  TfmContractAddCT dialog(this);
  dialog.FEditMode = 2;
  // Lets the dialog's name check leave this type out, so confirming the name unchanged is not
  // reported as taken.
  dialog.FEditGUID = item.guid;
  dialog.cxTextEdit1->setText(item.name);
  (item.taiType == 3 ? dialog.cxRadioButton2 : dialog.cxRadioButton1)->setChecked(true);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  try {
    const QString name = dialog.cxTextEdit1->text().trimmed();
    const int kind = dialog.cxRadioButton1->isChecked() ? 2 : 3;
    // Stored first, then copied into the list and the button, so an exception leaves the old name
    // showing.
    RenameLedgerType(item.guid, name, kind);
    item.name = name;
    item.taiType = kind;
    RdoGp_TaiType->button(index)->setText(name);
    FTypesChanged = true;
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorMessage(QStringLiteral("修改自定义台账失败！"), e), 3);
  }
}

void TfmContractEdit::DeleteSelectedType() {
  const int index = SelectedType();
  if (index < 0) return;
  const QString name = types_[static_cast<size_t>(index)].name;
  QString refusal;
  try {
    // An empty result means the type was deleted. A refusal and an exception both end up as text
    // and share the message below.
    refusal = DeleteLedgerType(name);
  } catch (const std::exception& e) {
    refusal = ErrorMessage(QStringLiteral("删除自定义台账失败！"), e);
  }
  if (!refusal.isEmpty()) {
    ShowMessageBox(refusal, 1);
    return;
  }
  FTypesChanged = true;
  // A full reload renumbers the buttons; removing just one would leave the later ids out of step
  // with types_.
  LoadTypes();
}
