#include "Scripts/TouchPages.h"

#include <ash/i18n/Translation.h>
#include <ash/ui/Text.h>

#include <fmt/format.h>

namespace ashgrove {

void TouchPages::describe(ash::TypeBuilder<TouchPages>& t) {
    t.field("pages", &TouchPages::pages)
        .field("names", &TouchPages::names)
        .field("bar", &TouchPages::bar)
        .field("title", &TouchPages::title)
        .field("desktopOnly", &TouchPages::desktopOnly)
        .state("current", &TouchPages::current_)
        .method("Next", &TouchPages::Next)
        .method("Previous", &TouchPages::Previous);
}

bool TouchPages::paged() const { return runtime().platform().touch; }

void TouchPages::onStart() {
    for (auto& o : desktopOnly)
        if (o) o->setActive(!paged());
    if (bar) bar->setActive(paged());
    show();
}

void TouchPages::Next() {
    if (pages.empty()) return;
    current_ = (current_ + 1) % int(pages.size());
    show();
}

void TouchPages::Previous() {
    if (pages.empty()) return;
    current_ = (current_ + int(pages.size()) - 1) % int(pages.size());
    show();
}

void TouchPages::show() {
    const bool one = paged();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (auto* p = pages[i].get()) p->setActive(!one || int(i) == current_);
    if (!one || !title) return;
    const std::string name = std::size_t(current_) < names.size() ? names[std::size_t(current_)] : std::string();
    title->text = fmt::format("{}  {}/{}", ash::i18n::tr(name), current_ + 1, pages.size());
    title->translate = false;  // put together from a translated name
}

}  // namespace ashgrove
