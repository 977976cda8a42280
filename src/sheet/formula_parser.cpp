/*
 * Turns formula text into postfix code and turns that code back into text. A Lexer yields one
 * Token at a time. The Parser descends one method per precedence level (comparison, &, + and -, *
 * and /, ^, signs, %), appending Instr records to a CompiledFormula alongside side tables of
 * references, texts and arrays that the instructions index. Sheets and defined names resolve
 * through FormulaSymbols while parsing; an unknown sheet is kept by its name. RenderFormula
 * replays the code on a stack of text pieces, and every syntax error throws FormulaError carrying
 * a character position.
 */
#include "sheet/internal/formula_parser.h"

#include "sheet/cell_range.h"
#include "sheet/internal/functions.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <charconv>

namespace kq {

namespace {

enum class Tok {
  End, Number, String, Error, Ident, Sheet, Plus, Minus, Star, Slash, Caret, Amp, Eq, Ne, Lt,
  Gt, Le, Ge, Percent, LParen, RParen, Comma, Colon, LBrace, RBrace, Semicolon
};

// One lexed token. start is its offset in the formula and is the position every error message
// reports; only the fields for its kind are filled.
struct Token {
  Tok kind = Tok::End;
  int start = 0;
  QStringView span;  // identifier, number or sheet name as written
  double number = 0;
  QString text;      // string literal or quoted sheet name
  ErrorCode error = ErrorCode::Value;
};

// '$', '.' and '\' count as identifier characters, so "$B$3" or "A.B" lex as one Ident, and the
// parser decides later whether a span is a cell, column, row or name.
bool IsIdentChar(QChar ch) {
  return ch.isLetterOrNumber() || ch == u'_' || ch == u'.' || ch == u'$' || ch == u'\\';
}

class Lexer {
 public:
  explicit Lexer(QStringView text) : text_(text) {}

  // Once the input is used up this returns End with start at the text's length, and keeps doing so
  // on later calls.
  Token next() {
    skipSpace();
    Token token;
    token.start = pos_;
    if (pos_ >= text_.size()) return token;
    const QChar ch = text_[pos_];
    // A '.' starts a number only when a digit follows, so ".5" is a number while a lone '.' goes
    // on to lex as an identifier.
    if (ch.isDigit() || (ch == u'.' && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
      return number(token);
    }
    if (ch == u'"') return string(token);
    if (ch == u'\'') return quotedSheet(token);
    if (ch == u'#') return errorLiteral(token);
    if (IsIdentChar(ch)) return identifier(token);
    ++pos_;
    switch (ch.unicode()) {
      case u'+': token.kind = Tok::Plus; break;
      case u'-': token.kind = Tok::Minus; break;
      case u'*': token.kind = Tok::Star; break;
      case u'/': token.kind = Tok::Slash; break;
      case u'^': token.kind = Tok::Caret; break;
      case u'&': token.kind = Tok::Amp; break;
      case u'%': token.kind = Tok::Percent; break;
      case u'(': token.kind = Tok::LParen; break;
      case u')': token.kind = Tok::RParen; break;
      case u',': token.kind = Tok::Comma; break;
      case u':': token.kind = Tok::Colon; break;
      case u'{': token.kind = Tok::LBrace; break;
      case u'}': token.kind = Tok::RBrace; break;
      case u';': token.kind = Tok::Semicolon; break;
      case u'=': token.kind = Tok::Eq; break;
      case u'<':
        token.kind = Tok::Lt;
        // A two-character operator consumes its second character: "<=", "<>" and ">=". No other
        // pair is combined.
        if (peek(u'=')) token.kind = Tok::Le;
        else if (peek(u'>')) token.kind = Tok::Ne;
        break;
      case u'>':
        token.kind = Tok::Gt;
        if (peek(u'=')) token.kind = Tok::Ge;
        break;
      // fail throws, so an unknown character never yields a token.
      default: fail(QStringLiteral("unexpected character '%1'").arg(ch), token.start);
    }
    return token;
  }

  // True when the next non-space character is `ch` (not consumed).
  bool nextIs(QChar ch) {
    // The lexer sits just past the parser's current token, so this looks at what follows that
    // token, skipping spaces.
    skipSpace();
    return pos_ < text_.size() && text_[pos_] == ch;
  }

  [[noreturn]] static void fail(const QString& message, int position) {
    throw FormulaError(message, position);
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }
  // Consumes ch only when it is the very next character; no spaces are skipped.
  bool peek(QChar ch) {
    if (pos_ < text_.size() && text_[pos_] == ch) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Reads digits, an optional fraction and an optional exponent into an ASCII buffer for
  // from_chars; the buffer keeps at most 79 characters.
  Token number(Token& token) {
    std::array<char, 80> buffer{};
    int out = 0;
    auto take = [&] {
      if (out < 79) buffer[out++] = static_cast<char>(text_[pos_].unicode());
      ++pos_;
    };
    while (pos_ < text_.size() && text_[pos_].isDigit()) take();
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      take();
      while (pos_ < text_.size() && text_[pos_].isDigit()) take();
    }
    if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
      const int save = pos_;
      const int saveOut = out;
      // An exponent needs a digit after its optional sign; otherwise both position and buffer are
      // restored, so in "2e" the number is 2 and the 'e' is left for the next token.
      take();
      if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-')) take();
      if (pos_ < text_.size() && text_[pos_].isDigit()) {
        while (pos_ < text_.size() && text_[pos_].isDigit()) take();
      } else {
        pos_ = save;
        out = saveOut;
      }
    }
    const char* begin = buffer.data();
    const auto [ptr, ec] = std::from_chars(begin, begin + out, token.number);
    // from_chars must consume the whole buffer, or the number is refused.
    if (ec != std::errc() || ptr != begin + out) fail(QStringLiteral("bad number"), token.start);
    token.kind = Tok::Number;
    // The raw span is kept because a number can also stand for a row, as in "3:5".
    token.span = text_.mid(token.start, pos_ - token.start);
    return token;
  }

