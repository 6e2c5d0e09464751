#pragma once
// Adding and deleting the user rows of a period's fee summary, and checking the fee codes users
// type. A fee summary is a tree of rows (Parent/DataID) in an open query; user rows have IsType
// 1000, the rows the system makes have smaller kinds and are never deleted here. A child's code is
// its parent's code, "." and a number, and the parent's base (JSJC) is the sum of its children.
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>

// Where new rows belong. TableName is the fee table the tree keys are numbered in.
struct TFeeRowContext {
  QString NavBarGUIDA;
  QString HTGUID;
  int Period = 0;
  int ProID = 0;
  QString TableName;
  // Child rows only; ZFGroupID is written when it is not empty.
  QString Name = QStringLiteral("0");
  QString ZFGroupID;
  int ZFID = 0;
};

// Inserts a new top-level user row at the cursor and posts it.
void AddFeeSummaryRow(db::DataSet& query, const TFeeRowContext& context);
// Adds a child under the current row with the parent's first free code (parent code + "." + n),
// appends that code to the parent's JSJC, and posts both; the query is then filtered to live rows.
// Returns the new row's GUIDA.
QString AddFeeSummaryChildRow(db::DataSet& query, const TFeeRowContext& context);
// Soft-deletes the current row and every row below it, filters the query to live rows and takes
// their codes out of the remaining formulas. A system row is refused with "系统数据禁止删除。";
// false then.
bool DeleteFeeSummaryRow(db::DataSet& query);
// Takes every operand equal to one of the codes out of the JSJC of every row of the query.
void RemoveCodesFromFeeFormulas(const QStringList& codes, db::DataSet& query);

// A letter, and for a longer code "." right after it ("A", "A.1"). A wrong code is told with
// "输入编码格式错误。"; a blank one is refused without a message.
bool ValidateLetterCode(const QString& text);
// The text between the first start mark and the first end mark after it; false (and an empty part)
// when either is missing.
bool ExtractBetween(const QString& text, const QString& startMark, const QString& endMark, QString& part);
