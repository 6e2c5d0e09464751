#pragma once
// Rows of the detail-quantity files (MeterageMXGCL from component files, MeterageMXGCLB their
// details, MeterageMXGCLE from quantity workbooks) as detail lines use them: a row in use has IsSel 1
// and names the stage row, node, project-tree node and item it was taken for. Statements run inside
// the caller's transaction; errors propagate.
#include <QString>
#include <QStringList>

namespace measure {

// The row with that GUIDA in both MeterageMXGCL and MeterageMXGCLE becomes free.
void ReleaseQuantityRow(const QString& guid);

// The file batches are dropped: their component rows deleted, their workbook rows removed, and the
// detail lines taken from them deleted (deleteLines) or kept with GUIDE "'" (no longer linked).
void DropImportBatches(bool deleteLines, const QStringList& batches);

}  // namespace measure
