// INI files of the program and data folders (config.ini, Ver.ini, settings files a user copies
// in): read as UTF-8 or GBK, every section and key listed and every value read in each way.
// Reading never throws; a file it cannot parse reads as what it could take.
#include <QFile>
#include <QStringList>
#include <stdexcept>

#include "platform/rtl/Gbk.h"
#include "platform/sys/IniFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

int FuzzIni(const uint8_t* data, size_t size) {
  const sys::IniFile ini(WriteScratchFile(QStringLiteral("fuzz.ini"), data, size));
  for (const QString& section : ini.Sections()) {
    Require(ini.SectionExists(section), "a listed section exists");
    for (const QString& key : ini.Keys(section)) {
      Require(ini.ValueExists(section, key), "a listed key has a value");
      ini.ReadString(section, key);
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
    }
  }
  ini.ReadString(QString(), QString());
  return 0;
}

void SeedIni(const QString& folder) {
  const QString path = ScratchFolder() + QStringLiteral("/seed.ini");
  QFile::remove(path);
  {
    sys::IniFile ini(path);
    ini.SetAutoSave(false);
    ini.WriteString(QStringLiteral("NearData"), QStringLiteral("ProjectName"), QStringLiteral("一号楼 改造"));
    ini.WriteString(QStringLiteral("NearData"), QStringLiteral("ExtSavePathDef"), QStringLiteral("D:\\工程\\"));
    ini.WriteInteger(QStringLiteral("NearData"), QStringLiteral("DirectType"), -3);
    ini.WriteString(QStringLiteral("Version"), QStringLiteral("ForceUpdateState"), QStringLiteral("$1F"));
    ini.WriteString(QStringLiteral("Version"), QStringLiteral("Mask"), QStringLiteral("0x7fffffffffffffff"));
    ini.WriteBool(QStringLiteral("Flags"), QStringLiteral("On"), true);
    ini.WriteString(QStringLiteral("Flags"), QStringLiteral("Off"), QStringLiteral("False"));
    ini.WriteString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl"), QStringLiteral("http://d/x?a=1;b=2"));
    ini.WriteString(QStringLiteral("空"), QStringLiteral("Empty"), QString());
    if (!ini.UpdateFile()) throw std::runtime_error("cannot write " + path.toStdString());
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  const QByteArray utf8 = file.readAll();
  WriteSeed(folder, QStringLiteral("utf8.ini"), utf8);
  WriteSeed(folder, QStringLiteral("bom.ini"), "\xEF\xBB\xBF" + utf8);
  WriteSeed(folder, QStringLiteral("gbk.ini"), rtl::ToGbk(QString::fromUtf8(utf8)));
  QByteArray crlf = utf8;
  WriteSeed(folder, QStringLiteral("crlf.ini"), crlf.replace("\n", "\r\n"));
  // What files edited by hand hold besides: comments, keys before the first section, repeated
  // keys and sections, blanks around names, a section without its bracket.
  WriteSeed(folder, QStringLiteral("hand.ini"),
            "; settings\r\nLoose=1\r\n[NearData]\r\n  ProjectName = a \r\nProjectName=b\r\n# note\r\n"
            "[neardata]\r\nDirectType=  -0012\r\n[Broken\r\nKey\r\n=Value\r\n[]\r\nx=y");
}

}  // namespace fuzz
