#pragma once
// Annex files on disk: the project's module folders, size texts, icons of listed files, and
// opening an annex with the desktop's program.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// Creates the annex folder's module folders (基本信息 with 工程信息 and 工程设置, 资料管理,
// 计量管理, 台账管理, 进度支付, 竣工结算). 0, or 254 when the annex folder is not set or a folder
// cannot be created. The name is not used.
int CreateAnnexFolders(const QString& name = QString());

// Size of the file as text: "1,024B" up to 1024 bytes, then K, M (two decimals) and G (two
// decimals); a leading "0" of a longer text is dropped ("01K" reads "1K"). A missing file is "0B".
QString FormatFileSize(const QString& fileName);
// The same for a byte count already known.
QString FormatFileSize(qint64 size);

// Result codes of OpenFileInFolder.
enum TOpenAnnexResult { kAnnexOpened = 0, kAnnexInUse = 1, kAnnexOpenFailed = 2, kAnnexNotConfirmed = 3 };
// Opens the annex `name` of `folder` (a folder inside the annex folder) with the desktop's default
// program, the folder as working folder. 1 when another process holds the file; 2 when it cannot
// be opened (also for a name that is no single name or a folder outside the annex folder). An
// executable or a script (executable bit, or a program or script type by content and name) would
// run: the user is asked first, and 3 means they declined.
int OpenFileInFolder(const QString& name, const QString& folder);
// Whether opening the file with the desktop's program may run it.
bool IsRunnableFile(const QString& fileName);

// The desktop's small (16 pixel) icon of the file.
QPixmap FileIconToBitmap(const QString& fileName);

// Icons that a grid's name column draws by its rows' ImgIndex; the window owns the list.
using TAnnexIconList = QList<QIcon>;
// Sets ImgIndex of the dataset's rows from what lies in `folder` (inside the annex folder): folder
// rows (FJType 0) named as a sub-folder get 0, file rows (FJType 1) whose FJName + FJSuffix lies
// directly in the folder get that file's icon, appended to `columnIcons` after image 0 of
// `images` (the folder icon). Sub-folder names are the children of the tree's focused node, or
// without a tree the first parts of the paths of the files below the folder. Nothing changes for
// no icon list, an empty folder or one outside the annex folder. The dataset's filter and row stay.
void LoadAnnexGrid(TAnnexIconList* columnIcons, db::DataSet& dataSet, const TAnnexIconList& images,
                   widgets::TreeList* folderTree, const QString& folder);
