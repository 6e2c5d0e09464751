// The package reader: the project tree and its numbering, the sections of a unit project, the
// other items, the code tables, and the refused and failed reads.
#include "tests/app/contract/CJZTestUtil.h"

#include "app/tools/uModCountTools.h"

using namespace cjztest;

namespace {

// This is the data type most tests put into the package. The reader takes "4" and "6" and refuses
// "3" and "5"; the type also decides which amount of the general information becomes the bill
// total.
const QString T = QStringLiteral("4");

// The tree is one single project holding two unit projects. Tests built on it see numbers that
// must run on, or start again, from DW1.xml to DW2.xml. Some of them write no DX1.xml, since a
// document missing from the package does not fail the read.
El OneSingleTwoUnits() {
  return Structure({Node(QStringLiteral("单项工程"), QStringLiteral("教学楼"), QStringLiteral("DX1.xml"),
                         {Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml")),
                          Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("DW2.xml"))})});
}

// The section element gives a bill row of its own, with ProID -1 and this 100 as its ZHHJ. Every
// expected bill list below therefore starts with a head row, and the first item has AutoID 2.
El Items(QList<El> kids) { return El(QStringLiteral("分部分项清单"), {{QStringLiteral("合计"), QStringLiteral("100")}}, kids); }

}  // namespace

// Tree keys and bill keys are both built from blocks of eight digits, one block for each level,
// appended to the key of the parent. A row's PID is the AutoID of its parent, so the order in
// which rows are numbered must fit the order in which the tree is walked.
TEST_F(CJZReaderTest, ProjectTreeIsNumberedByPositionWithUnitNumbersAcrossTheStructure) {
  Pkg().Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("学校"), OneSingleTwoUnits()));
  Pkg().Write(QStringLiteral("DX1.xml"), El(QStringLiteral("单项工程"), {{QStringLiteral("名称"), QStringLiteral("教学楼")}}));
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({BillItem("0101", "挖土", "m3", "1", "2", "2")})}));
  Pkg().Write(QStringLiteral("DW2.xml"), UnitDocument(QStringLiteral("安装"), {Items({BillItem("0301", "配管", "m", "1", "2", "2")})}));
  ASSERT_TRUE(Read());
  // For the second unit, the project gives 00000001, the single project adds 00000001 and the
  // unit, second among its children, adds 00000002. Its AutoID is 4, its PID 2 is the AutoID of
  // the single project. JDPath joins the names below the project with a backslash and leaves the
  // project name out.
  EXPECT_EQ(Rows(data_.qryTree, "DataID,Parent,Leve,AutoID,PID,Level,SonCount,JDPath"),
            QStringList({"00000001|0|1|1|0|0|1|", "0000000100000001|00000001|2|2|1|1|2|教学楼",
                         "000000010000000100000001|0000000100000001|3|3|2|2|0|教学楼\\土建",
                         "000000010000000100000002|0000000100000001|3|4|2|2|0|教学楼\\安装"}));
  // The unit number keys head the bill trees; AutoID runs on from the first unit into the second.
  EXPECT_EQ(Rows(data_.qryDWFBFX, "DataID,AutoID,ProID,PID"),
            QStringList({"00000001|1|-1|", "0000000100000001|2|1|1", "00000002|3|-1|", "0000000200000001|4|1|3"}));
  // The second unit's item has PID 3, the AutoID of its own head row, so PID can be resolved
  // without knowing the unit. The counter of unit projects ends at the number of units in the
  // structure.
  EXPECT_EQ(reader_.UnitProjectNumber(), 2);
  // Attributes of the single project's root become information rows, and DX1.xml has just the one.
  EXPECT_EQ(data_.qryDXGCXX.RecordCount(), 1);
  // The package folder is deleted after a successful read too, not just after a failed one, and
  // success shows no message.
  EXPECT_TRUE(FolderGone());
  EXPECT_TRUE(shown_.empty());
}

// A row needs a name and a file. An element with neither is passed through: its children are read
// as if they hung under the closest ancestor that has a row, here the project with AutoID 1.
TEST_F(CJZReaderTest, StructureElementsWithoutNameOrFileGiveNoRowAndTheirChildrenHangUnderTheNearestRow) {
  // The group is the structure's second child. It gets no row, yet its place 2 is not handed out
  // again, which is why the unit below it ends in 00000003. Neither DX1.xml nor DW9.xml is
  // written, and the read still succeeds.
  El group(QStringLiteral("分组"), {}, {Node(QStringLiteral("单位工程"), QStringLiteral("附属"), QStringLiteral("DW9.xml"))});
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单项工程"), QStringLiteral("教学楼"), QStringLiteral("DX1.xml")), group})));
  ASSERT_TRUE(Read());
  // The hoisted unit takes a number after the structure's own children, so keys stay unique.
  EXPECT_EQ(Rows(data_.qryTree, "DataID,Parent,Leve,PID,Name"),
            QStringList({"00000001|0|1|0|学校", "0000000100000001|00000001|2|1|教学楼",
                         "0000000100000003|00000001|3|1|附属"}));
}

// An absent structure is not an error. The project row comes from the root element itself, so it
// exists with no children and carries the data type "6" in CJZType.
TEST_F(CJZReaderTest, PackageWithoutStructureGivesTheProjectRowAlone) {
  Pkg().Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("6"), QStringLiteral("学校"), El()));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Rows(data_.qryTree, "DataID,SonCount,Leve,CJZType"), QStringList({"00000001|0|1|6"}));
}

// The kind passed to Read decides whether rows are tied to their owner through GUIDD (kind 1) or
// GUIDC (kind 2). The other field has to stay empty, or a row would belong to two owners at once.
TEST_F(CJZReaderTest, RowsCarryOnlyTheKeyOfTheirOwnerKind) {
  for (const int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    NewPackage().Write(QStringLiteral("Project"),
                       ProjectRoot(T, QStringLiteral("学校"),
                                   Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))}),
                                   {El(QStringLiteral("工程总信息"), {{QStringLiteral("招标人"), QStringLiteral("甲")}})}));
    // The unit holds an item, a quota, a resource line and its detail so that rows of several
    // levels and tables are checked. Without the detail "C1" the resource line would give no row.
    Pkg().Write(QStringLiteral("DW1.xml"),
                UnitDocument(QStringLiteral("土建"),
                             {Items({BillItem("0101", "挖土", "m3", "1", "2", "2", {Quota("1-1", "2", {Content("C1", "1", "1", "1")})})}),
                              Summary({Detail("C1", "钢筋", "3")})}));
    ASSERT_TRUE(Read(kind));
    int rows = 0;
    // Going through the sets by number covers a newly added set without a change here, as long as
    // CJZSetCount grows with it.
    for (int s = 0; s < CJZSetCount; ++s) {
      db::DataSet& d = data_.Set(TCJZSet(s));
      for (const QString& row : Rows(d, "GUIDC,GUIDD")) {
        ++rows;
        EXPECT_EQ(row, kind == 1 ? QStringLiteral("|{HT-1}") : QStringLiteral("{FY-1}|")) << d.Name().toStdString();
      }
    }
    // The loop above checks nothing in a set without rows. This lower bound keeps the test from
    // passing on a read that filled hardly anything.
    EXPECT_GT(rows, 10);
  }
}

