#pragma once
// A Windows profile file held in memory: GBK bytes on disk, or UTF-8 when the file is valid
// UTF-8 with Chinese (or other non-Latin) text, or begins with a byte order mark; written back
// in the encoding it was read in; names matched without regard to case, values trimmed and stripped of
// enclosing quotes on reading, backslashes literal. Lines that are not "key=value" pairs are
// written back as they were read.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kq {

class IniFile {
 public:
  IniFile() : sections_(1) {}  // an empty file
  // std::nullopt when the file cannot be read.
  static std::optional<IniFile> load(const QString& path);
  bool save(const QString& path) const;

  bool hasSection(const QString& section) const;
  // The first occurrence of the key in the first section of that name, as Windows reads it.
  std::optional<QString> value(const QString& section, const QString& key) const;
  QString value(const QString& section, const QString& key, const QString& defaultValue) const;
  // Key names of the section in file order, with the value of each.
  std::vector<std::pair<QString, QString>> entries(const QString& section) const;

  // Replaces the key's value, or appends the key to the section (the section to the file).
  void setValue(const QString& section, const QString& key, const QString& value);
  // Removes every section of that name with all of its lines.
  void removeSection(const QString& section);

 private:
  struct Line {
    QString text;                // as read, or "key=value" once changed
    std::optional<QString> key;  // set for "key=value" lines
  };
  struct Section {
    QString name;  // empty for the lines before the first section header
    QString header;
    std::vector<Line> lines;
  };

  Section* findSection(const QString& name);
  const Section* findSection(const QString& name) const;

  std::vector<Section> sections_;  // the first holds the lines before any header
  QString lineBreak_ = QStringLiteral("\r\n");
  bool utf8_ = false;     // read as UTF-8, so written as UTF-8
  bool utf8Bom_ = false;  // and it began with a byte order mark
};

}  // namespace kq