  // Reads a double-quoted literal without its delimiters; a doubled quote is one quote, so "say
  // ""hi""" gives say "hi".
  Token string(Token& token) {
    ++pos_;
    QString value;
    for (;;) {
      if (pos_ >= text_.size()) fail(QStringLiteral("unterminated text"), token.start);
      const QChar ch = text_[pos_++];
      if (ch == u'"') {
        if (pos_ < text_.size() && text_[pos_] == u'"') {
          value += u'"';
          ++pos_;
          continue;
        }
        break;
      }
      value += ch;
    }
    token.kind = Tok::String;
    token.text = std::move(value);
    return token;
  }

  // Reads a quoted sheet name, where a doubled apostrophe is one apostrophe. The '!' must follow
  // the closing quote directly, as in 'My Sheet'!A1.
  Token quotedSheet(Token& token) {
    ++pos_;
    QString value;
    for (;;) {
      if (pos_ >= text_.size()) fail(QStringLiteral("unterminated sheet name"), token.start);
      const QChar ch = text_[pos_++];
      if (ch == u'\'') {
        if (pos_ < text_.size() && text_[pos_] == u'\'') {
          value += u'\'';
          ++pos_;
          continue;
        }
        break;
      }
      value += ch;
    }
    if (!peek(u'!')) fail(QStringLiteral("'!' expected after a sheet name"), pos_);
    token.kind = Tok::Sheet;
    token.text = std::move(value);
    return token;
  }

  // Tries each code's ErrorText in list order as a case-insensitive prefix of the remaining text;
  // the first match wins and consumes exactly its length.
  Token errorLiteral(Token& token) {
    static const ErrorCode kCodes[] = {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value,
                                       ErrorCode::Ref,  ErrorCode::Name, ErrorCode::Num,
                                       ErrorCode::NA};
    for (ErrorCode code : kCodes) {
      const QString name = ErrorText(code);
      if (text_.mid(pos_).startsWith(name, Qt::CaseInsensitive)) {
        pos_ += name.size();
        token.kind = Tok::Error;
        token.error = code;
        return token;
      }
    }
    fail(QStringLiteral("unknown error value"), token.start);
  }

  // A run of identifier characters; when '!' follows directly, the run is a sheet name instead, so
  // Sheet1!A1 gives a Sheet token with text "Sheet1".
  Token identifier(Token& token) {
    const int start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    token.span = text_.mid(start, pos_ - start);
    token.kind = Tok::Ident;
    if (pos_ < text_.size() && text_[pos_] == u'!') {
      ++pos_;
      token.kind = Tok::Sheet;
      token.text = token.span.toString();
    }
    return token;
  }

