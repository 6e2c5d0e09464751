/*
 * Gives each test its own copy of the template database in a temporary folder and redirects the
 * application's global state to it. SetUp saves the work folder, message hook and number format,
 * and TearDown puts them back, so tests in one process do not affect each other. The static
 * helpers write rows straight into the tables or read them back over the shared project
 * connection, and they work only between SetUp and TearDown. Message boxes are answered from a
 * member and recorded, while Typed supplies the answer for an input box.
 */
#pragma once
// A measurement project made from the staged template database: contract "C1" with its measurement
// node "N1" (kind 2), the two extra groups with their add entries, a project tree of one project and
// two unit projects, items in the three sheets, stages, stage rows and detail lines as each test
// asks. Messages and dialogs are answered by the test.
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "tests/app/tools/AnnexTestUtil.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace measure_test {

using TColumns = std::vector<std::pair<const char*, QVariant>>;

class MeterageProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    // Must come before the copy, because ProjectDBFileName() is expected to point into this
    // folder.
    ProjectWorkDir = dir_.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()));
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // database that cannot be written.
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    // No box appears: the text and kind are recorded and answer_ is returned at once. The lambda
    // holds this, so TearDown has to put the old hook back before the fixture goes away.
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << text;
      kinds_ << kind;
      return answer_;
    });
    // A connection left from an earlier test would still belong to another folder, so it is
    // dropped and the transaction state cleared before connecting.
    DisconnectProjectDB();
    ResetProjectTransactionState();
    ASSERT_TRUE(ConnectProjectDB());
    OpenSystemConfigQuery();
    savedRadix_ = RadixFormat;
    // Default number formats keep expected texts independent of what ran before.
    RadixFormat = TRadixFormat{};
    ProjectModified = 0;
  }
  void TearDown() override {
    RadixFormat = savedRadix_;
    // The query is released before the connection is closed, the reverse of the order in SetUp.
    SystemConfigQuery.reset();
    DisconnectProjectDB();
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    ProjectWorkDir = savedWork_;
  }

  QString Folder() const { return dir_.path(); }

  // Text, Number and Count convert this one value. A null value becomes an empty text or 0, so an
  // expected 0 does not tell null from zero; the tests use IFNULL or concatenation where that
  // matters. Count also reads plain integer columns, such as IsDel.
  static QVariant Scalar(const QString& sql, const db::Params& params = {}) {
    return dmData().ConJS.ScalarValue(sql, params);
  }
  static QString Text(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toString(); }
  static double Number(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toDouble(); }
  static int Count(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toInt(); }
  static void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }
  // Each name serves both as the column and as its bound parameter: {"Name", x} gives "Name" and
  // ":Name". Values are bound, but the table and column names go into the statement as they are.
  // Returns the rowid of the new row.
  static qint64 Insert(const QString& table, const TColumns& columns) {
    QStringList names, marks;
    db::Params params;
    for (const auto& [name, value] : columns) {
      names << QString::fromLatin1(name);
      marks << QStringLiteral(":") + QString::fromLatin1(name);
      params.push_back({QString::fromLatin1(name), value});
    }
    auto& db = dmData().ConJS;
    // Held over both statements: last_insert_rowid() reports the latest insert of the connection,
    // so another insert in between would give the wrong row.
    const auto lock = db.Lock();
    db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(','), marks.join(',')), params);
    return db.ScalarValue(QStringLiteral("Select last_insert_rowid()")).toLongLong();
  }
  // One column of every row of a statement, as texts.
  static QStringList Column(const QString& sql, const db::Params& params = {}) {
    // Reads the first field only; tests that need several columns join them with || in the
    // statement. The order is that of the statement, so a comparison with a list needs an Order
    // By.
    db::Query q(&dmData().ConJS);
    q.SetSQL(sql);
    for (const auto& [name, value] : params) q.SetParam(name, value);
    q.Open();
    QStringList values;
    for (q.First(); !q.Eof(); q.Next()) values << q.Fields(0).AsString();
    return values;
  }

  // The navigation rows of contract C1: root, node N1 (kind 2), groups G3 and G4 with their add
  // entries A300 and A400. Shown.
  static void AddNavigation(const QString& c = QStringLiteral("C1"), const QString& p = QString()) {
    // The prefix p keeps the keys of a second contract apart: p = "X" gives XR, XN1, XG3 and so
    // on. With the default, a second call would repeat the keys of the first.
    Insert("ContractHT", {{"GUIDA", c}, {"Name", "合同" + c}, {"IsDel", 0}});
    Insert("MeterageTree", {{"GUIDA", p + "R"}, {"GUIDB", c}, {"GUIDE", c}, {"Name", "合同" + c}, {"ProType", 1},
                            {"IsDel", 0}, {"IsShow", 1}});
    // GUIDB is the parent's key and GUIDE the contract's. The root differs in that its GUIDB is
    // the contract itself.
    const auto node = [&](const QString& key, const QString& parent, const char* name, int kind) {
      Insert("MeterageTree", {{"GUIDA", key}, {"GUIDB", parent}, {"GUIDE", c}, {"Name", name}, {"ProType", kind},
                              {"IsDel", 0}, {"IsShow", 1}});
    };
    node(p + "N1", p + "R", "合同内工程量管理", 2);
    node(p + "G3", p + "R", "合同外工程量管理", 3);
    node(p + "A300", p + "G3", "增加合同外工程量管理", 300);
    node(p + "G4", p + "R", "其他工程量管理", 4);
    node(p + "A400", p + "G4", "增加其他工程量管理", 400);
  }
  // A project-tree node of a measurement node.
  static void AddTreeNode(const QString& node, const QString& key, const QString& parent, int leve,
                          const QString& dataID) {
    // The key goes into GUIDA, by which rows are read, and into GUIDC, which children name in
    // their GUIDD. SonCount stays 0 even if children are added afterwards.
    Insert("MeterageChildTree", {{"GUIDA", key}, {"GUIDB", node}, {"GUIDC", key}, {"GUIDD", parent}, {"Name", "节点" + key},
                                 {"Leve", leve}, {"Level", leve}, {"DataID", dataID}, {"HTGUID", node}, {"IsDel", 0},
                                 {"SonCount", 0}});
  }
  // An item (ProID 1) or heading (0) of a project-tree node in a sheet; GUIDC = key, GUIDD = parent.
  static void AddItem(const QString& node, const QString& unit, const QString& key, int qdType, int proID,
                      const QString& parent = QString(), QVariant ysgcl = 10, QVariant qbgcl = QVariant(),
                      int order = 0) {
    // The unit fills both GUIDB and GCGUID, and ColorID follows proID. Code and Name derive from
    // the key: I1 becomes CI1 and 项I1. YSGCL defaults to 10 and QBGCL to null.
    Insert("MeterageA", {{"GUIDA", key}, {"GUIDB", unit}, {"GUIDC", key}, {"GUIDD", parent}, {"HTGUID", node},
                         {"GCGUID", unit}, {"Code", "C" + key}, {"Name", "项" + key}, {"Unit", "m3"}, {"QDType", qdType},
                         {"ProID", proID}, {"ColorID", proID}, {"YSGCL", ysgcl}, {"QBGCL", qbgcl}, {"IsDel", 0},
                         {"IsExpanded", 1}, {"OrderIndex", order}});
  }
  static void AddStage(const QString& node, const QString& key, const QString& name, const QString& from = "2024-01-01",
                       const QString& to = "2024-01-31") {
    Insert("MeterageAttr", {{"GUIDA", key}, {"HTGUID", node}, {"Name", name}, {"DateB", from}, {"DateE", to},
                            {"Period", 1}, {"ISDEL", 0}});
  }
  // A stage row of an item; its SID.
  static qint64 AddStageRow(const QString& node, const QString& unit, const QString& item, const QString& stage,
                            QVariant jieg = QString(), QVariant jss = QVariant(), int order = 0) {
    // Level 0 with ParentSID 0 marks the row as the parent of detail lines; pass the returned SID
    // to AddLine.
    return Insert("MeterageB", {{"Level", 0}, {"ParentSID", 0}, {"IsType", 1}, {"HTGUID", node}, {"GCGUID", unit},
                                {"XMGUID", item}, {"AttribGUID", stage}, {"Adderss", "阶段" + stage}, {"JieG", jieg},
                                {"JSS", jss}, {"IsDel", 0}, {"OrderIndex", order}});
  }
  static qint64 AddLine(qint64 stageRow, const QString& node, const QString& unit, const QString& item,
                        const QString& stage, QVariant jieg, QVariant jss = QVariant(), int order = 0,
                        const QString& quantityRow = QString()) {
    // A child of the stage row through ParentSID. Node, unit, item and stage are repeated here and
    // not checked against that row, so the caller has to pass the same ones. quantityRow goes into
    // GUIDD.
    return Insert("MeterageB", {{"Level", 1}, {"ParentSID", stageRow}, {"IsType", 0}, {"HTGUID", node},
                                {"GCGUID", unit}, {"XMGUID", item}, {"AttribGUID", stage}, {"Name", "明细"},
                                {"JieG", jieg}, {"JSS", jss}, {"IsDel", 0}, {"OrderIndex", order},
                                {"GUIDD", quantityRow}, {"Period", 0}});
  }
  static void SetInputModeRow(int mode) {
    // The old row goes first, so that exactly one row holds the mode.
    Exec("Delete From KeyValue Where GROUPNAME='Meterage' And KeyName='SelQDInputMode'");
    Insert("KeyValue", {{"GROUPNAME", "Meterage"}, {"KeyName", "SelQDInputMode"}, {"Value", mode}});
  }

  // Returned for each message box. In the tests 1 confirms a question and 3 declines it.
  int answer_ = 1;
  QStringList shown_;
  QList<int> kinds_;

 private:
  QTemporaryDir dir_;
  annextest::AnnexFolderScope annex_;
  QString savedWork_;
  TMessageBoxHook savedHook_;
  TRadixFormat savedRadix_;
};

}  // namespace measure_test

#include "app/shell/uInputBox.h"
#include "platform/widgets/Dialogs.h"

#include <QLineEdit>

namespace measure_test {

// Answers the next input box with the text (nullptr: cancelled), recording its caption and prompt.
inline widgets::DialogAnswer Typed(const char* text, QStringList* seen = nullptr) {
  // The text pointer is captured, not copied, so it has to live until the box opens; string
  // literals do. The cast to a reference throws if some other dialog appears in place of the input
  // box.
  return widgets::DialogAnswer::Drive([text, seen](QDialog& dialog) {
    auto& box = dynamic_cast<TfmInputBox&>(dialog);
    // Recorded before the answer is given, so a cancelled box is listed too, as
    // caption|prompt|initial text.
    if (seen) *seen << box.windowTitle() + "|" + box.PromptText + "|" + box.InitialText;
    if (!text) return int(QDialog::Rejected);
    box.edtInput->setText(QString::fromUtf8(text));
    return int(QDialog::Accepted);
  });
}

}  // namespace measure_test
