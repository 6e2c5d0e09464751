// The engine of the quantity import wizards on small hand-made datasets shaped like the
// measurement tables (MeterageChildTree for trees, MeterageA for bill rows).
#include <gtest/gtest.h>

#include <QObject>

#include "app/import/uQuantityImport.h"
#include "app/import/uSheetTexts.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uShowMessage.h"
#include "tests/app/import/QuantityFixture.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

using namespace quantity_test;

// Collects message boxes as "kind:text" instead of showing them, so that a test can run unattended
// and a failed load can print its reason.
class QuantityImport : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(saved_); }

  // Loads, ticks both unit projects, pairs them by path and matches by the rule.
  void Run(TQuantityImport& e, Data& d, int rule = 0) {
    // The order is fixed: the data sets must be bound before loading, the ticks choose the unit
    // projects, and bills are matched within pairs of these. An ASSERT failing here leaves this
    // helper but not the calling test.
    d.Bind(e);
    e.SetActive(true);
    ASSERT_TRUE(e.Active()) << shown_.join('\n').toStdString();
    ASSERT_EQ(e.TakeTicks(Ticks({"p", "u1", "u2"})), "");
    // The wizard that is not import-driven has its unit projects related by identity, so it skips
    // the pairing by path.
    if (e.Params().importDriven) e.Relation().AutoRelate();
    e.MatchBills(rule);
  }

  TMessageBoxHook saved_;
  QStringList shown_;
};

// Both imported rows carry code A1, and so do s1 and s2. The last source item of the key, s2,
// receives both: 10 is written first and then replaced by 20, not summed to 30. Unmatched items
// keep -1. The match count is 2 because it counts match rows, not distinct source items, and the
// parent p shows the same total.
TEST_F(QuantityImport, TwoImportedItemsOfOneCodeBothReachTheLastSourceItemOfThatKey) {
  Data d;
  MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U1", "A1", "挖土方", "m3"}, {"s3", "U1", "B2", "回填", "m3"}});
  MakeBills(d.sourceMeasures, {});
  MakeBills(d.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 10}, {"i2", "V1", "A1", "挖土", "m3", 1, 20}});
  TQuantityImport e(TQuantityWizardKind::PricingFile);
  Run(e, d);
  EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), (QStringList{"s1=-1", "s2=20", "s3=-1"}));
  EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), (QStringList{"s2<-i1", "s2<-i2"}));
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "u1", "FBFXMatchCount"), 2);
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "p", "FBFXMatchCount"), 2);
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "u1", "FBFXQDCount"), 3);
}

TEST_F(QuantityImport, PartsUnitsRulesAndHeadingsDecideWhatMatches) {
  Data d;
  // The heading h comes first with the same code, name and unit as s1, so a match that ignored
  // ProID could land on it. The item s2 is equal too, but its unit project U2 is paired with V2,
  // which has no bills here.
  MakeBills(d.sourceItems, {{"h", "U1", "A1", "挖土", "m3", 0}, {"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U2", "A1", "挖土", "m3"},
                            {"s3", "U1", "X9", "回填", "m3"}});
  MakeBills(d.sourceMeasures, {{"c1", "U1", "M1", "脚手架", "项"}});
  MakeBills(d.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 5, 1},
                            {"i2", "V1", "M1", "脚手架", "项", 1, 6, 3},
                            {"i3", "V1", "M1", "脚手架", "项", 1, 7, 2},
                            {"i4", "W9", "A1", "挖土", "m3", 1, 8, 1},
                            {"i5", "V1", "Z0", "回填", "m3", 1, 9, 1}});
  struct Case {
    int rule;
    QStringList items, measures;
  };
  // Rule 0: by code; the heading of the same code never matches, the unrelated unit project W9
  // stays out, the measure goes only to the measures. Rule 1 ignores codes.
  for (const Case& c : {Case{0, {"s1<-i1"}, {"c1<-i2"}}, Case{1, {"s1<-i1", "s3<-i5"}, {"c1<-i2"}}}) {
    // A new engine for each rule is needed because matching again keeps earlier quantities, which
    // would blur the second case.
    TQuantityImport e(TQuantityWizardKind::PricingFile);
    Run(e, d, c.rule);
    // Of five imported rows, i3 is dropped. The row i4 is still loaded although W9 belongs to no
    // unit project in the tree; it is the pairing that keeps it from matching.
    EXPECT_EQ(e.TBImportQD[0].RecordCount(), 4) << "QDType 2 never enters";
    EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), c.items) << c.rule;
    EXPECT_EQ(MatchRows(e.TBSourceQD[kMeasures]), c.measures) << c.rule;
    EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]).first(), "s1=5");
  }
}

