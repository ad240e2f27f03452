#pragma once
// A message catalogue: the translations of one language, read from a GNU gettext .po file.
// The English text is the key (msgid), with an optional context (msgctxt) for words that read
// differently in two places, and plural forms (msgid_plural, msgstr[n]) for counts. Entries
// marked fuzzy or left empty are not translations: the English text stands for them.
#include <ash/core/Asset.h>
#include <ash/i18n/PluralForms.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::i18n {

struct Message {
    std::string context;               // msgctxt ("" when none)
    std::string id;                    // msgid: the English text
    std::string idPlural;              // msgid_plural ("" for a message without plurals)
    std::vector<std::string> strings;  // msgstr, or msgstr[0..n-1]
    std::vector<std::string> notes;    // the extracted comments ("#. ...") above it
    bool fuzzy = false;
    int line = 0;                      // where its msgid stands in the file
    bool translated() const;           // not fuzzy, and every form filled in
};

class Catalogue {
public:
    // Catalogues are a few hundred lines: anything this big is not one.
    static constexpr std::size_t kMaxBytes = std::size_t(4) << 20;

    Catalogue() = default;
    // nullopt with `error` ("line N: what is wrong") when the text is not a well-formed UTF-8
    // catalogue: a bad keyword, string or escape, a msgstr before its msgid, plural forms that
    // do not match the header, a message given twice, another charset, more than kMaxBytes.
    static std::optional<Catalogue> parse(std::string_view text, std::string& error);
    // Reads and parses a catalogue from a file of the asset root; the error names the file.
    static std::optional<Catalogue> load(const Assets& assets, std::string_view path, std::string& error);

    // The translation, or nullptr when the catalogue has none.
    const std::string* find(std::string_view id, std::string_view context = {}) const;
    // The translation, else `id` itself.
    std::string_view text(std::string_view id, std::string_view context = {}) const;
    // The form for n of a message with plurals, else the English one (id for n == 1, else idPlural).
    std::string_view plural(std::string_view id, std::string_view idPlural, std::uint64_t n,
                            std::string_view context = {}) const;

    // A field of the header entry ("Language", "Plural-Forms", ...); "" when absent.
    std::string header(std::string_view field) const;
    const PluralForms& pluralForms() const { return plural_; }
    // Every message but the header, in file order.
    const std::vector<Message>& messages() const { return messages_; }

private:
    std::vector<Message> messages_;
    std::map<std::string, std::size_t, std::less<>> index_;  // context '\4' id -> message
    std::string header_;
    PluralForms plural_;
    const Message* lookup(std::string_view id, std::string_view context) const;
};

}  // namespace ash::i18n
