/*
 * Checks how a grid's columns travel from the program's design into a JSON template, from there
 * into database rows holding a user's layout, and back onto a grid. A typical test builds a Grid,
 * saves the template, makes the first SetgdField rows with a Backups call, edits them in SQL, then
 * loads a second Grid and compares what it shows. The order matters: without rows the load draws
 * from the template alone, and with rows it first brings them in line with the template. The tests
 * share the fixture's folders and database, and shown_, which gathers the messages put before the
 * user.
 */
#include "FieldHeaderTestUtil.h"

#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace fieldheader_test {
namespace {

using nlohmann::ordered_json;

// The position in this list is the band index the column specs refer to: 0 for 项目, 1 for 金额. The
// table view tests pass an empty list instead, which gives a grid without bands.
const std::vector<QString> kBands{"项目", "金额"};

// The list grid of a window as designed: every kind of column marker once.
std::vector<ColSpec> DesignV1() {
  // Six of these nine columns reach a layout: Code, Name, Unit, Qty, Price and Money. The expected
  // counts below rest on that: 6 rows for a grid, and 7 array elements in its template entry,
  // because a time string comes first. Changing a column here shifts the indexes used by the
  // tests, such as entry[3] for Unit and begin() + 6 for the place before colMoney.
  return {
      {"colCode", "Code", "编码", 90, 0},
      {"colName", "Name", "名称", 160, 0},
      {"colUnit", "Unit", "单位", 50, 0, false, "1"},  // hidden, offered for adding
      {"colSID", "SID", "序号", 40, 0, true, "2"},     // never in a layout
      {"colQty", "Qty", "工程量", 80, 1},
      {"colPrice", "Price", "单价", 80, 1},
      {"colMoney", "Money", "合价", 100, 1},
      {"colMemo", "Memo", "备注", 100, 1, true, "", 2},  // tag 2: never in a layout
      {"colKey", "GUIDA", "主键", 60, 1, false},          // hidden and not offered
  };
}

// Parses the raw template, so that the tests see the order and the types in the file without going
// through the loader they check. The byte order mark is reported through bom, if the caller asks
// for it, and cut off before parsing.
ordered_json ReadTemplate(const QString& fileName, bool* bom = nullptr) {
  QFile file(fileName);
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the file
  // cannot be opened, the bytes stay empty and parse throws, so the test fails all the same.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  QByteArray bytes = file.readAll();
  if (bom) *bom = bytes.startsWith("\xEF\xBB\xBF");
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return ordered_json::parse(bytes.constBegin(), bytes.constEnd());
}

// ordered_json keeps members in the order they were written, so this list checks their order in
// the file as well as their names. The default json type would sort them and hide a change of
// order.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<std::string> ColumnNames(const ordered_json& entry) {
  std::vector<std::string> names;
  // The first element of an entry is the time string and is passed over, so a column's place in
  // the result is one less than its index in the entry.
  for (const ordered_json& item : entry)
    if (item.is_object()) names.push_back(item["Name"].get<std::string>());
  return names;
}

