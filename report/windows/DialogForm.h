#pragma once
// The report dialogs come in two forms: the preview's reduced one and the designer's whole one,
// chosen when a dialog is made.
enum class TDialogForm { Runtime, Designer };