// An item's amount is taken from the package when it is given, and worked out when it is 0. A
// resource line's amount depends on its mode, on the price in the resource summary and, in mode 1,
// on the quantity of the quota above it.
TEST_F(CJZReaderTest, BillAmountsAndResourceLinesFollowTheirQuantityModes) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  // The total is "0", so the amount becomes 10 × 12.5 = 125. The spaces around code and name are
  // there to be trimmed. "NONE" has no detail in the summary below, so that line must give no row
  // at all.
  El item = BillItem("010101001  ", "  挖土方 ", "m3", "10", "12.5", "0",
                     {El(QStringLiteral("组价内容"), {},
                         {Quota("1-1", "4",
                                {Content("C1", "1", "0.5", "9"), Content("NONE", "1", "1", "1"),
                                 Content("C2", "2", "", "3"), Content("C2", "7", "1", "1")})})});
  // The flag is read as text: "true" gives ZYQD 1, the "是" of the second item gives -1, and rows
  // without the attribute get 0.
  item.attrs << qMakePair(QStringLiteral("主要清单标志"), QStringLiteral("true"));
  // The given total 5 differs from 2 × 3 on purpose: a total other than 0 is kept and not replaced
  // by the product.
  El second = BillItem("010101002", "回填", "m3", "2", "3", "5");
  second.attrs << qMakePair(QStringLiteral("主要清单标志"), QStringLiteral("是"));
  // The 130 of "分部费用" lands on the division's own row, and the element gives no row itself. The
  // summary stands after the bill, yet its prices of 8 are needed for the bill's resource lines,
  // so the result must not depend on the order of the sections in the document.
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"),
                           {Items({El(QStringLiteral("清单分部"), {{QStringLiteral("项目编码"), QStringLiteral("0101")}, {QStringLiteral("项目名称"), QStringLiteral("土方")}},
                                      {El(QStringLiteral("分部费用"), {{QStringLiteral("综合合价"), QStringLiteral("130")}}), item, second})}),
                            Summary({Detail("C1", "水泥", "8"), Detail("C2", "砂", "8")})}));
  ASSERT_TRUE(Read());
  // Going down the tree, ProID is -1 for the head, 0 for a division, 1 for an item, 2 for a quota
  // and 3 for a resource line. QDID of a quota or line is the AutoID of its item: 3 for those
  // below the first. The second item is the eighth row, hence its 8. "组价内容" adds no block to the
  // keys, so the quota's key is just one block longer than the item's.
  EXPECT_EQ(Rows(data_.qryDWFBFX, "ProID,Code,Name,ZHHJ,ZYQD,DataID,PID,QDID"),
            QStringList({"-1||分部分项清单|100|0|00000001||",
                         "0|0101|土方|130|0|0000000100000001|1|1",
                         "1|010101001|挖土方|125|1|000000010000000100000001|2|3",
                         "2|1-1|定额1-1|40|0|00000001000000010000000100000001|3|3",
                         // 0.5 × 8 × 4; the line without a detail leaves its place empty; 8 × 3; mode 7 no amount
                         "3|C1|水泥|16|0|0000000100000001000000010000000100000001|4|3",
                         "3|C2|砂|24|0|0000000100000001000000010000000100000003|4|3",
                         "3|C2|砂||0|0000000100000001000000010000000100000004|4|3",
                         "1|010101002|回填|5|-1|000000010000000100000002|2|8"}));
  // A resource line hangs below its quota by AutoID and key.
  const QStringList quota = Rows(data_.qryDWFBFX, "AutoID,GUIDA", " ProID = 2");
  // The columns are picked so that a line's PID and GUIDB must read the same as the quota's AutoID
  // and GUIDA, which lets whole rows be compared as text.
  const QStringList lines = Rows(data_.qryDWFBFX, "PID,GUIDB", " ProID = 3");
  // This has to stop the test on an empty result, because first() below needs at least one
  // element.
  ASSERT_EQ(quota.size(), 1);
  for (const QString& line : lines) EXPECT_EQ(line, quota.first());
  // Quota rows take their keys from the key list; the next key always exists.
  EXPECT_EQ(reader_.ItemGUIDs(TCJZReader::klFBFX).size(), 10);
  // Place 0 is empty because AutoID starts at 1. That accounts for the 10 entries above: the empty
  // place, the 8 bill rows and the key kept ready for the next row.
  EXPECT_TRUE(reader_.ItemGUIDs(TCJZReader::klFBFX).first().isEmpty());
}

// The measures with a total price and those with a unit price go to separate tables, told apart by
// CSType 1 and 2. A measure inside a division has ProID 2 and hangs below the division; one
// directly under the table has ProID 1, as the division itself has.
TEST_F(CJZReaderTest, MeasuresNumberTheirItemsAndKeepMeasureItemsOfADivisionBelowIt) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  const auto measure = [](const QString& code) {
    return El(QStringLiteral("措施清单项目"), {{QStringLiteral("项目编码"), code}, {QStringLiteral("项目名称"), QStringLiteral("措施") + code},
                                                {QStringLiteral("工程量"), QStringLiteral("1")}, {QStringLiteral("综合单价"), QStringLiteral("5")}});
  };
  El division(QStringLiteral("措施分部"), {{QStringLiteral("项目名称"), QStringLiteral("安全文明")}}, {measure("T1"), measure("T2")});
  // T3 follows the division as its sibling. It shows that PID and QDID go back to the table's
  // level once the division's children are done. The 50 on the table element belongs to the head
  // row alone.
  El total(QStringLiteral("总价措施清单表"), {{QStringLiteral("安全文明施工费"), QStringLiteral("50")}}, {division, measure("T3")});
  El unitPrice(QStringLiteral("单价措施清单表"), {}, {measure("U1"), measure("U2")});
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"), {El(QStringLiteral("措施项目清单"), {}, {total, unitPrice})}));
  ASSERT_TRUE(Read());
  // QDID counts the entries directly below the head: the division is 1 and T3 is 2. T1 and T2
  // share the division's 1, while their PID 2 is its AutoID.
  EXPECT_EQ(Rows(data_.qryDWZJCSXM, "ProID,Code,PID,QDID,CSType,AQWMSGF"),
            QStringList({"-1||||1|50", "1||1|1|1|", "2|T1|2|1|1|", "2|T2|2|1|1|", "1|T3|1|2|1|"}));
  // In this table the first item has QDID 2, not 1: the numbers follow the position of the row
  // with the head counted as the first.
  EXPECT_EQ(Rows(data_.qryDWDJCSXM, "ProID,Code,QDID,CSType"), QStringList({"-1|||2", "1|U1|2|2", "1|U2|3|2"}));
}