TEST_F(QuantityImport, MatchingAgainKeepsOldQuantitiesThatNoCallbackSees) {
  Data d;
  // By code, B2 matches although the units are t and m3. Rule 1 compares name and unit, so the
  // second pass loses the match of s2 but leaves its quantity of 6 in place.
  MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U1", "B2", "回填", "t"}});
  MakeBills(d.sourceMeasures, {});
  MakeBills(d.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 5}, {"i2", "V1", "B2", "回填", "m3", 1, 6}});
  TQuantityImport e(TQuantityWizardKind::PricingFile);
  Run(e, d, 0);
  e.MatchBills(1);  // the unit of s2 differs: no longer matched
  EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), (QStringList{"s1=5", "s2=6"}));
  EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), (QStringList{"s1<-i1"}));
  QStringList handed;
  // The callback receives just the matched rows, so the stale 6 of s2 does not reach the caller.
  // The skip value is passed through unchanged, and both 1 and 0 are tried on one engine to show
  // that completing can be repeated.
  e.OnCompletes = [&](db::DataSet& fbfx, db::DataSet&, const QString& text, int kind, int skip) {
    for (fbfx.First(); !fbfx.Eof(); fbfx.Next())
      handed << fbfx.FieldByName("GUIDA").AsString() + "=" + fbfx.FieldByName("GCL").AsString();
    handed << text + "|" + QString::number(kind) + "|" + QString::number(skip);
    return true;
  };
  for (const int skip : {1, 0}) {
    handed.clear();
    EXPECT_TRUE(e.Complete(skip));
    EXPECT_EQ(handed, (QStringList{"A-s1=5", "|-1|" + QString::number(skip)}));
  }
}

TEST_F(QuantityImport, RelinkingReplacesTheMatchRowAndFreesTheOldItemAndUnlinkingCountsDown) {
  Data d;
  MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}});
  MakeBills(d.sourceMeasures, {});
  // After the first match i1 is taken. The item i9 is free but belongs to V2, which is paired with
  // U2, so i2 is the one candidate left for s1.
  MakeBills(d.importItems, {{"i1", "V1", "A1", "挖土", "m3", 1, 5}, {"i2", "V1", "Z", "挖土石方", "m3", 1, 7},
                            {"i9", "V2", "Z", "别处", "m3", 1, 9}});
  TQuantityImport e(TQuantityWizardKind::PricingFile);
  Run(e, d);
  // Linking works on current rows: the cursor is put on the unit project, its bills are shown, and
  // then the cursor is put on the source item.
  ASSERT_TRUE(e.TBSourceGCSRelation.Locate("Key", "u1"));
  e.ShowUnitBills();
  ASSERT_TRUE(e.TBSourceQD[kItemBill].Locate("Key", "s1"));
  ASSERT_TRUE(e.HasMatch(kItemBill));
  db::MemTable& candidates = e.BeginLink(kItemBill);
  QStringList offered;
  for (int r = 0; r < candidates.RecordCount(); ++r) offered << Text(candidates, r, "Key");
  EXPECT_EQ(offered, QStringList{"i2"}) << "free items of the related unit project";
  // The cursor position in the candidate table is the choice that LinkChosen takes; EndLink closes
  // what BeginLink opened.
  ASSERT_TRUE(candidates.Locate("Key", "i2"));
  e.LinkChosen(kItemBill);
  e.EndLink(kItemBill);
  EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), QStringList{"s1<-i2"});
  EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), QStringList{"s1=7"});
  // Rows 0 and 1 are i1 and i2, in the order they were loaded. Relation holds the key of the
  // source item an imported item is linked to, and an empty text means it is free.
  EXPECT_EQ(Text(e.TBImportQD[0], 0, "Relation"), "") << "the old item is free again";
  EXPECT_EQ(Text(e.TBImportQD[0], 1, "Relation"), "s1");
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "u1", "FBFXMatchCount"), 1) << "replaced, not added";

  // The reading helpers above turned the filter off, so the unit's bills have to be shown again
  // and the cursor set anew before unlinking.
  e.ShowUnitBills();
  ASSERT_TRUE(e.TBSourceQD[kItemBill].Locate("Key", "s1"));
  // Unlinking has to undo four things together: the match row, the quantity (back to -1), the
  // counts of the unit project and its parent, and the imported item's Relation.
  e.Unlink(kItemBill);
  EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), QStringList{});
  EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), QStringList{"s1=-1"});
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "u1", "FBFXMatchCount"), 0);
  EXPECT_EQ(Count(e.TBSourceGCSRelation, "p", "FBFXMatchCount"), 0);
  EXPECT_EQ(Text(e.TBImportQD[0], 1, "Relation"), "");
}

