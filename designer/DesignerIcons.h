#pragma once
// The tool bar pictures of the designer, drawn here.
#include <QIcon>

#include "designer/CommandState.h"

// A picture for the commands on the tool bars; a null icon for the others.
QIcon DesignerIcon(TDesignerCommand command);
