#include <ash/i18n/Locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ash::i18n {

std::string normalise(std::string_view locale) {
    // language[_COUNTRY][.charset][@modifier]; browsers and phones write "pt-BR".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    std::string lang, country;
    std::size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang.push_back(char(std::tolower(static_cast<unsigned char>(locale[i++]))));
    if (lang.size() < 2 || lang.size() > 3) return {};
    if (i < locale.size()) {
        if (locale[i] != '_' && locale[i] != '-') return {};
        ++i;
        while (i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])))
            country.push_back(char(std::toupper(static_cast<unsigned char>(locale[i++]))));
        if (i != locale.size() || country.empty()) return {};
    }
    return country.empty() ? lang : lang + "_" + country;
}

std::vector<std::string> environmentLanguages(const EnvReader& env) {
    auto get = [&](const char* name) -> std::string_view {
        const char* v = env(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::string_view messages = get("LC_ALL");
    if (messages.empty()) messages = get("LC_MESSAGES");
    if (messages.empty()) messages = get("LANG");
    std::vector<std::string> out;
    auto add = [&](std::string_view s) {
        std::string n = normalise(s);
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    };
    const std::string_view base = messages.substr(0, messages.find_first_of(".@"));
    if (base != "C" && base != "POSIX") {
        std::string_view list = get("LANGUAGE");
        std::size_t at = 0;
        while (at <= list.size() && !list.empty()) {
            std::size_t colon = list.find(':', at);
            if (colon == std::string_view::npos) colon = list.size();
            add(list.substr(at, colon - at));
            at = colon + 1;
        }
    }
    add(messages);
    return out;
}

std::vector<std::string> environmentLanguages() {
    return environmentLanguages([](const char* name) -> const char* { return std::getenv(name); });
}

std::string match(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    auto has = [&](const std::string& s) { return std::find(available.begin(), available.end(), s) != available.end(); };
    for (const std::string& w : wanted) {
        if (has(w)) return w;
        const std::string lang = w.substr(0, w.find('_'));
        if (has(lang)) return lang;
        for (const std::string& a : available)
            if (a.starts_with(lang + "_")) return a;
    }
    return {};
}

}  // namespace ash::i18n
