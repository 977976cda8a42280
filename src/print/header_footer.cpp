/*
 * Walks a header or footer code once. Plain characters go to the current section, and each
 * ampersand code is replaced by its text or switches the section. Text before any section code
 * lands in the centre.
 */
#include "print/header_footer.h"

#include <QFileInfo>

namespace kq {

HeaderFooterParts ExpandHeaderFooter(const QString& code, const HeaderFooterContext& context) {
  HeaderFooterParts parts;
  QString* section = &parts.center;  // text before any section code is centred
  for (qsizetype at = 0; at < code.size(); ++at) {
    const QChar ch = code.at(at);
    // A lone ampersand at the very end is kept as text.
    if (ch != QLatin1Char('&') || at + 1 >= code.size()) {
      section->append(ch);
      continue;
    }
    const QChar tag = code.at(++at);
    switch (tag.toUpper().unicode()) {
      case 'L': section = &parts.left; break;
      case 'C': section = &parts.center; break;
      case 'R': section = &parts.right; break;
      case 'P': section->append(QString::number(context.page)); break;
      case 'N': section->append(QString::number(context.pages)); break;
      case 'D': section->append(context.now.date().toString(QStringLiteral("yyyy-MM-dd"))); break;
      case 'T': section->append(context.now.time().toString(QStringLiteral("HH:mm"))); break;
      case 'F': section->append(QFileInfo(context.fileName).fileName()); break;
      case 'A': section->append(context.sheetName); break;
      case '&': section->append(QLatin1Char('&')); break;
      case '"': {
        const qsizetype close = code.indexOf(QLatin1Char('"'), at + 1);
        // Skips a quoted font name; an unclosed quote swallows the rest of the code.
        at = close < 0 ? code.size() : close;
        break;
      }
      default:
        while (tag.isDigit() && at + 1 < code.size() && code.at(at + 1).isDigit()) ++at;
        break;  // &B, &I, &U, &S and font sizes only change the look
    }
  }
  return parts;
}

}  // namespace kq