  QStringView text_;
  int pos_ = 0;
};

// A cell reference as written ("B3", "$B$3"), with its absolute flags.
struct ParsedCell {
  int row = 0;
  int col = 0;
  bool absRow = false;
  bool absCol = false;
};

// Yields a cell only when the span parses as a cell address; its absolute flags are then read from
// where '$' appears.
std::optional<ParsedCell> ParseCellToken(QStringView span) {
  const auto pos = ParseCellAddress(span);
  if (!pos) return std::nullopt;
  ParsedCell cell{pos->row, pos->col, false, false};
  // A '$' at index 0 marks the column, and any later '$' marks the row: "$B3" is column-only,
  // "B$3" row-only, "$B$3" both.
  cell.absCol = span.startsWith(u'$');
  const qsizetype dollar = span.lastIndexOf(u'$');
  cell.absRow = dollar > 0;
  return cell;
}

// One end of a reference as written: a cell ("B3"), a column ("B", "$B") or a row ("3", "$3").
struct RefEnd {
  enum class Kind { Cell, Column, Row } kind = Kind::Cell;
  int row = 0;
  int col = 0;
  bool absRow = false;
  bool absCol = false;
};

// Up to three ASCII letters read as bijective base 26, case-insensitively: "AB" is 1*26+2 = 28.
// Results above kMaxSheetCols are refused.
std::optional<int> ParseColumnLetters(QStringView letters) {
  if (letters.isEmpty() || letters.size() > 3) return std::nullopt;
  int col = 0;
  for (QChar ch : letters) {
    if (ch.unicode() >= 128 || !ch.isLetter()) return std::nullopt;
    col = col * 26 + (ch.toUpper().unicode() - u'A' + 1);
  }
  if (col > kMaxSheetCols) return std::nullopt;
  return col;
}

// The seven-digit cap keeps the int from overflowing before the range check; row 0 and rows above
// kMaxSheetRows are refused.
std::optional<int> ParseRowDigits(QStringView digits) {
  if (digits.isEmpty() || digits.size() > 7) return std::nullopt;
  int row = 0;
  for (QChar ch : digits) {
    if (ch < u'0' || ch > u'9') return std::nullopt;
    row = row * 10 + (ch.unicode() - u'0');
  }
  if (row < 1 || row > kMaxSheetRows) return std::nullopt;
  return row;
}

// A Number token can only be a row, read from its span, so "3.5" fails. An Ident is tried as a
// cell first, then, after an optional '$', as column letters ("$B") or row digits ("$3").
std::optional<RefEnd> ParseRefEnd(const Token& token) {
  if (token.kind == Tok::Number) {
    const auto row = ParseRowDigits(token.span);
    if (!row) return std::nullopt;
    return RefEnd{RefEnd::Kind::Row, *row, 0, false, false};
  }
  if (token.kind != Tok::Ident) return std::nullopt;
  if (const auto cell = ParseCellToken(token.span)) {
    return RefEnd{RefEnd::Kind::Cell, cell->row, cell->col, cell->absRow, cell->absCol};
  }
  const bool absolute = token.span.startsWith(u'$');
  const QStringView rest = absolute ? token.span.mid(1) : token.span;
  if (const auto col = ParseColumnLetters(rest)) {
    return RefEnd{RefEnd::Kind::Column, 0, *col, false, absolute};
  }
  if (const auto row = ParseRowDigits(rest)) return RefEnd{RefEnd::Kind::Row, *row, 0, absolute, false};
  return std::nullopt;
}

// Parses one formula. token_ always holds the next unconsumed token, and each grammar method
// leaves it on the first token past what it read. Operands are emitted before their operator, so
// "1+2*3" becomes 1 2 3 Mul Add.
class Parser {
 public:
  // `scratch` collects the code; the result is copied out at its exact size.
  Parser(QStringView text, Worksheet* sheet, FormulaSymbols& symbols, CompiledFormula& scratch)
      : lexer_(text), sheet_(sheet), symbols_(symbols), out_(scratch) {
    // The scratch object is reused, so leftovers from an earlier formula are cleared before the
    // first token is read.
    out_.code.clear();
    out_.refs.clear();
    out_.texts.clear();
    out_.arrays.clear();
    advance();
  }