TEST_F(FieldHeaderTest, TemplateEntryHoldsTheDesignedColumnsInViewOrder) {
  Grid banded("gvList", kBands, DesignV1());
  // The two heights differ, 30 and 24, so that FieldHeight and BandHeight cannot be mixed up
  // unnoticed.
  banded.view->SetHeaderHeight(30);
  banded.view->SetBandHeight(24);
  Grid table("tvList", {}, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*banded.view, "TfmTest"));
  ASSERT_TRUE(SaveFieldMoudleJsonTableView(*table.view, "TfmTest"));

  bool bom = false;
  const ordered_json root = ReadTemplate(TemplateFile(), &bom);
  EXPECT_TRUE(bom);
  EXPECT_EQ(Keys(root), (std::vector<std::string>{"Ver", "TfmTest"}));
  EXPECT_FALSE(root["Ver"].get<std::string>().empty());
  ASSERT_EQ(root["TfmTest"].size(), 1u) << "a new grid joins the form's last object";
  const ordered_json& entry = root["TfmTest"][0]["gvList"];
  ASSERT_TRUE(entry[0].is_string());
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                  .match(QString::fromStdString(entry[0].get<std::string>()))
                  .hasMatch());
  // colSID and colMemo are visible but left out because of their marker and tag of 2. colKey is
  // hidden and has no marker, so it is left out too. colUnit is also hidden, but its marker 1
  // keeps it in, with IsShow -1.
  EXPECT_EQ(ColumnNames(entry), (std::vector<std::string>{"colCode", "colName", "colUnit", "colQty", "colPrice", "colMoney"}));

  const ordered_json& unit = entry[3];
  // The full list pins the file format of a banded view: adding, renaming or moving a member makes
  // this check fail.
  EXPECT_EQ(Keys(unit), (std::vector<std::string>{"GUIDA", "fmName", "gdName", "Name", "DBFieldName", "Origin", "IsShow",
                                                  "SysCaption", "UseCaption", "IsMoving", "IsSorting", "FieldWidth",
                                                  "FieldHeight", "FieldColIndex", "FieldBandIndex", "BandCaption",
                                                  "BandIndex", "BandColIndex", "BandHeight", "BandFixedKind", "OrderA"}));
  // -1 means hidden and 0 means shown, here and in the database rows, which is the reverse of what
  // the member's name suggests.
  EXPECT_EQ(unit["IsShow"], -1);
  EXPECT_EQ(unit["Origin"], "1");
  EXPECT_EQ(unit["fmName"], "TfmTest");
  EXPECT_EQ(unit["gdName"], "gvList");
  const ordered_json& qty = entry[4];
  EXPECT_EQ(qty["SysCaption"], "工程量");
  EXPECT_EQ(qty["UseCaption"], "");
  EXPECT_EQ(qty["IsShow"], 0);
  EXPECT_EQ(qty["FieldWidth"], 80);
  EXPECT_EQ(qty["FieldHeight"], 30);
  // Qty is the first column of band 1, so its place in the band is 0. OrderA instead counts
  // through the whole view: Code 0, Name 1, Unit 2, SID 3, Qty 4.
  EXPECT_EQ(qty["FieldColIndex"], 0);
  EXPECT_EQ(qty["FieldBandIndex"], 1);
  EXPECT_EQ(qty["BandCaption"], "金额");
  EXPECT_EQ(qty["BandHeight"], 24);
  EXPECT_EQ(qty["BandFixedKind"], 0);
  EXPECT_EQ(qty["OrderA"], 4) << "the index among all columns of the view, the left-out ones counted";
  EXPECT_EQ(QString::fromStdString(qty["GUIDA"].get<std::string>()).size(), 40);

  const ordered_json& tableEntry = root["TfmTest"][0]["tvList"];
  EXPECT_FALSE(tableEntry[1].contains("FieldColIndex")) << "a table view has no band members";
  EXPECT_FALSE(tableEntry[1].contains("BandCaption"));
  EXPECT_EQ(tableEntry[1].back(), tableEntry[1]["OrderA"]);
}

// Three entries go into one file: two grids of one form, and a grid with a repeated name under
// another form. Form name and grid name together pick the entry that a save replaces.
TEST_F(FieldHeaderTest, RewritingAGridReplacesOnlyItsEntry) {
  Grid list("gvList", kBands, DesignV1());
  Grid table("tvList", {}, DesignV1());
  Grid other("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*list.view, "TfmTest"));
  ASSERT_TRUE(SaveFieldMoudleJsonTableView(*table.view, "TfmTest"));
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*other.view, "TfmOther"));
  const ordered_json before = ReadTemplate(TemplateFile());

  // VersionInfo is shared by the whole program, so the changed version is in place only around
  // this one save. It has to differ from the first version, or an overwritten Ver would look the
  // same as a kept one.
  const QString savedVersion = VersionInfo.FExtFileVer;
  VersionInfo.FExtFileVer = "9.9.9.9";
  list.Column("colName")->SetCaption("项目名称");
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*list.view, "TfmTest"));
  VersionInfo.FExtFileVer = savedVersion;

  const ordered_json after = ReadTemplate(TemplateFile());
  EXPECT_EQ(after["Ver"], before["Ver"]) << "the version is written when the file is made";
  ASSERT_EQ(after["TfmTest"].size(), 1u);
  // Whole entries are compared, with their time string and GUIDA values, not just the column names
  // and captions.
  EXPECT_EQ(after["TfmTest"][0]["tvList"], before["TfmTest"][0]["tvList"]);
  EXPECT_EQ(after["TfmOther"], before["TfmOther"]);
  // Index 2 is colName: the time string is at 0 and colCode at 1.
  EXPECT_EQ(after["TfmTest"][0]["gvList"][2]["SysCaption"], "项目名称");

  // A file nobody can read is begun anew.
  QFile file(TemplateFile());
  // A load from broken text reports NoEntry, and the next save starts a new file. TfmOther is
  // missing from it, since nothing of the old content can be carried over.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("{ not json");
  file.close();
  EXPECT_EQ(LoadFieldMoudleJson("TfmTest", "gvList").state, TFieldHeaderEntry::NoEntry);
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*list.view, "TfmTest"));
  const ordered_json rebuilt = ReadTemplate(TemplateFile());
  EXPECT_EQ(Keys(rebuilt), (std::vector<std::string>{"Ver", "TfmTest"}));
  EXPECT_EQ(LoadFieldMoudleJson("TfmTest", "gvList").items.size(), 6u);
}

