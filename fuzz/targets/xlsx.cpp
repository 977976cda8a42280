// The xlsx reader. An input that starts like a zip file is the file. Otherwise the first
// byte picks a part (a sheet, the workbook with its sheets and defined names, the styles,
// the shared strings) and the rest becomes that part of an otherwise sound package: the
// zip checksums would stop most mutations of a whole file before any XML is read.

#include "fuzz_input.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

#include <QFile>
#include <minizip/zip.h>

#include <map>

namespace {

const std::map<QString, QByteArray>& SoundParts() {
  static const std::map<QString, QByteArray> parts{
      {QStringLiteral("xl/workbook.xml"),
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/><sheet name="T" sheetId="2" r:id="rId2"/></sheets><definedNames><definedName name="n">S!$A$1</definedName></definedNames></workbook>)"},
      {QStringLiteral("xl/_rels/workbook.xml.rels"),
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)"},
      {QStringLiteral("xl/worksheets/sheet1.xml"),
       R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>2</v></c><c r="C1"><f>B1*n</f></c></row></sheetData></worksheet>)"},
      {QStringLiteral("xl/worksheets/sheet2.xml"), R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)"},
      {QStringLiteral("xl/styles.xml"),
       R"(<styleSheet><fonts><font><sz val="11"/></font></fonts><fills><fill/></fills><borders><border/></borders><cellXfs><xf numFmtId="0"/><xf numFmtId="4" fontId="0"/></cellXfs></styleSheet>)"},
      {QStringLiteral("xl/sharedStrings.xml"), R"(<sst><si><t>a</t></si></sst>)"},
  };
  return parts;
}

QString Package(const QString& replaced, const QByteArray& bytes) {
  const QString path = kq::fuzz::ScratchFile({}, QStringLiteral("input.xlsx"));
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return path;
  for (const auto& [name, sound] : SoundParts()) {
    const QByteArray& part = name == replaced ? bytes : sound;
    zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0);
    zipWriteInFileInZip(zip, part.constData(), unsigned(part.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kq::fuzz::Input input{data, size};
  QString path;
  if (input.bytes().startsWith("PK")) {
    path = kq::fuzz::ScratchFile(input.bytes(), QStringLiteral("input.xlsx"));
  } else {
    static const QString kParts[] = {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/workbook.xml"),
                                     QStringLiteral("xl/styles.xml"), QStringLiteral("xl/sharedStrings.xml")};
    path = Package(kParts[input.choice(4)], input.rest().bytes());
  }
  kq::Workbook book;
  QString error;
  kq::ReadBook(path, book, &error);
  return 0;
}
