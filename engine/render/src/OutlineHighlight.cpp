/*
 * Exposes the colour and width of an object's outline to reflection.
 */
#include <ash/render/OutlineHighlight.h>

namespace ash::render {

void OutlineHighlight::describe(TypeBuilder<OutlineHighlight>& t) {
    t.field("outlineColor", &OutlineHighlight::outlineColor).field("width", &OutlineHighlight::width);
}

}  // namespace ash::render
