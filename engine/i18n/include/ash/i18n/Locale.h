#pragma once
// Which language the player's system asks for, and which of ours comes closest.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::i18n {

// "pt-BR.UTF-8@euro" -> "pt_BR", "DE" -> "de"; "" for "C", "POSIX" and what is not a language.
std::string normalise(std::string_view locale);

using EnvReader = std::function<const char*(const char*)>;
// The user's languages, most wanted first, read as gettext reads them: the colon list in
// LANGUAGE (ignored when the messages locale is "C" or "POSIX"), then LC_ALL, LC_MESSAGES, LANG.
std::vector<std::string> environmentLanguages(const EnvReader& env);
std::vector<std::string> environmentLanguages();

// The first wanted language we have: the same language and country, else the language alone,
// else one of its countries; "" when none of them is available.
std::string match(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

}  // namespace ash::i18n
