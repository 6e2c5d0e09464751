/*
 * Runs filter texts through Parse, Bind and Evaluate on hand-built rows and checks either the
 * match or the FilterError. Matches is the common path: it parses the text, binds its field names
 * through ColumnOf and evaluates the row that MakeRow filled through that same ColumnOf, so names
 * and values meet at the same index. The case tables feed this path through parameterized tests.
 * The three calls fail in different ways, which separate tests cover: bad syntax and too deep
 * nesting at Parse, unknown names at Bind, and a field not yet bound at Evaluate.
 */
#include "platform/db/FilterExpression.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "platform/db/DbError.h"

namespace db {
namespace {

// The columns of the rows the cases are evaluated on.
const QStringList kColumns = {"IsDel",  "ProID",    "Foreignkey", "GUIDB",    "IsSel",  "invalid", "Parent",
                              "TreeGUID", "Money",  "Level",      "Code",     "Name",   "Relation", "DataID",
                              "ProType",  "FJName", "GUIDD",      "Full Name", "单位",   "ReportName",
                              "IsShow",   "CJZLeve", "AutoID"};

// Index of the name in kColumns, ignoring case, or -1 when it is not there; Bind turns that -1
// into an unknown field error. "PROID" gives 1, the same as "ProID". No two entries of kColumns
// may differ only in case, since the first hit wins and the later column could not be reached.
int ColumnOf(const QString& name) {
  for (int i = 0; i < kColumns.size(); ++i)
    if (kColumns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

using Row = std::vector<std::pair<QString, QVariant>>;

// Builds a row as wide as kColumns from the few values a case names. Columns left out stay default
// QVariants, which read as null, so a filter on a column the case forgot sees a null and not an
// error. A name given twice keeps its last value.
std::vector<QVariant> MakeRow(const Row& values) {
  std::vector<QVariant> row(size_t(kColumns.size()));
  for (const auto& [name, value] : values) {
    const int column = ColumnOf(name);
    // A misspelt column in a case is reported here but does not stop the function: the fatal
    // ASSERT macros need a function returning void. The check below therefore has to skip the -1,
    // which as a size_t would index far outside the row.
    EXPECT_GE(column, 0) << name.toStdString();
    if (column >= 0) row[size_t(column)] = value;
  }
  return row;
}

// Takes a filter through its whole life on one row. A FilterError is not caught here, so a case
// whose text fails to parse or bind fails its test with that exception and does not count as "no
// match".
bool Matches(const QString& filter, const Row& values) {
  FilterExpression expression = FilterExpression::Parse(filter);
  expression.Bind(ColumnOf);
  const std::vector<QVariant> row = MakeRow(values);
  // Evaluate gets a bare pointer without a length. The row must therefore reach up to the highest
  // index the resolver can return, which holds because MakeRow sizes it from the same kColumns
  // that ColumnOf searches.
  return expression.Evaluate(row.data());
}

// One filter, the row it runs on and the expected answer. The filter is held as UTF-8 bytes, since
// some texts carry Chinese names and values, and must be decoded with fromUtf8. The row lists only
// the columns that matter to the case.
struct MatchCase {
  const char* filter;
  Row row;
  bool expected;
};

// GoogleTest finds this through the namespace of MatchCase, so it has to stay in that namespace.
// Without it a failing parameter would be shown as the raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.filter << '"'; }

class FilterMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FilterMatchTest, MatchesAsExpected) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(Matches(QString::fromUtf8(c.filter), c.row), c.expected) << c.filter;
}

// Stands for a database null. It is defined ahead of the case tables because they copy it while
// they are initialized, and objects in one source file are initialized in order of definition.
// Comparisons on it are false, <> included, apart from = against the empty text. Logic stays
// two-valued: in "Not IsDel >= 0" the comparison is false on null, and Not then makes the row
// match.
const QVariant kNull;
// Holds 64 bits so that the cases can go beyond what a double represents exactly. 9007199254740993
// is 2^53 + 1; compared as doubles it would round to 9007199254740992 and match that neighbour,
// which the paired cases rule out.
QVariant Int(qlonglong v) { return QVariant(v); }
// Against a quoted literal the number is compared by its text, not its exact binary value. 0.1 +
// 0.2 reads as 0.3 and so equals '0.3'. 1e14 is still written out in digits, while 1e15 already
// reads as 1E15, so the two sides of that switch each have a case.
QVariant Num(double v) { return QVariant(v); }
// Text("") is an empty but non-null string, unlike kNull. The two agree on = '' and <> '' but part
// elsewhere: "TreeGUID <> '' or TreeGUID <> 'x'" matches the empty text through its second half
// and fails on null in both halves.
QVariant Text(const char* v) { return QVariant(QString::fromUtf8(v)); }
// A boolean's text is True or False with a capital, and texts are compared with case, so "invalid
// = 'True'" matches and "invalid = 'true'" does not. Against the bare words True and False a
// number counts as true when it is not zero: IsSel of -1 equals True.
QVariant Bool(bool v) { return QVariant(v); }

// Filters the modules build, on rows that should and should not pass.
const MatchCase kModuleCases[] = {
    MatchCase{" IsDel >= 0", {{"IsDel", Int(0)}}, true},
    MatchCase{" IsDel >= 0", {{"IsDel", Int(2)}}, true},
    MatchCase{" IsDel >= 0", {{"IsDel", Int(-1)}}, false},
    MatchCase{" IsDel >=0 ", {{"IsDel", Int(-1)}}, false},
    MatchCase{" IsDel>=0 and ProID=1", {{"IsDel", Int(0)}, {"ProID", Int(1)}}, true},
    MatchCase{" IsDel>=0 and ProID=1", {{"IsDel", Int(0)}, {"ProID", Int(2)}}, false},
    MatchCase{" IsDel>=0 and ProID=1", {{"IsDel", Int(-1)}, {"ProID", Int(1)}}, false},
    MatchCase{"Foreignkey = 'x' AND (ProID=1 OR ProID=2)", {{"Foreignkey", Text("x")}, {"ProID", Int(2)}}, true},
    MatchCase{"Foreignkey = 'x' AND (ProID=1 OR ProID=2)", {{"Foreignkey", Text("x")}, {"ProID", Int(3)}}, false},
    MatchCase{"Foreignkey = 'x' AND (ProID=1 OR ProID=2)", {{"Foreignkey", Text("y")}, {"ProID", Int(1)}}, false},
    MatchCase{" GUIDB<>'' And IsSel=1", {{"GUIDB", Text("g1")}, {"IsSel", Int(1)}}, true},
    MatchCase{" GUIDB<>'' And IsSel=1", {{"GUIDB", Text("g1")}, {"IsSel", Bool(true)}}, true},
    MatchCase{" GUIDB<>'' And IsSel=1", {{"GUIDB", Text("")}, {"IsSel", Int(1)}}, false},
    MatchCase{" GUIDB<>'' And IsSel=1", {{"GUIDB", kNull}, {"IsSel", Int(1)}}, false},
    MatchCase{" GUIDB<>'' And IsSel=1", {{"GUIDB", Text("g1")}, {"IsSel", Int(0)}}, false},
    MatchCase{"invalid=False", {{"invalid", Bool(false)}}, true},
    MatchCase{"invalid=False", {{"invalid", Bool(true)}}, false},
    MatchCase{"invalid=False", {{"invalid", kNull}}, false},
    MatchCase{"Parent like 'd*'", {{"Parent", Text("d0001")}}, true},
    MatchCase{"Parent like 'd*'", {{"Parent", Text("d")}}, true},
    MatchCase{"Parent like 'd*'", {{"Parent", Text("D0001")}}, false},
    MatchCase{"Parent like 'd*'", {{"Parent", Text("0d")}}, false},
    MatchCase{"Parent like 'd*'", {{"Parent", kNull}}, false},
    MatchCase{" TreeGUID <> '' or TreeGUID <> 'x'", {{"TreeGUID", Text("x")}}, true},
    MatchCase{" TreeGUID <> '' or TreeGUID <> 'x'", {{"TreeGUID", Text("")}}, true},
    MatchCase{" TreeGUID <> '' or TreeGUID <> 'x'", {{"TreeGUID", kNull}}, false},
    MatchCase{" IsSel = True And Code <> 'a'", {{"IsSel", Int(1)}, {"Code", Text("b")}}, true},
    MatchCase{" IsSel = True And Code <> 'a'", {{"IsSel", Bool(true)}, {"Code", Text("b")}}, true},
    MatchCase{" IsSel = True And Code <> 'a'", {{"IsSel", Int(0)}, {"Code", Text("b")}}, false},
    MatchCase{" IsSel = True And Code <> 'a'", {{"IsSel", Int(1)}, {"Code", Text("a")}}, false},
    MatchCase{"FJName='附件' And GUIDB=\"\" And GUIDD='o'",
              {{"FJName", Text("附件")}, {"GUIDB", kNull}, {"GUIDD", Text("o")}}, true},
    MatchCase{"FJName='附件' And GUIDB=\"\" And GUIDD='o'",
              {{"FJName", Text("附件")}, {"GUIDB", Text("")}, {"GUIDD", Text("o")}}, true},
    MatchCase{"FJName='附件' And GUIDB=\"\" And GUIDD='o'",
              {{"FJName", Text("附件")}, {"GUIDB", Text("p")}, {"GUIDD", Text("o")}}, false},
    MatchCase{" name<>\"编制说明\"", {{"Name", Text("编制说明")}}, false},
    MatchCase{" name<>\"编制说明\"", {{"Name", Text("工程概况")}}, true},
    MatchCase{"( ReportName='a' or  ReportName='b')", {{"ReportName", Text("b")}}, true},
    MatchCase{" GUIDB <> '' And ReportName='b'", {{"GUIDB", Text("g")}, {"ReportName", Text("b")}}, true},
    MatchCase{"( Name='a' or  Name='b')", {{"Name", Text("b")}}, true},
    MatchCase{"( Name='a' or  Name='b')", {{"Name", Text("c")}}, false},
    MatchCase{" DataID Like '0001%'", {{"DataID", Text("00010002")}}, true},
    MatchCase{" DataID Like '0001%'", {{"DataID", Text("00020001")}}, false},
    MatchCase{" Name like '%路%'", {{"Name", Text("环城路改造")}}, true},
    MatchCase{" Name like '%路%'", {{"Name", Text("桥梁")}}, false},
    MatchCase{" Name like'%路%'", {{"Name", Text("路")}}, true},
    MatchCase{"Foreignkey='k' AND PROID=1 AND Relation=''",
              {{"Foreignkey", Text("k")}, {"ProID", Int(1)}, {"Relation", kNull}}, true},
    MatchCase{"Foreignkey='k' AND PROID=1 AND Relation=''",
              {{"Foreignkey", Text("k")}, {"ProID", Int(1)}, {"Relation", Text("r")}}, false},
    MatchCase{"ISDEL=0", {{"IsDel", Int(0)}}, true},
    MatchCase{" ProType = -1", {{"ProType", Int(-1)}}, true},
    MatchCase{" ProType = -1", {{"ProType", Int(1)}}, false},
    MatchCase{" IsShow=-1", {{"IsShow", Int(-1)}}, true},
    MatchCase{" IsShow=0", {{"IsShow", Int(-1)}}, false},
    MatchCase{" GUIDD = 'x' ", {{"GUIDD", Text("x")}}, true},
    MatchCase{" GUIDD='a'  And Code='b'", {{"GUIDD", Text("a")}, {"Code", Text("b")}}, true},
    MatchCase{"CJZLeve=1", {{"CJZLeve", Text("1")}}, true},
    MatchCase{"CJZLeve=1", {{"CJZLeve", Int(1)}}, true},
    MatchCase{"Level = 2", {{"Level", Text("2")}}, true},
    MatchCase{"Level = 2", {{"Level", Text("2.0")}}, true},
    MatchCase{"Level = 2", {{"Level", Text("")}}, false},
    MatchCase{"Level = 2", {{"Level", Text("3")}}, false},
    MatchCase{" Level=3 And IsSel=1", {{"Level", Text("3")}, {"IsSel", Int(1)}}, true},
    MatchCase{" AutoID = -1", {{"AutoID", Int(3)}}, false},
    MatchCase{"AutoID>=0 And GUIDB='' And GUIDD = 'h'",
              {{"AutoID", Int(4)}, {"GUIDB", kNull}, {"GUIDD", Text("h")}}, true}};
// The prefix keeps these tests apart from the FilterForms ones, which instantiate the same suite
// and need a different name. Several filters appear with both a passing and a failing row, so an
// evaluator that ignored one of the terms would be caught: "IsDel>=0 and ProID=1" fails once
// through ProID = 2 and once through IsDel = -1.
INSTANTIATE_TEST_SUITE_P(FilterModules, FilterMatchTest, ::testing::ValuesIn(kModuleCases));

// Each form of the language on its own.
const MatchCase kFormCases[] = {
    // Operators on numbers.
    MatchCase{"ProID = 1", {{"ProID", Int(1)}}, true},
    MatchCase{"ProID <> 1", {{"ProID", Int(1)}}, false},
    MatchCase{"ProID <> 1", {{"ProID", Int(2)}}, true},
    MatchCase{"ProID < 2", {{"ProID", Int(1)}}, true},
    MatchCase{"ProID < 2", {{"ProID", Int(2)}}, false},
    MatchCase{"ProID <= 2", {{"ProID", Int(2)}}, true},
    MatchCase{"ProID > 2", {{"ProID", Int(2)}}, false},
    MatchCase{"ProID > 2", {{"ProID", Int(3)}}, true},
    MatchCase{"ProID >= 2", {{"ProID", Int(2)}}, true},
    MatchCase{"ProID >= 2", {{"ProID", Int(1)}}, false},
    MatchCase{"ProID = 1.0", {{"ProID", Int(1)}}, true},
    MatchCase{"ProID < 1.5", {{"ProID", Int(1)}}, true},
    MatchCase{"ProID = 1", {{"ProID", QVariant(int(1))}}, true},
    MatchCase{"Money = 2.5", {{"Money", Num(2.5)}}, true},
    MatchCase{"Money = 3", {{"Money", Num(3.0)}}, true},
    MatchCase{"Money > -0.5", {{"Money", Num(-0.25)}}, true},
    MatchCase{"Money < -0.5", {{"Money", Num(-0.25)}}, false},
    MatchCase{"Money = .5", {{"Money", Num(0.5)}}, true},
    MatchCase{"Money = -.5", {{"Money", Num(-0.5)}}, true},
    MatchCase{"ProID = 9007199254740993", {{"ProID", Int(9007199254740993LL)}}, true},
    MatchCase{"ProID = 9007199254740993", {{"ProID", Int(9007199254740992LL)}}, false},
    // A number literal against a text compares numerically when the text is a number.
    MatchCase{"Code > 5", {{"Code", Text("10")}}, true},
    MatchCase{"Code = 10", {{"Code", Text(" 10 ")}}, true},
    MatchCase{"Code = 10", {{"Code", Text("1e1")}}, true},
    MatchCase{"Code = 10", {{"Code", Text("10a")}}, false},
    MatchCase{"Code <> 10", {{"Code", Text("abc")}}, false},
    MatchCase{"Code < 10", {{"Code", Text("")}}, false},
    // A text literal against a number compares the number's text.
    MatchCase{"ProType = '1'", {{"ProType", Int(1)}}, true},
    MatchCase{"ProType = '01'", {{"ProType", Int(1)}}, false},
    MatchCase{"ProType < '2'", {{"ProType", Int(10)}}, true},
    MatchCase{"Money = '2.5'", {{"Money", Num(2.5)}}, true},
    MatchCase{"Money = '3'", {{"Money", Num(3.0)}}, true},
    MatchCase{"Money = '-1200.75'", {{"Money", Num(-1200.75)}}, true},
    MatchCase{"Money = '0.3'", {{"Money", Num(0.1 + 0.2)}}, true},
    MatchCase{"Money = '0.00001'", {{"Money", Num(0.00001)}}, true},
    MatchCase{"Money = '1.5E-6'", {{"Money", Num(0.0000015)}}, true},
    MatchCase{"Money = '1E20'", {{"Money", Num(1e20)}}, true},
    MatchCase{"Money = '100000000000000'", {{"Money", Num(1e14)}}, true},
    MatchCase{"Money = '1E15'", {{"Money", Num(1e15)}}, true},
    MatchCase{"invalid = 'True'", {{"invalid", Bool(true)}}, true},
    MatchCase{"invalid = 'true'", {{"invalid", Bool(true)}}, false},
    // Texts: case significant, code-unit order.
    MatchCase{"Code = 'ABC'", {{"Code", Text("ABC")}}, true},
    MatchCase{"Code = 'ABC'", {{"Code", Text("abc")}}, false},
    MatchCase{"Code < 'b'", {{"Code", Text("a")}}, true},
    MatchCase{"Code < 'b'", {{"Code", Text("B")}}, true},
    MatchCase{"Code >= 'b'", {{"Code", Text("ba")}}, true},
    MatchCase{"Code > 'b'", {{"Code", Text("b")}}, false},
    MatchCase{"Code = 'it''s'", {{"Code", Text("it's")}}, true},
    MatchCase{"Code = \"a\"\"b\"", {{"Code", Text("a\"b")}}, true},
    MatchCase{"Code = \"it's\"", {{"Code", Text("it's")}}, true},
    MatchCase{"Code = 'a\"b'", {{"Code", Text("a\"b")}}, true},
    MatchCase{"Code = ' a '", {{"Code", Text("a")}}, false},
    MatchCase{"Code = 'a And b'", {{"Code", Text("a And b")}}, true},
    // A doubled backslash stands for one (folder paths are put into filters so); a single one is kept.
    MatchCase{"Code = '合同\\\\签证\\\\附件'", {{"Code", Text("合同\\签证\\附件")}}, true},
    MatchCase{"Code = '合同\\签证'", {{"Code", Text("合同\\签证")}}, true},
    MatchCase{"Code = \"a\\\\b\"", {{"Code", Text("a\\b")}}, true},
    MatchCase{"Code = 'a\\\\\\\\b'", {{"Code", Text("a\\\\b")}}, true},
    MatchCase{"Code = 'a\\'", {{"Code", Text("a\\")}}, true},
    MatchCase{"Code like 'a\\\\%'", {{"Code", Text("a\\b")}}, true},
    MatchCase{"Code = 'x)'", {{"Code", Text("x)")}}, true},
    // Booleans.
    MatchCase{"invalid = True", {{"invalid", Bool(true)}}, true},
    MatchCase{"invalid = TRUE", {{"invalid", Bool(false)}}, false},
    MatchCase{"invalid <> false", {{"invalid", Bool(true)}}, true},
    MatchCase{"invalid = 1", {{"invalid", Bool(true)}}, true},
    MatchCase{"invalid = 0", {{"invalid", Bool(false)}}, true},
    MatchCase{"invalid = 0", {{"invalid", Bool(true)}}, false},
    MatchCase{"invalid <> 0", {{"invalid", Bool(true)}}, true},
    MatchCase{"IsSel = True", {{"IsSel", Int(-1)}}, true},
    MatchCase{"IsSel = False", {{"IsSel", Int(0)}}, true},
    MatchCase{"IsSel = False", {{"IsSel", Int(1)}}, false},
    MatchCase{"Code = True", {{"Code", Text("true")}}, true},
    MatchCase{"Code = True", {{"Code", Text("1")}}, true},
    MatchCase{"Code = True", {{"Code", Text("yes")}}, false},
    // Null: false, except = and <> against the empty text.
    MatchCase{"IsDel >= 0", {{"IsDel", kNull}}, false},
    MatchCase{"IsDel < 0", {{"IsDel", kNull}}, false},
    MatchCase{"IsDel <> 0", {{"IsDel", kNull}}, false},
    MatchCase{"Not IsDel >= 0", {{"IsDel", kNull}}, true},
    MatchCase{"GUIDB = ''", {{"GUIDB", kNull}}, true},
    MatchCase{"GUIDB <> ''", {{"GUIDB", kNull}}, false},
    MatchCase{"'' = GUIDB", {{"GUIDB", kNull}}, true},
    MatchCase{"GUIDB <= ''", {{"GUIDB", kNull}}, false},
    MatchCase{"GUIDB = 'x'", {{"GUIDB", kNull}}, false},
    MatchCase{"GUIDB <> 'x'", {{"GUIDB", kNull}}, false},
    MatchCase{"GUIDB = ''", {{"GUIDB", Text("")}}, true},
    MatchCase{"GUIDB = ''", {{"GUIDB", QVariant(QString())}}, true},
    // Precedence: Not over And over Or; parentheses.
    MatchCase{"ProID=1 or ProID=2 and IsDel=0", {{"ProID", Int(1)}, {"IsDel", Int(-1)}}, true},
    MatchCase{"(ProID=1 or ProID=2) and IsDel=0", {{"ProID", Int(1)}, {"IsDel", Int(-1)}}, false},
    MatchCase{"IsDel=0 and ProID=2 or ProID=1", {{"ProID", Int(1)}, {"IsDel", Int(-1)}}, true},
    MatchCase{"Not ProID = 1 Or IsDel = 0", {{"ProID", Int(1)}, {"IsDel", Int(0)}}, true},
    MatchCase{"Not (ProID = 1 Or IsDel = 0)", {{"ProID", Int(1)}, {"IsDel", Int(0)}}, false},
    MatchCase{"Not IsDel = -1 And ProID = 1", {{"ProID", Int(1)}, {"IsDel", Int(-1)}}, false},
    MatchCase{"Not IsDel = -1 And ProID = 1", {{"ProID", Int(1)}, {"IsDel", Int(0)}}, true},
    MatchCase{"not not IsDel = 0", {{"IsDel", Int(0)}}, true},
    MatchCase{"((IsDel = 0))", {{"IsDel", Int(0)}}, true},
    MatchCase{"IsDel=0 aNd ProID=1 oR ProID=7", {{"ProID", Int(7)}, {"IsDel", Int(5)}}, true},
    MatchCase{"IsDel = 0 AND NOT (ProID = 1)", {{"ProID", Int(2)}, {"IsDel", Int(0)}}, true},
    MatchCase{"(IsDel=0)and(ProID=1)", {{"ProID", Int(1)}, {"IsDel", Int(0)}}, true},
    // Literal on the left, field against field.
    MatchCase{"0 <= IsDel", {{"IsDel", Int(0)}}, true},
    MatchCase{"0 <= IsDel", {{"IsDel", Int(-1)}}, false},
    MatchCase{"1 < ProID", {{"ProID", Int(2)}}, true},
    MatchCase{"1 > ProID", {{"ProID", Int(2)}}, false},
    MatchCase{"'x' = Foreignkey", {{"Foreignkey", Text("x")}}, true},
    MatchCase{"ProID = IsDel", {{"ProID", Int(1)}, {"IsDel", Int(1)}}, true},
    MatchCase{"ProID > IsDel", {{"ProID", Int(1)}, {"IsDel", Int(0)}}, true},
    MatchCase{"ProID = Money", {{"ProID", Int(2)}, {"Money", Num(2.0)}}, true},
    MatchCase{"Code = Name", {{"Code", Text("a")}, {"Name", Text("a")}}, true},
    MatchCase{"Code < Name", {{"Code", Text("a")}, {"Name", Text("b")}}, true},
    MatchCase{"ProID = Code", {{"ProID", Int(1)}, {"Code", Text("1.0")}}, true},
    MatchCase{"ProID = Code", {{"ProID", Int(1)}, {"Code", Text("x")}}, false},
    MatchCase{"Code = ProID", {{"ProID", Int(1)}, {"Code", Text("1")}}, true},
    MatchCase{"invalid = IsSel", {{"invalid", Bool(true)}, {"IsSel", Int(1)}}, true},
    MatchCase{"Code = Name", {{"Code", kNull}, {"Name", kNull}}, false},
    MatchCase{"Code <> Name", {{"Code", kNull}, {"Name", Text("a")}}, false},
    // Literals on both sides.
    MatchCase{"1 = 1", {}, true},
    MatchCase{"1 = 2", {}, false},
    MatchCase{"'a' < 'b'", {}, true},
    MatchCase{"'1' = 1", {}, true},
    MatchCase{"'abc' like 'a%'", {}, true},
    MatchCase{"True = 1 And IsDel = 0", {{"IsDel", Int(0)}}, true},
    // Names: any case, brackets, letters beyond ASCII, blanks around.
    MatchCase{"isdel = 0", {{"IsDel", Int(0)}}, true},
    MatchCase{"[IsDel] = 0", {{"IsDel", Int(0)}}, true},
    MatchCase{"[Full Name] = 'a b'", {{"Full Name", Text("a b")}}, true},
    MatchCase{"单位 = 'm3'", {{"单位", Text("m3")}}, true},
    MatchCase{"\t IsDel = 0 \r\n", {{"IsDel", Int(0)}}, true},
    MatchCase{"IsDel=0", {{"IsDel", Int(0)}}, true}};
// The type of each side decides how a pair is compared. "Code > 5" on the text 10 is numeric and
// true, while "ProType < '2'" on the number 10 compares "10" with "2" as texts and is true as
// well. A text that is no number fails against a number literal even for <>, so "Code <> 10" is
// false on "abc". For precedence, "ProID=1 or ProID=2 and IsDel=0" with ProID 1 and IsDel -1 is
// true Or (false And false), hence true; read strictly left to right it would be false.
INSTANTIATE_TEST_SUITE_P(FilterForms, FilterMatchTest, ::testing::ValuesIn(kFormCases));

// The syntax of these texts is fine, so Parse accepts them and the error comes only from Bind. The
// names stand on either side of a comparison, in a later term and in brackets, so Bind must look
// at all operands and not stop at the first resolved one.
TEST(FilterBindTest, UnknownFieldNamesTheFieldAndTheText) {
  for (const QString& text : {QStringLiteral("Missing = 1"), QStringLiteral("IsDel = 0 And Missing like 'x%'"),
                             QStringLiteral("IsDel = [No Such]"), QStringLiteral("[And] = 1"),
                             QStringLiteral("Code = Missing")}) {
    // Parsed outside the try block, so that a FilterError from Parse fails the test and cannot
    // pass for the binding error expected below.
    FilterExpression expression = FilterExpression::Parse(text);
    try {
      expression.Bind(ColumnOf);
      ADD_FAILURE() << "bound: " << text.toStdString();
    } catch (const FilterError& error) {
      // The error carries the filter exactly as it was given, and its what() text contains it too,
      // so a log line alone is enough to find the filter.
      EXPECT_EQ(error.FilterText(), text);
      EXPECT_TRUE(QString::fromStdString(error.what()).contains(text)) << error.what();
      EXPECT_TRUE(error.Message().contains(QStringLiteral("unknown field"))) << error.what();
    }
  }
}

// Brackets make a field name out of a word that would otherwise be And or Not, while the bare
// "and" between the two terms still joins them.
TEST(FilterBindTest, KeywordsInBracketsAreFields) {
  FilterExpression expression = FilterExpression::Parse("[And] = 1 and [not] = 'x'");
  // This resolver compares with case and answers -1 for anything else. Bind therefore succeeds
  // only if the names arrive without brackets and in the case they were written in: "And" goes to
  // column 0 and "not" to column 1.
  expression.Bind([](const QString& name) { return name == "And" ? 0 : name == "not" ? 1 : -1; });
  const std::vector<QVariant> row = {Int(1), Text("x")};
  EXPECT_TRUE(expression.Evaluate(row.data()));
}

// Names reach the resolver without brackets but otherwise unchanged, which leaves the case rule to
// the resolver. "isdel" and "ISDEL" are both asked for, although ColumnOf sends them to the same
// column.
TEST(FilterBindTest, ResolverGetsEachNameAsWritten) {
  QStringList asked;
  FilterExpression expression = FilterExpression::Parse("isdel = 0 And [Full Name] = 'x' Or ISDEL = 1");
  expression.Bind([&](const QString& name) {
    asked << name;
    return ColumnOf(name);
  });
  // Only the presence of the names is checked; how often and in which order Bind asks is left
  // open.
  EXPECT_TRUE(asked.contains("isdel"));
  EXPECT_TRUE(asked.contains("Full Name"));
  EXPECT_TRUE(asked.contains("ISDEL"));
  EXPECT_FALSE(asked.contains("[Full Name]"));
}

// Bind stores column numbers in the expression, and a second Bind replaces them. Code that changes
// the column layout has to bind again before evaluating, because Evaluate sees only positions.
TEST(FilterBindTest, RebindingFollowsTheNewColumns) {
  FilterExpression expression = FilterExpression::Parse("IsDel >= 0 and ProID = 1");
  expression.Bind([](const QString& name) { return name == "IsDel" ? 0 : 1; });
  std::vector<QVariant> row = {Int(0), Int(1)};
  // IsDel reads index 0 and ProID index 1, so this is 0 >= 0 and 1 = 1.
  EXPECT_TRUE(expression.Evaluate(row.data()));
  expression.Bind([](const QString& name) { return name == "IsDel" ? 1 : 0; });
  EXPECT_FALSE(expression.Evaluate(row.data()));  // IsDel now reads 1 >= 0, ProID reads 0
  // The values change places to suit the second binding, so IsDel reads 0 and ProID reads 1 again.
  row = {Int(1), Int(0)};
  EXPECT_TRUE(expression.Evaluate(row.data()));
}

// An expression with a field in it must be bound before use. Evaluating it unbound throws a
// FilterError and does not read some default column.
TEST(FilterBindTest, EvaluatingBeforeBindingThrows) {
  const FilterExpression expression = FilterExpression::Parse("IsDel >= 0");
  const QVariant value = Int(0);
  EXPECT_THROW(expression.Evaluate(&value), FilterError);
  // Without fields there is nothing to bind.
  const FilterExpression constant = FilterExpression::Parse("1 = 1");
  // Both operands are literals, so the row is not touched and a null pointer will do. That holds
  // only for filters without fields.
  EXPECT_TRUE(constant.Evaluate(nullptr));
}

// A text of blanks, tabs and line breaks counts as no filter. It parses without error, reports
// itself empty and matches, just like a default-constructed expression.
TEST(FilterExpressionTest, BlankTextLetsEveryRowThrough) {
  for (const char* text : {"", "   ", " \t\r\n"}) {
    FilterExpression expression = FilterExpression::Parse(text);
    EXPECT_TRUE(expression.IsEmpty()) << '"' << text << '"';
    // Answering -1 makes Bind throw as soon as it asks for a name, so getting past this call
    // proves that no name was asked for.
    expression.Bind([](const QString&) { return -1; });  // no field to resolve
    // A null fails a comparison such as "IsDel >= 0", so the match below does not come from
    // comparing this value.
    const QVariant value;
    EXPECT_TRUE(expression.Evaluate(&value));
  }
  EXPECT_TRUE(FilterExpression().IsEmpty());
  EXPECT_FALSE(FilterExpression::Parse("IsDel = 0").IsEmpty());
}

// Text() returns the input with its outer blanks, neither trimmed nor rebuilt from the parsed
// form.
TEST(FilterExpressionTest, KeepsItsText) {
  EXPECT_EQ(FilterExpression::Parse(" IsDel >= 0 ").Text(), " IsDel >= 0 ");
}

// The pattern is the plain wildcard text, without quotes around it and without escapes; the test
// adds both. The value goes into the Code column whatever its type, so numbers, booleans and null
// can be tried as well.
struct LikeCase {
  const char* pattern;
  QVariant value;
  bool expected;
};

// A null value prints as nothing, so "%" on the empty text and "%" on null look the same in the
// output; the expected result tells them apart.
void PrintTo(const LikeCase& c, std::ostream* os) {
  *os << '\'' << c.pattern << "' on " << c.value.toString().toStdString();
}

class FilterLikeTest : public ::testing::TestWithParam<LikeCase> {};

// Wraps the pattern in a complete filter, so a case passes through the literal syntax as well as
// the wildcard matching.
TEST_P(FilterLikeTest, MatchesAsExpected) {
  const LikeCase& c = GetParam();
  QString pattern = QString::fromUtf8(c.pattern);
  // A single quote would end the literal early, so it is doubled: it's% becomes Code like
  // 'it''s%'. Backslashes are left as they are, so a case with two in a row would reach the
  // matcher with one, because the literal syntax folds them.
  pattern.replace("'", "''");
  EXPECT_EQ(Matches("Code like '" + pattern + "'", {{"Code", c.value}}), c.expected);
}

// % and * both stand for any run of characters, the empty one included, while _ is an ordinary
// character: a_c matches only itself. The fixed pieces must be found in order and may not overlap.
// "a*c*e" takes "acbe", with nothing between a and c and b between c and e, but refuses "aecb",
// where no e follows the c. "a%a" refuses "a", since one letter cannot be both its start and its
// end.
const LikeCase kLikeCases[] = {
    LikeCase{"%", Text(""), true},
    LikeCase{"%", Text("abc"), true},
    LikeCase{"*", Text("abc"), true},
    LikeCase{"%%", Text(""), true},
    LikeCase{"", Text(""), true},
    LikeCase{"", Text("a"), false},
    LikeCase{"abc", Text("abc"), true},
    LikeCase{"abc", Text("abcd"), false},
    LikeCase{"abc", Text("ABC"), false},
    LikeCase{"a%", Text("a"), true},
    LikeCase{"a%", Text("ba"), false},
    LikeCase{"%a", Text("ba"), true},
    LikeCase{"%a", Text("ab"), false},
    LikeCase{"%b%", Text("abc"), true},
    LikeCase{"%b%", Text("ac"), false},
    LikeCase{"a*c*e", Text("abcde"), true},
    LikeCase{"a*c*e", Text("ace"), true},
    LikeCase{"a*c*e", Text("acbe"), true},
    LikeCase{"a*c*e", Text("aecb"), false},
    LikeCase{"a%a", Text("a"), false},
    LikeCase{"a%a", Text("aa"), true},
    LikeCase{"%a%a%", Text("a"), false},
    LikeCase{"%a%a%", Text("xaxax"), true},
    LikeCase{"ab%b", Text("ab"), false},
    LikeCase{"%ab%ab", Text("abab"), true},
    LikeCase{"a_c", Text("abc"), false},
    LikeCase{"a_c", Text("a_c"), true},
    LikeCase{"it's%", Text("it's here"), true},
    LikeCase{"%路%", Text("环城路"), true},
    LikeCase{"1%", Int(12), true},
    LikeCase{"1%", Int(21), false},
    LikeCase{"%.5", Num(2.5), true},
    LikeCase{"T%", Bool(true), true},
    LikeCase{"%", kNull, false}};
// Values that are not text are matched by their text: 12 fits "1%", 2.5 fits "%.5" and true fits
// "T%". Null has no text and fails even "%", although the empty string matches it.
INSTANTIATE_TEST_SUITE_P(FilterPatterns, FilterLikeTest, ::testing::ValuesIn(kLikeCases));

// The parameter is a plain C string, which GoogleTest can print itself, so no PrintTo is needed
// here.
class FilterErrorTest : public ::testing::TestWithParam<const char*> {};

// Parse alone has to throw; Bind is not called, so the refusal rests on syntax and not on which
// columns exist. The message must give a position, which the unknown field errors of Bind are not
// asked for.
TEST_P(FilterErrorTest, ThrowsNamingTheText) {
  const QString text = QString::fromUtf8(GetParam());
  try {
    FilterExpression::Parse(text);
    // Records a failure without throwing, so a text that parses by mistake is reported with its
    // name and does not end up in the handler below.
    ADD_FAILURE() << "parsed: " << GetParam();
  } catch (const FilterError& error) {
    EXPECT_EQ(error.FilterText(), text);
    EXPECT_TRUE(QString::fromStdString(error.what()).contains(text)) << error.what();
    EXPECT_TRUE(error.Message().contains(QStringLiteral("position"))) << error.what();
  }
}

// Parse must use up the whole text, not just find a valid beginning: "IsDel = 0 ProID = 1" starts
// with a complete comparison and is still refused. A field alone is no condition, not even a
// boolean one. The characters of an operator must touch, so "< >" is not "<>". In 'it''s the
// doubled quote is taken as a quote inside the text, which leaves the literal open at the end.
const char* const kInvalidFilters[] = {
    "IsDel >= 0 And",         // missing operand
    " IsDel >= 0 And ",       // a blank kept filter joined carelessly
    "IsDel >=",               // missing operand
    "= 0",                    // missing operand
    "IsDel",                  // no comparison
    "IsDel 0",                // no operator
    "(IsDel = 0",             // unbalanced
    "IsDel = 0)",             // unbalanced
    "IsDel = 0 And (ProID = 1 Or ProID = 2",
    "()",                     // empty parentheses
    "IsDel = 'abc",           // unterminated
    "IsDel = \"abc",          // unterminated
    "IsDel = 'it''s",         // unterminated after an escaped quote
    "IsDel == 0",             // unknown operator
    "IsDel != 0",
    "IsDel => 0",
    "IsDel >< 0",
    "IsDel < > 0",
    "IsDel # 0",
    "IsDel = 0 ProID = 1",    // trailing junk
    "IsDel = 0 'x'",
    "IsDel>=0ProID=1",
    "IsDel = 0 And Or ProID = 1",
    "And IsDel = 0",
    "Not",
    "IsDel = 0 Not",
    "Name like Code",         // pattern must be quoted
    "Name like 5",
    "Name like",
    "[IsDel = 0",             // missing bracket
    "[] = 0",
    "IsDel = 1.2.3",          // bad number
    "IsDel = -",
    "IsDel = .",
    "IsDel = 0 and",
    "IsDel = True False"};
INSTANTIATE_TEST_SUITE_P(FilterInvalid, FilterErrorTest, ::testing::ValuesIn(kInvalidFilters));

// Parentheses and Not nest the parser; a text nested deeper than a filter ever is must be refused
// rather than run the parser or the evaluation out of stack.
QString Nested(int parentheses, int nots) {
  // Puts all the parentheses in front of all the nots: 2 and 1 give "((not IsDel = 0))". The
  // position computed in the error test relies on this order and on "not " being four characters
  // long.
  return QString(parentheses, u'(') + QStringLiteral("not ").repeated(nots) + QStringLiteral("IsDel = 0") +
         QString(parentheses, u')');
}

// Parentheses and nots count toward one shared limit, so 128 of each is exactly 256 and still
// accepted. The results show that no level gets lost on the way: with IsDel 0 the comparison is
// true and each not flips it, so 256 nots give true, while 255 nots, or a single one inside 255
// parentheses, give false.
TEST(FilterNestingTest, UpToTwoHundredFiftySixLevelsParseAndEvaluate) {
  const struct {
    int parentheses;
    int nots;
    bool matches;
  } cases[] = {{256, 0, true}, {0, 256, true}, {0, 255, false}, {128, 128, true}, {255, 1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(Nested(c.parentheses, c.nots), {{"IsDel", Int(0)}}), c.matches)
        << c.parentheses << " parentheses, " << c.nots << " nots";
  }
}

// One level too many is refused whether it comes from parentheses, from nots or from both
// together, as with 200 and 57. The very long texts must give the same error at the same depth, so
// the parser has to stop when it passes the limit and cannot descend first and count afterwards.
TEST(FilterNestingTest, DeeperNestingIsAFilterError) {
  const struct {
    int parentheses;
    int nots;
  } cases[] = {{257, 0}, {0, 257}, {200, 57}, {100000, 0}, {0, 100000}, {50000, 50000}};
  for (const auto& c : cases) {
    const QString text = Nested(c.parentheses, c.nots);
    try {
      FilterExpression::Parse(text);
      ADD_FAILURE() << "parsed " << c.parentheses << " parentheses, " << c.nots << " nots";
    } catch (const FilterError& error) {
      EXPECT_EQ(error.FilterText(), text);
      EXPECT_TRUE(error.Message().contains(QStringLiteral("nesting deeper than 256 levels"))) << error.what();
      // Where the level beyond the limit opens: its "(" or its "not ".
      const int at = c.parentheses > 256 ? 256 : c.parentheses + (256 - c.parentheses) * 4;
      // The message counts positions from 1, hence at + 1. With 257 or more parentheses the 257th
      // stands at index 256 and is reported as 257. For 200 parentheses and 57 nots, 56 nots still
      // fit, so the next one starts at 200 + 56 * 4 = 424 and is reported as 425. With nots alone
      // it is 256 * 4 = 1024, reported as 1025.
      EXPECT_TRUE(error.Message().contains(QStringLiteral("at position %1").arg(at + 1))) << error.what();
    }
  }
}

}  // namespace
}  // namespace db