TEST_F(FieldHeaderTest, TemplateGoesToTheUserFolderWhenTheProgramFolderCannotBeWritten) {
  Grid list("gvList", kBands, DesignV1());
  // This save must run while the folder is still writable, since it makes the installed template
  // that the later steps read.
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*list.view, "TfmTest"));
  const QString moban = AppDir + "Data/Moban";
  ASSERT_TRUE(QFile::setPermissions(moban, QFile::ReadOwner | QFile::ExeOwner));
  // The destructor gives the write permission back on every way out, the skip and a failed
  // assertion included. Otherwise the folder would stay read-only after the test.
  struct Restore {
    QString folder;
    ~Restore() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
  } restore{moban};
  // Taking the permission away does not stop a privileged account such as root. Without this check
  // the test would expect the fallback where the program can still write to its own folder.
  if (QFileInfo(moban).isWritable()) GTEST_SKIP() << "this user writes into read-only folders";

  EXPECT_EQ(FieldHeaderFileName(), UserTemplateFile());
  EXPECT_EQ(FieldHeaderReadFileName(), TemplateFile()) << "the installed file until the program writes its own";
  EXPECT_EQ(LoadFieldMoudleJson("TfmTest", "gvList").state, TFieldHeaderEntry::Found);

  Grid table("tvList", {}, DesignV1());
  // This save makes the user's file, and from then on that file is the one read. The grid saved is
  // tvList alone, so finding gvList there as well shows that the installed entries were copied
  // first.
  ASSERT_TRUE(SaveFieldMoudleJsonTableView(*table.view, "TfmTest"));
  EXPECT_EQ(FieldHeaderReadFileName(), UserTemplateFile());
  EXPECT_EQ(LoadFieldMoudleJson("TfmTest", "tvList").state, TFieldHeaderEntry::Found);
  EXPECT_EQ(LoadFieldMoudleJson("TfmTest", "gvList").state, TFieldHeaderEntry::Found)
      << "the user's copy begins with the installed entries";
  EXPECT_EQ(ReadTemplate(TemplateFile())["TfmTest"][0].size(), 1u) << "the installed file is left alone";
}

