#include "Scripts/RandomizedOP.h"

#include <ash/log/Log.h>

#include <fmt/format.h>

namespace ashgrove {

void RandomizedOP::describe(ash::TypeBuilder<RandomizedOP>& t) {
    t.field("Ops", &RandomizedOP::Ops).field("Startf", &RandomizedOP::Startf).state("picked", &RandomizedOP::picked);
}

void RandomizedOP::onStart() {
    const int n = int(Ops.size());
    // With no entry from Startf on, a draw would read outside the list.
    if (Startf < 0 || n <= Startf) {
        ash::log::error(fmt::format("{}: Ops has {} entries, none from Startf {} on; nothing is shown", label(), n, Startf));
        return;
    }
    picked = random().range(Startf, n);
    if (auto* o = Ops[std::size_t(picked)].get())
        o->setActive(true);
    else
        reportMissing("Ops", fmt::format("has no object at {}; nothing is shown", picked));
}

}  // namespace ashgrove
