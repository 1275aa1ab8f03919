// Number formatting that does not depend on the user's locale.
#pragma once

class FixCultureRuntime {
public:
    // Sets the process's locale to the invariant ("C") one for numbers and text.
    static void FixCulture();
};
