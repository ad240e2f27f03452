// A message catalogue: whatever the file holds, it is read or refused, and a catalogue that is
// read gives every translation it holds back, and a form below its count for any number.
#include "FuzzKit.h"

#include <ash/i18n/Catalogue.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto c = ash::i18n::Catalogue::parse(ash::fuzz::text(data, size), error);
    if (!c) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const int forms = c->pluralForms().count();
    if (forms < 1) std::abort();
    for (std::uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull, 101ull, 1001ull, 123456789ull, ~0ull})
        if (c->pluralForms().index(n) < 0 || c->pluralForms().index(n) >= forms) std::abort();
    for (const auto& m : c->messages()) {
        if (!m.translated()) continue;
        if (m.idPlural.empty()) {
            const std::string* s = c->find(m.id, m.context);
            if (!s || *s != m.strings[0]) std::abort();
        } else {
            if (int(m.strings.size()) != forms) std::abort();
            if (c->plural(m.id, m.idPlural, 3, m.context) != m.strings[std::size_t(c->pluralForms().index(3))])
                std::abort();
        }
    }
    return 0;
}
