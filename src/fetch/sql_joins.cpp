// FROM and WHERE text for the tables of a data-fetch object, chained from its main table.

#include <QSet>
#include <algorithm>
#include <vector>

#include "fetch/source_dialect.h"

namespace kq {

namespace {

// One relation line: the detail table is left-joined to the master table on masterField =
// detailField, with four extra conditions.
struct Relation {
  QString master, detail, masterField, detailField;
  QString conditions[4];  // C1, C3 on the master table; C2, C4 on the detail table
};

// Missing trailing fields are padded, so a short line such as "A|B|id|aid" still parses, with all
// four conditions set to "1=1". An empty condition becomes the always-true "1=1", so it can still
// be bracketed and And-ed without breaking the SQL.
Relation ParseRelation(const QString& line) {
  QStringList fields = line.split(QLatin1Char('|'));
  while (fields.size() < 8) fields << QString();
  Relation relation{fields[0], fields[1], fields[2], fields[3], {}};
  for (int i = 0; i < 4; ++i) {
    relation.conditions[i] = fields[4 + i].isEmpty() ? QStringLiteral("1=1") : fields[4 + i];
  }
  return relation;
}

QString Bracketed(const QString& condition) { return QLatin1Char('(') + condition + QLatin1Char(')'); }

}  // namespace

// Follows a single chain rather than a tree: after the first link, only a relation whose master is
// the previous link's detail can come next. The search stops when no such relation is left. The
// first link may join the main table to itself, because the joined-table check is skipped while
// firstLink holds. The built text is appended to from and where, and neither is touched when no
// relation starts at the main table.
void SourceDialect::BuildJoinChain(const QStringList& lines, const QString& mainTable, QString& where,
                          QString& from, bool outerJoinMarkers) const {
  std::vector<Relation> remaining;
  for (const QString& line : lines) remaining.push_back(ParseRelation(line));

  const QString alias = MainTableAlias(mainTable);
  // A table already in the chain is never joined again: a relation leading back to one would
  // name it a second time without its alias.
  QSet<QString> joined{mainTable};
  QString fromPart;
  QString wherePart;
  QString linkFrom = mainTable;
  bool firstLink = true;
  for (;;) {
    // When several relations fit, the first one in line order wins.
    const auto next = std::find_if(remaining.begin(), remaining.end(), [&](const Relation& r) {
      return r.master == linkFrom && (firstLink || !joined.contains(r.detail));
    });
    if (next == remaining.end()) break;
    Relation link = *next;
    // Each relation is used at most once. Together with the joined set, this ends the loop after
    // at most one pass per line.
    remaining.erase(next);
    // A condition whose text already appears in the caller's where clause is neutralised to "1=1",
    // so it is not repeated.
    for (QString& condition : link.conditions) {
      if (where.contains(condition)) condition = QStringLiteral("1=1");
    }
    const QString& c1 = link.conditions[0];
    const QString& c2 = link.conditions[1];
    const QString& c3 = link.conditions[2];
    const QString& c4 = link.conditions[3];
    // Only the master-table conditions (C1, C3) are rewritten to the alias. For example, with
    // master T and alias X, "T.k>0" becomes "X.k>0", while the detail conditions keep their table
    // name.
    if (firstLink) {
      const QString masterDot = link.master + QLatin1Char('.');
      const QString aliasDot = alias + QLatin1Char('.');
      const QString master1 = QString(c1).replace(masterDot, aliasDot);
      const QString master3 = QString(c3).replace(masterDot, aliasDot);
      fromPart = link.master + QStringLiteral(" AS ") + alias;
      // A self relation adds no join and contributes only its master conditions. linkFrom then
      // stays the main table, so the next link also starts from it.
      if (link.master == link.detail) {
        wherePart = Bracketed(master1) + QStringLiteral(" And ") + Bracketed(master3);
      } else {
        fromPart += QStringLiteral(" LEFT OUTER JOIN ") + link.detail + QStringLiteral(" ON (") + alias +
                    QLatin1Char('.') + link.masterField + QLatin1Char('=') + link.detail + QLatin1Char('.') +
                    link.detailField + QLatin1Char(')');
        wherePart = Bracketed(master1) + QStringLiteral(" And ") + Bracketed(c2) + QStringLiteral(" And ") +
                    Bracketed(master3) + QStringLiteral(" And ") + Bracketed(c4);
        if (outerJoinMarkers) {
          wherePart += QStringLiteral(" And ") + alias + QLatin1Char('.') + link.masterField + QLatin1Char('=') +
                       link.detail + QLatin1Char('.') + link.detailField + QStringLiteral("(+)");
        }
      }
      firstLink = false;
    } else {
      // A later link from the main table is possible only after a self relation, and it must use
      // the alias because the main table appears in FROM only under that name.
      const QString master = link.master == mainTable ? alias : link.master;
      const QString equality = master + QLatin1Char('.') + link.masterField + QLatin1Char('=') + link.detail +
                               QLatin1Char('.') + link.detailField;
      // Later links add only their detail-table conditions C2 and C4.
      wherePart += QStringLiteral(" And ") + Bracketed(c2) + QStringLiteral(" And ") + Bracketed(c4);
      // With markers, the tables are listed with commas and the join is written as an equality
      // ending in the "(+)" marker. Without markers, it becomes an ANSI LEFT OUTER JOIN.
      if (outerJoinMarkers) {
        fromPart += QLatin1Char(',') + link.detail;
        wherePart += QStringLiteral(" And ") + equality + QStringLiteral("(+)");
      } else {
        fromPart += QStringLiteral(" LEFT OUTER JOIN ") + link.detail + QStringLiteral(" ON ") + Bracketed(equality);
      }
    }
    joined.insert(link.detail);
    linkFrom = link.detail;
  }
  if (firstLink) return;  // no relation starts at the main table
  // An empty from or where clause gets its keyword. A non-empty one is extended with a comma or
  // with " And ". For example, an empty where becomes " Where (c1) And (c2)…".
  from = from.isEmpty() ? QStringLiteral(" From ") + fromPart : from + QLatin1Char(',') + fromPart;
  where = where.isEmpty() ? QStringLiteral(" Where ") + wherePart : where + QStringLiteral(" And ") + wherePart;
}

}  // namespace kq
