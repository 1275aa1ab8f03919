/*
 * Sets the C library locale and the global C++ locale alike.
 */
#include "game/FixCultureRuntime.hpp"

#include <clocale>
#include <locale>

void FixCultureRuntime::FixCulture() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}
