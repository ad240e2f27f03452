#include <ash/physics/MeshShape.h>

#include <ash/log/Log.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ash {

void MeshShape::describe(TypeBuilder<MeshShape>& t) {
    t.field("mesh", &MeshShape::mesh).field("convex", &MeshShape::convex);
}

void MeshShape::setMesh(MeshData data) {
    auto m = std::make_shared<CollisionMesh>();
    m->data = std::move(data);
    mesh = std::move(m);
}

void MeshShape::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Mesh;
    d.center = center;
    d.mesh = mesh->get();
    d.convex = convex;
}

namespace physics {

namespace {
std::string_view nextToken(std::string_view& line) {
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t e = line.find_first_of(" \t\r", b);
    std::string_view tok = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
    return tok;
}

bool toFloat(std::string_view s, float& out) {
    // std::from_chars for float is in libstdc++ 11+. It reads "nan" and "inf", which no shape can use.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

bool parseMeshText(std::string_view text, MeshData& out, std::string& error) {
    out = {};
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::string_view tag = nextToken(line);
        if (tag.empty() || tag[0] == '#') continue;
        if (tag == "v") {
            Vec3 v;
            for (int i = 0; i < 3; ++i) {
                if (!toFloat(nextToken(line), v[i])) {
                    error = "line " + std::to_string(lineNo) + ": a vertex needs three numbers";
                    return false;
                }
            }
            out.vertices.push_back(v);
        } else if (tag == "f") {
            std::vector<std::uint32_t> poly;
            for (std::string_view tok = nextToken(line); !tok.empty(); tok = nextToken(line)) {
                tok = tok.substr(0, tok.find('/'));
                long idx = 0;
                auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), idx);
                const long n = long(out.vertices.size());
                if (ec != std::errc() || p != tok.data() + tok.size() || idx == 0 || idx > n || idx < -n) {
                    error = "line " + std::to_string(lineNo) + ": bad vertex index '" + log::printable(tok) + "'";
                    return false;
                }
                poly.push_back(std::uint32_t(idx > 0 ? idx - 1 : n + idx));
            }
            if (poly.size() < 3) {
                error = "line " + std::to_string(lineNo) + ": a face needs at least three vertices";
                return false;
            }
            for (std::size_t i = 1; i + 1 < poly.size(); ++i)
                out.indices.insert(out.indices.end(), {poly[0], poly[i], poly[i + 1]});
        }
        // Other lines (normals, texture coordinates, groups) carry nothing for collision.
    }
    if (out.indices.empty()) {
        error = "no faces";
        return false;
    }
    return true;
}

}  // namespace physics
}  // namespace ash
