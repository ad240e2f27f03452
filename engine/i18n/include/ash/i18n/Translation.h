#pragma once
// The language the player reads: one catalogue for the whole program (texts are looked up as they
// are shown), English until one is chosen. The English text is always the key, so game code,
// scene files and tests keep naming texts in English whatever the player reads.
#include <ash/i18n/Catalogue.h>

#include <cstdint>
#include <fmt/format.h>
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

// The translation of a format text filled in: trf("{}: drop the tool", key). A translation whose
// placeholders do not take the arguments falls back to the English text rather than fail.
template <class... A>
std::string trf(std::string_view id, const A&... args) {
    try {
        return fmt::format(fmt::runtime(catalogue().text(id)), args...);
    } catch (const fmt::format_error&) {
    }
    try {
        return fmt::format(fmt::runtime(id), args...);
    } catch (const fmt::format_error&) {
        return std::string(id);  // a fault of the caller's: shown as written rather than thrown at the player
    }
}

// Marks a text for the catalogue where it is written down; it is looked up where it is shown.
constexpr const char* mark(const char* id) { return id; }
// The same for a text looked up with trc(context, id).
constexpr const char* markc(const char* context, const char* id) { return (void)context, id; }

}  // namespace ash::i18n
