// Entry of the online service qvOnLineService. Its one argument (the product identifier) is read
// from Data/ZXSJPZ.ini instead; the command line is not used.
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Translation.h"
#include "update/common/InstallFiles.h"
#include "update/common/Network.h"
#include "update/common/UpdateNames.h"
#include "update/service/uQvOLSMain.h"

#include <QApplication>

#include <exception>
#include <memory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("澄衡在线服务程序"));
  QApplication::setQuitOnLastWindowClosed(false);
  widgets::InstallSystemFonts();
  widgets::InstallQtTranslation();

  const int client = ClientVersionNumber();
  const TServiceStart start = ReadServiceStart(sys::ProgramFolder());
  update::UpdateFolder(start.AppDir);

  const std::unique_ptr<sys::NamedMutex> instance = CheckServiceInstance(start.ProductId, client);
  if (!instance) return 0;

  std::unique_ptr<TfrmQvOLSMain> form;
  try {
    form = std::make_unique<TfrmQvOLSMain>(start);
  } catch (const std::exception& error) {
    widgets::Dialogs::ExecMessage(nullptr, QMessageBox::NoIcon, QApplication::applicationName(),
                                  QStringLiteral("连接服务器失败。请联系管理员！\r") + QString::fromUtf8(error.what()),
                                  QMessageBox::Ok);
    return 0;
  }
  if (update::QuitRequested()) return 0;
  QApplication::exec();
  return 0;
}
