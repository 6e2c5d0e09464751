#pragma once
// The XML documents of an unpacked cost-data package. Names inside a package are taken without
// regard to case, and only as plain file names inside the package folder: a name with a folder
// part, "..", or an absolute path counts as a missing document. Documents are read in the encoding
// they declare (GB2312, GBK and GB18030 and other declared code pages through iconv), by pugixml,
// which loads neither a DTD nor external entities.
#include <QString>
#include <pugixml.hpp>

// The file of that name in the folder, matched without regard to case (an exact match first);
// empty when there is none or the name is not a plain file name (logged under `routine`).
QString FindPackageFile(const QString& folder, const QString& name, const QString& routine = QString());

enum class TCJZDocumentLoad { Loaded, NoRoot, Unreadable };

// Loads the file into the document. NoRoot for a file without a root element (an empty file
// included), Unreadable, with the reason in `error`, for a file that cannot be read, converted
// from its declared encoding or parsed.
TCJZDocumentLoad LoadPackageDocument(pugi::xml_document& document, const QString& fileName, QString& error);

// The document's bytes as UTF-8 for the parser: GB2312/GBK/GB18030 and other declared code pages
// converted, a UTF-8 or UTF-16 document passed on as it is (pugixml tells UTF-16 by its marks).
// False, with the reason, when the declared encoding is unknown or the bytes are not in it.
bool PackageBytesToUtf8(const QByteArray& bytes, QByteArray& utf8, QString& error);