TEST_F(QuantityImport, NothingTickedOrNothingPairedIsRefused) {
  Data d;
  MakeBills(d.sourceItems, {});
  MakeBills(d.sourceMeasures, {});
  MakeBills(d.importItems, {});
  TQuantityImport e(TQuantityWizardKind::PricingFile);
  d.Bind(e);
  e.SetActive(true);
  // An empty text means the ticks were accepted; otherwise the text is the message for the user.
  EXPECT_EQ(e.TakeTicks({}), "请选择需要导入工程量的单位");
  EXPECT_EQ(e.TakeTicks(Ticks({"u1"})), "");
  // Just the ticked unit project enters the relation table. It has no partner until AutoRelate
  // finds the same path on the file's side.
  EXPECT_EQ(e.TBSourceGCSRelation.RecordCount(), 1);
  EXPECT_FALSE(e.HasPairs());
  e.Relation().AutoRelate();
  EXPECT_TRUE(e.HasPairs());
  // Pairing alone is not enough: no callback is set and the bills are empty, so completing throws.
  EXPECT_THROW(e.Complete(0), TImportError);
}

// The same inputs through the three wizards' parameters.
class SharedEngine : public QuantityImport {
 protected:
  static void Fill(Data& d, TQuantityWizardKind kind) {
    // The pricing file wizard keeps measures in the item table, told apart by QDType 3. The other
    // two read them from a table of their own, so the same c1 row goes to a different place.
    const bool oneTable = kind == TQuantityWizardKind::PricingFile;
    MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3", 1, 0, 1, ""}, {"s2", "U1", "A1", "挖土", "m3", 1, 0, 1, ""},
                              {"s3", "U1", "B2", "回填", "m3", 1, 0, 1, ""}});
    MakeBills(d.sourceMeasures, {{"c1", "U1", "M1", "脚手架", "项", 1, 0, 3, ""}});
    // The measurement wizard matches by the identity GUIDC, shared by both sides' copies.
    std::vector<Bill> imported = {{"s1", "V1", "A1", "挖土", "m3", 1, 5, 1}};
    if (oneTable) imported.push_back({"c1", "V1", "M1", "脚手架", "项", 1, 6, 3});
    MakeBills(d.importItems, imported);
    MakeBills(d.importMeasures, oneTable ? std::vector<Bill>{} : std::vector<Bill>{{"c1", "V1", "M1", "脚手架", "项", 1, 6, 3}});
    if (kind == TQuantityWizardKind::Measurement)
      // In the measurement module the unit projects carry the contract's identities.
      for (db::MemTable* tree : {&d.importTree})
        for (int r = 0; r < tree->RecordCount(); ++r) {
          // Record numbers start at one while r starts at zero. The tree rows were made in the
          // order parent, first unit, second unit, which the list of new identities relies on.
          tree->SetRecNo(r + 1);
          tree->Edit();
          tree->FieldByName("GUIDC").SetAsString(QStringList{"p", "u1", "u2"}[r]);
          tree->Post();
        }
  }
};

