// How the settlement sheets look and which of their cells open: row colours, blank and percent
// texts, per-row editors, the red stage quantities, the formula buttons of the fee tables and the
// beyond-risk panels under the itemised works and the unit-price measures.
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkDisplay.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uGSCom.h"
#include "app/tools/uCommon.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace settlement;

namespace {

// Installs the drawing, text and editor hooks on the settlement lists, and runs the formula
// buttons and the beyond-risk panels. WireSheetDisplay binds the hooks; when a cell is drawn or
// opened, they read the node's current values and leave the decision to rule functions such as
// DisplayText and CellEditor. EditFeeFormulaCell stores an edited formula, then recalculates the
// rows and, for the adjustment tables, their summaries. ShowBeyondRiskPanel follows the focused
// bill row and shows either a hint label or the breakdown list, remembering in the label's Tag
// which row's breakdown is loaded.
constexpr int kColorIdTag = 7;
const QColor kStagesOver(Qt::red);

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// Gives an empty string for a missing field as well as for a closed or empty dataset, so callers
// need no checks of their own.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && HasRows(d) ? f->AsString() : QString();
}

QVariant NodeValue(const widgets::TreeList& list, const QModelIndex& index, const char* field) {
  return list.NodeOf(index).Value(QLatin1String(field));
}

// The column is found by name, built from the list's object name: TreeList_JSCSXM needs a column
// called TreeList_JSCSXMColorID with Tag 7. Renaming either one silently turns off the indent
// colours.
bool HasColorIdColumn(const widgets::TreeList& list) {
  const widgets::GridColumn* column = list.ColumnByName(list.objectName() + QStringLiteral("ColorID"));
  return column && column->Tag() == kColorIdTag;
}

// Gathers what the editor rules need to know about one row. ProID and IsType stay invalid when
// null or blank, so the rules can tell a missing value from 0; the other fields are converted to
// plain numbers and trimmed or plain text.
TRowFacts FactsOf(const widgets::TreeList& list, const QModelIndex& index) {
  const widgets::TreeNode node = list.NodeOf(index);
  TRowFacts row;
  const auto value = [&](const char* field) {
    const QVariant v = node.Value(QLatin1String(field));
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
  };
  row.ProID = value("ProID");
  row.IsType = value("IsType");
  row.FXWPriceTag = VarToIntDef(node.Value(QStringLiteral("FXWPriceTag")));
  row.JSFS = VarToStrSafe(node.Value(QStringLiteral("JSFS"))).trimmed();
  row.JSGS = VarToStrSafe(node.Value(QStringLiteral("JSGS"))).trimmed();
  row.JSGCL = VarToFloatSafe(node.Value(QStringLiteral("JSGCL")));
  row.JSSL = VarToFloatSafe(node.Value(QStringLiteral("JSSL")));
  row.Name = VarToStrSafe(node.Value(QStringLiteral("Name")));
  return row;
}

// The text hooks of a list's columns.
void BindDisplayTexts(widgets::ColumnView& view, TSheetList kind, const widgets::TreeList* tree) {
  for (int i = 0; i < view.ColumnCount(); ++i) {
    widgets::GridColumn* column = view.Column(i);
    const QString field = column->FieldName();
    // IsTZ gets a hook on these two kinds even when DisplayTextKind has no rule for it.
    const bool adjustedMark = field == QLatin1String("IsTZ") && (kind == TSheetList::Items || kind == TSheetList::UnitMeasures);
    // Columns without a text rule keep their default text and get no hook.
    if (!adjustedMark && DisplayTextKind(kind, field) < 0) continue;
    // Everything is captured by value because the hook outlives this loop. Without a tree there is
    // no row kind to read, and DisplayText receives 0.
    column->OnGetDisplayText = [kind, field, tree](const QModelIndex& index, QString& text) {
      const int proID = tree ? VarToIntDef(NodeValue(*tree, index, "ProID")) : 0;
      text = DisplayText(kind, field, text, proID);
    };
  }
}