// A number found in a code table is replaced by its name. Text that is no number, and a number the
// table does not hold, are kept as they stand, so no value of the package is lost.
TEST_F(CJZReaderTest, CodeTablesNameTheirNumbersAndKeepOtherValues) {
  // "3" and "10" cover a one-digit and a two-digit number. "abc" and "0" have no name and must
  // come back unchanged.
  const QString names[][2] = {{"3", "通用安装工程"}, {"10", "其他工程"}, {"abc", "abc"}, {"0", "0"}};
  for (const auto& [profession, expected] : names) {
    SCOPED_TRACE(profession.toStdString());
    // Each pass needs a new package, because the read deletes the folder it was given.
    NewPackage().Write(QStringLiteral("Project"),
                       ProjectRoot(QStringLiteral("6"), QStringLiteral("学校"),
                                   Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))}),
                                   {El(QStringLiteral("工程总信息"), {{QStringLiteral("评标办法"), QStringLiteral("2")},
                                                                     {QStringLiteral("规费计取方式"), QStringLiteral("abc")},
                                                                     {QStringLiteral("总承包服务费计取方式"), QStringLiteral("3")}})}));
    Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {}, profession));
    ASSERT_TRUE(Read());
    // The profession is the third of the four fixed rows at the head of the unit information, so
    // it can be picked by AutoID.
    EXPECT_EQ(Rows(data_.qryDWGCXX, "AutoID,Name,Content", " AutoID = 3"), QStringList({"3|工程专业|" + expected}));
    // Three cases meet in one read: "2" of "评标办法" has a name, "abc" is no number, and "3" of
    // "总承包服务费计取方式" has no name in its table. The data type "6" is shown by name as well. The
    // filter drops the head row of the section.
    EXPECT_EQ(Rows(data_.qryXMXX, "Name,Content", " Name <> '工程总信息'"),
              QStringList({"项目名称|学校", "数据类型|投标报价", "评标办法|综合评估法", "规费计取方式|abc", "总承包服务费计取方式|3"}));
  }
}

// "系统信息" hangs its attributes under the last "工程总信息" row read before it, none before the first.
TEST_F(CJZReaderTest, SystemInformationHangsUnderTheLastGeneralInformationRow) {
  // The order of the three calls in the package below is what is tested, so system information
  // stands both before and after the general information.
  const auto info = [](const char* element, const char* attribute, const char* value) {
    return El(QString::fromUtf8(element), {{QString::fromUtf8(attribute), QString::fromUtf8(value)}});
  };
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"), El(),
                          {info("系统信息", "版本", "1"), info("工程总信息", "建设单位", "甲"), info("系统信息", "软件", "乙")}));
  ASSERT_TRUE(Read());
  const QString general = Rows(data_.qryXMXX, "GUIDA", " Name = '工程总信息'").value(0);
  // An empty key here would make the comparison below accept rows that hang under nothing.
  ASSERT_FALSE(general.isEmpty());
  // "版本" is read before there is a row to hang under and keeps an empty GUIDB. "软件" comes from the
  // same kind of element but finds the row read in between.
  EXPECT_EQ(Rows(data_.qryXMXX, "Name,GUIDB", " Name = '版本' Or Name = '建设单位' Or Name = '软件'"),
            QStringList({"版本|", "建设单位|" + general, "软件|" + general}));
}

// Provisional sums number on over the unit projects of a package; claims and visas share their
// table, each kind with its own numbers.
TEST_F(CJZReaderTest, ProvisionalSumsNumberOnAcrossUnitsAndClaimsAndVisasEachFromOne) {
  Pkg().Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("学校"), OneSingleTwoUnits()));
  // The unit name is put in front of each item name, so the expected rows show which unit a number
  // was given in.
  const auto item = [](const QString& name) { return El(QStringLiteral("项"), {{QStringLiteral("项目名称"), name}}); };
  const auto others = [&](const QString& unit) {
    return UnitDocument(unit, {El(QStringLiteral("其他项目清单"), {},
                                  {El(QStringLiteral("暂列金额"), {}, {item(unit + "暂列1"), item(unit + "暂列2")}),
                                   El(QStringLiteral("索赔计价表"), {}, {item(unit + "索赔")}),
                                   El(QStringLiteral("现场签证计价表"), {}, {item(unit + "签证1"), item(unit + "签证2")})})});
  };
  Pkg().Write(QStringLiteral("DW1.xml"), others(QStringLiteral("土建")));
  Pkg().Write(QStringLiteral("DW2.xml"), others(QStringLiteral("安装")));
  ASSERT_TRUE(Read());
  // DataID runs one ahead of AutoID: row 1 has 00000002 and row 4, the second of the second unit,
  // has 00000005. Starting again for each unit would give the same keys twice.
  EXPECT_EQ(Rows(data_.qryDWQTXM_ZLJE, "AutoID,DataID"),
            QStringList({"1|00000002", "2|00000003", "3|00000004", "4|00000005"}));
  // ProID tells the kinds apart in the shared table, 2 for claims and 1 for visas. The second
  // unit's claim gets 2 although two visas were read between the two claims.
  EXPECT_EQ(Rows(data_.qryDWQTXM_SP, "Name,ProID,AutoID"), QStringList({"土建索赔|2|1", "安装索赔|2|2"}));
  EXPECT_EQ(Rows(data_.qryDWQTXM_QZ, "Name,ProID,AutoID"),
            QStringList({"土建签证1|1|1", "土建签证2|1|2", "安装签证1|1|3", "安装签证2|1|4"}));
}

