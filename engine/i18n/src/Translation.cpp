#include <ash/i18n/Translation.h>

namespace ash::i18n {

namespace {

struct Current {
    std::shared_ptr<const Catalogue> catalogue;
    std::string language;
    std::uint64_t generation = 0;
};

// Program-wide like the volumes: the whole program shows one language at a time.
Current& current() {
    static Current c;
    return c;
}

const Catalogue& english() {
    static const Catalogue empty;
    return empty;
}

}  // namespace

void use(std::shared_ptr<const Catalogue> catalogue, std::string language) {
    Current& c = current();
    c.catalogue = std::move(catalogue);
    c.language = c.catalogue ? std::move(language) : std::string();
    ++c.generation;
}

const std::string& language() { return current().language; }

const Catalogue& catalogue() {
    const Current& c = current();
    return c.catalogue ? *c.catalogue : english();
}

std::uint64_t generation() { return current().generation; }

std::string tr(std::string_view id) { return std::string(catalogue().text(id)); }

std::string trc(std::string_view context, std::string_view id) { return std::string(catalogue().text(id, context)); }

std::string trn(std::string_view id, std::string_view idPlural, std::uint64_t n) {
    return std::string(catalogue().plural(id, idPlural, n));
}

}  // namespace ash::i18n
