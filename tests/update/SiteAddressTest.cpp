// Every address the main program and the update programs build: https unless the configured site
// names http, one path segment per name, the site lookup's answer taken only when it is one plain
// web address.
#include "update/common/SiteAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(UpgradeAddressTest, TheSiteIsReachedByHttpsUnlessItNamesHttp) {
  const struct {
    const char* site;
    // Both spellings of a path, "/qv" and "/qv/", must give the same address, so a trailing slash
    // is neither doubled nor needed.
    const char* url;  // empty: refused
  } cases[] = {
      {"update.example.com", "https://update.example.com/UpgradeFile/1.2/FileList.txt"},
      {"https://update.example.com/qv", "https://update.example.com/qv/UpgradeFile/1.2/FileList.txt"},
      {"https://update.example.com/qv/", "https://update.example.com/qv/UpgradeFile/1.2/FileList.txt"},
      {"http://10.0.0.1:8080", "http://10.0.0.1:8080/UpgradeFile/1.2/FileList.txt"},
      {"ftp://update.example.com", ""},
      {"file:///etc", ""},
      {"javascript:alert(1)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const QUrl url = update::UpgradeFileListUrl(c.site, "1.2");
    // An invalid QUrl becomes an empty text first, so a refused site compares equal to the "" of
    // its row.
    EXPECT_EQ((url.isValid() ? url.toString() : QString()).toStdString(), c.url) << c.site;
  }
  // A version text cannot reach out of its place in the path.
  EXPECT_EQ(update::UpgradeFileListUrl("https://u.example.com", "1.2?x=1#y").toString().toStdString(),
            "https://u.example.com/UpgradeFile/1.2%3Fx%3D1%23y/FileList.txt");
}

TEST(UpgradeAddressTest, OnlyWebAddressesOpen) {
  for (const char* yes : {"http://a.example.com/notes?0.5", "https://a.example.com"}) EXPECT_TRUE(update::IsWebAddress(yes)) << yes;
  // The last entry has an allowed scheme but no host, so a look at the scheme alone would let it
  // pass.
  for (const char* no : {"", "file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "smb://host/share", "https://"})
    EXPECT_FALSE(update::IsWebAddress(no)) << no;
}

TEST(UpgradeAddressTest, PackageNamesStayOneSegmentAndTheRootKeepsThePort) {
  // The slash of "../x" has to become %2F. Left bare, the two dots would be a segment of their own
  // and step out of the version's folder.
  EXPECT_EQ(update::UpgradeFileUrl("http://h.example.com:8888/down/yihao/", "1.2", "../x").toString().toStdString(),
            "http://h.example.com:8888/down/yihao/UpgradeFile/1.2/..%2Fx");
  // A blank name gives no address at all, rather than that of the folder.
  EXPECT_FALSE(update::UpgradeFileUrl("http://h.example.com/", "1.2", " ").isValid());
  EXPECT_EQ(update::SiteRootOf("http://h.example.com:8888/down/yihao/").toStdString(), "http://h.example.com:8888");
  EXPECT_EQ(update::SiteRootOf("h.example.com/down/").toStdString(), "https://h.example.com");
  // Port 8888 is only a default: a site that brings its own port, 81 below, keeps it, as it keeps
  // its http.
  EXPECT_EQ(update::DefaultDownloadSite("h.example.com").toStdString(), "https://h.example.com:8888/down/yihao/");
  EXPECT_EQ(update::DefaultDownloadSite("http://h.example.com:81").toStdString(), "http://h.example.com:81/down/yihao/");
  EXPECT_TRUE(update::DefaultDownloadSite("").isEmpty());
  EXPECT_EQ(update::UrlFileName("http://h.example.com/down/澄衡一号安装包.exe"), "澄衡一号安装包.exe");
  EXPECT_EQ(update::UrlFileName("http://h.example.com/down/"), "");
  EXPECT_EQ(update::UrlFileName("安装包.exe"), "") << "no \"/\": no name";
}

TEST(UpgradeAddressTest, ALookupAnswerIsTakenOnlyWhenItIsOnePlainWebAddress) {
  const struct {
    QByteArray body;
    const char* taken;
  } cases[] = {
      {"http://d.example.com:8888/down/yihao/", "http://d.example.com:8888/down/yihao/"},
      {"\xEF\xBB\xBF https://d.example.com/a/ \r\n", "https://d.example.com/a/"},
      {"<html>error</html>", ""},
      {"ftp://d.example.com/", ""},
      {"http://user:pw@d.example.com/", ""},
      {"http://d.example.com/a b", ""},
      {"http://d.example.com/\nhttp://e.example.com/", ""},
      {"http://d.example.com/" + QByteArray(300, 'a'), ""},
      {"", ""},
  };
  // Byte order mark, blanks and line end are stripped from the ends only. A blank or line break
  // inside the text still refuses it. The long row has 21 + 300 = 321 characters.
  for (const auto& c : cases) EXPECT_EQ(update::AcceptedLookupAnswer(c.body).toStdString(), c.taken) << c.body.constData();
  // The key travels in the query, encoded, and is no part of what a message may show.
  const QUrl lookup = update::SiteLookupUrl("https://l.example.com", "k&y=1");
  // FullyEncoded shows the text as it is sent. With a bare "&" the key "k&y=1" would end at "k"
  // and a parameter "y" would begin.
  EXPECT_EQ(lookup.toString(QUrl::FullyEncoded).toStdString(),
            "https://l.example.com/cl/hqsj.ashx?Type=GetUrlCommon&AppKey=k%26y%3D1&IsJson=0");
  EXPECT_EQ(update::HostOf(lookup).toStdString(), "l.example.com");
}

}  // namespace