// A resource row is matched by more than its code. The two supplied materials agree in everything
// but the specification, and both get a row in the table of supplied materials, whether or not
// they mark a resource row.
TEST_F(CJZReaderTest, OwnerSuppliedMaterialMarksOnlyTheResourceRowEqualInAllValues) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  const auto supplied = [](const QString& spec) {
    return El(QStringLiteral("材料"), {{QStringLiteral("关联材料代码"), QStringLiteral("C1")}, {QStringLiteral("材料名称"), QStringLiteral("钢筋")},
                                       {QStringLiteral("单位"), QStringLiteral("kg")}, {QStringLiteral("规格型号"), spec},
                                       {QStringLiteral("数量"), QStringLiteral("5")}});
  };
  // C2 shares its name with C1 but has another code, so it must stay unmarked. Its own flag is
  // written "True" and still counts as set, so the case of the letters does not matter.
  El c2 = Detail("C2", "钢筋", "3");
  c2.attrs << qMakePair(QStringLiteral("材料暂估标志"), QStringLiteral("True"));
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"),
                           {Summary({Detail("C1", "钢筋", "3"), c2}),
                            El(QStringLiteral("发包人提供材料及设备"), {}, {supplied(QStringLiteral("Φ12")), supplied(QStringLiteral("Φ14"))})}));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Rows(data_.qryDWGLJHZ, "Code,IsJGCL,ZGCL,JSLB,AutoID"), QStringList({"C1|1|0|2|1", "C2|0|1|2|2"}));
  EXPECT_EQ(Rows(data_.qryDWFBRTGCLJSB, "GLCLCode,GGXH,AutoID"), QStringList({"C1|Φ12|1", "C1|Φ14|2"}));
}

// Both attribute names lead to the one field DJBYMSHZ. C3 carries neither and shows that the field
// is 0 by default, so the two 1 values come from the attributes.
TEST_F(CJZReaderTest, ThePriceNotSummedFromDetailsFlagIsReadUnderEitherSpelling) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  El standard = Detail("C1", "钢筋", "3");
  standard.attrs << qMakePair(QStringLiteral("单价不由明细汇总"), QStringLiteral("true"));
  El converted = Detail("C2", "水泥", "3");  // as the converter library writes it
  converted.attrs << qMakePair(QStringLiteral("单价不由明细计算标志"), QStringLiteral("true"));
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"), {Summary({standard, converted, Detail("C3", "砂", "3")})}));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Rows(data_.qryDWGLJHZ, "Code,DJBYMSHZ"), QStringList({"C1|1", "C2|1", "C3|0"}));
}

// The parent is looked up by the text before the first dot, not by the next shorter number:
// "1.2.1" hangs under "1", and it would do so even if there were a "1.2". A number without a dot
// has no parent.
TEST_F(CJZReaderTest, OtherFeesLinkToTheRowNumberedByThePartBeforeTheFirstDot) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml")),
                                     Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("DW2.xml"))})));
  const auto fee = [](const QString& number) {
    return El(QStringLiteral("费用"), {{QStringLiteral("排序号"), number}, {QStringLiteral("项目名称"), QStringLiteral("费") + number},
                                       {QStringLiteral("金额"), QStringLiteral("1")}});
  };
  const auto others = [&](const char* section, QList<El> fees) {
    return El(QStringLiteral("其他项目清单"), {}, {El(QString::fromUtf8(section), {}, fees)});
  };
  // "12" guards against a match by leading characters, which would put it under "1".
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"),
                                                      {others("其他费用", {fee("1"), fee("1.1"), fee("1.2.1"), fee("2"), fee("2.1"), fee("12")})}));
  // "其他" stands in when there is no "其他费用"; its "1.1" finds the "1" of its own unit only.
  Pkg().Write(QStringLiteral("DW2.xml"), UnitDocument(QStringLiteral("安装"), {others("其他", {fee("1.1")})}));
  ASSERT_TRUE(Read());
  // The number alone cannot be the key here, since "1.1" occurs in both units. GUIDE is added to
  // keep the two apart.
  QHash<QString, QString> keyOf;
  for (const QString& row : Rows(data_.qryDWQTXM_QT, "PXH,GUIDA,GUIDE")) keyOf.insert(row.section('|', 0, 0) + "@" + row.section('|', 2, 2), row.section('|', 1, 1));
  QStringList links;
  for (const QString& row : Rows(data_.qryDWQTXM_QT, "PXH,GUIDB,GUIDE,AutoID,DataID")) {
    const QStringList v = row.split('|');
    // This looks from GUIDB back to the row whose GUIDA it is. With an empty GUIDB no entry is
    // found, key() returns an empty string, and the text after "->" stays empty.
    const QString parent = keyOf.key(v[1]).section('@', 0, 0);
    links << v[0] + "->" + parent + "#" + v[3] + "@" + v[4];
  }
  // Each entry reads number->parent#AutoID@DataID. The last one, "1.1->#7@00000001", shows that
  // AutoID runs on across units while DataID starts again, and that the "1" of the first unit is
  // not taken as parent.
  EXPECT_EQ(links, QStringList({"1->#1@00000001", "1.1->1#2@00000002", "1.2.1->1#3@00000003", "2->#4@00000004",
                                "2.1->2#5@00000005", "12->#6@00000006", "1.1->#7@00000001"}));
}

// Categories and their lines share one table: a category has ProID 0, a line ProID 1. The key
// starts with the number of the unit project and adds a block for each level, which keeps rows of
// different units apart.
TEST_F(CJZReaderTest, DayWorkCategoriesAndLinesGetKeysOfTheirOwn) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml")),
                                     Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("DW2.xml"))})));
  const auto line = [](const QString& name) {
    return El(QStringLiteral("项目"), {{QStringLiteral("名称"), name}, {QStringLiteral("暂定数量"), QStringLiteral("2")}});
  };
  // "综合费" is a category without lines that carries an amount itself. As third child of the day
  // work it gets the key 0000000100000003, and it is the one row here with a value in SJHJ.
  El dayWork(QStringLiteral("计日工"), {},
             {El(QStringLiteral("人工"), {}, {line("普工"), line("技工")}), El(QStringLiteral("材料"), {}, {line("砂")}),
              El(QStringLiteral("综合费"), {{QStringLiteral("费率"), QStringLiteral("5")}, {QStringLiteral("实际合价"), QStringLiteral("30")}})});
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {El(QStringLiteral("其他项目清单"), {}, {dayWork})}));
  // A line directly below the day work of the second unit project points at no row of the first.
  Pkg().Write(QStringLiteral("DW2.xml"), UnitDocument(QStringLiteral("安装"), {El(QStringLiteral("其他项目清单"), {}, {El(QStringLiteral("计日工"), {}, {line("机械")})})}));
  ASSERT_TRUE(Read());
  const QStringList rows = Rows(data_.qryDWQTXM_JRG, "Name,ProID,AutoID,PID,Parent,DataID,Level,SJHJ");
  // "技工" is the second line of the first category of the first unit, hence 00000001, 00000001,
  // 00000002. "机械" has no category above it: its PID is 0 and its Parent is the block of its unit,
  // 00000002.
  EXPECT_EQ(rows, QStringList({"人工|0|1|0|0|0000000100000001|0|", "普工|1|2|1|0000000100000001|000000010000000100000001|1|",
                               "技工|1|3|1|0000000100000001|000000010000000100000002|1|",
                               "材料|0|4|0|0|0000000100000002|0|", "砂|1|5|4|0000000100000002|000000010000000200000001|1|",
                               "综合费|0|6|0|00000001|0000000100000003|1|30", "机械|1|7|0|00000002|0000000200000001|1|"}));
  QSet<QString> keys;
  for (const QString& row : rows) keys.insert(row.section('|', 5, 5));
  // A set drops repeated keys, so equal sizes mean that no two rows share a DataID.
  EXPECT_EQ(keys.size(), rows.size());
  // Lines point at their category's key.
  EXPECT_EQ(Rows(data_.qryDWQTXM_JRG, "GUIDB", " Name = '技工'"), Rows(data_.qryDWQTXM_JRG, "GUIDA", " Name = '人工'"));
  // None of these three has a category above it. For "机械" an entry here would mean that the last
  // category of the first unit was still remembered when the second was read.
  EXPECT_EQ(Rows(data_.qryDWQTXM_JRG, "GUIDB", " Name = '机械' Or Name = '人工' Or Name = '综合费'"), QStringList({"", "", ""}));
}

