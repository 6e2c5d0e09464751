#pragma once
// What the preview and the designer share around the report control: the zoom list and the grey
// panel the control sits centred on.
#include <QStringList>

class QComboBox;
class QScrollArea;
class QWidget;

namespace report {

// "200%", "150%", "100%", "70%", "50%", "25%".
const QStringList& ZoomItems();
// The number before the last character ("70%" → 70).
int ZoomOf(const QString& text);
// The zoom entries drawn on white with their picture (100 %, larger, smaller) and the text 18
// pixels on; showing "100%".
void SetUpZoomList(QComboBox* list);
// Selects the entry of the scale, or none when there is no such entry, without the list's handlers.
void FollowZoom(QComboBox* list, int scale);

// Panel = the larger of the scroll box's client and the control plus 20, each way; the control
// centred on it, halves to even.
void CentreOnPanel(const QScrollArea& scrollBox, QWidget& panel, QWidget& control);

}  // namespace report
