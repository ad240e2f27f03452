#pragma once
// The language the player reads: one catalogue for the whole program (texts are looked up as they
// are shown), English until one is chosen. The English text is always the key, so game code,
// scene files and tests keep naming texts in English whatever the player reads.
#include <ash/i18n/Catalogue.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ash::i18n {

// Shows every text from `catalogue` from now on (nullptr: English); `language` is its code ("de").
void use(std::shared_ptr<const Catalogue> catalogue, std::string language);
// "" while the texts are English.
const std::string& language();
const Catalogue& catalogue();
// Changes whenever use() is called, so a label knows its translation is stale.
std::uint64_t generation();

// The translation of an English text, else the text itself.
std::string tr(std::string_view id);
// The same, for a text that reads differently in another place ("Back" a key, "Back" a button).
std::string trc(std::string_view context, std::string_view id);
// The form of a counted text for n: trn("{} book", "{} books", n).
std::string trn(std::string_view id, std::string_view idPlural, std::uint64_t n);

}  // namespace ash::i18n
