#include "interface/MainForm.h"

namespace qvjsjk {

// The package writers are not part of this library yet: the conversion answers false rather
// than leave a package without its documents.
bool TFrmMainForm::ExportData() { return false; }

}  // namespace qvjsjk