  CompiledFormula parse() {
    expression();
    // The whole text must be consumed; "1 2" fails at the "2".
    if (token_.kind != Tok::End) Lexer::fail(QStringLiteral("unexpected text"), token_.start);
    CompiledFormula result;
    // Copying with assign sizes the result exactly and leaves the scratch vectors' capacity for
    // the next formula.
    result.code.assign(out_.code.begin(), out_.code.end());
    result.refs.assign(out_.refs.begin(), out_.refs.end());
    result.texts.assign(std::make_move_iterator(out_.texts.begin()),
                        std::make_move_iterator(out_.texts.end()));
    result.arrays.assign(std::make_move_iterator(out_.arrays.begin()),
                         std::make_move_iterator(out_.arrays.end()));
    return result;
  }

 private:
  void advance() { token_ = lexer_.next(); }
  void put(OpCode op, std::uint32_t index = 0, std::uint16_t aux = 0, std::uint8_t argc = 0) {
    Instr instr;
    instr.op = op;
    instr.index = index;
    instr.aux = aux;
    instr.argc = argc;
    out_.code.push_back(instr);
  }
  // Returns the new text's index in out_.texts, which instructions and pendingSheet refer to.
  std::uint32_t addText(const QString& text) {
    out_.texts.push_back(text);
    return static_cast<std::uint32_t>(out_.texts.size() - 1);
  }

  // Every level of parentheses, call arguments and signs recurses; a formula nested deeper
  // than any real one is refused before it can exhaust the stack.
  static constexpr int kMaxNesting = 200;
  // Counts the depth for as long as it is in scope; the destructor undoes the count even when a
  // nested level throws.
  class Nesting {
   public:
    explicit Nesting(Parser& parser) : parser_(parser) {
      if (++parser_.nesting_ > kMaxNesting)
        Lexer::fail(QStringLiteral("formula nested more than %1 levels deep").arg(kMaxNesting), parser_.token_.start);
    }
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  void expression() {
    // Every parenthesis and call argument re-enters expression, so this single count covers them.
    const Nesting nesting(*this);
    concatenation();
    // Comparisons chain from the left: "1<2=TRUE" compares (1<2) with TRUE.
    for (;;) {
      OpCode op;
      switch (token_.kind) {
        case Tok::Eq: op = OpCode::Eq; break;
        case Tok::Ne: op = OpCode::Ne; break;
        case Tok::Lt: op = OpCode::Lt; break;
        case Tok::Gt: op = OpCode::Gt; break;
        case Tok::Le: op = OpCode::Le; break;
        case Tok::Ge: op = OpCode::Ge; break;
        default: return;
      }
      advance();
      concatenation();
      put(op);
    }
  }

  void concatenation() {
    additive();
    while (token_.kind == Tok::Amp) {
      advance();
      additive();
      put(OpCode::Concat);
    }
  }

  void additive() {
    term();
    while (token_.kind == Tok::Plus || token_.kind == Tok::Minus) {
      const OpCode op = token_.kind == Tok::Plus ? OpCode::Add : OpCode::Sub;
      advance();
      term();
      put(op);
    }
  }

  void term() {
    power();
    while (token_.kind == Tok::Star || token_.kind == Tok::Slash) {
      const OpCode op = token_.kind == Tok::Star ? OpCode::Mul : OpCode::Div;
      advance();
      power();
      put(op);
    }
  }

  // Left-associative, and below unary minus: -2^2 is 4, 2^3^2 is 64.
  void power() {
    unary();
    while (token_.kind == Tok::Caret) {
      advance();
      unary();
      put(OpCode::Pow);
    }
  }

  void unary() {
    // Signs recurse, each counting one level of nesting: "--1" gives 1 Neg Neg.
    if (token_.kind == Tok::Minus || token_.kind == Tok::Plus) {
      const Nesting nesting(*this);
      const OpCode op = token_.kind == Tok::Minus ? OpCode::Neg : OpCode::Plus;
      advance();
      unary();
      put(op);
      return;
    }
    postfix();
  }

  void postfix() {
    primary();
    // Each '%' adds one Percent: "50%%" gives 50 Percent Percent.
    while (token_.kind == Tok::Percent) {
      advance();
      put(OpCode::Percent);
    }
  }

