#pragma once
// Texts from the host arrive as zero-terminated GBK bytes.

#include <QString>

namespace kq::entry {

// GBK (read as its superset GB18030) to Unicode; a null pointer is an empty text.
QString DecodeHostText(const char* text);

}  // namespace kq::entry
