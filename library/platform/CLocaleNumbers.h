// Reading numbers in the C locale, whatever locale the process was switched to.
#pragma once

namespace plat {

// strtod in the C locale: leading blanks, sign, decimal, exponent and hexadecimal forms, "inf" and "nan";
// end (when given) receives the first byte not used. 0 when the text does not start with a number.
double ParseDoubleC(const char* text, const char** end = nullptr);

} // namespace plat
