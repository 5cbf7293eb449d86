/*
 * Checks a typed formula, rewrites it into a compact form with one letter per function, and
 * computes that form at a given time. CheckSyntax feeds the tokens of NextToken through the syntax
 * table, Compile rewrites an accepted formula, and Evaluate works the result off with an operator
 * stack and a value stack, asking Relation what to do at each operator. Compile does no checking
 * of its own, so CheckSyntax has to accept the formula first, and LoadSemanticTable has to succeed
 * before Evaluate. Text positions passed between these steps are 1-based.
 */
#include "zel/core/translator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "signal/byte_source.h"
#include "signal/number_text.h"
#include "signal/platform_file.h"

namespace zel {
namespace {

// Changes ASCII letters only, whatever the locale; the bytes of other characters pass through as
// they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

// Callers may ask one past the last character: the answer kCharOther is what ends a letter or
// digit run at the end of the text.
int ClassAt(std::string_view text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return kCharOther;
  return CharClass(text.substr(static_cast<std::size_t>(position - 1), 1));
}

// Reads `size` bytes of a table file into `target`; "" or a message naming the file. A file that
// cannot be read whole leaves `target` as it was.
std::string ReadTable(const std::string& path, std::uint8_t* target, std::size_t size,
                      const char* sizeText) {
  // Opened without blocking and only when it is a regular file, like the signal files.
  std::string bytes;
  bool missing = false;
  if (const signalfile::IoResult read = signalfile::ReadFileStart(path, size, bytes, &missing);
      !read) {
    // Only an absent file gets the translator's own wording; other read failures keep the reader's
    // message.
    return missing ? "Не удаётся открыть файл таблицы транслятора " + path : read.message;
  }
  if (bytes.size() != size)
    return "Файл таблицы транслятора " + path + " повреждён: он короче " + sizeText;
  std::copy(bytes.begin(), bytes.end(), target);
  return {};
}

// Single-precision result of a function computed in double on the single argument.
float Rounded(double value) { return static_cast<float>(value); }

}  // namespace

int CharClass(std::string_view character) {
  if (character.empty()) return kCharOther;
  const char c = character.front();
  // These ten letters are just enough to spell COS, SIN, TG, CTG, LN, LOG, PI, E and T. A new
  // function name with another letter needs that letter here, or NextToken rejects it.
  if (std::string_view("cegilnopstCEGILNOPST").find(c) != std::string_view::npos)
    return kCharLetter;
  // The point counts as a digit so that "2.5" is one run. A comma does not, so "2,5" is refused in
  // a formula.
  if ((c >= '0' && c <= '9') || c == '.') return kCharDigit;
  switch (c) {
    case ' ':
      return kCharSpace;
    case '+':
      return kCharPlus;
    case '-':
      return kCharMinus;
    case '*':
      return kCharTimes;
    case '/':
      return kCharDivide;
    case '(':
      return kCharOpen;
    case ')':
      return kCharClose;
    case '\r':
    case '\n':
      return kCharEnter;
    case '#':
      return kCharHash;
    default:
      return kCharOther;
  }
}

// The words "enter", "value" and "sb" cannot be typed as tokens, because r, v and b are not
// formula letters; they are therefore free to serve as markers. The caller steps past the token
// itself: in "12.5*T" a call at position 1 leaves it at 4, and the next token starts at 5.
std::string NextToken(std::string_view text, int& position, float& value, bool* stop) {
  const int size = static_cast<int>(text.size());
  if (position < 1 || position > size) return "enter";
  const int start = position;
  const char c = text[static_cast<std::size_t>(start - 1)];
  switch (CharClass(text.substr(static_cast<std::size_t>(start - 1), 1))) {
    case kCharLetter: {
      while (ClassAt(text, position + 1) == kCharLetter) ++position;
      // The longest run is one token, so "tsin(t)" gives "tsin", which TokenClass does not know,
      // and not "t" followed by "sin".
      return std::string(text.substr(static_cast<std::size_t>(start - 1),
                                     static_cast<std::size_t>(position - start + 1)));
    }
    case kCharDigit: {
      while (ClassAt(text, position + 1) == kCharDigit) ++position;
      // The run holds digits and points only, so the leading number stops at a second point.
      // One beyond the double range is an infinity, never 0, like one beyond the single range.
      bool beyondRange = false;
      value = static_cast<float>(
          signalfile::ReadLeadingNumber(text.substr(static_cast<std::size_t>(start - 1),
                                                    static_cast<std::size_t>(position - start + 1)),
                                        beyondRange));
      if (beyondRange) value = std::numeric_limits<float>::infinity();
      return "value";
    }
    case kCharSpace:
      return "sb";
    case kCharPlus:
    case kCharMinus:
    case kCharTimes:
    case kCharDivide:
    case kCharOpen:
    case kCharClose:
      return std::string(1, c);
    case kCharEnter:
      return "enter";
    case kCharHash:
      return "#";
    default:
      // Only CheckSyntax passes `stop`; Compile and Evaluate see just the empty token.
      if (stop) *stop = true;
      return {};
  }
}

// The class picks a column of the syntax table, so the numbers must agree with the layout of
// "syntax.dat".
int TokenClass(std::string_view token) {
  const std::string t = UpperCase(token);
  if (t == "T") return kTokenT;
  if (t == "VALUE" || t == "PI" || t == "E") return kTokenNumber;
  if (t == "COS" || t == "SIN" || t == "TG" || t == "CTG" || t == "LN" || t == "LOG")
    return kTokenFunction;
  if (t == "+" || t == "*" || t == "/") return kTokenOperator;
  if (t == "(") return kTokenOpen;
  if (t == ")") return kTokenClose;
  if (t == "ENTER") return kTokenEnd;
  if (t == "-") return kTokenMinus;
  if (t == "SB") return kTokenSpace;
  return kTokenOther;
}

// Expects the upper-case letters Compile writes. T, P, E and "value" give kOpNone, which is how
// Evaluate tells operands from operators.
int OperatorCode(std::string_view token) {
  if (token.size() != 1) return kOpNone;
  switch (token.front()) {
    case '+':
      return kOpPlus;
    case '-':
      return kOpMinus;
    case '*':
      return kOpTimes;
    case '/':
      return kOpDivide;
    case '(':
      return kOpOpen;
    case ')':
      return kOpClose;
    case 'C':
      return kOpCos;
    case 'S':
      return kOpSin;
    case 'A':
      return kOpTan;
    case 'G':
      return kOpCtg;
    case 'L':
      return kOpLog;
    case 'N':
      return kOpLn;
    case '#':
      return kOpHash;
    default:
      return kOpNone;
  }
}

int CheckBrackets(std::string_view text) {
  int count = 0;
  for (char c : text) {
    if (c == '(') ++count;
    // A bracket that closes before any is open is refused at once; otherwise ")(" would end with a
    // count of 0 and pass.
    if (c == ')' && --count < 0) return kErrorBrackets;
  }
  return count == 0 ? 0 : kErrorBrackets;
}

// Codes reach this from two sources: the token classes above 8, and syntax table entries above the
// last state. An unknown token has class 99, the same number as kErrorFormula, and so gets that
// text; a space has class 9 and falls to the default.
std::string FormulaErrorMessage(int code) {
  switch (code) {
    case kErrorBadCharacter:
      return "Недопустимый символ в формуле";
    case kErrorBrackets:
      return "Несоответствие откр. и закр. скобок";
    case kErrorBadName:
      return "Недопустимое имя функции или сочетание символов";
    case kErrorFormula:
      return "Ошибка в формуле";
    default:
      return "Mistake code " + signalfile::NumberText(static_cast<float>(code));
  }
}

Translator::Translator(std::string tableFolder) : tableFolder_(std::move(tableFolder)) {}

Translator::Translator(std::string tableFolder, std::string installedFolder)
    : tableFolder_(std::move(tableFolder)), installedFolder_(std::move(installedFolder)) {}

std::string Translator::TablePath(const char* fileName) const {
  if (tableFolder_.empty()) return fileName;
  std::string path = tableFolder_;
  if (path.back() != '/') path += '/';
  return path + fileName;
}

// The choice is made for each table separately, so the two may come from different folders. The
// program's own file wins whenever it exists: if it is damaged, its error is reported and the
// installed copy is not tried.
std::string Translator::LoadTable(const char* fileName, std::uint8_t* target, std::size_t size,
                                  const char* sizeText) const {
  // Whether a table is there is asked of the file system, never by opening it: opening a named
  // pipe would wait for a writer.
  auto there = [](const std::string& path) {
    // With an error code, exists() does not throw when the path cannot be examined; the file then
    // counts as absent.
    std::error_code error;
    return std::filesystem::exists(signalfile::platform::FileSystemPath(path), error);
  };
  const std::string own = TablePath(fileName);
  // Without an installed folder the own path is read even when nothing is there, which leaves the
  // message about it to ReadTable.
  if (installedFolder_.empty() || there(own)) return ReadTable(own, target, size, sizeText);
  std::string installed = installedFolder_;
  if (installed.back() != '/') installed += '/';
  installed += fileName;
  if (there(installed)) return ReadTable(installed, target, size, sizeText);
  return "Не удаётся открыть файл таблицы транслятора: его нет ни в " + own + ", ни в " + installed;
}

std::string Translator::LoadSyntaxTable() {
  return LoadTable(kSyntaxFileName, syntaxTable_.data(), syntaxTable_.size(), "81 байта");
}

// Until this succeeds the table holds zeros, so Relation gives 0 for every pair and Evaluate can
// only fail. A later failed load keeps the table read before.
std::string Translator::LoadSemanticTable() {
  return LoadTable(kSemanticFileName, semanticTable_.data(), semanticTable_.size(), "169 байт");
}

void Translator::ShowFormulaError(int code, MessageSink& sink) {
  sink.ShowMessage(FormulaErrorMessage(code));
}

// Walks the formula through a finite automaton whose next state is the table entry for the current
// state and token class. An entry of 0 accepts, 1 to 9 is the next state, and anything higher is
// an error code shown on the next pass.
bool Translator::CheckSyntax(std::string_view formula, MessageSink& sink) {
  if (const int e = CheckBrackets(formula); e != 0) {
    ShowFormulaError(e, sink);
    return false;
  }
  // The table must be loaded before the walk: the zeros it starts with would read as acceptance of
  // the first token.
  if (std::string message = LoadSyntaxTable(); !message.empty()) {
    sink.ShowMessage(message);
    return false;
  }
  // An accepted formula leaves this flag set, so without the reset the next check would accept at
  // once without reading anything.
  stop_ = false;
  int state = 1;
  lastTokenEnd_ = 0;
  for (;;) {
    if (stop_) return true;
    if (state > kSyntaxStates) {
      ShowFormulaError(state, sink);
      return false;
    }
    const int start = lastTokenEnd_ + 1;
    int position = start;
    float value = 0.0f;
    const std::string token = NextToken(formula, position, value, &stop_);
    // NextToken leaves the position on the token's last character; the next pass starts one
    // further. Past the end it stays at size + 1.
    lastTokenEnd_ = position;
    if (token == "value" && !std::isfinite(value)) {
      // A number beyond the double range has no value at all (one beyond the single range
      // fails at each point of the run, as a result beyond it does).
      bool beyondRange = false;
      signalfile::ReadLeadingNumber(formula.substr(static_cast<std::size_t>(start - 1),
                                                   static_cast<std::size_t>(position - start + 1)),
                                    beyondRange);
      if (beyondRange) {
        sink.ShowMessage(kOutOfRange);
        return false;
      }
    }
    const int c = TokenClass(token);
    // Spaces (9) and unknown tokens (99) are refused before the lookup, which also keeps the
    // column index inside the row.
    if (c > 8) {
      ShowFormulaError(c, sink);
      return false;
    }
    // States and classes count from 1, the array from 0: state 2 with an operator (class 4) reads
    // entry (2 - 1) * 9 + 3 = 12.
    state = syntaxTable_[static_cast<std::size_t>((state - 1) * kSyntaxClasses + (c - 1))];
    if (state == 0) stop_ = true;
    // Past the end nothing new can be read: a table that neither accepts nor refuses there
    // would keep the check going for ever.
    if (position > static_cast<int>(formula.size()) && state >= 1 && state <= kSyntaxStates) {
      ShowFormulaError(kErrorFormula, sink);
      return false;
    }
  }
}

// Spaces go and letters become upper case before tokens are read, so the names can be compared
// directly. For example, "Tg(2.5)-pi" becomes "#A(2.5)-P#".
std::string Translator::Compile(std::string_view formula) const {
  std::string text;
  for (char c : formula)
    if (c != ' ') text += Upper(c);
  std::string result = "#";
  const int size = static_cast<int>(text.size());
  int position = 1;
  while (position <= size) {
    const int start = position;
    float value = 0.0f;
    const std::string token = NextToken(text, position, value);
    // The syntax check accepts at the first line end and never reads what follows it.
    if (token == "enter") break;
    if (token == "COS")
      result += 'C';
    else if (token == "SIN")
      result += 'S';
    else if (token == "TG")
      result += 'A';
    else if (token == "CTG")
      result += 'G';
    else if (token == "LOG")
      result += 'L';
    else if (token == "LN")
      result += 'N';
    else if (TokenClass(token) == kTokenNumber) {
      // A number is copied whole; PI gives "P" and E gives "E".
      result += text[static_cast<std::size_t>(start - 1)];
      // Copies the rest of the digit run after its first character. For PI the next character is
      // "I", no digit, so only "P" is written.
      int next = start + 1;
      while (ClassAt(text, next) == kCharDigit)
        result += text[static_cast<std::size_t>(next++ - 1)];
    } else if (!token.empty()) {
      // T, an operator or a bracket is a single character, so the token's end position is the
      // character itself.
      result += text[static_cast<std::size_t>(position - 1)];
    }
    ++position;
  }
  return result + "#";
}

// The row is the operator on the stack, the column the incoming one: "*" (3) against "+" (1) reads
// entry (3 - 1) * 13 + 0 = 26.
int Translator::Relation(int top, int incoming) const {
  if (top < 1 || top > kOperatorCodes || incoming < 1 || incoming > kOperatorCodes) return 0;
  return semanticTable_[static_cast<std::size_t>((top - 1) * kOperatorCodes + (incoming - 1))];
}

// Operands go on the value stack; operators are shifted, reduced or matched as the table says. For
// "#2*T+1#" at t = 3, a table that reduces "*" against "+" makes 6 when "+" arrives, and the
// closing "#" then reduces "+" to 7. Each pass either moves `p` on, pops an operator or fails, so
// the loop ends.
Evaluation Translator::Evaluate(std::string_view internalForm, float t) const {
  struct Entry {
    int code;
    bool binary;
  };
  std::array<Entry, kStackSize> operators;
  std::array<float, kStackSize> values;
  int operatorCount = 0;
  int valueCount = 0;

  auto fail = [](const char* message) { return Evaluation{0.0f, false, message}; };
  auto pushValue = [&](float v) {
    if (valueCount == kStackSize) return false;
    values[static_cast<std::size_t>(valueCount++)] = v;
    return true;
  };

  // Applies the arithmetic operator or function on top and pops it; nullptr on success, else
  // the failure's message.
  auto reduce = [&]() -> const char* {
    const Entry top = operators[static_cast<std::size_t>(operatorCount - 1)];
    const bool binary = top.code == kOpPlus || top.code == kOpTimes || top.code == kOpDivide ||
                        (top.code == kOpMinus && top.binary);
    // Missing operands are caught before the stack is indexed; without this test the index could
    // fall below 0.
    if (valueCount < (binary ? 2 : 1)) return kMalformedForm;
    // `b` is the right operand or the function's argument, `a` the left operand one below it. The
    // result replaces the lowest operand used: 2 and 0.5 under a binary "-" leave 1.5.
    float& b = values[static_cast<std::size_t>(valueCount - 1)];
    float* a = binary ? &values[static_cast<std::size_t>(valueCount - 2)] : nullptr;
    float result = 0.0f;
    switch (top.code) {
      case kOpPlus:
        result = *a + b;
        break;
      case kOpMinus:
        result = top.binary ? *a - b : -b;
        break;
      case kOpTimes:
        result = *a * b;
        break;
      case kOpDivide:
        if (b == 0.0f) return kDivisionByZero;
        result = *a / b;
        break;
      case kOpCos:
        result = Rounded(std::cos(static_cast<double>(b)));
        break;
      case kOpSin:
        result = Rounded(std::sin(static_cast<double>(b)));
        break;
      case kOpTan:
        result = Rounded(std::tan(static_cast<double>(b)));
        break;
      case kOpCtg: {
        // The test is for an exact 0 of the rounded tangent. Pi in single precision is not exactly
        // pi, so its cotangent comes out as about 1.1e7 and not as this failure.
        const float tangent = Rounded(std::tan(static_cast<double>(b)));
        if (tangent == 0.0f) return kCtgOfZero;
        result = 1.0f / tangent;
        break;
      }
      case kOpLog:
        if (b == 0.0f) return kLogOfZero;
        if (b < 0.0f) return kLogOfNegative;
        result = Rounded(std::log(static_cast<double>(b)) / std::numbers::ln2);
        break;
      case kOpLn:
        if (b == 0.0f) return kLnOfZero;
        if (b < 0.0f) return kLnOfNegative;
        result = Rounded(std::log(static_cast<double>(b)));
        break;
      default:
        return kMalformedForm;
    }
    // Catches infinities and NaN at the operation that produced them, so they never become
    // operands of a later one.
    if (!std::isfinite(result)) return kOutOfRange;
    if (binary) {
      *a = result;
      --valueCount;
    } else {
      b = result;
    }
    --operatorCount;
    return nullptr;
  };

  // This entry stands for the form's opening "#", which is why reading starts at position 2. The
  // closing "#" matches it, empties the stack and ends the loop.
  operators[0] = {kOpHash, false};
  operatorCount = 1;
  const int size = static_cast<int>(internalForm.size());
  int p = 2;
  while (operatorCount > 0) {
    const int q = p;
    float number = 0.0f;
    std::string token;
    // The tangent's code "A" is not one of the formula letters, so NextToken would not see it.
    if (p >= 1 && p <= size && internalForm[static_cast<std::size_t>(p - 1)] == 'A')
      token = "A";
    else
      token = NextToken(internalForm, p, number);
    p = p + 1;
    if (q > size) return fail(kMalformedForm);  // past the end: no "#" closed the form
    // A ")" stays the current character until its "(" is matched, since several operators may have
    // to be reduced first; the match below then steps over it.
    if (token == ")") p = q;
    const int code = OperatorCode(token);
    if (code != kOpNone) {
      const Entry& top = operators[static_cast<std::size_t>(operatorCount - 1)];
      const int a = Relation(top.code, code);
      // Brackets and "#" only delimit and have nothing to compute, so they must not reach
      // reduce().
      const bool topIsFrame = top.code == kOpOpen || top.code == kOpClose || top.code == kOpHash;
      if (a == kShift && code != kOpClose) {
        if (operatorCount == kStackSize) return fail(kStackOverflow);
        bool binary = true;
        if (code == kOpMinus) {
          // A minus right after "(" or "#" has no left operand and is a sign: in "#-T#" it negates
          // one value, in "#2-T#" it subtracts. Compile has removed spaces, so the neighbouring
          // character is enough to decide.
          const char before = q >= 2 ? internalForm[static_cast<std::size_t>(q - 2)] : '#';
          binary = !(before == '(' || before == '#');
        }
        operators[static_cast<std::size_t>(operatorCount++)] = {code, binary};
      } else if (a == kReduce && !topIsFrame) {
        if (const char* failure = reduce()) return fail(failure);
        // The incoming operator is read again, because the next one on the stack may have to be
        // reduced before it too.
        p = q;
      } else if (a == kMatch) {
        --operatorCount;
        p = p + 1;
      } else if (code == kOpClose) {
        // A ")" that is neither reduced against nor matched would be read again for ever.
        return fail(kMalformedForm);
      }
      continue;
    }
    if (token == "T") {
      if (!pushValue(t)) return fail(kStackOverflow);
    } else if (token == "value") {
      // A number beyond the single range passes the syntax check when a double can hold it, so it
      // is refused here, at each point.
      if (!std::isfinite(number)) return fail(kOutOfRange);
      if (!pushValue(number)) return fail(kStackOverflow);
    } else if (token == "P") {
      if (!pushValue(std::numbers::pi_v<float>)) return fail(kStackOverflow);
    } else if (token == "E") {
      if (!pushValue(std::numbers::e_v<float>)) return fail(kStackOverflow);
    }
  }
  // A form without operands, such as "##", can empty the operator stack and still leave no result.
  if (valueCount == 0) return fail(kMalformedForm);
  return Evaluation{values[0], true, {}};
}

}  // namespace zel
