#pragma once
// The functions libKqHbbb.so exports to its host. Texts are zero-terminated GBK; a null
// pointer is an empty text. Each returns when its window has been closed.

extern "C" {
// 1st: database name for the dialog's queries; 2nd: base report to preselect; 3rd ignored.
void HBBB_NEWONE(const char* databaseName, const char* baseReport, const char* unused);
// 2nd: consolidated report number; 1st and 3rd ignored.
void HBBB_DEFONE(const char* unused1, const char* reportNumber, const char* unused3);
// 2nd: consolidated report number, may be empty (the report chooser opens first).
void HBBB_OPERATE(const char* unused1, const char* reportNumber, const char* unused3);
// Arguments ignored.
void HBBB_DXPZ(const char* unused1, const char* unused2);
void HBBB_CXPZ(const char* unused1, const char* unused2);
}

namespace kq::entry {
using ThreeTextExport = void (*)(const char*, const char*, const char*);
using TwoTextExport = void (*)(const char*, const char*);
}  // namespace kq::entry