TEST_F(FieldHeaderTest, TemplateGoesToTheUserFolderWhenTheProgramFolderCannotBeMade) {
  // A file where the template folder would be: no user, however privileged, can make the folder.
  ASSERT_TRUE(QDir(AppDir + "Data").removeRecursively());
  QFile blocker(AppDir + "Data");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  Grid list("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*list.view, "TfmTest"));
  EXPECT_EQ(FieldHeaderFileName(), UserTemplateFile());
  EXPECT_EQ(FieldHeaderReadFileName(), UserTemplateFile());
  EXPECT_EQ(ReadTemplate(UserTemplateFile())["TfmTest"][0]["gvList"].size(), 7u);

  Grid shown("gvList", kBands, DesignV1());
  // Hidden by hand, so that its return can only come from the template.
  shown.Column("colName")->SetVisible(false);
  ASSERT_TRUE(LoadFieldHeaderBandedView(*shown.view, "TfmTest", ""));
  EXPECT_TRUE(shown.Column("colName")->Visible()) << "drawn from the file the program wrote";
}

TEST_F(FieldHeaderTest, WithoutUserRowsTheTemplateIsDrawnAndNothingIsWritten) {
  Grid designed("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*designed.view, "TfmTest"));

  Grid shown("gvList", kBands, DesignV1());
  // Each change moves a column away from its design, so that the template has something to put
  // back: colName hidden and narrow, colUnit shown, colQty with another caption. No Backups call
  // was made, so the load finds no rows and must draw from the template.
  shown.Column("colName")->SetVisible(false);
  shown.Column("colName")->SetWidth(10);
  shown.Column("colUnit")->SetVisible(true);
  shown.Column("colQty")->SetCaption("x");
  ASSERT_TRUE(LoadFieldHeaderBandedView(*shown.view, "TfmTest", ""));
  // colSID and colMemo have no entry and stay visible here. Once user rows exist, the same columns
  // are hidden, as UserLayoutIsDrawnOnTheNextShowing expects.
  EXPECT_EQ(shown.Shown(), (QStringList{"colCode", "colName", "colSID", "colQty", "colPrice", "colMoney", "colMemo"}))
      << "columns without an entry keep what they had";
  EXPECT_EQ(shown.Column("colName")->Width(), 160);
  EXPECT_EQ(shown.Column("colQty")->Caption(), "工程量");
  EXPECT_EQ(RowCount("gvList"), 0);

  // Without a template nothing changes.
  QFile::remove(TemplateFile());
  Grid bare("gvList", kBands, DesignV1());
  bare.Column("colName")->SetVisible(false);
  // With neither rows nor a template the load returns false without a message. That sets this case
  // apart from a template that lacks a grid for which rows exist.
  EXPECT_FALSE(LoadFieldHeaderBandedView(*bare.view, "TfmTest", ""));
  EXPECT_FALSE(bare.Column("colName")->Visible());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FieldHeaderTest, BackupMakesTheFirstRowsOnce) {
  Grid list("gvList", kBands, DesignV1());
  list.view->SetHeaderHeight(30);
  // {L1} is stored in fmGUID, so one grid can have a separate set of rows for each such key. The
  // second call finds rows under the key and adds none, yet still reports success.
  ASSERT_TRUE(BackupsFieldBandedView(*list.view, "TfmTest", "{L1}", 0));
  ASSERT_TRUE(BackupsFieldBandedView(*list.view, "TfmTest", "{L1}", 0));
  EXPECT_EQ(RowCount("gvList"), 6) << "rows already there are left alone";
  EXPECT_EQ(RowValue("gvList", "Unit", "IsShow", "{L1}").toInt(), -1);
  EXPECT_EQ(RowValue("gvList", "Unit", "Origin", "{L1}").toString(), "1");
  // In a banded view OrderA starts again in each band: Qty 0, Price 1, Money 2. The table view
  // below has no bands and stores 6 for the same column.
  EXPECT_EQ(RowValue("gvList", "Money", "OrderA", "{L1}").toInt(), 2) << "its place inside its band";
  EXPECT_EQ(RowValue("gvList", "Money", "FieldBandIndex", "{L1}").toInt(), 1);
  EXPECT_EQ(RowValue("gvList", "Money", "FieldHeight", "{L1}").toInt(), 30);
  EXPECT_EQ(RowValue("gvList", "Money", "UseCaption", "{L1}").toString(), "");
  EXPECT_EQ(RowValue("gvList", "Money", "IsShowMoudle", "{L1}").toInt(), 0);

  Grid table("tvList", {}, DesignV1());
  ASSERT_TRUE(BackupsFieldTableView(*table.view, "TfmTest", "", 0));
  EXPECT_EQ(RowValue("tvList", "Money", "OrderA").toInt(), 6) << "its index in the view";
  EXPECT_TRUE(RowValue("tvList", "Money", "FieldBandIndex").isNull());

  // The last argument picks the table: 0 fills SetgdField, 1 fills SetgdFieldMoudle.
  ASSERT_TRUE(BackupsFieldBandedView(*list.view, "TfmTest", "ignored", 1));
  EXPECT_EQ(Scalar("Select Count(*) From SetgdFieldMoudle Where fmName='TfmTest' And gdName='gvList'").toInt(), 6);
}

// The user's layout of v1: Name hidden, Unit added back, Qty renamed, Money widened and moved first
// in its band.
void EditUserLayout(const QString& fmGUID) {
  db::Connection& db = dmData().ConJS;
  // The assignments are pasted into the SQL as text, while the field name and the key are bound as
  // values. There is no condition on gdName, so the rows of every grid under this key are changed.
  auto set = [&](const char* field, const char* assignments) {
    db.Execute(QStringLiteral("Update SetgdField Set %1 Where DBFieldName=:f And fmGUID=:k").arg(assignments),
               {{"f", field}, {"k", fmGUID}});
  };
  set("Name", "IsShow=-1");
  set("Unit", "IsShow=0");
  set("Qty", "UseCaption='数量（用户）'");
  set("Money", "FieldWidth=150");
}

TEST_F(FieldHeaderTest, UserLayoutIsDrawnOnTheNextShowing) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "", 0));
  EditUserLayout("");

  Grid window2("gvList", kBands, DesignV1());
  // A new grid built from the same design stands for the window being opened again. The template
  // is saved before the load because the load compares the rows with the template on disk.
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window2.view, "TfmTest"));
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", ""));
  // The rows overrule the design in both directions: colName is gone because its row says -1, and
  // colUnit is there because its row says 0.
  EXPECT_EQ(window2.Shown(), (QStringList{"colCode", "colUnit", "colQty", "colPrice", "colMoney"}));
  EXPECT_EQ(window2.Column("colQty")->Caption(), "数量（用户）");
  EXPECT_EQ(window2.Column("colPrice")->Caption(), "单价") << "a blank user caption shows the system caption";
  EXPECT_EQ(window2.Column("colMoney")->Width(), 150);
  EXPECT_FALSE(window2.Column("colSID")->Visible()) << "columns outside the layout are hidden";
  EXPECT_TRUE(window2.view->Band(0)->Visible());
  EXPECT_TRUE(window2.view->Band(1)->Visible());
  // IsShowMoudle stays 0 as long as a row's column is found in both the template and the grid.
  EXPECT_EQ(Scalar("Select Count(*) From SetgdField Where IsShowMoudle<>0").toInt(), 0);
  EXPECT_EQ(RowCount("gvList"), 6);

  // A band whose columns are all hidden is hidden.
  Exec("Update SetgdField Set IsShow=-1 Where FieldBandIndex=1");
  Grid window3("gvList", kBands, DesignV1());
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window3.view, "TfmTest", ""));
  EXPECT_TRUE(window3.view->Band(0)->Visible());
  // Qty, Price and Money are the rows of band 1. With all three at -1 nothing is left to stand
  // under its header.
  EXPECT_FALSE(window3.view->Band(1)->Visible());
  EXPECT_TRUE(shown_.empty());
}

