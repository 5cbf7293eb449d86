#pragma once
// The formula translator of the generator: a table-driven syntax check, the compilation into the
// internal form ("#C(T)+S(2*T)#") and its evaluation by operator precedence at a time t.
// The two tables are read from "syntax.dat" and "semantic.dat" in a folder the caller names.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

/// Where the translator and the generation run show their plain OK message boxes.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  /// A message box with an OK button and the generator's title.
  virtual void ShowMessage(const std::string& text) = 0;
};

/// Character classes of `CharClass`.
enum CharClassCode : int {
  kCharLetter = 1,  ///< c e g i l n o p s t, either case
  kCharDigit = 2,   ///< 0..9 and "."
  kCharSpace = 3,
  kCharPlus = 4,
  kCharMinus = 5,
  kCharTimes = 6,
  kCharDivide = 7,
  kCharOpen = 8,
  kCharClose = 9,
  kCharEnter = 10,  ///< CR or LF
  kCharHash = 11,
  kCharOther = 60,  ///< any other character, and past the end
};

/// Token classes of `TokenClass`: the columns of the syntax table.
enum TokenClassCode : int {
  kTokenT = 1,
  kTokenNumber = 2,    ///< a number, PI, E
  kTokenFunction = 3,  ///< COS SIN TG CTG LN LOG
  kTokenOperator = 4,  ///< + * /
  kTokenOpen = 5,
  kTokenClose = 6,
  kTokenEnd = 7,  ///< end of text, CR, LF
  kTokenMinus = 8,
  kTokenSpace = 9,
  kTokenOther = 99,
};

/// Operator codes of the internal form: the rows and columns of the semantic table.
enum OperatorCodeValue : int {
  kOpNone = 0,
  kOpPlus = 1,
  kOpMinus = 2,
  kOpTimes = 3,
  kOpDivide = 4,
  kOpOpen = 5,
  kOpClose = 6,
  kOpCos = 7,   ///< "C"
  kOpSin = 8,   ///< "S"
  kOpTan = 9,   ///< "A"
  kOpCtg = 10,  ///< "G"
  kOpLog = 11,  ///< "L", base 2
  kOpLn = 12,   ///< "N"
  kOpHash = 13,
};

/// Semantic table entries.
enum RelationCode : int {
  kShift = 1,
  kReduce = 2,
  kMatch = 3,
};

inline constexpr int kSyntaxStates = 9;
inline constexpr int kSyntaxClasses = 9;
inline constexpr int kOperatorCodes = 13;
inline constexpr std::size_t kSyntaxTableSize = kSyntaxStates * kSyntaxClasses;     // 81
inline constexpr std::size_t kSemanticTableSize = kOperatorCodes * kOperatorCodes;  // 169
inline constexpr const char* kSyntaxFileName = "syntax.dat";
inline constexpr const char* kSemanticFileName = "semantic.dat";
/// Capacity of each evaluation stack.
inline constexpr int kStackSize = 128;

/// Error codes the syntax table uses, besides the token classes above 8.
enum FormulaErrorCode : int {
  kErrorBadCharacter = 60,
  kErrorBrackets = 61,
  kErrorBadName = 62,
  kErrorFormula = 99,
};

// Evaluation failure messages.
inline constexpr const char* kDivisionByZero = "Произошло деление на 0";
inline constexpr const char* kCtgOfZero = "Ctg(0)";
inline constexpr const char* kLnOfZero = "Ln(0)";
inline constexpr const char* kLogOfZero = "Log(0)";
inline constexpr const char* kLnOfNegative = "Ln от отрицательного числа";
inline constexpr const char* kLogOfNegative = "Log от отрицательного числа";
inline constexpr const char* kOutOfRange = "Результат вне диапазона чисел одинарной точности";
inline constexpr const char* kStackOverflow =
    "Формула слишком сложна: больше 128 незавершённых операций или значений";
inline constexpr const char* kMalformedForm = "Ошибка в формуле";

/// Class of a one-character text; the empty text (past the end of a formula) is kCharOther.
int CharClass(std::string_view character);

/// Reads the token at 1-based `position`. Letter and digit runs leave `position` on the run's
/// last character; a digit run gives "value" and its leading number in `value`. Past the end, and
/// for CR or LF, the token is "enter"; a space gives "sb"; an invalid character gives "" and sets
/// `stop` (when given).
std::string NextToken(std::string_view text, int& position, float& value, bool* stop = nullptr);

/// Syntax class of a token as NextToken gives it (upper-cased before it is classed).
int TokenClass(std::string_view token);

/// Operator code of an internal-form token ("+" 1 ... "#" 13), 0 for any other.
int OperatorCode(std::string_view token);

/// 61 when the brackets of `text` do not pair up, else 0.
int CheckBrackets(std::string_view text);

/// The message of a syntax error code ("Mistake code  9" for codes without a message of their own).
std::string FormulaErrorMessage(int code);

/// Outcome of one evaluation.
struct Evaluation {
  float value = 0.0f;
  bool ok = true;
  std::string message;  ///< the failure's text when ok is false
};

/// The translator with its two tables and the syntax automaton's state. One formula at a time.
class Translator {
 public:
  /// `tableFolder`: the folder holding "syntax.dat" and "semantic.dat" ("" for the current one).
  explicit Translator(std::string tableFolder);
  /// As above; a table missing from `tableFolder` is read from `installedFolder` (the suite's
  /// installed data folder), and the message for a table in neither names both places.
  Translator(std::string tableFolder, std::string installedFolder);

  const std::string& tableFolder() const { return tableFolder_; }

  /// Reads the 81 bytes of "syntax.dat"; returns "" or a message naming the file.
  std::string LoadSyntaxTable();
  /// Reads the 169 bytes of "semantic.dat"; returns "" or a message naming the file.
  std::string LoadSemanticTable();

  /// True when `formula` is accepted; on rejection exactly one message has gone to `sink`.
  /// Reads the syntax table again at every call.
  bool CheckSyntax(std::string_view formula, MessageSink& sink);

  /// The internal form of a formula that CheckSyntax accepted: "#" + tokens + "#".
  std::string Compile(std::string_view formula) const;

  /// Semantic table entry for the operator on top of the stack and the incoming one (1..13 each);
  /// 0 outside the table.
  int Relation(int top, int incoming) const;

  /// Evaluates an internal form at t by operator precedence. Needs LoadSemanticTable first.
  Evaluation Evaluate(std::string_view internalForm, float t) const;

  /// Shows the message of a syntax error code.
  static void ShowFormulaError(int code, MessageSink& sink);

  /// End position of the last token the syntax check read.
  int lastTokenEnd() const { return lastTokenEnd_; }

 private:
  std::string TablePath(const char* fileName) const;
  std::string LoadTable(const char* fileName, std::uint8_t* target, std::size_t size,
                        const char* sizeText) const;

  std::string tableFolder_;
  std::string installedFolder_;
  std::array<std::uint8_t, kSyntaxTableSize> syntaxTable_{};
  std::array<std::uint8_t, kSemanticTableSize> semanticTable_{};
  bool stop_ = false;
  int lastTokenEnd_ = 0;
};

}  // namespace zel
