#pragma once
// The preview's tool bar pictures, drawn here: the zoom list shows 0 (100 %), 1 (larger) and 2
// (smaller) beside its entries.
#include <QIcon>

enum class PreviewIcon {
  Zoom100, ZoomIn, ZoomOut, First, Prior, Next, Last, Modify, CellProperties, Fonts, PageSetup, Print,
  SaveSample, ManageSamples, ExitAll, Exit
};

QPixmap PreviewPixmap(PreviewIcon icon);
QIcon PreviewIconOf(PreviewIcon icon);