// The drawing sets what each column shows, never where it stands: the columns keep the order
// the program gives them, whatever order their rows were stored in.
TEST_F(FieldHeaderTest, ColumnsKeepTheirDesignedOrder) {
  Grid window1("tvList", {}, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonTableView(*window1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldTableView(*window1.view, "TfmTest", "", 0));
  // Sorted by OrderA, Money at -5 would come first and Code at 100 last. The expected list still
  // begins with colCode and ends with colMoney.
  Exec("Update SetgdField Set OrderA=-5 Where DBFieldName='Money'");
  Exec("Update SetgdField Set OrderA=100 Where DBFieldName='Code'");

  Grid window2("tvList", {}, DesignV1());
  ASSERT_TRUE(LoadFieldHeaderTableView(*window2.view, "TfmTest", ""));
  EXPECT_EQ(window2.Shown(), (QStringList{"colCode", "colName", "colQty", "colPrice", "colMoney"}));

  // Bands: rows whose places in their bands were turned round.
  Grid banded1("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*banded1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldBandedView(*banded1.view, "TfmTest", "", 0));
  // Turns the order round within each band: in 金额 Qty goes from 0 to 9, Price from 1 to 8 and
  // Money from 2 to 7. The condition on gdName keeps the tvList rows of the first half out of it.
  Exec("Update SetgdField Set FieldColIndex=9-FieldColIndex, OrderA=9-OrderA Where gdName='gvList'");
  Grid banded2("gvList", kBands, DesignV1());
  ASSERT_TRUE(LoadFieldHeaderBandedView(*banded2.view, "TfmTest", ""));
  EXPECT_EQ(banded2.Shown(), (QStringList{"colCode", "colName", "colQty", "colPrice", "colMoney"}));
}

TEST_F(FieldHeaderTest, ColumnsTheProgramAddsGetRowsAndShowAsDesigned) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "{L1}", 0));
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "{L2}", 0));
  EditUserLayout("{L1}");

  std::vector<ColSpec> v2 = DesignV1();
  // Index 6 is colMoney's, so the new column lands between colPrice and colMoney, in the middle of
  // band 1 and not at its end.
  v2.insert(v2.begin() + 6, ColSpec{"colRate", "Rate", "费率", 60, 1});
  Grid window2("gvList", kBands, v2);
  // Writing the template first means that it already holds Rate when the load compares it with the
  // rows. The load completes only the rows under the key it is given, which is why {L2} stays
  // without a row for Rate.
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window2.view, "TfmTest"));
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", "{L1}"));
  EXPECT_EQ(window2.Shown(), (QStringList{"colCode", "colUnit", "colQty", "colPrice", "colRate", "colMoney"}));
  EXPECT_EQ(window2.Column("colRate")->Width(), 60);
  EXPECT_EQ(window2.Column("colRate")->Caption(), "费率");
  EXPECT_EQ(RowValue("gvList", "Rate", "IsShow", "{L1}").toInt(), 0);
  EXPECT_EQ(RowValue("gvList", "Rate", "IsShowMoudle", "{L1}").toInt(), 0);
  EXPECT_EQ(RowValue("gvList", "Rate", "FieldBandIndex", "{L1}").toInt(), 1);
  EXPECT_EQ(RowValue("gvList", "Rate", "fmName", "{L1}").toString(), "TfmTest");
  EXPECT_TRUE(RowValue("gvList", "Rate", "GUIDA", "{L2}").isNull()) << "another ledger's layout is not touched";

  // The next showing draws the new row like the others.
  Grid window3("gvList", kBands, v2);
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window3.view, "TfmTest", "{L1}"));
  EXPECT_EQ(window3.Shown(), window2.Shown());
  // Six rows come from the backup and one was added for Rate. The second load must not add
  // another.
  EXPECT_EQ(Scalar("Select Count(*) From SetgdField Where fmGUID='{L1}'").toInt(), 7);
}

