// What the download site sends the update programs: a version's file list (read, merged and read
// again), the version list with the installed version placed in it and compared, and the site
// lookup's answer. A list that passes names only plain files; the merged list keeps every file.
#include <QStringList>

#include "tests/fuzz/FuzzSupport.h"
#include "update/common/SiteAddress.h"
#include "update/common/InstallFiles.h"
#include "update/common/UpdateList.h"
#include "update/common/UpdateVersions.h"

#include <nlohmann/json.hpp>

namespace fuzz {

int FuzzUpdateList(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // The re-read of the merged list lies inside this block too, so a refusal there ends this part
  // quietly, and the size and name checks judge just a merged list that reads back.
  try {
    const update::TVersionFileList list = update::ReadVersionFileList(bytes, QStringLiteral("1.1.1901.11005"));
    for (const update::TUpgrade& file : list.Files) Require(update::IsPlainFileName(file.FFileName), "only plain names pass");
    update::TMergedList merged;
    merged.Files = list.Files;
    merged.Install = list.Install;
    merged.UpgradeMemo = list.UpgradeMemo;
    const update::TVersionFileList again = update::ReadVersionFileList(update::MergedListBytes(merged), QString());
    Require(again.Files.size() == list.Files.size(), "the merged list keeps every file");
    // The equal sizes required above keep i in range for list.Files; order counts too, since names
    // are compared place by place.
    for (size_t i = 0; i < again.Files.size(); ++i)
      Require(again.Files[i].FFileName == list.Files[i].FFileName, "the merged list keeps every name");
  } catch (const update::ListUnreadable&) {
  } catch (const update::ListRefused&) {
  }

  // Reached even when the file list was refused, so one input drives all three kinds of answer.
  const QStringList lines = update::NonEmptyLines(bytes);
  if (!lines.isEmpty()) {
    for (const update::LocateMode mode : {update::LocateMode::Service, update::LocateMode::Updater}) {
      // The first line plays the installed version and the rest the list. A fresh copy per mode
      // keeps whatever one call does to it from the next.
      QString installed = lines.first();
      const int index = update::LocateLocalVersion(installed, lines.mid(1), mode);
      // With four lines the list has three, so -1 to 2 pass; with a single line the list is empty
      // and only -1 does.
      Require(index >= -1 && index < lines.size() - 1, "the place is a line of the list or none");
    }
    // With a single line this compares a version with itself.
    const int compared = update::CompareUpdateVersions(update::VersionKeys(lines.first()), update::VersionKeys(lines.last()));
    Require(compared >= -2 && compared <= 2, "a comparison gives one of its five results");
    // The result is dropped: the call just has to survive whatever build number the input gives.
    update::VersionDateText(update::VersionKeys(lines.last()).Build);
  }

  const QString site = update::AcceptedLookupAnswer(bytes);
  if (!site.isEmpty()) Require(update::IsWebAddress(site) && site.size() <= 255, "a site taken is one web address");
  return 0;
}

void SeedUpdateList(const QString& folder) {
  nlohmann::ordered_json list = {
      {"UpgradeMemo", "新增：报表\r\n修复"},
      {"Install", {{{"FileName", "setup.exe"}, {"DownUrl", "https://example.com/setup.exe"}, {"FileMD5", ""}}}},
      {"FileList",
       {{{"FileName", "标准.zip"}, {"FileMD5", "0CC175B9C0F1B6A831C399E269772661"}, {"Forcibly", true}},
        {{"FileName", " novator.zip "}, {"FileMD5", ""}, {"FileSHA256", "AB"}},
        {{"FileName", "../x"}, {"FileMD5", ""}}}}};
  WriteSeed(folder, QStringLiteral("filelist.json"), QByteArray::fromStdString(list.dump(1)));
  // Index 2 is the "../x" entry, so two files stay; this seed also starts with a UTF-8 byte order
  // mark, unlike the one above.
  list["FileList"].erase(2);
  WriteSeed(folder, QStringLiteral("filelist-ok.json"), "\xEF\xBB\xBF" + QByteArray::fromStdString(list.dump(1)));
  update::TMergedList merged;
  merged.Files = {{QStringLiteral("a.zip"), QStringLiteral("1.1.1902.11005"), QStringLiteral("AA"), false, QString()}};
  merged.UpgradeMemo = QStringLiteral("版本：1.1.1902.11005\r\n说明\r\r\n");
  WriteSeed(folder, QStringLiteral("merged.json"), update::MergedListBytes(merged));
  // As text 4500 sorts after 31083, as a number before it, so these lines tell the two orders
  // apart.
  WriteSeed(folder, QStringLiteral("versions.txt"), "1.1.1812.4500\r\n1.1.1812.31083\r\n1.10.1901.11005\r\n\r\n2.0.1902.1\r\n");
  WriteSeed(folder, QStringLiteral("lookup.txt"), "\xEF\xBB\xBFhttp://d.example.com:8888/down/yihao/\r\n");
}

}  // namespace fuzz
