#pragma once
// The VAT rate chosen for each catalogue item, remembered by the item's code so that picking the
// item again presets the line's rate. The catalogue file belongs to other programs and is only
// read, so the choices live in the invoice store, which fills these hooks when it opens; without
// a store nothing is remembered and nothing is preset.
#include <QString>
#include <functional>
#include <optional>

namespace ItemRates {

// Whether the item of this code was last posted at the reduced rate; nullopt when unknown.
using Lookup = std::function<std::optional<bool>(const QString& code)>;
// Keeps the choice for the item's code.
using Keep = std::function<void(const QString& code, bool reduced)>;

// Sets the hooks (empty ones: nothing remembered).
void Install(Lookup lookup, Keep keep);

// The choice kept for a code; nullopt for an empty code, an unknown one or without a store.
std::optional<bool> ReducedFor(const QString& code);
// Keeps the choice for a code (nothing for an empty code). A choice that cannot be written is
// only not remembered: the line itself is posted as chosen.
void Remember(const QString& code, bool reduced);

} // namespace ItemRates