TEST_F(FieldHeaderTest, RowsOfColumnsTheProgramDroppedStayAndTheirColumnsHide) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "", 0));
  EditUserLayout("");

  std::vector<ColSpec> v2 = DesignV1();
  v2.erase(v2.begin() + 5);  // colPrice
  // A window that has not written its template yet: the template still has Price.
  Grid stale("gvList", kBands, v2);
  // The template still names Price, but the grid has no such column. The load keeps the row and
  // marks it with IsShowMoudle -1 instead of deleting it.
  ASSERT_TRUE(LoadFieldHeaderBandedView(*stale.view, "TfmTest", ""));
  EXPECT_EQ(RowValue("gvList", "Price", "IsShowMoudle").toInt(), -1);
  EXPECT_EQ(stale.Shown(), (QStringList{"colCode", "colUnit", "colQty", "colMoney"}));

  // The value 7 serves as a mark: if the load wrote 0 or -1 to this row, as it does to others, the
  // mark would be gone.
  Exec("Update SetgdField Set IsShowMoudle=7 Where DBFieldName='Price'");
  Grid window2("gvList", kBands, v2);
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window2.view, "TfmTest"));
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", ""));
  EXPECT_EQ(window2.Shown(), (QStringList{"colCode", "colUnit", "colQty", "colMoney"}));
  EXPECT_EQ(RowValue("gvList", "Price", "IsShowMoudle").toInt(), 7) << "a row the template lost is not touched";
  EXPECT_EQ(RowCount("gvList"), 6);
}