  void primary() {
    switch (token_.kind) {
      case Tok::Number: {
        if (lexer_.nextIs(u':')) {  // a whole row: "3:5"
          reference(sheet_, 0);
          return;
        }
        // Built by hand because put has no way to pass the number.
        Instr instr;
        instr.op = OpCode::Number;
        instr.number = token_.number;
        out_.code.push_back(instr);
        advance();
        return;
      }
      case Tok::String:
        put(OpCode::Text, addText(token_.text));
        advance();
        return;
      case Tok::Error:
        put(OpCode::Error, 0, static_cast<std::uint16_t>(token_.error));
        advance();
        return;
      case Tok::LParen:
        advance();
        expression();
        expect(Tok::RParen, QStringLiteral("')' expected"));
        // Recording the parentheses lets RenderFormula write them back where they were.
        put(OpCode::Paren);
        return;
      case Tok::Sheet: {
        // sheetByName gives null for an unknown sheet; the reference is still built and keeps the
        // name instead.
        Worksheet* sheet = symbols_.sheetByName(token_.text);
        const QString sheetName = token_.text;
        const int start = token_.start;
        advance();
        // Only a cell, column or row may follow a sheet name.
        if (token_.kind != Tok::Ident && token_.kind != Tok::Number) {
          Lexer::fail(QStringLiteral("cell expected"), start);
        }
        reference(sheet, kExplicitSheet);
        // The stored value is the text index plus one, so zero means no pending name: a name at
        // index 0 is stored as 1.
        if (!sheet) out_.refs.back().pendingSheet = static_cast<std::uint16_t>(addText(sheetName) + 1);
        return;
      }
      case Tok::Ident: identifier(); return;
      case Tok::LBrace: arrayConstant(); return;
      case Tok::End: Lexer::fail(QStringLiteral("unexpected end of formula"), token_.start);
      default: Lexer::fail(QStringLiteral("value expected"), token_.start);
    }
  }

  void expect(Tok kind, const QString& message) {
    if (token_.kind != kind) Lexer::fail(message, token_.start);
    advance();
  }

  // The order of tests matters. '(' comes first, so any word followed by a parenthesis is a call,
  // even one that reads as a cell address.
  void identifier() {
    const Token name = token_;
    if (lexer_.nextIs(u'(')) {
      call(name);
      return;
    }
    // A bare column or row such as "B" counts as a reference only when ':' follows ("B:D");
    // otherwise it falls through to a name.
    if (ParseCellToken(name.span) || (lexer_.nextIs(u':') && ParseRefEnd(name))) {
      reference(sheet_, 0);
      return;
    }
    if (name.span.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
        name.span.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
      // aux is 1 for TRUE (four letters) and 0 for FALSE.
      put(OpCode::Logical, 0, name.span.size() == 4 ? 1 : 0);
      advance();
      return;
    }
    // Anything left over with a '$' or a leading digit cannot be a name.
    if (name.span.contains(u'$') || name.span.front().isDigit()) {
      Lexer::fail(QStringLiteral("bad reference"), name.start);
    }
    put(OpCode::Name, symbols_.nameId(name.span));
    advance();
  }

