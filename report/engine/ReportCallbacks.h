#pragma once
// What a caller hands the report engine: the value, row and before-print callbacks, the batch
// parameters, and the merge and cell-format records a before-print callback returns. Both sides are
// ours, so records travel by value in the engine's containers.
#include "platform/paint/LogFont.h"
#include "report/engine/ReportCell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

enum TPrintParameter : uint8_t {
  ppPageBreak = 1 << 0,
  ppNotPrint = 1 << 1,
  ppFinish = 1 << 2,
  ppLine = 1 << 3,
  ppTotal = 1 << 4,
  ppEmptyLine = 1 << 5,
};
// A set of TPrintParameter in one byte.
using TPrintParameters = uint8_t;

// The main program's form of the cell information (with cbtype) that a value callback may hand
// back: −1 and an empty face name mean "not given", a border flag true draws the border. The
// engine never creates one and passes a reference preset to the reserved value −1.
class TCellInfo {
 public:
  TPrintParameters Parameter = 0;
  QString lfFaceName;
  int32_t lfHeight = -1, lfWeight = -1, lfItalic = -1, lfUnderline = -1;
  int32_t FirstCellIndex = -1, LastCellIndex = -1, RowCount = -1, RowIndex = -1;
  int32_t cbtype = -1;
  int32_t VertAlign = -1, HorzAlign = -1;
  bool LeftLine = true;
  int32_t LeftLineWidth = -1;
  bool TopLine = true;
  int32_t TopLineWidth = -1;
  bool RightLine = true;
  int32_t RightLineWidth = -1;
  bool BottomLine = true;
  int32_t BottomLineWidth = -1;

  void Assign(const TCellInfo& source) { *this = source; }
};

// A merge request: cell indices on entry, x positions once the batch was filled.
struct TCombineRequest {
  int32_t FirstCell = 0;
  int32_t LastCell = 0;
  int32_t Line = 0;       // in the batch
  int32_t RowCount = 1;   // 1 within the line; n > 1 the same columns of the last n lines of the style
  int32_t ValueMode = 0;  // 0 the last value, 1 empty, 2 and more the first followed by the rest
};
static_assert(sizeof(TCombineRequest) == 20);

#pragma pack(push, 1)
struct TCellFormat {
  int32_t Line = 0;
  int32_t Cell = 0;  // cell index on entry, its left x once applied
  paint::LOGFONTW Font{};
  uint8_t HorzAlign = 0, VertAlign = 0;
  uint8_t LeftLine = 0, LeftLineWidth = 0, TopLine = 0, TopLineWidth = 0;
  uint8_t RightLine = 0, RightLineWidth = 0, BottomLine = 0, BottomLineWidth = 0;
};
#pragma pack(pop)
static_assert(sizeof(TCellFormat) == 110);

// The value buffer holds 20,001 units; the engine reads at most 20,000 up to the first zero.
inline constexpr int kValueBufferUnits = 20001;

using TGetExpressValue = void (*)(const char16_t* express, int row, char16_t* buffer, int programIndex,
                                  TCellInfo*& info);
using TGetRowIndex = int (*)(int mode, int programIndex);
using TBeforePrint = void (*)(TLineStyle style, QStringList& values, TPrintParameters& parameter,
                              QList<TReportLine*>& lines, QList<TCombineRequest>& combines,
                              QList<TCellFormat>& formats);

namespace report {

// Writes a value result into a caller's buffer of kValueBufferUnits, cut to fit with its zero.
void WriteExpressValue(char16_t* buffer, const QString& value);

// A value result: finish character, row number, #1, value (a trailing #1 marks a figure).
struct ValueResult {
  bool finish = false;
  bool hasRow = false;
  int row = 0;
  QString value;
  bool figure = false;
};
ValueResult ReadValueResult(const QString& text);

}  // namespace report
