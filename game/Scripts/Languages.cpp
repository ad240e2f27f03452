#include "Scripts/Languages.h"

#include "Scripts/PrefKeys.h"

#include <ash/i18n/Catalogue.h>
#include <ash/i18n/Locale.h>
#include <ash/i18n/Translation.h>
#include <ash/log/Log.h>

#include <algorithm>
#include <fmt/format.h>

namespace ashgrove::Languages {

namespace {

constexpr Language kLanguages[] = {
    {1, "en", "English"},
    {2, "es", "Español"},
    {3, "de", "Deutsch"},
    {4, "pt_BR", "Português (Brasil)"},
};

}  // namespace

std::span<const Language> all() { return kLanguages; }

const Language* byId(int id) {
    for (const Language& l : kLanguages)
        if (l.id == id) return &l;
    return nullptr;
}

const Language& systemLanguage(ash::Runtime& rt) {
    std::vector<std::string> wanted = ash::i18n::environmentLanguages();
    for (const std::string& l : rt.platform().languages) {
        std::string n = ash::i18n::normalise(l);
        if (!n.empty()) wanted.push_back(std::move(n));
    }
    std::vector<std::string> ours;
    for (const Language& l : kLanguages) ours.emplace_back(l.code);
    const std::string code = ash::i18n::match(wanted, ours);
    for (const Language& l : kLanguages)
        if (l.code == code) return l;
    return kLanguages[0];
}

const Language& chosen(ash::Runtime& rt) {
    if (const Language* l = byId(PrefKeys::Language.read(rt.prefs()))) return *l;
    return systemLanguage(rt);
}

void apply(ash::Runtime& rt) {
    const Language& l = chosen(rt);
    // Reading a catalogue costs a few milliseconds: only when the language changes.
    // A catalogue that cannot be read is said once, not at every change in the menu.
    static std::string refused;
    const std::string file = rt.assets().root() + "|" + std::string(l.code);
    if (ash::i18n::language() == l.code || (ash::i18n::language().empty() && refused == file)) return;
    std::string error;
    auto c = ash::i18n::Catalogue::load(rt.assets(), fmt::format("po/{}.po", l.code), error);
    if (!c) {
        ash::log::error(fmt::format("The texts stay in English: {}", error));
        refused = file;
        ash::i18n::use(nullptr, {});
        return;
    }
    refused.clear();
    ash::i18n::use(std::make_shared<ash::i18n::Catalogue>(std::move(*c)), std::string(l.code));
}

std::vector<std::string> menuRows(ash::Runtime& rt) {
    // The first row says which language is the system's, by its own name: "System (Deutsch)".
    std::vector<std::string> rows{ash::i18n::trf("System ({})", systemLanguage(rt).name)};
    for (const Language& l : kLanguages) rows.emplace_back(l.name);
    return rows;
}

int rowOf(int storedId) {
    for (std::size_t i = 0; i < std::size(kLanguages); ++i)
        if (kLanguages[i].id == storedId) return int(i) + 1;
    return 0;
}

int idOfRow(int row) { return row >= 1 && row <= int(std::size(kLanguages)) ? kLanguages[std::size_t(row - 1)].id : 0; }

}  // namespace ashgrove::Languages
