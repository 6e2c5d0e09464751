#pragma once
// The report folders of progress payment below the program folder.
#include <QString>

// AppDir + "NREP/进度支付/": the report folder of the progress-payment module.
QString ProgressReportFolder();
// Whether the customer-specific progress-payment reports are installed: the folder
// "青禾地产进度支付定制报表" below the module's report folder.
bool HasCustomProgressReports();
