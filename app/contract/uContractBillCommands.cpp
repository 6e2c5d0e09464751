#include "app/contract/uContractBillCommands.h"

#include "app/contract/uContract.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

TContractBillCommands::TContractBillCommands(TfmContract& window)
    : QObject(&window), w_(window), visaEntry_(new TVisaFeeEntry(window)) {
  // The entry cells of the visa fee grid: their button opens the side's entry menu.
  widgets::GridView* grid = w_.gdListQZ;
  grid->BeginUpdate();
  for (const auto& [field, caption] : {std::pair{"SSZJFS", "送审录入方式"}, std::pair{"SDZJFS", "审定录入方式"}}) {
    widgets::GridColumn* column = grid->CreateColumn(QStringLiteral("gdListQZ") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), 120);
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    button.buttonTextEditable = false;
    column->SetProperties(button);
    column->SetEditing(true);
  }
  grid->EndUpdate();
  connect(grid, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (!column) return;
    if (column->FieldName() == QLatin1String("SSZJFS")) visaEntry_->PopupMenu(kSubmittedSide);
    if (column->FieldName() == QLatin1String("SDZJFS")) visaEntry_->PopupMenu(kApprovedSide);
  });
}

bool TContractBillCommands::HandleMessage(quint32 message, sys::LParam lParam) {
  if (message == WM_CMD_FJReload) {
    const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
    visaEntry_->ReloadQuantities(event.MsgValue, event.MsgValueA.toInt(), event.MsgValueB);
    return true;
  }
  return false;
}