// The same reader and data sets serve both passes. Counters and rows of the first read have to be
// cleared at the start of the next, or the second pass would find old rows or numbers that run on.
TEST_F(CJZReaderTest, ASecondReadNumbersFromOneAgain) {
  for (int read = 0; read < 2; ++read) {
    NewPackage().Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("学校"), OneSingleTwoUnits()));
    Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({BillItem("0101", "挖土", "m3", "1", "2", "2")}),
                                                                               El(QStringLiteral("其他项目清单"), {}, {El(QStringLiteral("暂列金额"), {}, {El(QStringLiteral("项"), {{QStringLiteral("项目名称"), QStringLiteral("暂列")}})})})}));
    ASSERT_TRUE(Read());
    EXPECT_EQ(Rows(data_.qryDWFBFX, "AutoID"), QStringList({"1", "2"}));
    EXPECT_EQ(Rows(data_.qryDWQTXM_ZLJE, "AutoID,DataID"), QStringList({"1|00000002"}));
    EXPECT_EQ(Rows(data_.qryTree, "AutoID"), QStringList({"1", "2", "3", "4"}));
    // After one row the counter stands at 2, the number for the next row. A value of 3 in the
    // second pass would mean that the first read was still counted.
    EXPECT_EQ(reader_.OtherItemNo(TCJZReader::onZLJE), 2);
  }
}

// The name in the structure and the name of the file may differ in case, for the project document
// too. A path that leads out of the package is treated like a missing document: the node keeps its
// tree row, but nothing is read for it.
TEST_F(CJZReaderTest, DocumentsAreFoundWithoutRegardToCaseAndOnlyInsideThePackage) {
  // A document beside the package that a path in the package names: never read.
  WriteFile(scratch_.filePath(QStringLiteral("outside.xml")),
            Document(UnitDocument(QStringLiteral("外部"), {Items({BillItem("9", "外部", "m", "1", "1", "1")})})));
  // The four units are one that differs in case, one that climbs out of the folder, one with an
  // absolute path and one whose document does not exist.
  Pkg().Write(QStringLiteral("project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("dw1.XML")),
                                     Node(QStringLiteral("单位工程"), QStringLiteral("外部"), QStringLiteral("../outside.xml")),
                                     Node(QStringLiteral("单位工程"), QStringLiteral("绝对"), scratch_.filePath(QStringLiteral("outside.xml"))),
                                     Node(QStringLiteral("单位工程"), QStringLiteral("缺失"), QStringLiteral("DW3.xml"))})));
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({BillItem("0101", "挖土", "m3", "1", "2", "2")})}));
  ASSERT_TRUE(Read());
  // Leve goes by the kind of node and not by its depth: these units hang directly under the
  // project and still have 3.
  EXPECT_EQ(Rows(data_.qryTree, "Name,Leve"), QStringList({"学校|1", "土建|3", "外部|3", "绝对|3", "缺失|3"}));
  // Had either path been followed, the item "外部" would show up here.
  EXPECT_EQ(Rows(data_.qryDWFBFX, "Name"), QStringList({"分部分项清单", "挖土"}));
  EXPECT_EQ(Rows(data_.qryDWGCXX, "Content", " AutoID = 1"), QStringList({"土建"}));
  // Deleting the package folder after the read must not reach a file that a node merely names.
  EXPECT_TRUE(QFile::exists(scratch_.filePath(QStringLiteral("outside.xml"))));
}

// The same text has to come out of every encoding, for the project document and for a unit
// document.
TEST_F(CJZReaderTest, DocumentsAreReadInTheEncodingTheyDeclare) {
  for (const Encoding encoding : {Encoding::Utf8, Encoding::Gb18030, Encoding::Gb2312Declared, Encoding::Utf16}) {
    SCOPED_TRACE(int(encoding));
    // "𠀀" lies outside the Basic Multilingual Plane: it takes two units in a QString and four
    // bytes in GB18030, and GB2312 has no code for it. A decoder that stops at the smaller set
    // would damage the name.
    NewPackage().Write(QStringLiteral("Project"),
                       ProjectRoot(T, QStringLiteral("𠀀学校（一期）"),
                                   Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建·装饰"), QStringLiteral("DW1.xml"))}),
                                   {El(QStringLiteral("编制说明"), {{QStringLiteral("内容"), QStringLiteral("说明：按图纸计算")}})}),
                       encoding);
    Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建·装饰"), {Items({BillItem("0101", "挖一般土方", "m³", "1", "2", "2")})}),
                encoding);
    ASSERT_TRUE(Read());
    EXPECT_EQ(Rows(data_.qryTree, "Name"), QStringList({"𠀀学校（一期）", "土建·装饰"}));
    EXPECT_EQ(Rows(data_.qryDWFBFX, "Name,Unit", " ProID = 1"), QStringList({"挖一般土方|m³"}));
    // The text of "编制说明" is also handed out apart from the tables, so it has to survive the
    // decoding here as well.
    EXPECT_EQ(data_.Notes, QStringLiteral("说明：按图纸计算"));
    // The notes row is kept but hidden from the information grid.
    EXPECT_EQ(data_.qryXMXX.RecordCount(), 2);
  }
}

