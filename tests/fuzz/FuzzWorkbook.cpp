// An existing workbook that a report export writes into (a Workbook read with ReadExisting), read
// into the writer's model and written again as a stream. The first byte chooses the kind: "x" an
// .xlsx input, anything else an .xls input (WorkbookInput.h). A file the reader cannot take, or
// that holds more than a workbook may, is refused with xls::XlsError.
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/WorkbookInput.h"

namespace fuzz {

int FuzzWorkbook(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString path = data[0] == 'x' ? WriteXlsxInput(data + 1, size - 1) : WriteXlsInput(data + 1, size - 1);
  try {
    const xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
    book.WorkbookStream();
  } catch (const xls::XlsError&) {
  }
  return 0;
}

void SeedWorkbook(const QString& folder) {
  SeedXlsInputs(folder, "b");
  SeedXlsxInputs(folder, "x");
}

}  // namespace fuzz
