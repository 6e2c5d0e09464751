// Excel 97-2003 and Excel 5.0/95 workbooks read for an import.
// A file the reader cannot take is refused with xls::XlsError.
#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/WorkbookInput.h"

namespace fuzz {

int FuzzXls(const uint8_t* data, size_t size) {
  try {
    xls::ReadWorkbook(WriteXlsInput(data, size));
  } catch (const xls::XlsError&) {
  }
  return 0;
}

void SeedXls(const QString& folder) { SeedXlsInputs(folder); }

}  // namespace fuzz
