// Stores the player's binding overrides in the preference store under
// "rebinds" and brings them back: one JSON object {"bindings": [...]} with a
// record (action, id, path, interactions, processors) per overridden binding.
// The vehicle action asset's overrides come first, followed by those of the
// on-foot asset when it exists; each record goes back to the asset that owns
// its binding id.
#pragma once

#include <memory>
#include <string>

class ZEVO_RebindSaveLoad {
public:
    static constexpr const char* kRebindsKey = "rebinds";

    // Writes the overrides of both action assets to "rebinds"; warns and skips without "ZEVO_InputActions".
    static void Save();
    // Reads "rebinds" and applies it in place of the current overrides. The text is checked as a
    // whole first: a bad one is reported, kept aside and leaves the current overrides as they are;
    // records whose binding id no asset knows are skipped. Warns and skips without "ZEVO_InputActions".
    static void Load();
    // The override text both assets would store now.
    static std::string OverridesText();
    // Makes these the scene manager's save and load (the input hub does it when it is created).
    static void InstallAsStore();
};
