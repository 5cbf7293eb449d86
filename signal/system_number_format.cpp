/*
 * Accepts the queried separator or falls back when it is unsuitable.
 */
#include "signal/system_number_format.h"

namespace signalfile {

char SystemDecimalSeparator(char fallback, std::string (*query)()) {
  const std::string separator = query();
  // The unsigned cast keeps bytes from 0x80 up from comparing as negative.
  const bool ascii = separator.size() == 1 && static_cast<unsigned char>(separator[0]) < 0x80;
  return ascii ? separator[0] : fallback;
}

}  // namespace signalfile
