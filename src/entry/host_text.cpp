/*
 * Decodes host bytes with a GB18030 decoder, which also reads every GBK byte sequence.
 */
#include "entry/host_text.h"

#include <QStringDecoder>

namespace kq::entry {

QString DecodeHostText(const char* text) {
  if (text == nullptr) return {};
  QStringDecoder gbk("GB18030");
  return gbk(QByteArrayView(text));
}

}  // namespace kq::entry
