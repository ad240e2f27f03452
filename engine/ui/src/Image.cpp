/*
 * Turns an image's rectangle into overlay quads that show only its filled part. A complete fill
 * gives one quad, a straight fill gives one quad with position and uv cut by the same fraction,
 * and a radial fill is built from vertical strips. For the strips, pieColumn works in a square of
 * -1..1 and buildQuads scales its intervals to the real rectangle, merging equal neighbours. Quads
 * are appended to the output, so what the list already holds stays in front of them.
 */
#include <ash/ui/Image.h>

#include <algorithm>
#include <cmath>

namespace ash {

void Visual::describe(TypeBuilder<Visual>& t) {
    t.field("color", &Visual::color).field("raycastTarget", &Visual::raycastTarget);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("texture", &Image::texture)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillReversed", &Image::fillReversed);
}

namespace {

// Column k of n covered by a clockwise pie of `angle` radians from twelve o'clock, in the
// square -1..1: the covered y interval, or none.
bool pieColumn(int k, int n, float angle, float& y0, float& y1) {
    const float xc = -1 + 2 * (float(k) + 0.5f) / float(n);
    const float pi = 3.14159265358979f;
    if (xc > 0) {
        if (angle >= pi) {
            y0 = -1, y1 = 1;
            return true;
        }
        const float ys = xc / std::tan(angle);  // the edge of the pie on this column
        y0 = std::max(-1.0f, ys), y1 = 1;
        return y0 < y1;
    }
    if (angle <= pi) return false;
    const float ys = xc / std::tan(angle);
    y0 = -1, y1 = std::min(1.0f, ys);
    return y0 < y1;
}

}  // namespace

void Image::buildQuads(const UiRect& r, Color tint, std::vector<render::OverlayQuad>& out) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const Color c = color * tint;
    if (f <= 0 || c.a <= 0 || r.width() <= 0 || r.height() <= 0) return;
    const render::Texture* tex = texture.get();
    auto quad = [&](Vec2 a, Vec2 b, Vec2 ua, Vec2 ub) {
        render::OverlayQuad q;
        q.min = a, q.max = b, q.uvMin = ua, q.uvMax = ub, q.color = c, q.texture = tex;
        out.push_back(q);
    };
    if (f >= 1) {
        quad(r.min, r.max, {0, 0}, {1, 1});
        return;
    }
    switch (fillMethod) {
    // The uv range shrinks with the rectangle, so the texture is revealed, not squeezed: 0.25 of a
    // width of 100 gives a quad 25 wide with u from 0 to 0.25.
    case FillMethod::Horizontal:
        if (!fillReversed)
            quad(r.min, {r.min.x + r.width() * f, r.max.y}, {0, 0}, {f, 1});
        else
            quad({r.max.x - r.width() * f, r.min.y}, r.max, {1 - f, 0}, {1, 1});
        return;
    case FillMethod::Vertical:
        if (!fillReversed)
            quad(r.min, {r.max.x, r.min.y + r.height() * f}, {0, 0}, {1, f});
        else
            quad({r.min.x, r.max.y - r.height() * f}, r.max, {0, 1 - f}, {1, 1});
        return;
    case FillMethod::Radial: {
        const float angle = f * 2 * 3.14159265358979f;
        const int n = kRadialColumns;
        const Vec2 center = r.center(), half = r.size() * 0.5f;
        // Runs of neighbouring columns with the same interval become one quad.
        int runStart = -1;
        float runY0 = 0, runY1 = 0;
        auto flush = [&](int endColumn) {
            if (runStart < 0) return;
            const float u0 = float(runStart) / float(n), u1 = float(endColumn) / float(n);
            const float v0 = (runY0 + 1) * 0.5f, v1 = (runY1 + 1) * 0.5f;
            quad({center.x + (u0 * 2 - 1) * half.x, center.y + runY0 * half.y},
                 {center.x + (u1 * 2 - 1) * half.x, center.y + runY1 * half.y}, {u0, v0}, {u1, v1});
            runStart = -1;
        };
        for (int k = 0; k < n; ++k) {
            float y0, y1;
            // Anticlockwise is the mirror image of clockwise.
            const bool covered = pieColumn(fillReversed ? n - 1 - k : k, n, angle, y0, y1);
            if (!covered) {
                flush(k);
                continue;
            }
            // The comparison is exact. At half fill the covered columns all give -1..1 and merge
            // into one quad, while columns cut by a slanted edge differ and stay separate.
            if (runStart >= 0 && (y0 != runY0 || y1 != runY1)) flush(k);
            if (runStart < 0) runStart = k, runY0 = y0, runY1 = y1;
        }
        // Closes a run that reaches the last column.
        flush(n);
        return;
    }
    }
}

}  // namespace ash
