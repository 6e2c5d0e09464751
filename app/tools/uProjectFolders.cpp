#include "app/tools/uProjectFolders.h"

QString ProjectWorkDir;
QString ProjectCacheDir;
QString SupportTelephone;