// Cells of the ruled columns open as the list's rules decide, row by row.
void BindCellEditors(widgets::TreeList& tree, TSheetList kind, const QStringList* labourTemplates) {
  const QStringList ruled = RuledColumns(kind);
  // A kind without ruled columns leaves the list's options untouched, so it does not become
  // editable here.
  if (ruled.isEmpty()) return;
  widgets::ViewOptions options = tree.Options();
  options.editing = true;
  tree.SetOptions(options);
  for (const QString& field : ruled)
    if (widgets::GridColumn* column = tree.ColumnByFieldName(field)) column->SetEditing(true);
  // The template names are held by pointer and read each time an editor is asked for, so names
  // loaded after the wiring are seen. The list they point to must live as long as the tree.
  tree.OnGetEditProperties = [&tree, kind, labourTemplates](const QModelIndex& index, widgets::GridColumn& column,
                                                            widgets::EditorProperties& properties) {
    const std::optional<widgets::EditorProperties> decided =
        CellEditor(kind, column.FieldName(), FactsOf(tree, index), labourTemplates ? *labourTemplates : QStringList());
    // Without a decision the column's own editor properties stay in force.
    if (decided) properties = *decided;
  };
}

void DrawIndentByKind(widgets::TreeList& tree, widgets::IndentDrawInfo& info, bool dataCellColours) {
  if (!HasColorIdColumn(tree)) return;
  const QVariant kind = NodeValue(tree, info.index, "ColorID");
  info.background = dataCellColours ? RowKindColor(kind) : IndentColour(kind);
}

}  // namespace