TEST_F(FieldHeaderTest, ARenamedColumnKeepsTheUsersCaptionAndWidth) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window1.view, "TfmTest"));
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "", 0));
  Exec("Update SetgdField Set UseCaption='项目名称', FieldWidth=200, IsShow=-1 Where DBFieldName='Name'");

  std::vector<ColSpec> v2 = DesignV1();
  // Only the column's name and caption change; its field is still Name. The field ties the new
  // column to the old row, so that row takes over the new name and system caption and keeps the
  // user's caption and width.
  v2[1] = ColSpec{"colTitle", "Name", "工程名称", 160, 0};
  Grid window2("gvList", kBands, v2);
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window2.view, "TfmTest"));
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", ""));
  EXPECT_EQ(RowValue("gvList", "Name", "Name").toString(), "colTitle");
  EXPECT_EQ(RowValue("gvList", "Name", "SysCaption").toString(), "工程名称");
  EXPECT_EQ(RowValue("gvList", "Name", "UseCaption").toString(), "项目名称");
  EXPECT_EQ(window2.Column("colTitle")->Caption(), "项目名称");
  EXPECT_EQ(window2.Column("colTitle")->Width(), 200);
  EXPECT_TRUE(window2.Column("colTitle")->Visible()) << "found under its new name: the template's visibility, once";

  // The load above left IsShow in the row at -1. The row now carries the name colTitle, so this
  // load finds it under that name and lets its own value decide.
  Grid window3("gvList", kBands, v2);
  ASSERT_TRUE(LoadFieldHeaderBandedView(*window3.view, "TfmTest", ""));
  EXPECT_FALSE(window3.Column("colTitle")->Visible()) << "from then on the row's";
}

// A sheet whose bands are its column headers: one band per column.
struct Sheet {
  Sheet() {
    rows = GridRows();
    tree.setObjectName("tlSheet");
    AddColumns(tree, {"编码", "名称", "工程量"},
               {{"colCode", "Code", "编码", 90, 0}, {"colName", "Name", "名称", 160, 1}, {"colQty", "Qty", "工程量", 80, 2}});
    // With the column headers off, the bands are the only captions a user sees, and
    // TreeListShowsBandsOnly reports true. It also explains the stored heights: FieldHeight is 0
    // while BandHeight is 21.
    tree.SetHeaderVisible(false);
    tree.SetBandHeight(21);
    tree.SetDataSet(rows.get(), "GUIDA", "Memo", "");
  }
  // Declared before the tree and therefore destroyed after it, because the tree is given a plain
  // pointer to these rows.
  std::unique_ptr<db::MemTable> rows;
  widgets::TreeList tree;
};

TEST_F(FieldHeaderTest, ATreeListShowingBandsOnlyPutsCaptionAndVisibilityOnItsBands) {
  Sheet designed;
  ASSERT_TRUE(TreeListShowsBandsOnly(designed.tree));
  ASSERT_TRUE(SaveFieldMoudleJsonTreeList(designed.tree, "TfmSheet"));
  ASSERT_TRUE(BackupsField(designed.tree, "TfmSheet", "", false, 0));
  EXPECT_EQ(RowValue("tlSheet", "Name", "FieldHeight").toInt(), 0);
  EXPECT_EQ(RowValue("tlSheet", "Name", "BandHeight").toInt(), 21);
  Exec("Update SetgdField Set UseCaption='项目' Where DBFieldName='Name'");
  Exec("Update SetgdField Set IsShow=-1 Where DBFieldName='Qty'");

  Sheet shown;
  ASSERT_TRUE(LoadFieldHeaderTreeList(shown.tree, "TfmSheet", "", false));
  // Each band holds one column, so the band can carry that column's settings: the row of Name is
  // seen on band 1 and the row of Qty on band 2.
  EXPECT_EQ(shown.tree.Band(1)->Caption(), "项目");
  EXPECT_TRUE(shown.tree.Band(1)->Visible());
  EXPECT_FALSE(shown.tree.Band(2)->Visible());
  EXPECT_TRUE(shown.tree.Band(0)->Visible());
}

TEST_F(FieldHeaderTest, ARefreshedTreeListTakesItsColumnsCurrentBands) {
  Sheet designed;
  ASSERT_TRUE(SaveFieldMoudleJsonTreeList(designed.tree, "TfmSheet"));
  ASSERT_TRUE(BackupsField(designed.tree, "TfmSheet", "", false, 0));

  // The sheet builds its columns anew: Qty now sits in the first band, after Code.
  Sheet rebuilt;
  rebuilt.tree.ColumnByName("colQty")->SetBandIndex(0);
  // The last argument, true, makes the rows take over the bands of the live tree. The template was
  // not saved again and still has Qty in band 2, so the values 0, 1 and 编码 can only come from the
  // tree.
  ASSERT_TRUE(LoadFieldHeaderTreeList(rebuilt.tree, "TfmSheet", "", true));
  EXPECT_EQ(RowValue("tlSheet", "Qty", "FieldBandIndex").toInt(), 0);
  EXPECT_EQ(RowValue("tlSheet", "Qty", "FieldColIndex").toInt(), 1);
  EXPECT_EQ(RowValue("tlSheet", "Qty", "BandCaption").toString(), "编码");
  EXPECT_EQ(rebuilt.tree.ColumnByName("colQty")->BandIndex(), 0);
  EXPECT_FALSE(rebuilt.tree.Band(2)->Visible()) << "the band lost its column";
}

