#include "app/tools/uProjectFolders.h"

QString AppDir;
QString ConfigFileName;
QString ProjectName;
QString ExtSavePathDef;
QString ExtSaveCachePath;
QString ProjectAnnexDir;
QString ProjectBakDir;
int DirectType = 0;
QString ProjectFileDir;
QString ProjectCacheDir;
QString ProjectWorkDir;
QString OpenProjectName;
QString OpenProjectFileDir;
int ProjectOpened = 0;
int IsNewProject = 0;
QString SupportTelephone;
QString ProjectTitle;
QString ProjectGUID;
