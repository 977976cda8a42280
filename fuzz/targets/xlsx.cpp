// The xlsx reader: the input is the file.

#include "fuzz_input.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = kq::fuzz::ScratchFile(kq::fuzz::Input{data, size}.bytes(), QStringLiteral("input.xlsx"));
  kq::Workbook book;
  QString error;
  kq::ReadBook(path, book, &error);
  return 0;
}
