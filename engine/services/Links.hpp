// Opening a link in the desktop's browser. Only absolute http and https
// addresses made of plain URL characters are opened; the desktop's opener
// (xdg-open) is started directly with the address as its one argument, never
// through a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

class Links {
public:
    // Why the address may not be opened; none when it may.
    static std::optional<std::string> Refusal(std::string_view url);
    // Opens the address in the browser; false (with a warning) when it is refused or the opener cannot start.
    static bool Open(std::string_view url);
    // Starts another program in place of xdg-open (tests); empty restores xdg-open.
    static void SetOpenerForTests(std::string program);
};

}  // namespace rw
