#pragma once
// The languages the game is translated into, and the one the player reads. Each has a catalogue
// assets/po/<code>.po; the "Language" key stores a language's id (0: follow the system), so ids
// are never reused or renumbered.
#include <ash/core/Runtime.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrove::Languages {

struct Language {
    int id;
    std::string_view code;  // gettext's: "de", "pt_BR"
    std::string_view name;  // in the language itself, as the menu lists it
};

// In the menu's order, after its first row ("System language").
std::span<const Language> all();
const Language* byId(int id);

// The language the system asks for (the environment as gettext reads it, then the platform's
// list), matched against ours; English when it asks for none of them.
const Language& systemLanguage(ash::Runtime& rt);
// The one the store asks for: a stored id, else the system's.
const Language& chosen(ash::Runtime& rt);

// Shows every text in the chosen language from now on. A catalogue that cannot be read logs
// one error and leaves the texts in English.
void apply(ash::Runtime& rt);

// The menu's rows: "System language (Deutsch)", then every language's own name.
std::vector<std::string> menuRows(ash::Runtime& rt);
// The row of the stored choice, and the id a row stands for.
int rowOf(int storedId);
int idOfRow(int row);

}  // namespace ashgrove::Languages
