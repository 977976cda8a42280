#pragma once
// The rows of the data-fetch dictionary as the engine holds them: one object per row of
// TQSDICT, TQSDB, TQSTABLE, TQSFIELD, TQSOBJ, TQSORELA, TQSSRC and TQSPARAM. The engine's
// caches own every object; references between them are plain pointers into those caches.
// Expression columns are kept as parsed token trees (null when empty or not parseable).

#include <QChar>
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "fetch/kind_tree.h"
#include "fetch/dict_token.h"

namespace kq {

struct Dictionary;
struct DictField;
struct DictObject;

struct Dictionary {
  QString description;
  QString code;
  QChar mode;  // '0' ordinary; anything else draws its source tree from TQSFUNC
  KindNode sourceTree;
  bool IsExternal() const { return mode == QLatin1Char('1'); }
};

struct DictDatabase {
  QString code;
  QString description;
  QString user;
  QString password;
  QString server;
  QChar kind;       // FDB_RDB
  QChar aliasFlag;  // FDB_PTYPE: '0' or '1' reach the database through a named connection
  QString dictCode;
  TokenPtr pathExpression;
  const Dictionary* dictionary = nullptr;
  bool UsesAlias() const { return aliasFlag == QLatin1Char('0') || aliasFlag == QLatin1Char('1'); }
};

struct DictTable {
  QString code;
  QString description;
  TokenPtr nameExpression;
  TokenPtr filter;
  const DictField* explanationField = nullptr;
  const Dictionary* dictionary = nullptr;
};

struct DictField {
  QString code;
  QString description;
  QString noteText;  // FFLD_NOTE as stored: "F" + the code of the field explaining this one
  QString tableCode;
  QChar dataType;
  QChar nameType;  // FFLD_NTYPE
  const Dictionary* dictionary = nullptr;
  const DictTable* table = nullptr;
  TokenPtr nameExpression;
  TokenPtr noteExpression;
  TokenPtr etypeExpression;
  TokenPtr filter;
  const DictField* explanationField = nullptr;
};

struct ObjectRelation {
  const Dictionary* dictionary = nullptr;
  const DictObject* object = nullptr;
  QString masterTableCode;
  QString detailTableCode;
  const DictField* masterField = nullptr;
  const DictField* detailField = nullptr;
  const DictField* thirdField = nullptr;  // FRELA_HFLD
};

struct DictObject {
  // Key: master table code "|" detail table code, in the order the relation rows were read.
  std::vector<std::pair<QString, const ObjectRelation*>> relations;
  QString mainTableCode;  // FRELA_HTAB of the first relation row
  QString code;
  QString description;
  QChar resultType;
  const Dictionary* dictionary = nullptr;
  TokenPtr sourceExpression;
  TokenPtr condition;
};

// Bounds of a source's period range, in the order of the columns.
enum class SourceBound { NSta, NEnd, JSta, JEnd, YSta, YEnd, XSta, XEnd, ZSta, ZEnd, RSta, REnd, DSta, DEnd };
inline constexpr int kSourceBoundCount = 14;
inline constexpr int kBoundFromArgument = -1;  // the formula's period argument supplies the value
inline constexpr int kBoundCurrent = 0;        // the current period's value

struct DictSource {
  const Dictionary* dictionary = nullptr;
  QString code;
  QString description;
  QChar periodKind;
  TokenPtr expression;
  QChar sourceType;  // 'C' a text value, anything else a number
  std::array<int, kSourceBoundCount> bounds{};
  std::vector<std::pair<QString, const DictField*>> parameters;  // FSRC_VAR, in order
  std::vector<std::pair<QString, const DictField*>> items;       // FSRC_ITEM entries as written
  std::vector<int> itemNumbers;                                   // the two-digit prefixes
  int Bound(SourceBound bound) const { return bounds[static_cast<size_t>(bound)]; }
  bool DeliversText() const { return sourceType == QLatin1Char('C'); }
};

struct LibraryParameter {
  QString name;
  QString description;
  QChar dataType;
  int kind = 0;
  QChar periodKind;
  int startEndFlag = 0;
  int sourceTag = 0;
  int parameterTag = 0;
  QString variables;  // FPARA_VARS, ";"-separated
  QString publicName;
};

}  // namespace kq
