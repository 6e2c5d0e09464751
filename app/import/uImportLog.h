#pragma once
// The debug lines of the import module ("qv.import"), off unless the logging rules turn them on.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcImport)