  // The current token is a cell, column or row. A cell may stand alone or, with ":" and a
  // second cell, make a range; a column or row needs ":" and a second of its kind.
  void reference(Worksheet* sheet, std::uint8_t flags) {
    const auto first = ParseRefEnd(token_);
    if (!first) Lexer::fail(QStringLiteral("bad cell reference"), token_.start);
    advance();
    RefData ref;
    ref.sheet = sheet;
    ref.flags = flags;
    ref.row1 = ref.row2 = first->row;
    ref.col1 = ref.col2 = first->col;
    // A single cell's flags apply to both ends; for a range, the second end's flags are then
    // replaced from last.
    if (first->absRow) ref.flags |= kAbsRow1 | kAbsRow2;
    if (first->absCol) ref.flags |= kAbsCol1 | kAbsCol2;
    if (token_.kind == Tok::Colon) {
      advance();
      // A sheet prefix on the second end is skipped, so the range keeps the first end's sheet.
      if (token_.kind == Tok::Sheet) advance();  // Sheet1!A1:Sheet1!B2
      const auto last = ParseRefEnd(token_);
      // Both ends must be of one kind: "A1:B" and "A:3" fail.
      if (!last || last->kind != first->kind) Lexer::fail(QStringLiteral("bad range"), token_.start);
      advance();
      ref.flags = static_cast<std::uint8_t>((ref.flags & ~(kAbsRow2 | kAbsCol2)) | kIsRange);
      ref.row2 = last->row;
      ref.col2 = last->col;
      if (last->absRow) ref.flags |= kAbsRow2;
      if (last->absCol) ref.flags |= kAbsCol2;
      // Ends are reordered so that row1 <= row2 and col1 <= col2, with their flags moving too:
      // "$B5:A1" becomes A1:$B5.
      if (ref.row2 < ref.row1) {
        std::swap(ref.row1, ref.row2);
        ref.flags = SwapFlags(ref.flags, kAbsRow1, kAbsRow2);
      }
      if (ref.col2 < ref.col1) {
        std::swap(ref.col1, ref.col2);
        ref.flags = SwapFlags(ref.flags, kAbsCol1, kAbsCol2);
      }
    } else if (first->kind != RefEnd::Kind::Cell) {
      Lexer::fail(QStringLiteral("bad range"), token_.start);
    }
    // A column range spans every row and a row range every column, with the spanned side marked
    // absolute.
    if (first->kind == RefEnd::Kind::Column) {
      ref.row1 = 1;
      ref.row2 = kMaxSheetRows;
      ref.flags |= kWholeCols | kAbsRow1 | kAbsRow2;
    } else if (first->kind == RefEnd::Kind::Row) {
      ref.col1 = 1;
      ref.col2 = kMaxSheetCols;
      ref.flags |= kWholeRows | kAbsCol1 | kAbsCol2;
    }
    out_.refs.push_back(ref);
    put(OpCode::Ref, static_cast<std::uint32_t>(out_.refs.size() - 1));
  }

  // "{1,2;3,4}": constants only, "," between columns, ";" between rows, rows of one length.
  void arrayConstant() {
    const int start = token_.start;
    advance();
    auto array = std::make_shared<ArrayValue>();
    int col = 0;
    for (;;) {
      // Values are stored row by row: "{1,2;3,4}" gives 1,2,3,4 with rows 2 and cols 2.
      array->values.push_back(arrayElement());
      ++col;
      if (token_.kind == Tok::Comma) {
        advance();
        continue;
      }
      if (token_.kind != Tok::Semicolon && token_.kind != Tok::RBrace) {
        Lexer::fail(QStringLiteral("',', ';' or '}' expected"), token_.start);
      }
      // The first row fixes the width, and every later row must match it: "{1,2;3}" fails.
      if (array->rows == 0) array->cols = col;
      if (col != array->cols) Lexer::fail(QStringLiteral("array rows differ in length"), start);
      ++array->rows;
      col = 0;
      const bool last = token_.kind == Tok::RBrace;
      advance();
      if (last) break;
    }
    out_.arrays.push_back(std::move(array));
    put(OpCode::Array, static_cast<std::uint32_t>(out_.arrays.size() - 1));
  }

  // Reads one constant. A sign is allowed only before a number ("{-1}" passes, "{-"a"}" fails),
  // and an empty slot such as "{1,,2}" fails.
  CellValue arrayElement() {
    double sign = 1;
    if (token_.kind == Tok::Minus || token_.kind == Tok::Plus) {
      if (token_.kind == Tok::Minus) sign = -1;
      advance();
      if (token_.kind != Tok::Number) Lexer::fail(QStringLiteral("number expected"), token_.start);
    }
    CellValue value;
    switch (token_.kind) {
      case Tok::Number: value = CellValue::number(sign * token_.number); break;
      case Tok::String: value = CellValue::text(token_.text); break;
      case Tok::Error: value = CellValue::error(token_.error); break;
      case Tok::Ident:
        if (token_.span.compare(u"TRUE", Qt::CaseInsensitive) == 0) {
          value = CellValue::logical(true);
          break;
        }
        if (token_.span.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
          value = CellValue::logical(false);
          break;
        }
        [[fallthrough]];
      default: Lexer::fail(QStringLiteral("constant expected in an array"), token_.start);
    }
    advance();
    return value;
  }