void TfmFinishWorkMain::WireSheetDisplay() {
  struct TList {
    widgets::TreeList* tree;
    TSheetList kind;
    bool ownColours;  // painted as the itemised works: a row's own fill colour, the selected cell
    bool stageQuantities;
  };
  const TList lists[] = {{TreeList_JSFBFX, TSheetList::Items, true, false},
                         {TreeListJSFBFXFXW, TSheetList::BeyondRisk, false, false},
                         {gdListDJCSFXW, TSheetList::BeyondRisk, false, false},
                         {TreeList_JSCSXM, TSheetList::Measures, true, false},
                         {TreeList_JSQTSM, TSheetList::OtherItems, true, false},
                         {TreeList_RGFTC, TSheetList::Labour, false, true},
                         {TreeList_CLTZ, TSheetList::Material, false, true}};
  // The table is local to this call, so the hooks below copy the tree and the flags they need
  // instead of capturing l.
  for (const TList& l : lists) {
    widgets::TreeList* tree = l.tree;
    const bool stages = l.stageQuantities;
    // The settled quantity sits in a different field on each adjustment sheet. The value is used
    // only where stageQuantities is set, that is on the labour and material lists.
    const char* settled = l.kind == TSheetList::Labour ? "JSGCL_Label" : "JSSL_Label";
    if (l.ownColours)
      tree->OnCustomDrawCell = [this, tree](widgets::CellDrawInfo& info) { TreeList_JSFBFXCustomDrawDataCell(*tree, info); };
    else
      tree->OnCustomDrawCell = [tree, stages, settled](widgets::CellDrawInfo& info) {
        // The kind's colours are applied first, so that the red text set below is not replaced by
        // them.
        DrawTreeListCellByColorID(*tree, info);
        if (stages && info.column && info.column->FieldName() == QLatin1String("ZBSL") &&
            StagesExceedSettled(NodeValue(*tree, info.index, "IsType"),
                                VarToStrSafe(NodeValue(*tree, info.index, settled)),
                                VarToStrSafe(NodeValue(*tree, info.index, "ZBSL"))))
          info.textColor = kStagesOver;
      };
    tree->OnCustomDrawIndentCell = [tree](widgets::IndentDrawInfo& info) { DrawIndentByKind(*tree, info, false); };
    BindDisplayTexts(*tree, l.kind, tree);
    BindCellEditors(*tree, l.kind, l.kind == TSheetList::Labour ? &RGFTCTemplateNames : nullptr);
  }
  // The settled price's button explains the row's pricing method.
  connect(TreeList_CLTZ, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex&, widgets::GridColumn* clicked) {
            // The signal comes for every button column of the list, hence the check on the field.
            if (clicked && clicked->FieldName() == QLatin1String("JSDJ")) edtRepBtnCLTCHintClick();
          });
  // The unit-price measures paint their indent as their data cells.
  widgets::TreeList* unitMeasures = gdListJSDJCS;
  // Kept out of the table above because its indent takes RowKindColor, where the other lists use
  // IndentColour.
  unitMeasures->OnCustomDrawCell = [this, unitMeasures](widgets::CellDrawInfo& info) {
    TreeList_JSFBFXCustomDrawDataCell(*unitMeasures, info);
  };
  unitMeasures->OnCustomDrawIndentCell = [unitMeasures](widgets::IndentDrawInfo& info) {
    DrawIndentByKind(*unitMeasures, info, true);
  };
  BindDisplayTexts(*unitMeasures, TSheetList::UnitMeasures, unitMeasures);
  BindCellEditors(*unitMeasures, TSheetList::UnitMeasures, nullptr);

  // Lists painted only by their own look: texts, and the editors of the fee details.
  for (widgets::TreeList* tree : {TreeList_JSGLJHZ, TreeList_JSFYHZ, TreeList_RGFTCQF, TreeList_CLTZQF, gdFYMXCK}) {
    // Clears both hooks, so a list that passes through here has no row colours from this window.
    tree->OnCustomDrawCell = nullptr;
    tree->OnCustomDrawIndentCell = nullptr;
  }
  BindDisplayTexts(*TreeList_JSGLJHZ, TSheetList::Resources, TreeList_JSGLJHZ);
  BindDisplayTexts(*TreeList_JSFYHZ, TSheetList::Fees, TreeList_JSFYHZ);
  BindDisplayTexts(*TreeList_RGFTCQF, TSheetList::AdjustFees, TreeList_RGFTCQF);
  BindDisplayTexts(*TreeList_CLTZQF, TSheetList::AdjustFees, TreeList_CLTZQF);
  BindDisplayTexts(*gdFYMXCK, TSheetList::FeeDetails, gdFYMXCK);
  BindCellEditors(*gdFYMXCK, TSheetList::FeeDetails, nullptr);
  // These are flat grids without tree nodes, hence the null tree.
  for (widgets::GridView* grid : {gdJSSumMoneyView, gdRGFTCMoneyView, gdCLFTCMoneyView})
    BindDisplayTexts(*grid, TSheetList::Summaries, nullptr);

  // The ledger summaries: the remark, and on the other summary also its own entries.
  for (widgets::TreeList* tree : {gdQZHZ, gdBGHZ, gdQTHZ, cxDBTreeList1}) {
    tree->OnCustomDrawCell = nullptr;
    tree->OnCustomDrawIndentCell = nullptr;
    widgets::ViewOptions options = tree->Options();
    // Editing has to be allowed on the list as well as on the column. Only Remark is opened in
    // this loop; the other columns keep the setting they came with.
    options.editing = true;
    tree->SetOptions(options);
    if (widgets::GridColumn* remark = tree->ColumnByFieldName(QStringLiteral("Remark"))) remark->SetEditing(true);
  }
  // Comes after the loop, which would otherwise clear any drawing hooks set here.
  BindOtherCostGrid(*gdQTHZ);

  // The formula buttons of the fee summary and the two adjustment fee tables.
  const std::pair<widgets::TreeList*, const char*> formulas[] = {
      {TreeList_JSFYHZ, "JSGS"}, {TreeList_RGFTCQF, "JSJC"}, {TreeList_CLTZQF, "JSJC"}};
  for (const auto& [tree, field] : formulas) {
    widgets::GridColumn* column = tree->ColumnByFieldName(QLatin1String(field));
    if (!column) continue;
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    // The text cannot be typed in the cell, so a formula changes only through the dialog behind
    // the button.
    button.buttonTextEditable = false;
    column->SetProperties(button);
    column->SetEditing(true);
    widgets::ViewOptions options = tree->Options();
    options.editing = true;
    tree->SetOptions(options);
    // A plain copy of the pointer, because a structured binding such as tree cannot portably be
    // captured by a lambda.
    widgets::TreeList* list = tree;
    connect(tree, &widgets::ColumnView::EditButtonClick, this,
            [this, list, column](const QModelIndex& index, widgets::GridColumn* clicked) {
              // Compares the column itself, so other button columns in the same list do not open
              // the formula dialog.
              if (clicked == column) EditFeeFormulaCell(*list, index);
            });
  }
  BuildBeyondRiskPanels();
  // Code that knows only Steps, such as the coefficient command, refreshes the panels through this
  // hook.
  Steps.ShowBeyondRiskPricing = [this](bool force) { ShowBeyondRiskPricing(force); };
}

