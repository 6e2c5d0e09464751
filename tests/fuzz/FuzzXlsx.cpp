// Office Open XML workbooks read for an import. A file the reader cannot take is refused with
// xls::XlsError.
#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/WorkbookInput.h"

namespace fuzz {

int FuzzXlsx(const uint8_t* data, size_t size) {
  try {
    xls::ReadWorkbook(WriteXlsxInput(data, size));
  } catch (const xls::XlsError&) {
  }
  return 0;
}

void SeedXlsx(const QString& folder) { SeedXlsxInputs(folder); }

}  // namespace fuzz
