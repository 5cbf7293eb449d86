#pragma once
// The suite's number texts: the signal files' number text, the workbench's system number format,
// and the workbench's one text-to-number reader. No other code formats or parses numbers itself.

#include <string>
#include <string_view>

namespace signalfile {

/// Number text of a single-precision value, as sample lines and the generator's header values
/// carry it: " 1", "-2", " .5", "-.25", " .841471", " 1E-05", "-1.5E+10" (7 significant digits,
/// exponent form below 1E-4 and from 1E+7 on).
std::string NumberText(float value);

/// Longest number text: sign, seven digits, point, "E", exponent sign and two digits.
inline constexpr std::size_t kMaxNumberText = 16;

/// Writes NumberText(value) at `out`, which has room for kMaxNumberText characters, and returns
/// its length. What the writers of sample lines use: no allocation.
std::size_t PutNumberText(char* out, float value);

/// The system's general number format for a double: up to 15 significant digits, no leading
/// blank, `decimalSeparator` as the point ("0,01" with a comma), exponent form as "1E-05".
std::string SystemNumberText(double value, char decimalSeparator);

/// The same for a single-precision value, with up to 7 significant digits.
std::string SystemNumberTextSingle(float value, char decimalSeparator);

/// The system's general number format for a double with up to `significantDigits` digits (a
/// measured value shown to people): "6,283185" with a comma and 7 digits; "-0" is "0".
std::string SystemNumberText(double value, char decimalSeparator, int significantDigits);

/// The shortest text that reads back as exactly `value`, with "." as the point and the
/// exponent form "1e-05" that scripts read; "nan", "inf" and "-inf" for values that are not
/// numbers. For output that programs read.
std::string RoundTripNumberText(double value);
/// The shortest text that reads back as exactly the single `value`, `decimalSeparator` as the
/// point and the exponent form "1E-05" (what spreadsheets read); empty for values that are not
/// numbers.
std::string RoundTripNumberText(float value, char decimalSeparator);

/// Reads the leading number of a text with "." as the only decimal point: blanks, tabs and line
/// feeds anywhere are ignored, then an optional sign, digits with at most one point and an
/// optional exponent (E or D). Reading stops at the first character that cannot continue the
/// number; a text without a leading number, or one beyond the double range, gives 0.
double ReadLeadingNumber(std::string_view text);
/// The same, with `beyondRange` telling a leading number too large for a double (which gives 0
/// too) from text without a number or one too small (those are 0 as such).
double ReadLeadingNumber(std::string_view text, bool& beyondRange);

/// The workbench's number reader: every comma counts as a decimal point, then ReadLeadingNumber.
/// "0,01" gives 0.01, "1,5,3" gives 1.5, "-,5" gives -0.5, "" and "abc" give 0.
double ParseNumber(std::string_view text);
/// The same, with `beyondRange` as for ReadLeadingNumber: callers refuse such a text rather than
/// take it as 0.
double ParseNumber(std::string_view text, bool& beyondRange);

/// What the whole text of a number field holds.
enum class TypedNumber { Number, NotANumber, BeyondRange };
/// Reads a number as people type it into a field: blanks (spaces) at both ends, an optional
/// sign, digits with at most one decimal separator, "," and "." alike, and an optional exponent
/// (E or D, an optional sign, digits). Anything else anywhere in the text, or a text without a
/// digit before the exponent, is NotANumber, never 0; a number beyond the double range is
/// BeyondRange. `value` is set for a Number only (one below the double range reads as 0).
TypedNumber ReadTypedNumber(std::string_view text, double& value);

/// The text with every comma replaced by a point (what ParseNumber reads).
std::string CommasToPoints(std::string_view text);

/// `value` written with exactly six decimals (rounded to nearest, exact ties to even) and read
/// back with ParseNumber. Fast for ordinary magnitudes; exact for all.
double Round6(double value);

/// The UTF-8 text padded with blanks, or cut, to exactly `length` characters.
std::string FitText(std::string_view text, std::size_t length);

/// The text with blanks (the space character only) removed from both ends.
std::string_view Trim(std::string_view text);

}  // namespace signalfile
