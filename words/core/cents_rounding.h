// Rounding of a money amount to whole cents, as "%.2f" prints it but with
// halves rounded away from zero, decided on the exact binary value of the
// double (0.125 gives 0.13, while 1.005, really 1.00499999..., gives 1.00).
// Independent of the C locale.
#pragma once

#include <optional>
#include <string>

namespace tdl {

struct CentsDigits {
  std::u16string integer_digits;  // no leading zeros; "0" below one
  std::u16string cents;           // always two digits
};

// `magnitude` must be finite and not negative; anything else gives nullopt.
std::optional<CentsDigits> RoundToCents(double magnitude);

}  // namespace tdl
