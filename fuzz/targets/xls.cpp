// The .xls reader. The first byte picks the half: what the reading process writes back,
// decoded here; or the file itself, read through the reading process (kqxlsread, which
// must lie beside this program), whose paths the fuzzer cannot see.

#include "fuzz_input.h"
#include "sheet/book_image.h"
#include "sheet/formats/xls_reader.h"
#include "sheet/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kq::fuzz::Input input{data, size};
  kq::Workbook book;
  try {
    if (input.choice(2) == 0) {
      kq::ApplyXlsSheets(book, input.rest().bytes(), QStringLiteral("input.xls"));
    } else {
      kq::ReadXlsFile(book, kq::fuzz::ScratchFile(input.rest().bytes(), QStringLiteral("input.xls")));
    }
  } catch (const kq::BookImageError&) {
  }
  return 0;
}