TEST_F(FieldHeaderTest, ATemplateWithoutTheGridIsReportedAsDamaged) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "", 0));
  Grid other("gvOther", kBands, DesignV1());
  // The form is in the template, but only with gvOther, while the rows belong to gvList. Without
  // an entry to compare them with, the load gives up and shows a message instead of drawing from
  // the rows alone.
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*other.view, "TfmTest"));

  Grid window2("gvList", kBands, DesignV1());
  EXPECT_FALSE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", ""));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "模板文件被损坏，请重新启动软件！");
  EXPECT_EQ(shown_[0].kind, 3);
  // On this path every column ends up hidden, unlike the case without rows and template, where the
  // grid is left as it was.
  EXPECT_TRUE(window2.Shown().isEmpty());
}

TEST_F(FieldHeaderTest, AReconciliationTheDatabaseRefusesIsShownAndRolledBack) {
  Grid window1("gvList", kBands, DesignV1());
  ASSERT_TRUE(BackupsFieldBandedView(*window1.view, "TfmTest", "", 0));
  // A load that succeeds resets IsShowMoudle, so the 5 put on every row here tells afterwards
  // whether such updates were undone.
  Exec("Update SetgdField Set IsShowMoudle=5");
  // The trigger refuses inserts but lets updates through, so it is the new row for Rate that makes
  // the load fail.
  Exec("CREATE TRIGGER NoNewRows BEFORE INSERT ON SetgdField BEGIN SELECT RAISE(ABORT, '不能增加'); END");

  std::vector<ColSpec> v2 = DesignV1();
  v2.push_back({"colRate", "Rate", "费率", 60, 1});
  Grid window2("gvList", kBands, v2);
  ASSERT_TRUE(SaveFieldMoudleJsonBandedView(*window2.view, "TfmTest"));
  EXPECT_FALSE(LoadFieldHeaderBandedView(*window2.view, "TfmTest", ""));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].text.startsWith("ShowFieldHeaderUser\n")) << shown_[0].text.toStdString();
  EXPECT_TRUE(shown_[0].text.contains("不能增加"));
  EXPECT_EQ(shown_[0].kind, 1);
  EXPECT_EQ(RowCount("gvList"), 6);
  EXPECT_EQ(Scalar("Select Count(*) From SetgdField Where IsShowMoudle<>5").toInt(), 0) << "rolled back";
}

TEST_F(FieldHeaderTest, OriginMarkersComeFromTheFieldWhenTheColumnHasNone) {
  Grid list("gvList", kBands,
            {{"colCode", "Code", "编码", 90, 0},
             {"colUnit", "Unit", "单位", 50, 0, false},
             {"colSID", "SID", "序号", 40, 0},
             {"colKey", "GUIDA", "主键", 60, 1, false, "1"}});
  // Unit has no marker of its own, so the 1 of its field keeps it in as a hidden column on offer.
  // SID is visible, yet the 2 of its field leaves it out. The key column has 1 while its field has
  // 2, and it is still listed.
  list.rows->FieldByName("Unit").SetOrigin("1");
  list.rows->FieldByName("SID").SetOrigin("2");
  list.rows->FieldByName("GUIDA").SetOrigin("2");
  std::vector<std::string> names;
  for (const TFieldHeaderItem& item : DesignFieldHeaderItems(*list.view, TGridKind::BandedView, "TfmTest"))
    names.push_back(item.Name.toStdString() + ":" + QString::number(item.IsShow).toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"colCode:0", "colUnit:-1", "colKey:-1"}))
      << "the column's own marker wins over its field's";
}

}  // namespace
}  // namespace fieldheader_test