// The parts of the single project's document are found by element name, so a part may be absent
// without shifting or refusing the others.
TEST_F(CJZReaderTest, SingleProjectOverviewAndFeaturesAreTakenByName) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单项工程"), QStringLiteral("教学楼"), QStringLiteral("DX1.xml"))})));
  const auto item = [](const QString& code) {
    return El(QStringLiteral("项"), {{QStringLiteral("编码"), code}, {QStringLiteral("名称"), QStringLiteral("名") + code}, {QStringLiteral("内容"), QStringLiteral("值")}});
  };
  // Only the features, no overview: read, not refused.
  Pkg().Write(QStringLiteral("DX1.xml"),
              El(QStringLiteral("单项工程"), {{QStringLiteral("名称"), QStringLiteral("教学楼")}, {QStringLiteral("建筑面积"), QStringLiteral("500")}},
                 {El(QStringLiteral("工程概况及特征"), {}, {El(QStringLiteral("工程特征"), {}, {item("T1"), item("T2")})}),
                  El(QStringLiteral("单项工程造价汇总"), {{QStringLiteral("合计"), QStringLiteral("100")}},
                     {El(QStringLiteral("费用"), {{QStringLiteral("费用名称"), QStringLiteral("分部分项")}, {QStringLiteral("金额"), QStringLiteral("60")}})})}));
  ASSERT_TRUE(Read());
  // The features are numbered from 1 although the overview that could stand before them is
  // missing.
  EXPECT_EQ(Rows(data_.qryDXGCTZ, "Code,AutoID"), QStringList({"T1|1", "T2|2"}));
  EXPECT_EQ(data_.qryDXGCGK.RecordCount(), 0);
  // Each attribute of the root gives a numbered row, in the order of the document.
  EXPECT_EQ(Rows(data_.qryDXGCXX, "Name,Content,AutoID"), QStringList({"名称|教学楼|1", "建筑面积|500|2"}));
  // The total is an attribute of the summary element and becomes the first row, ahead of the fees,
  // which are child elements.
  EXPECT_EQ(Rows(data_.qryDXGCZJHZ, "FyMc,Money"), QStringList({"合计|100", "分部分项|60"}));
}

// A bill item names its calculation program by ID, and the row stores the program's name. The
// programs stand in the project document, so they must be known before the bill of a unit is read.
TEST_F(CJZReaderTest, CalculationProgramNamesTheUnitPriceFileOfBillRows) {
  El programs(QStringLiteral("定额综合单价计算程序"), {},
              {El(QStringLiteral("程序"), {{QStringLiteral("ID"), QStringLiteral("3")}, {QStringLiteral("名称"), QStringLiteral("建筑工程")}},
                  {El(QStringLiteral("行"), {{QStringLiteral("行变量"), QStringLiteral("A")}, {QStringLiteral("费率"), QStringLiteral("5")}})})});
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))}), {programs}));
  El item = BillItem("0101", "挖土", "m3", "1", "2", "2");
  item.attrs << qMakePair(QStringLiteral("单价构成文件ID"), QStringLiteral("3"));
  // No program has the ID 4. The item is kept and its DJGCWJ stays empty instead of showing the
  // number.
  El other = BillItem("0102", "运土", "m3", "1", "2", "2");
  other.attrs << qMakePair(QStringLiteral("单价构成文件ID"), QStringLiteral("4"));
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({item, other})}));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Rows(data_.qryDWFBFX, "Code,DJGCWJ", " ProID = 1"), QStringList({"0101|建筑工程", "0102|"}));
  // A program's lines are tied to it through GUIDB, which holds the program's GUIDA. JSCXID is 0
  // here and not the 3 of the package, so it cannot be used to find the program.
  EXPECT_EQ(Rows(data_.qryJSCXMX, "HDH,FL,JSCXID,GUIDB"),
            QStringList({"A|5|0|" + Rows(data_.qryJSCX, "GUIDA").first()}));
}

// The counters are kept per unit project and found by the key of its tree row. The bill holds one
// row of each kind, so a row counted under the wrong kind changes two numbers.
TEST_F(CJZReaderTest, ModificationCountersCountRowsByKindPerUnitProject) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"),
                           {Items({BillItem("0101", "挖土", "m3", "1", "2", "2", {Quota("1-1", "2", {Content("C1", "1", "1", "1")})})}),
                            Summary({Detail("C1", "钢筋", "3")})}));
  ASSERT_TRUE(Read());
  ASSERT_NE(reader_.ModCount(), nullptr);
  const TClassModCount* bill = reader_.ModCount()->FFBFXModCount;
  ASSERT_NE(bill, nullptr);
  // Leve 3 picks the unit's row, as it does wherever a unit hangs in the tree.
  EXPECT_EQ(bill->FDWGUID, Rows(data_.qryTree, "GUIDA", " Leve = 3").first());
  // There is no division in this bill, so the 1 in FModCount_FB comes from the head row. With one
  // item, one quota and one resource line the sum is 4.
  EXPECT_EQ(QList<int>({bill->FModCount_FB, bill->FModCount_QD, bill->FModCount_DE, bill->FModCount_CL, bill->FModCount_Sum}),
            QList<int>({1, 1, 1, 1, 4}));
}

// ---- refused and failed reads -----------------------------------------------------------------

TEST_F(CJZReaderTest, RefusedAndFailedReadsShowTheirTextAndDeleteTheFolder) {
  // Each case fills a fresh package and names the message the read must end with: text is how it
  // begins, kind is the number shown along with it. The refused data types expect 4, the other
  // cases 3.
  struct Case {
    const char* what;
    std::function<void(Package&)> write;
    QString text;
    int kind;
  };
  // Some of the functions below hold a reference to this structure and run later, in the loop, so
  // it must outlive the list.
  const El unitStructure = Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))});
  const QList<Case> cases = {
      {"no Project", [](Package& p) { p.WriteRaw(QStringLiteral("other.xml"), "<a/>"); }, CJZWrongFileText, 3},
      {"Project without root", [](Package& p) { p.WriteRaw(QStringLiteral("Project"), "<?xml version=\"1.0\"?>\n"); }, CJZWrongFileText, 3},
      {"data type 3", [](Package& p) { p.Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("3"), QStringLiteral("x"), El())); }, CJZWrongTypeText, 4},
      {"data type 5", [](Package& p) { p.Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("5"), QStringLiteral("x"), El())); }, CJZWrongTypeText, 4},
      {"broken Project", [](Package& p) { p.WriteRaw(QStringLiteral("Project"), "<工程 数据类型=\"4\"><a></工程>"); }, CJZReadErrorText, 3},
      {"non-numeric quantity",
       [&](Package& p) {
         // The fault sits in a unit document, after the project document has been read without
         // trouble. One quantity that is no number still fails the whole read.
         p.Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("x"), unitStructure));
         p.Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({BillItem("0101", "挖土", "m3", "十", "2", "2")})}));
       },
       CJZReadErrorText, 3},
      {"undeclared encoding",
       [&](Package& p) {
         p.Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("x"), unitStructure));
         // An encoding name the parser does not know must end in an error, not in a guess at
         // another encoding.
         p.WriteRaw(QStringLiteral("DW1.xml"), "<?xml version=\"1.0\" encoding=\"no-such-code\"?><单位工程/>");
       },
       CJZReadErrorText, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The messages of the case before are dropped, so the size of 1 below means that this read
    // showed exactly one.
    shown_.clear();
    c.write(NewPackage());
    // Setting the result back makes sure that the 2 checked below was set by this read and not
    // left from the last.
    reader_.FOpenResult = 0;
    EXPECT_FALSE(Read());
    EXPECT_EQ(reader_.FOpenResult, 2);
    ASSERT_EQ(shown_.size(), 1u);
    // Only the beginning is compared, because a read error has further text after it.
    EXPECT_TRUE(shown_[0].first.startsWith(c.text)) << shown_[0].first.toStdString();
    // The parser's own text comes below the program's, on a line of its own.
    if (c.text == CJZReadErrorText)
      EXPECT_TRUE(shown_[0].first.startsWith(c.text + "\n") && shown_[0].first.size() > c.text.size() + 1)
          << shown_[0].first.toStdString();
    EXPECT_EQ(shown_[0].second, c.kind);
    // The folder must go on every way out, whether the package was refused at once or failed
    // halfway.
    EXPECT_TRUE(FolderGone());
  }
}