  // Exchanges bits a and b: flags with only a set come back with only b set.
  static std::uint8_t SwapFlags(std::uint8_t flags, std::uint8_t a, std::uint8_t b) {
    const bool hasA = flags & a;
    const bool hasB = flags & b;
    flags = static_cast<std::uint8_t>(flags & ~(a | b));
    if (hasA) flags |= b;
    if (hasB) flags |= a;
    return flags;
  }

  // Parses a call after its name. An empty argument slot emits Missing, so "IF(A1,,2)" has argc 3
  // and "F(,)" has argc 2, while "F()" has none.
  void call(const Token& name) {
    const FunctionInfo* info = FindFunction(name.span);
    advance();  // the name
    advance();  // '('
    int argc = 0;
    if (token_.kind == Tok::RParen) {
      advance();
    } else {
      for (;;) {
        if (token_.kind == Tok::Comma || token_.kind == Tok::RParen) {
          put(OpCode::Missing);
        } else {
          expression();
        }
        ++argc;
        if (token_.kind == Tok::Comma) {
          advance();
          continue;
        }
        expect(Tok::RParen, QStringLiteral("')' or ',' expected"));
        break;
      }
    }
    // argc is stored in eight bits.
    if (argc > 255) Lexer::fail(QStringLiteral("too many arguments"), name.start);
    // A function missing from the table keeps its uppercased name in texts, and its argument count
    // is not checked.
    if (!info) {
      put(OpCode::Call, addText(name.span.toString().toUpper()),
           static_cast<std::uint16_t>(Fn::Unknown), static_cast<std::uint8_t>(argc));
      return;
    }
    if (argc < info->minArgs || argc > info->maxArgs) {
      Lexer::fail(QStringLiteral("wrong number of arguments to %1").arg(QLatin1StringView(info->name)),
                  name.start);
    }
    put(OpCode::Call, 0, static_cast<std::uint16_t>(info->id), static_cast<std::uint8_t>(argc));
  }

