#pragma once
// Texts at the edge of a fetch plugin: GBK bytes, zero-terminated, in buffers the host gives.

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace kq {

inline QByteArray ToPluginText(const QString& text) { return QStringEncoder("GB18030")(text); }

// The last byte stays zero whatever the library wrote.
template <size_t N>
QString FromPluginText(std::array<char, N>& buffer) {
  buffer.back() = '\0';
  return QStringDecoder("GB18030")(QByteArrayView(buffer.data()));
}

}  // namespace kq
