// strtod_l with one C locale object made on first use.
#include "platform/CLocaleNumbers.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace plat {

double ParseDoubleC(const char* text, const char** end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!text) {
        if (end)
            *end = text;
        return 0.0;
    }
    char* stop = nullptr;
    double value = cLocale ? strtod_l(text, &stop, cLocale) : std::strtod(text, &stop);
    if (end)
        *end = stop;
    return value;
}

} // namespace plat