  Lexer lexer_;
  Token token_;
  Worksheet* sheet_;
  FormulaSymbols& symbols_;
  CompiledFormula& out_;
  int nesting_ = 0;
};

// True when a name can be written without quotes: letters, digits and '_' only, with no leading
// digit and not readable as a cell address, which would lex as a reference.
bool IsPlainSheetName(const QString& name) {
  if (name.isEmpty() || name.front().isDigit() || ParseCellAddress(name)) return false;
  for (QChar ch : name) {
    if (!ch.isLetterOrNumber() && ch != u'_') return false;
  }
  return true;
}

// Writes a cell with '$' before the column and before the row as flagged: "$B$3".
QString CellText(int row, int col, bool absRow, bool absCol) {
  QString text;
  if (absCol) text += u'$';
  text += ColumnName(col);
  if (absRow) text += u'$';
  text += QString::number(row);
  return text;
}

QString ColumnText(int col, bool absolute) { return (absolute ? QStringLiteral("$") : QString()) + ColumnName(col); }
QString RowText(int row, bool absolute) {
  return (absolute ? QStringLiteral("$") : QString()) + QString::number(row);
}

// Writes a reference back as text. With neither a sheet nor a pending name it is "#REF!". An
// unknown sheet prints its stored name; a known one is printed only when it was written
// explicitly.
QString RefText(const RefData& ref, const CompiledFormula& code) {
  if (!ref.sheet && !ref.pendingSheet) return QStringLiteral("#REF!");
  QString text;
  if (!ref.sheet) text = QuoteSheetName(code.texts[ref.pendingSheet - 1]) + u'!';
  else if (ref.flags & kExplicitSheet) text = QuoteSheetName(ref.sheet->name()) + u'!';
  // Whole columns print as "A:C" and whole rows as "3:5", without the spanned side.
  if (ref.flags & kWholeCols) {
    return text + ColumnText(ref.col1, ref.flags & kAbsCol1) + u':' + ColumnText(ref.col2, ref.flags & kAbsCol2);
  }
  if (ref.flags & kWholeRows) {
    return text + RowText(ref.row1, ref.flags & kAbsRow1) + u':' + RowText(ref.row2, ref.flags & kAbsRow2);
  }
  text += CellText(ref.row1, ref.col1, ref.flags & kAbsRow1, ref.flags & kAbsCol1);
  if (ref.isRange()) {
    text += u':' + CellText(ref.row2, ref.col2, ref.flags & kAbsRow2, ref.flags & kAbsCol2);
  }
  return text;
}

// Doubles embedded quotes, the inverse of the lexer's string reading.
QString QuoteText(const QString& text) {
  QString quoted = text;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

// Writes an array row by row, with ';' between rows and ',' between columns; an empty value writes
// nothing.
QString ArrayText(const ArrayValue& array) {
  QString text = QStringLiteral("{");
  for (int row = 0; row < array.rows; ++row) {
    if (row > 0) text += u';';
    for (int col = 0; col < array.cols; ++col) {
      if (col > 0) text += u',';
      const CellValue& value = array.at(row, col);
      switch (value.type()) {
        case ValueType::Text: text += QuoteText(value.asText()); break;
        case ValueType::Number: text += NumberToText(value.asNumber()).toUpper(); break;
        case ValueType::Logical: text += value.asNumber() != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
        case ValueType::Error: text += ErrorText(value.asError()); break;
        case ValueType::Empty: break;
      }
    }
  }
  return text + u'}';
}

}  // namespace

// Plain names pass unchanged; others are wrapped in apostrophes with inner ones doubled: "It's"
// becomes 'It''s'.
QString QuoteSheetName(const QString& name) {
  if (IsPlainSheetName(name)) return name;
  QString quoted = name;
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

CompiledFormula CompileFormula(QStringView text, Worksheet* sheet, FormulaSymbols& symbols) {
  // One scratch per thread, so its vectors' capacity is reused by every compile on that thread.
  // sheet is the formula's own sheet, used for references without a prefix.
  thread_local CompiledFormula scratch;
  return Parser(text, sheet, symbols, scratch).parse();
}

// Replays the postfix code on a stack of text pieces: literals push, unary forms wrap the top, and
// binary operators join the top two. Empty code gives an empty string.
QString RenderFormula(const CompiledFormula& code, const FormulaSymbols& symbols) {
  std::vector<QString> parts;
  auto pop = [&parts] {
    QString top = std::move(parts.back());
    parts.pop_back();
    return top;
  };
  for (const Instr& instr : code.code) {
    switch (instr.op) {
      case OpCode::Number: parts.push_back(NumberToText(instr.number).toUpper()); break;
      case OpCode::Text: parts.push_back(QuoteText(code.texts[instr.index])); break;
      case OpCode::Logical: parts.push_back(instr.aux ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); break;
      case OpCode::Error: parts.push_back(ErrorText(static_cast<ErrorCode>(instr.aux))); break;
      // Missing pushes an empty piece, so "IF(A1,,2)" renders back with its empty slot.
      case OpCode::Missing: parts.emplace_back(); break;
      case OpCode::Ref: parts.push_back(RefText(code.refs[instr.index], code)); break;
      case OpCode::Name: parts.push_back(symbols.nameText(instr.index)); break;
      case OpCode::Array: parts.push_back(ArrayText(*code.arrays[instr.index])); break;
      case OpCode::Neg: parts.push_back(u'-' + pop()); break;
      case OpCode::Plus: parts.push_back(u'+' + pop()); break;
      case OpCode::Percent: parts.push_back(pop() + u'%'); break;
      case OpCode::Paren: parts.push_back(u'(' + pop() + u')'); break;
      case OpCode::Call: {
        QStringList args;
        // Arguments pop last-first, and prepending restores their written order.
        for (int i = 0; i < instr.argc; ++i) args.prepend(pop());
        const QString name = instr.aux == static_cast<std::uint16_t>(Fn::Unknown)
                                 ? code.texts[instr.index]
                                 : QString::fromLatin1(FunctionById(instr.aux).name);
        parts.push_back(name + u'(' + args.join(u',') + u')');
        break;
      }
      default: {
        // The table is indexed by offset from OpCode::Add, so the binary opcodes must run
        // contiguously from Add through Ge in exactly this order.
        static const char* const kOps[] = {"+", "-", "*", "/", "^", "&", "=", "<>", "<", ">", "<=", ">="};
        const QString right = pop();
        const QString left = pop();
        const int index = static_cast<int>(instr.op) - static_cast<int>(OpCode::Add);
        parts.push_back(left + QLatin1StringView(kOps[index]) + right);
      }
    }
  }
  return parts.empty() ? QString() : parts.back();
}

}  // namespace kq
