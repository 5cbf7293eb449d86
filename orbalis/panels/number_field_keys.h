#pragma once
// The keys the workbench's number fields take, as a plain rule that the fields (NumberLineEdit)
// and the lab tests share: digits, ".", ",", Backspace, and "-" only in a field that takes a
// sign. The coefficient fields take none: signs come from inverters and from the integrators'
// own subtraction.

namespace orbalis {

/// True when a typed character `c` may enter a number field; `signedField`: one that takes "-"
/// (initial condition, limits, run parameters), not a coefficient field.
constexpr bool NumberFieldAccepts(char32_t c, bool signedField) {
  if (c >= U'0' && c <= U'9') return true;
  if (c == U'.' || c == U',' || c == U'\b') return true;
  return signedField && c == U'-';
}

}  // namespace orbalis