// Shared by the lists marked ownColours and by the unit-price measures. The order matters: the
// second call paints over the first, so selection and a row's own fill win over the kind's colour.
void TfmFinishWorkMain::TreeList_JSFBFXCustomDrawDataCell(widgets::TreeList& sender, widgets::CellDrawInfo& info) {
  // The row kind's colours, grey for the focused row of a list without the focus.
  DrawTreeListCellByColorID(sender, info);
  // A selected cell in white on the hot-light colour, else the row's own fill colour.
  DrawTreeListCellBkColor(sender, info);
}

// ---- formula buttons -----------------------------------------------------------------------------

void TfmFinishWorkMain::EditFeeFormulaCell(widgets::TreeList& list, const QModelIndex& index) {
  db::DataSet* rows = list.DataSet();
  // A closed or empty table, or an index without a column, ends here before any dialog opens.
  if (!rows || !HasRows(*rows) || !list.ColumnOf(index)) return;
  const QString field = list.ColumnOf(index)->FieldName();
  // Any list other than the first two counts as the material fee table, here and in the branches
  // below. Wiring a further list to this method needs a case in both places.
  const char* table = &list == TreeList_JSFYHZ ? "JSFYHZ" : &list == TreeList_RGFTCQF ? "RGTCQF" : "CLTCQF";
  try {
    QString formula;
    // A false result leaves the row unedited and skips the recalculation.
    if (!EditFeeFormula(rows->FieldByName(field).AsString(), *rows, QLatin1String(table), formula)) return;
    rows->Edit();
    rows->FieldByName(field).SetAsString(formula);
    // Posted before the calculation, so that it works on a row already holding the new formula and
    // not on one still being edited.
    rows->Post();
    TGSListValue* vars = GSListValue();
    if (&list == TreeList_JSFYHZ) {
      if (vars) vars->CalcFinishFeeRows(SelfData.JSQDFYHZ, *rows);
    } else if (&list == TreeList_RGFTCQF) {
      // The rows are calculated first because the summary step is meant to follow their new
      // amounts. Without a value list the calculation is skipped, yet the summary still runs.
      if (vars) vars->CalcFeeRows(SelfData.RGFTC, *rows);
      if (Steps.SummariseLabourFees) Steps.SummariseLabourFees();
    } else {
      if (vars) vars->CalcFeeRows(SelfData.CLFTCQF, *rows);
      if (Steps.SummariseMaterialFees) Steps.SummariseMaterialFees();
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("EditFeeFormula"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
  }
}

// ---- the beyond-risk panels ----------------------------------------------------------------------

void TfmFinishWorkMain::BuildBeyondRiskPanels() {
  // Creates one hint panel beside its breakdown list and hands both pointers back through the
  // reference parameters. The page is the panel's parent and so deletes it.
  const auto build = [](widgets::TreeList* list, const char* panelName, const char* labelName, QWidget*& panel,
                        QLabel*& label) {
    QWidget* page = list->parentWidget();
    panel = new QWidget(page);
    panel->setObjectName(QLatin1String(panelName));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 4, 8, 4);
    label = new QLabel(panel);
    label->setObjectName(QLatin1String(labelName));
    // Tag will hold the SID of the row whose breakdown was last loaded; 0 is the starting value
    // before any load.
    label->setProperty("Tag", 0);
    row->addWidget(label);
    row->addStretch(1);
    // Index 0 puts the panel above everything else in the page's column. On a page with another
    // kind of layout the panel is not placed in it.
    if (auto* column = qobject_cast<QVBoxLayout*>(page->layout())) column->insertWidget(0, panel);
    // Panel and list both start hidden; ShowBeyondRiskPanel decides which one appears.
    panel->hide();
    list->hide();
  };
  build(TreeListJSFBFXFXW, "plFXWZJXX", "lblFXWZJXXHint", plFXWZJXX, lblFXWZJXXHint);
  build(gdListDJCSFXW, "plDJCSFXWZJXX", "lblDJCSFXWZJXXHint", plDJCSFXWZJXX, lblDJCSFXWZJXXHint);
}

// Refreshes both sheets, whichever is on view. force reloads the breakdown even if the focused row
// has not changed, which is needed after its data was rewritten.
void TfmFinishWorkMain::ShowBeyondRiskPricing(bool force) {
  ShowBeyondRiskPanel(true, force);
  ShowBeyondRiskPanel(false, force);
}

void TfmFinishWorkMain::ShowBeyondRiskPanel(bool items, bool force) {
  db::Query& rows = items ? *qryJSFBFX : *qryJSDJCS;
  db::Query* details = items ? qryJSFBFXFXW : qryJSDJCSFXW;
  QWidget* panel = items ? plFXWZJXX : plDJCSFXWZJXX;
  QLabel* label = items ? lblFXWZJXXHint : lblDJCSFXWZJXXHint;
  widgets::TreeList* list = items ? TreeListJSFBFXFXW : gdListDJCSFXW;
  // Only a row with ProID 1 has beyond-risk pricing. For other rows both parts are hidden and Tag
  // is kept, so going from SID 12 to a heading and back to SID 12 shows its part again without a
  // new query.
  if (!panel || !HasRows(rows) || VarToIntDef(rows.FieldByName(QStringLiteral("ProID")).Value()) != 1) {
    if (panel) panel->hide();
    list->hide();
    return;
  }
  // Tags 0 and 1 show the hint label and tag 2 the breakdown list, never both. Any other tag
  // leaves the visibility as it was.
  switch (VarToIntDef(rows.FieldByName(QStringLiteral("FXWPriceTag")).Value())) {
    case 0:
      label->setText(QStringLiteral("默认风险外单价"));
      panel->show();
      list->hide();
      break;
    case 1:
      label->setText(QStringLiteral("手动设置风险外单价"));
      panel->show();
      list->hide();
      break;
    case 2:
      panel->hide();
      list->show();
      break;
    default: break;
  }
  const qlonglong sid = rows.FieldByName(QStringLiteral("SID")).AsInteger();
  // Tested after the switch on purpose of order: a changed price tag on the same row still swaps
  // label and list, while the query runs only for a new SID or when forced.
  if (!force && label->property("Tag").toLongLong() == sid) return;
  label->setProperty("Tag", sid);
  list->setUpdatesEnabled(false);
  // Both sheets read their breakdown from this one table, matched by the bill row's GUIDA, so the
  // table name is the same for the unit-price measures.
  OpenSheet(details, QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where GUIDD = :d Order By SID"),
            {{QStringLiteral("d"), Text(rows, "GUIDA")}}, QStringLiteral("FinishWork_JSFBFX_FXW"));
  // Opening the query gives the list new nodes, so they are expanded again after each load.
  if (HasRows(*details)) list->FullExpand();
  list->setUpdatesEnabled(true);
}