// The name refers to two declared entities: e points at a file on disk, f holds its text in the
// document itself. The read succeeds, but the text of neither may reach the tree, or a package
// could bring the content of local files into the project data.
TEST_F(CJZReaderTest, DeclaredEntitiesAreNeverLoaded) {
  const QString secret = scratch_.filePath(QStringLiteral("secret.txt"));
  WriteFile(secret, "秘密");
  Pkg().WriteRaw(QStringLiteral("Project"),
                 QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE 工程 [<!ENTITY e SYSTEM \"file://%1\"><!ENTITY f \"内部\">]>\n"
                                "<工程 数据类型=\"4\" 项目名称=\"&e;&f;\"/>")
                     .arg(secret)
                     .toUtf8());
  ASSERT_TRUE(Read());
  const QString name = Rows(data_.qryTree, "Name").value(0);
  EXPECT_FALSE(name.contains(QStringLiteral("秘密")));
  EXPECT_FALSE(name.contains(QStringLiteral("内部")));
}

// Here the reader is called directly, with the owner set by hand, because the test needs a folder
// that does not exist. It must answer with the text for a wrong file and nothing added, as it does
// for a folder without a project document.
TEST_F(CJZReaderTest, AMissingFolderIsRefusedAsAWrongFile) {
  const QString folder = scratch_.filePath(QStringLiteral("never-made"));
  reader_.Owner = TCJZOwner{1, QStringLiteral("{HT-1}"), QString()};
  EXPECT_FALSE(reader_.OpenFileCJZ(folder));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, CJZWrongFileText);
}

// The document is well formed, so its depth is the one reason to fail. The groups have neither
// name nor file and would be passed through one inside the other; 5000 of them followed without a
// limit could use up the stack and end the program.
TEST_F(CJZReaderTest, NestingWithoutEndStopsTheReadInsteadOfTheProgram) {
  QByteArray deep = "<?xml version=\"1.0\"?><工程 数据类型=\"4\"><工程数据结构>";
  for (int i = 0; i < 5000; ++i) deep += "<组>";
  for (int i = 0; i < 5000; ++i) deep += "</组>";
  deep += "</工程数据结构></工程>";
  Pkg().WriteRaw(QStringLiteral("Project"), deep);
  EXPECT_FALSE(Read());
  ASSERT_EQ(shown_.size(), 1u);
  // Going too deep is reported like any other failed read, and the folder is removed as well.
  EXPECT_TRUE(shown_[0].first.startsWith(CJZReadErrorText));
  EXPECT_TRUE(FolderGone());
}

TEST_F(CJZReaderTest, ADocumentNamedByTwoNodesOfTheStructureIsADamagedPackage) {
  // the same file twice, also in another case, under one single project or across the tree
  const QString unit = QStringLiteral("单位工程");
  // Names are matched without regard to case, so "DW1.xml" and "dw1.XML" are one document. The
  // second structure also puts the two nodes on different levels, which a check among siblings
  // alone would miss.
  const QList<El> structures = {
      Structure({Node(unit, QStringLiteral("土建"), QStringLiteral("DW1.xml")), Node(unit, QStringLiteral("安装"), QStringLiteral("DW1.xml"))}),
      Structure({Node(QStringLiteral("单项工程"), QStringLiteral("教学楼"), QStringLiteral("DX1.xml"),
                      {Node(unit, QStringLiteral("土建"), QStringLiteral("DW1.xml"))}),
                 Node(unit, QStringLiteral("安装"), QStringLiteral("dw1.XML"))}),
  };
  for (const El& structure : structures) {
    shown_.clear();
    Package& p = NewPackage();
    p.Write(QStringLiteral("Project"), ProjectRoot(T, QStringLiteral("学校"), structure));
    // The first structure does not name this document. A file that no node refers to changes
    // nothing, so both passes can write the same set.
    p.Write(QStringLiteral("DX1.xml"), El(QStringLiteral("单项工程"), {{QStringLiteral("名称"), QStringLiteral("教学楼")}}));
    p.Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {Items({BillItem("0101", "挖土", "m3", "1", "2", "2")})}));
    EXPECT_FALSE(Read());
    EXPECT_EQ(reader_.FOpenResult, 2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].first.startsWith(CJZReadErrorText)) << shown_[0].first.toStdString();
    // The message has to speak of a repetition, which tells this failure from any other read error
    // with the same beginning.
    EXPECT_TRUE(shown_[0].first.contains(QStringLiteral("重复"))) << shown_[0].first.toStdString();
    EXPECT_TRUE(FolderGone());
  }
}

// Type "4" takes "招标控制价" as the total and type "6" takes "投标报价". Both amounts are present in both
// passes, so choosing by what is there instead of by type would fail one of them.
TEST_F(CJZReaderTest, BillTotalComesFromTheInformationOfItsDataType) {
  struct Case {
    QString type;
    double total;
  };
  for (const Case& c : {Case{QStringLiteral("4"), 1234.57}, Case{QStringLiteral("6"), 999}}) {
    SCOPED_TRACE(c.type.toStdString());
    NewPackage().Write(QStringLiteral("Project"),
                       ProjectRoot(c.type, QStringLiteral("学校"), El(),
                                   {El(QStringLiteral("工程总信息"), {{QStringLiteral("招标控制价"), QStringLiteral("1234.567")},
                                                                     {QStringLiteral("投标报价"), QStringLiteral("999")}})}));
    ASSERT_TRUE(Read());
    // The amount is rounded to two places, 1234.567 to 1234.57. EXPECT_DOUBLE_EQ allows for the
    // binary form of such a number but still tells it from the unrounded one.
    EXPECT_DOUBLE_EQ(reader_.FBillTotal, c.total);
  }
}