// All three get s1 and s2 with the same code, name and unit, and one imported item whose key is
// s1. Matching by code gives the 5 to s2, the last of its key, while matching by identity gives it
// to s1. The mark of an unmatched item differs as well: -1, an empty text or null.
TEST_F(SharedEngine, TheThreeWizardsDifferAsTheirParametersSay) {
  struct Case {
    TQuantityWizardKind kind;
    QStringList quantities;  // item bill after matching
    QStringList matches;
    QVariantList ruleZeroKey;  // the index key of s2 after rule 0
  };
  const Case cases[] = {
      // Import-driven: the one imported item reaches the last source item of its key only.
      {TQuantityWizardKind::PricingFile, {"s1=-1", "s2=5", "s3=-1"}, {"s2<-s1"}, {"A1", 1, "U1", ""}},
      // Source-driven by the identity GUIDC, quantities as text.
      {TQuantityWizardKind::Measurement, {"s1=5", "s2=", "s3="}, {"s1<-s1"}, {}},
      {TQuantityWizardKind::MeasurementPricingFile, {"s1=null", "s2=5", "s3=null"}, {"s2<-s1"}, {"A1", "U1", 1, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QuantityWizardParams(c.kind).routine.toStdString());
    Data d;
    Fill(d, c.kind);
    TQuantityImport e(c.kind);
    Run(e, d, 0);
    EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), c.quantities);
    EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), c.matches);
    EXPECT_EQ(MatchRows(e.TBSourceQD[kMeasures]), QStringList{"c1<-c1"});
    // The order of the key parts matters: two wizards index the same values but swap the unit
    // project and the 1. The identity wizard has an empty list here and skips the check.
    if (!c.ruleZeroKey.isEmpty()) EXPECT_TRUE(HasSavedBookmark(e.TBSourceQD[kItemBill], c.ruleZeroKey));
  }
}

// The callback returns false on purpose. The pricing file wizard ignores that, goes on to the
// measures and reports success. The other wizard stops after the first call, returns false and
// never runs the before and after callbacks. The texts read as part, row count and skip value, and
// the part is the stage key J1 in the second wizard.
TEST_F(SharedEngine, CallbacksDifferPerWizard) {
  for (const TQuantityWizardKind kind : {TQuantityWizardKind::PricingFile, TQuantityWizardKind::MeasurementPricingFile}) {
    Data d;
    Fill(d, kind);
    TQuantityImport e(kind);
    Run(e, d, 0);
    QStringList calls;
    e.OnBeforeComplete = [&] { calls << "before"; };
    e.OnAfterComplete = [&] { calls << "after"; };
    e.OnComplete = [&](db::DataSet& rows, const QString& part, int skip) {
      calls << part + ":" + QString::number(rows.RecordCount()) + ":" + QString::number(skip);
      return false;  // the measurement wizard stops after the item bill
    };
    e.ChosenStages = {"J1"};
    EXPECT_EQ(e.Complete(1), kind == TQuantityWizardKind::PricingFile);
    if (kind == TQuantityWizardKind::PricingFile)
      EXPECT_EQ(calls, (QStringList{"before", "0:1:1", "1:1:1", "after"}));
    else
      EXPECT_EQ(calls, QStringList{"J1:1:1"});
  }
  // An engine without callbacks must name the missing one in the exception, because that text is
  // compared in full.
  TQuantityImport bare(TQuantityWizardKind::MeasurementPricingFile);
  try {
    bare.CheckCallbacks();
    ADD_FAILURE();
  } catch (const TImportError& e) {
    EXPECT_EQ(e.Message(), "Option.OnComplete为Null");
  }
}

TEST_F(SharedEngine, LoadingErrorsAndTheControlsMessageDifferPerWizard) {
  QObject window;
  QStringList messages;
  // Records each message as "number:wParam", so that the order of switching off (0) and on (1) can
  // be compared.
  const sys::WindowHandle handle = sys::RegisterWindow(&window, [&](quint32 message, sys::WParam w, sys::LParam) {
    messages << QString::number(message) + ":" + QString::number(w);
    return sys::LResult(0);
  });
  for (const TQuantityWizardKind kind :
       {TQuantityWizardKind::PricingFile, TQuantityWizardKind::Measurement, TQuantityWizardKind::MeasurementPricingFile}) {
    SCOPED_TRACE(QuantityWizardParams(kind).routine.toStdString());
    Data d;
    Fill(d, kind);
    TQuantityImport e(kind);
    d.Bind(e);
    e.FormHandle = handle;
    QStringList direct;
    e.EnableControls = [&](bool on) { direct << (on ? "on" : "off"); };
    // A field name that the table does not have makes loading fail after the controls were
    // switched off. What matters is that they come back on along the error path too, whichever way
    // the wizard reports the failure.
    e.SourceQD[kItemBill].CodeField = "NOSUCH";
    messages.clear();
    shown_.clear();
    if (kind == TQuantityWizardKind::Measurement) {
      EXPECT_ANY_THROW(e.SetActive(true)) << "its loading errors reach the caller";
      EXPECT_TRUE(shown_.isEmpty());
    } else {
      e.SetActive(true);
      ASSERT_EQ(shown_.size(), 1);
      EXPECT_TRUE(shown_[0].startsWith("3:" + QuantityWizardParams(kind).routine + ".TOption.SetActive\n"));
    }
    EXPECT_FALSE(e.Active());
    // The controls are switched either by a window message or by the callback; the path that is
    // not used must stay silent.
    if (QuantityWizardParams(kind).usesControlsMessage) {
      EXPECT_EQ(messages, (QStringList{"11023:0", "11023:1"}));
      EXPECT_TRUE(direct.isEmpty());
    } else {
      EXPECT_TRUE(messages.isEmpty());
      EXPECT_EQ(direct, (QStringList{"off", "on"}));
    }
  }
}

