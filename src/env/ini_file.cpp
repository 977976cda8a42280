/*
 * Parses a profile file into sections of raw lines and writes those lines back unchanged unless
 * setValue() rewrote them. load() picks the encoding and the line break style, then files each
 * line under the last header seen, with its key when it has one. sections_[0] holds the lines
 * before any header and is never found by name. save() rejoins headers and lines in order and
 * encodes them the way load() decoded them.
 */
#include "env/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace kq {
namespace {

constexpr const char* kFileEncoding = "GB18030";  // a superset of GBK: GBK files read unchanged

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Text saved as UTF-8 by a modern editor: valid UTF-8 holding characters of three bytes or
// more (Chinese text in UTF-8 always does). Short GBK text can be valid UTF-8 too ("目录" in
// GBK reads as two Latin letters), but then only of two-byte characters or C1 controls.
bool IsUtf8Text(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  if (decoder.hasError()) return false;
  bool wide = false;
  for (const QChar c : text) {
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) return false;
    wide = wide || c.unicode() >= 0x800;
  }
  // Invalid UTF-8 already failed above; pure ASCII passes but has no wide character, so it reads
  // as GB18030, which decodes ASCII alike.
  return wide;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Windows trims spaces and tabs only, not every Unicode white space.
QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

QString StripEnclosingQuotes(const QString& value) {
  if (value.size() < 2) return value;
  const QChar first = value.front();
  // 'x' and "x" lose their quotes; "x' and a lone quote stay as they are.
  if ((first == u'"' || first == u'\'') && value.back() == first) return value.mid(1, value.size() - 2);
  return value;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QString> KeyOf(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  // Lines without '=', or with a blank key as in " =1", get no key: they are written back verbatim
  // and never matched.
  if (equals < 0) return std::nullopt;
  QString key = TrimBlanks(line.left(equals));
  if (key.isEmpty()) return std::nullopt;
  return key;
}

QString ValueOf(const QString& line) {
  // The value is everything after the first '=': "a = b=c " reads as "b=c", and "k = 'x y'" reads
  // as x y.
  return StripEnclosingQuotes(TrimBlanks(line.mid(line.indexOf(u'=') + 1)));
}

}  // namespace

std::optional<IniFile> IniFile::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  IniFile ini;
  QByteArray bytes = file.readAll();
  ini.utf8Bom_ = bytes.startsWith(kUtf8Bom);
  if (ini.utf8Bom_) bytes.remove(0, qsizetype(sizeof kUtf8Bom) - 1);
  ini.utf8_ = ini.utf8Bom_ || IsUtf8Text(bytes);
  QStringDecoder decoder(ini.utf8_ ? "UTF-8" : kFileEncoding);
  const QString text = decoder(bytes);

  // A file with any CRLF, or with no break at all, keeps the CRLF default.
  if (!text.contains(u"\r\n") && text.contains(u'\n')) ini.lineBreak_ = QStringLiteral("\n");

  QStringList lines = text.split(u'\n');
  // "a\r\nb\r\n" splits into a, b and an empty item; dropping it keeps save() from adding a blank
  // line. A file lacking a final break gains one on save.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the final terminator
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    const QString trimmed = TrimBlanks(line);
    if (trimmed.startsWith(u'[')) {
      const qsizetype close = trimmed.indexOf(u']');
      // Without ']' the name is the rest of the line; text after ']' stays in the header only.
      const QString name = TrimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
      ini.sections_.push_back({name, line, {}});
      continue;
    }
    ini.sections_.back().lines.push_back({line, KeyOf(line)});
  }
  return ini;
}

bool IniFile::save(const QString& path) const {
  QStringList lines;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) lines << sections_[i].header;
    for (const Line& line : sections_[i].lines) lines << line.text;
  }
  QString text = lines.join(lineBreak_);
  if (!lines.isEmpty()) text += lineBreak_;

  QStringEncoder encoder(utf8_ ? "UTF-8" : kFileEncoding);
  const QByteArray bytes = (utf8Bom_ ? QByteArray(kUtf8Bom) : QByteArray()) + QByteArray(encoder(text));
  // QSaveFile replaces the target only in commit(), so a failed write leaves the old file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

IniFile::Section* IniFile::findSection(const QString& name) {
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, name)) return &sections_[i];
  }
  return nullptr;
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) != nullptr; }

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
  const Section* found = findSection(section);
  if (!found) return std::nullopt;
  for (const Line& line : found->lines) {
    if (line.key && SameName(*line.key, key)) return ValueOf(line.text);
  }
  return std::nullopt;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
  return value(section, key).value_or(defaultValue);
}

std::vector<std::pair<QString, QString>> IniFile::entries(const QString& section) const {
  std::vector<std::pair<QString, QString>> result;
  const Section* found = findSection(section);
  if (!found) return result;
  for (const Line& line : found->lines) {
    if (line.key) result.emplace_back(*line.key, ValueOf(line.text));
  }
  return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  Section* target = findSection(section);
  if (!target) {
    sections_.push_back({section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
    target = &sections_.back();
  }
  auto& lines = target->lines;
  auto lastKey = lines.end();
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (!it->key) continue;
    if (SameName(*it->key, key)) {
      // The line is rebuilt from the key as written in the file, so the spacing and quotes of the
      // old value are dropped. Only the first occurrence changes, the one value() reads.
      it->text = *it->key + QLatin1Char('=') + value;
      return;
    }
    lastKey = it;
  }
  // A new key goes after the section's last key line, ahead of trailing blanks or comments, or at
  // the top of a section without keys: [a=1, ;x, b=2, ""] gains c after b=2.
  const auto position = lastKey == lines.end() ? lines.begin() : std::next(lastKey);
  lines.insert(position, {key + QLatin1Char('=') + value, key});
}

void IniFile::removeSection(const QString& section) {
  // Starts after sections_[0], so lines before any header are never removed.
  const auto named = std::next(sections_.begin());
  sections_.erase(std::remove_if(named, sections_.end(), [&](const Section& s) { return SameName(s.name, section); }),
                  sections_.end());
}

}  // namespace kq