// Four fixed rows open the unit information, and the rows of "单位工程信息" follow from 5. The project
// name is already row 1, so an entry of that name is skipped.
TEST_F(CJZReaderTest, UnitInformationSkipsTheProjectNameAndNumbersOnFromFive) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  const auto info = [](const QString& name, const QString& value) {
    return El(QStringLiteral("信息"), {{QStringLiteral("名称"), name}, {QStringLiteral("内容"), value}});
  };
  // Two bills with two materials each are needed to see whether the inner count starts again.
  El reviewed(QStringLiteral("需评审材料及设备的清单消耗量"), {},
              {El(QStringLiteral("清单"), {{QStringLiteral("项目编码"), QStringLiteral("A")}},
                  {El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), QStringLiteral("a1")}}),
                   El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), QStringLiteral("a2")}})}),
               El(QStringLiteral("清单"), {{QStringLiteral("项目编码"), QStringLiteral("B")}},
                  {El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), QStringLiteral("b1")}}),
                   El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), QStringLiteral("b2")}})})});
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"),
                           {El(QStringLiteral("单位工程信息"), {}, {info(QStringLiteral("工程名称"), QStringLiteral("重复")), info(QStringLiteral("结构类型"), QStringLiteral("框架"))}),
                            reviewed}));
  ASSERT_TRUE(Read());
  // The skipped entry, with the value "重复", does not use up a number either: "结构类型" gets 5 and not
  // 6.
  EXPECT_EQ(Rows(data_.qryDWGCXX, "AutoID,Name,Content"),
            QStringList({"1|工程名称|土建", "2|工程类别|一类", "3|工程专业|房屋建筑与装饰工程", "4|工程规模|1000", "5|结构类型|框架"}));
  EXPECT_EQ(Rows(data_.qryDWPS, "AutoID,Code"), QStringList({"1|A", "2|B"}));
  // AutoID starts again below each bill, so a material is identified only together with ProID, the
  // AutoID of its bill: b1 is 1 under 2.
  EXPECT_EQ(Rows(data_.qryDWPSA, "AutoID,ProID,Name"), QStringList({"1|1|a1", "2|1|a2", "1|2|b1", "2|2|b2"}));
}

// Rows are taken in document order, a row before its children, and the depth does not show in the
// result. Both sections must treat the same nested rows alike.
TEST_F(CJZReaderTest, CostSummaryAndFeeRowsAreTakenAtAnyDepthWithTheirFormulas) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  // The name is given under two attribute names so that one list of rows can serve both sections.
  const auto fee = [](const QString& no, const QString& name, const QString& formula, QList<El> kids = {}) {
    return El(QStringLiteral("行"),
              {{QStringLiteral("序号"), no}, {QStringLiteral("项目名称"), name}, {QStringLiteral("名称"), name},
               {QStringLiteral("计算公式"), formula}, {QStringLiteral("计算公式说明"), name + QStringLiteral("说明")}},
              kids);
  };
  // A group without a number gives no row; its rows are still read, after the rows before it.
  const QList<El> rows = {fee(QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("A+B"),
                              {fee(QStringLiteral("1.1"), QStringLiteral("乙"), QStringLiteral("C"))}),
                          El(QStringLiteral("分组"), {}, {fee(QStringLiteral("2"), QStringLiteral("丙"), QStringLiteral("D*2"))})};
  Pkg().Write(QStringLiteral("DW1.xml"), UnitDocument(QStringLiteral("土建"), {El(QStringLiteral("单位工程造价汇总"), {}, rows),
                                                                              El(QStringLiteral("规费和税金清单"), {}, rows)}));
  ASSERT_TRUE(Read());
  const QStringList expected = {"甲|A+B|甲说明", "乙|C|乙说明", "丙|D*2|丙说明"};
  // JSGSA takes the formula as written and JSGSC its explanation. "乙" comes from inside "甲", "丙"
  // from inside the group.
  EXPECT_EQ(Rows(data_.qryDWGCZJHZ, "XMMC,JSGSA,JSGSC"), expected);
  EXPECT_EQ(Rows(data_.qryDWGFSJQD, "Name,JSGSA,JSGSC"), expected);
}

// A nested row goes on from its parent's number, but does not move the count of the level above.
// Numbers can therefore repeat, and AutoID is no key in these tables.
TEST_F(CJZReaderTest, NestedMaterialRowsNumberOnFromTheirParentAndTheLevelKeepsItsOwnCount) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("DW1.xml"))})));
  const auto material = [](const QString& name, QList<El> kids = {}) {
    return El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), name}}, kids);
  };
  // The group holds no row of its own; the second "a" row continues the level's count after "a".
  const QList<El> rows = {material(QStringLiteral("a"), {material(QStringLiteral("a1")), material(QStringLiteral("a2"))}),
                          El(QStringLiteral("分组"), {}, {material(QStringLiteral("b"))}), material(QStringLiteral("c"))};
  Pkg().Write(QStringLiteral("DW1.xml"),
              UnitDocument(QStringLiteral("土建"), {El(QStringLiteral("承包人采购主要材料和设备"), {},
                                                       {El(QStringLiteral("造价信息差额法"), {}, rows),
                                                        El(QStringLiteral("价格指数差额法"), {}, rows)})}));
  ASSERT_TRUE(Read());
  const QStringList expected = {"1|a", "2|a1", "3|a2", "2|b", "2|c"};
  // "a" is 1, so a1 and a2 get 2 and 3. The group passes on the level's count of 1 and b becomes
  // 2. Back on the level the count is still 1, so c is 2 again.
  EXPECT_EQ(Rows(data_.qryDWZZXXCE, "AutoID,CLMC"), expected);
  EXPECT_EQ(Rows(data_.qryDWJGZSCE, "AutoID,CLMC"), expected);
}

// The summary in the project document follows the same rule as the nested rows of a unit, but here
// there is no element that is passed through without a row.
TEST_F(CJZReaderTest, ReviewedMaterialsOfTheProjectAreNumberedLikeNestedRows) {
  const auto material = [](const QString& name, QList<El> kids = {}) {
    return El(QStringLiteral("材料"), {{QStringLiteral("材料名称"), name}}, kids);
  };
  // Every element below the summary is a row, a group too.
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(T, QStringLiteral("学校"), El(),
                          {El(QStringLiteral("需评审的材料及设备汇总"), {},
                              {material(QStringLiteral("a"), {material(QStringLiteral("a1"))}), material(QStringLiteral("b"))})}));
  ASSERT_TRUE(Read());
  // a1 goes on from its parent's 1 and gets 2; b is the second of its own level and gets 2 as
  // well.
  EXPECT_EQ(Rows(data_.qryPS, "AutoID,ClName"), QStringList({"1|a", "2|a1", "2|b"}));
}