// Summing stages reads real tables with SQL, so these tests need a project database beside the
// in-memory data.
class StageQuantities : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override { CreateProject({"MeterageA", "MeterageB"}); }
};

TEST_F(StageQuantities, TopLevelLinesOfTheChosenStagesAreSummed) {
  Db().Execute("Insert Into MeterageA (GUIDA, QDType, IsDel) Values ('m1', 1, 0), ('m2', 1, 0), ('m3', 3, 0), ('m4', 1, -1)");
  // The second stage key contains an apostrophe, doubled here for SQL. A query built from the
  // chosen keys without quoting them would fail on it.
  Db().Execute("Insert Into MeterageB (XMGUID, AttribGUID, Level, JieG, IsDel) Values "
               "('m1', 'J1', 0, '1.5', 0), ('m1', 'J2''', 0, '2', 0), ('m1', 'J3', 0, '100', 0), ('m1', 'J1', 1, '50', 0), "
               "('m1', 'J1', 0, '70', -1), ('m3', 'J1', 0, '4', 0), ('m4', 'J1', 0, '9', 0)");
  Data d;
  MakeBills(d.sourceItems, {{"s1", "U1", "A1", "挖土", "m3"}, {"s2", "U1", "B2", "回填", "m3"}});
  MakeBills(d.sourceMeasures, {{"c1", "U1", "M1", "脚手架", "项"}});
  // The measurement module's items: Child is the measurement item's GUIDA.
  MakeBills(d.importItems, {{"s1", "U1", "A1", "挖土", "m3", 1, 0, 1, "m1"}, {"s2", "U1", "B2", "回填", "m3", 1, 0, 1, "m2"}});
  // The last value replaces the default GUIDA, because the detail lines refer to their item
  // through it. The quantity is left at 0, so 4 can come from the sum alone.
  MakeBills(d.importMeasures, {{"c1", "U1", "M1", "脚手架", "项", 1, 0, 3, "m3"}});
  for (int r = 0; r < d.importTree.RecordCount(); ++r) {
    d.importTree.SetRecNo(r + 1);
    d.importTree.Edit();
    d.importTree.FieldByName("GUIDC").SetAsString(QStringList{"p", "u1", "u2"}[r]);
    d.importTree.Post();
  }
  TQuantityImport e(TQuantityWizardKind::Measurement);
  d.Bind(e);
  const QStringList stages{"J1=一期", "J2'=二期", "J3=三期"};
  // The list holds "key=name" entries, and the second argument is the key chosen at the start.
  // Toggling J1 then adds to that choice instead of replacing it.
  e.SetStages(&stages, "J2'");
  EXPECT_EQ(e.ChosenStages, QStringList{"J2'"});
  e.ToggleStage("J1");
  e.SetActive(true);
  // The sums must be in the imported items before matching, since matching is what carries them to
  // the source items.
  e.LoadStageQuantities();
  ASSERT_EQ(e.TakeTicks(Ticks({"p", "u1"})), "");
  e.MatchBills(0);
  EXPECT_EQ(Quantities(e.TBSourceQD[kItemBill]), (QStringList{"s1=3.5", "s2="})) << "s2 has no lines: an empty quantity";
  EXPECT_EQ(MatchRows(e.TBSourceQD[kItemBill]), (QStringList{"s1<-s1", "s2<-s2"}));
  EXPECT_EQ(Quantities(e.TBSourceQD[kMeasures]), QStringList{"c1=4"});
  EXPECT_THROW(e.SetStages(nullptr, ""), TImportError);
  const QStringList none;
  EXPECT_THROW(e.SetStages(&none, ""), TImportError);
}

}  // namespace
