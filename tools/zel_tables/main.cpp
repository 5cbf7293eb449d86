// Writes the generator's translation tables "syntax.dat" (the syntax automaton) and
// "semantic.dat" (the operator-precedence relations) into the folder given as the argument.
// The tables are written out here as named states and codes; the bytes are never edited by hand.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "zel/core/translator.h"

namespace {

using namespace zel;

// States of the syntax automaton. An entry is the next state, 0 to accept, above 9 an error code.
enum State : std::uint8_t {
  kAccept = 0,
  kStart = 1,          ///< nothing read yet: an operand or a unary minus may come
  kAfterOperand = 2,   ///< after t, a number, PI, E or ")"
  kAfterFunction = 3,  ///< after a function name: only "(" may come
  kAfterOpen = 4,      ///< after "(": an operand or a unary minus may come
  kAfterOperator = 5,  ///< after + - * / (binary or unary): an operand, but no minus
};

constexpr std::uint8_t kBadCharacter = kErrorBadCharacter;  // 60
constexpr std::uint8_t kBrackets = kErrorBrackets;          // 61
constexpr std::uint8_t kBadName = kErrorBadName;            // 62
constexpr std::uint8_t kIncomplete = kErrorFormula;         // 99

// One row of the automaton, by token class.
struct Row {
  std::uint8_t t, number, function, op, open, close, end, minus;
};

// Where an operand is expected and a minus is a negation (the evaluation takes a minus as unary
// only at the start and after "(").
constexpr Row kExpectOperandOrNegation = {
    kAfterOperand,  kAfterOperand, kAfterFunction,
    kBadCharacter,  // "*t", "(/t": an operator with nothing before it
    kAfterOpen,
    kBrackets,    // "()": brackets with nothing inside
    kIncomplete,  // "", "(": the formula breaks off
    kAfterOperator,
};

std::vector<std::uint8_t> SyntaxTable() {
  Row rows[kSyntaxStates];
  for (Row& row : rows) {
    // States 6..9 are never entered.
    row = {kIncomplete, kIncomplete, kIncomplete, kIncomplete,
           kIncomplete, kIncomplete, kIncomplete, kIncomplete};
  }
  rows[kStart - 1] = kExpectOperandOrNegation;
  rows[kAfterOpen - 1] = kExpectOperandOrNegation;
  rows[kAfterOperand - 1] = {
      kBadName,       kBadName, kBadName,  // "2t", "t Cos(t)": two operands side by side
      kAfterOperator,
      kBadName,  // "t(", "2(t)"
      kAfterOperand,  kAccept,  kAfterOperator,
  };
  rows[kAfterFunction - 1] = {
      kBadName,   kBadName, kBadName,    kBadName,  // "Cos2", "Cos+t": a function needs "("
      kAfterOpen, kBadName, kIncomplete, kBadName,
  };
  rows[kAfterOperator - 1] = {
      kAfterOperand, kAfterOperand, kAfterFunction,
      kBadName,  // "t+*t", "-*t": two operators side by side
      kAfterOpen,
      kBadName,     // "(t+)"
      kIncomplete,  // "t+": the formula breaks off
      kBadName,     // "2*-t", "--t": a minus after an operator is refused
  };

  std::vector<std::uint8_t> bytes;
  for (const Row& row : rows) {
    for (std::uint8_t entry :
         {row.t, row.number, row.function, row.op, row.open, row.close, row.end, row.minus})
      bytes.push_back(entry);
    bytes.push_back(kIncomplete);  // class 9 (a space) is refused before the table is read
  }
  return bytes;
}

// Precedence levels of the operators that are applied by a reduction.
int Precedence(int code) {
  switch (code) {
    case kOpPlus:
    case kOpMinus:
      return 1;
    case kOpTimes:
    case kOpDivide:
      return 2;
    default:
      return 3;  // functions: their parenthesised argument is complete when they are reduced
  }
}

bool IsFunction(int code) { return code >= kOpCos && code <= kOpLn; }
bool IsArithmetic(int code) { return code >= kOpPlus && code <= kOpDivide; }

std::uint8_t SemanticEntry(int top, int incoming) {
  // "(" and the functions are always shifted.
  if (incoming == kOpOpen || IsFunction(incoming)) return kShift;
  if (top == kOpOpen) return incoming == kOpClose ? kMatch : kShift;
  if (top == kOpHash) return incoming == kOpHash ? kMatch : (incoming == kOpClose ? 0 : kShift);
  if (top == kOpClose) return 0;  // ")" is never pushed
  // Top is an arithmetic operator or a function; incoming is + - * / ) or #.
  if (incoming == kOpClose || incoming == kOpHash) return kReduce;
  if (IsArithmetic(incoming)) {
    // Equal precedence reduces first: left to right.
    return Precedence(top) >= Precedence(incoming) ? kReduce : kShift;
  }
  return 0;
}

std::vector<std::uint8_t> SemanticTable() {
  std::vector<std::uint8_t> bytes;
  for (int top = 1; top <= kOperatorCodes; ++top)
    for (int incoming = 1; incoming <= kOperatorCodes; ++incoming)
      bytes.push_back(SemanticEntry(top, incoming));
  return bytes;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
               std::size_t expected) {
  if (bytes.size() != expected) {
    std::fprintf(stderr, "zel_tables: %s would hold the wrong number of bytes\n", path.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "zel_tables: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zel_tables OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const bool ok = WriteFile(folder + kSyntaxFileName, SyntaxTable(), kSyntaxTableSize) &&
                  WriteFile(folder + kSemanticFileName, SemanticTable(), kSemanticTableSize);
  return ok ? 0 : 1;
}
