#include "invoice/ItemRates.h"

#include "app/FileRoutines.h"

namespace ItemRates {
namespace {
Lookup TheLookup;
Keep TheKeep;
} // namespace

void Install(Lookup lookup, Keep keep) {
    TheLookup = std::move(lookup);
    TheKeep = std::move(keep);
}

std::optional<bool> ReducedFor(const QString& code) {
    if (code.isEmpty() || !TheLookup)
        return std::nullopt;
    try {
        return TheLookup(code);
    } catch (const LorvexFailure&) {
        return std::nullopt; // the store said why when it failed; the box stays as it is
    }
}

void Remember(const QString& code, bool reduced) {
    if (code.isEmpty() || !TheKeep)
        return;
    try {
        TheKeep(code, reduced);
    } catch (const LorvexFailure&) {
        // Only the preset for the next time is lost; the posted line is as the user chose.
    }
}

} // namespace ItemRates
