#include <ash/files/JsonNumber.h>
#include <ash/log/Log.h>
#include <ash/scene/SceneFile.h>
#include <ash/scene/SceneSwitch.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

namespace ash::scene {

using json = nlohmann::json;

namespace {

const char* typeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "whole number";
        case json::value_t::number_float: return "number";
        case json::value_t::string: return "string";
        case json::value_t::array: return "array";
        case json::value_t::object: return "object";
        default: return "value";
    }
}

bool isComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// Deeper trees are refused: everything below walks them recursively.
constexpr int kMaxDepth = 256;

// A JSON number as a float; false when it does not fit (it would turn infinite).
bool fitsFloat(const json& v, float& out) {
    const auto f = jsonnum::number<float>(v);
    if (f) out = *f;
    return f.has_value();
}

// A whole JSON number within [lo, hi]; false when outside (it would wrap round).
bool fitsWhole(const json& v, long long lo, long long hi, long long& out) {
    const auto w = jsonnum::wholeNumber<long long>(v);
    if (w) out = *w;
    return w && *w >= lo && *w <= hi;
}

// One pass over a scene file. The check pass (build == false) validates everything and writes
// nothing; the build pass makes the objects and can no longer fail.
struct Pass {
    Pass(Runtime& r, const std::string& f) : rt(r), file(f), layers(r.layers()) {}
    Runtime& rt;
    const std::string& file;
    Layers layers;  // the runtime's names with the file's; they reach the runtime only when built
    bool build = false;
    Scene* scene = nullptr;
    std::string error;

    // Where we are, for messages.
    std::string objectPath, componentKind, fieldName;

    std::unordered_map<std::string, const json*> index;      // path → object json
    std::unordered_map<std::string, SceneObject*> built;     // path → built object
    std::vector<std::function<void()>> deferred;             // references, set once all objects exist

    bool fail(const std::string& what) {
        if (!error.empty()) return false;
        error = file;
        if (!objectPath.empty()) error += ": object \"" + objectPath + "\"";
        if (!componentKind.empty()) error += ", component " + componentKind;
        if (!fieldName.empty()) error += ", field \"" + fieldName + "\"";
        error += ": " + what;
        return false;
    }

    void indexTree(const json& obj, const std::string& prefix, int depth = 1) {
        if (depth > kMaxDepth || !obj.is_object() || !obj.contains("name") || !obj["name"].is_string()) return;
        std::string path = prefix.empty() ? obj["name"].get<std::string>() : prefix + "/" + obj["name"].get<std::string>();
        index.emplace(path, &obj);  // the first of equal names wins
        if (obj.contains("children") && obj["children"].is_array())
            for (auto& c : obj["children"]) indexTree(c, path, depth + 1);
    }

    // ---- values ------------------------------------------------------------------------

    template <int N>
    bool numbers(const json& v, float* out, const char* what) {
        if (!v.is_array() || v.size() != N) return fail(std::string("expected ") + what + " (an array of " + std::to_string(N) + " numbers), got " + typeName(v));
        for (int i = 0; i < N; ++i) {
            if (!v[i].is_number()) return fail(std::string("expected ") + what + ": element " + std::to_string(i) + " is " + typeName(v[i]));
            if (!fitsFloat(v[i], out[i])) return fail(std::string("expected ") + what + ": element " + std::to_string(i) + " is out of range");
        }
        return true;
    }

    bool color(const json& v, Color* out) {
        float c[4] = {1, 1, 1, 1};
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
            for (std::size_t i = 1; i < s.size(); ++i)
                if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return fail("bad colour \"" + s + "\"");
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) c[i] = float(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return fail("expected a colour: element " + std::to_string(i) + " is " + typeName(v[i]));
                if (!fitsFloat(v[i], c[i])) return fail("expected a colour: element " + std::to_string(i) + " is out of range");
            }
        } else {
            return fail(std::string("expected a colour ([r, g, b, a] or \"#rrggbb\"), got ") + typeName(v));
        }
        if (out) *out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }

    std::optional<int> layerIndex(const json& v) {
        if (v.is_number_integer()) {
            long long i = 0;
            if (!fitsWhole(v, 0, Layers::kCount - 1, i)) return fail("layer " + v.dump() + " is outside 0..31"), std::nullopt;
            return int(i);
        }
        if (v.is_string()) {
            auto i = layers.index(v.get<std::string>());
            if (!i) return fail("unknown layer \"" + v.get<std::string>() + "\""), std::nullopt;
            return i;
        }
        return fail(std::string("expected a layer name or number, got ") + typeName(v)), std::nullopt;
    }

    // Resolves a reference path to the object json (check) — "Room/Door", "#Template/Part".
    const json* findJson(const std::string& path) {
        auto it = index.find(path);
        return it == index.end() ? nullptr : it->second;
    }

    static bool jsonHasKind(const json& obj, const TypeInfo& want, const TypeInfo** found = nullptr) {
        if (typeOf<Transform>().isA(want)) {
            if (found) *found = &typeOf<Transform>();
            return true;
        }
        if (!obj.contains("components") || !obj["components"].is_array()) return false;
        for (auto& c : obj["components"]) {
            if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string()) continue;
            const TypeInfo* k = Registry::global().find(c["kind"].get<std::string>());
            if (k && k->isA(want)) {
                if (found) *found = k;
                return true;
            }
        }
        return false;
    }

    bool ref(const json& v, const FieldType& t, void* dst) {
        if (v.is_null()) return true;
        std::string path;
        const TypeInfo* want = t.kind == FieldKind::ComponentRef ? t.refTarget() : nullptr;
        if (v.is_string()) {
            path = v.get<std::string>();
        } else if (v.is_object() && t.kind == FieldKind::ComponentRef && v.contains("object") && v["object"].is_string()) {
            path = v["object"].get<std::string>();
            if (v.contains("kind")) {
                if (!v["kind"].is_string()) return fail("\"kind\" of a reference must be a string");
                const TypeInfo* k = Registry::global().find(v["kind"].get<std::string>());
                if (!k) return fail("unknown component kind \"" + v["kind"].get<std::string>() + "\" in reference");
                if (want && !k->isA(*want)) return fail(k->name + " is not a " + want->name);
                want = k;
            }
        } else {
            return fail(std::string("expected a reference (an object path), got ") + typeName(v));
        }
        const json* target = findJson(path);
        if (!target) return fail("reference to \"" + path + "\", which is not in this file");
        if (want && !jsonHasKind(*target, *want)) return fail("\"" + path + "\" has no " + want->name + " component");
        if (build) {
            auto* r = static_cast<RefBase*>(dst);
            deferred.push_back([this, r, path, want] {
                SceneObject* o = built.at(path);
                if (!want) r->setRaw(o);
                else r->setRaw(o->getComponent(*want));
            });
        }
        return true;
    }

    bool binding(const json& v, void* dst) {
        if (v.is_null()) return true;
        if (!v.is_object() || !v.contains("target") || !v["target"].is_string() || !v.contains("method") || !v["method"].is_string())
            return fail("expected a binding {\"target\": path, \"method\": name, \"component\": kind (optional)}");
        std::string path = v["target"].get<std::string>(), method = v["method"].get<std::string>();
        const json* target = findJson(path);
        if (!target) return fail("binding target \"" + path + "\" is not in this file");
        const TypeInfo* kind = nullptr;
        if (v.contains("component")) {
            if (!v["component"].is_string()) return fail("\"component\" of a binding must be a string");
            kind = Registry::global().find(v["component"].get<std::string>());
            if (!kind) return fail("unknown component kind \"" + v["component"].get<std::string>() + "\" in binding");
            if (!jsonHasKind(*target, *kind)) return fail("\"" + path + "\" has no " + kind->name + " component");
            if (!kind->method(method)) return fail(kind->name + " has no method \"" + method + "\"");
        } else {
            if (target->contains("components") && (*target)["components"].is_array())
                for (auto& c : (*target)["components"])
                    if (c.is_object() && c.contains("kind") && c["kind"].is_string())
                        if (const TypeInfo* k = Registry::global().find(c["kind"].get<std::string>()); k && k->method(method)) {
                            kind = k;
                            break;
                        }
            if (!kind) return fail("no component of \"" + path + "\" has a method \"" + method + "\"");
        }
        if (build) {
            auto* b = static_cast<MethodBinding*>(dst);
            b->method = method;
            deferred.push_back([this, b, path, kind] { b->target.setRaw(built.at(path)->getComponent(*kind)); });
        }
        return true;
    }

    bool value(const json& v, const FieldType& t, void* dst) {
        switch (t.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return fail(std::string("expected true or false, got ") + typeName(v));
                if (build) *static_cast<bool*>(dst) = v.get<bool>();
                return true;
            case FieldKind::Int: {
                if (!v.is_number_integer()) return fail(std::string("expected a whole number, got ") + typeName(v));
                long long i = 0;
                if (!fitsWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i)) return fail(v.dump() + " is out of range");
                if (build) *static_cast<int*>(dst) = int(i);
                return true;
            }
            case FieldKind::Float: {
                if (!v.is_number()) return fail(std::string("expected a number, got ") + typeName(v));
                float f = 0;
                if (!fitsFloat(v, f)) return fail(v.dump() + " is out of range");
                if (build) *static_cast<float*>(dst) = f;
                return true;
            }
            case FieldKind::String:
                if (!v.is_string()) return fail(std::string("expected a string, got ") + typeName(v));
                if (build) *static_cast<std::string*>(dst) = v.get<std::string>();
                return true;
            case FieldKind::Vec2: {
                float f[2];
                if (!numbers<2>(v, f, "a vec2")) return false;
                if (build) *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
                return true;
            }
            case FieldKind::Vec3: {
                float f[3];
                if (!numbers<3>(v, f, "a vec3")) return false;
                if (build) *static_cast<Vec3*>(dst) = Vec3(f[0], f[1], f[2]);
                return true;
            }
            case FieldKind::Vec4: {
                float f[4];
                if (!numbers<4>(v, f, "a vec4")) return false;
                if (build) *static_cast<Vec4*>(dst) = Vec4(f[0], f[1], f[2], f[3]);
                return true;
            }
            case FieldKind::Color: return color(v, build ? static_cast<Color*>(dst) : nullptr);
            case FieldKind::Quat: {
                float f[3];
                if (!numbers<3>(v, f, "a rotation in degrees [x, y, z]")) return false;
                if (build) *static_cast<Quat*>(dst) = eulerDegrees({f[0], f[1], f[2]});
                return true;
            }
            case FieldKind::LayerMask: {
                LayerMask m;
                if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
                    long long bits = 0;
                    if (!fitsWhole(v, 0, 0xFFFFFFFFll, bits)) return fail("layer mask " + v.dump() + " is out of range");
                    m.bits = std::uint32_t(bits);
                } else if (v.is_array()) {
                    for (auto& e : v) {
                        auto i = layerIndex(e);
                        if (!i) return false;
                        m.bits |= 1u << *i;
                    }
                } else if (v == "all") {
                    m = LayerMask::all();
                } else {
                    return fail(std::string("expected a layer mask (a list of layers, \"all\" or a whole number), got ") + typeName(v));
                }
                if (build) *static_cast<LayerMask*>(dst) = m;
                return true;
            }
            case FieldKind::Enum: {
                int idx = -1;
                if (v.is_string()) {
                    for (std::size_t i = 0; i < t.enumNames.size(); ++i)
                        if (t.enumNames[i] == v.get<std::string>()) idx = int(i);
                    if (idx < 0) {
                        std::string names;
                        for (auto n : t.enumNames) names += (names.empty() ? "" : ", ") + std::string(n);
                        return fail("\"" + v.get<std::string>() + "\" is not one of " + names);
                    }
                } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<std::size_t>() < t.enumNames.size()) {
                    idx = v.get<int>();
                } else {
                    return fail(std::string("expected one of the names of the enumeration, got ") + typeName(v));
                }
                if (build) *static_cast<int*>(dst) = idx;
                return true;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: return ref(v, t, dst);
            case FieldKind::Binding: return binding(v, dst);
            case FieldKind::Asset: {
                if (v.is_null()) return true;
                if (!v.is_string()) return fail(std::string("expected an asset path, got ") + typeName(v));
                std::string err;
                auto a = rt.assets().load(t.assetKind, v.get<std::string>(), err);
                if (!a) return fail(err);
                if (build && !t.setAsset(dst, a)) return fail("\"" + v.get<std::string>() + "\" is not a " + t.assetKind);
                return true;
            }
            case FieldKind::List: {
                if (!v.is_array()) return fail(std::string("expected a list, got ") + typeName(v));
                if (build) t.resize(dst, v.size());
                std::string base = fieldName;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    fieldName = base + "[" + std::to_string(i) + "]";
                    if (!value(v[i], *t.element, build ? t.at(dst, i) : nullptr)) return false;
                }
                fieldName = base;
                return true;
            }
        }
        return fail("unsupported field type");
    }

    // ---- objects -----------------------------------------------------------------------

    bool component(const json& c, SceneObject* obj) {
        if (!c.is_object()) return fail(std::string("a component must be an object, got ") + typeName(c));
        if (!c.contains("kind") || !c["kind"].is_string()) return fail("a component needs a \"kind\"");
        componentKind = c["kind"].get<std::string>();
        const TypeInfo* kind = Registry::global().find(componentKind);
        if (!kind) return fail("unknown component kind");
        if (kind == &typeOf<Transform>()) return fail("the transform is set with position, rotation and scale");
        if (!kind->create) return fail("this kind is abstract and cannot be placed");
        Component* comp = build ? &obj->addComponent(*kind) : nullptr;
        for (auto& [key, v] : c.items()) {
            if (key == "kind" || isComment(key)) continue;
            fieldName = key;
            const FieldInfo* f = kind->field(key);
            if (!f) return fail("unknown field");
            if (!f->editor) return fail("is run-time state and cannot be set in a scene file");
            if (!value(v, *f->type, build ? f->ptr(*comp) : nullptr)) return false;
            if (build && f->type->tracked) noteTrackedWrite();
        }
        fieldName.clear();
        componentKind.clear();
        return true;
    }

    bool object(const json& j, SceneObject* parent, const std::string& prefix, bool templateRoot, int depth = 1) {
        if (depth > kMaxDepth) return fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        if (!j.is_object()) return fail(std::string("an object must be a JSON object, got ") + typeName(j));
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return fail("an object needs a non-empty \"name\"");
        std::string name = j["name"].get<std::string>();
        std::string path = prefix.empty() ? name : prefix == "#" ? "#" + name : prefix + "/" + name;
        std::string saved = objectPath;
        objectPath = path;
        static const char* known[] = {"name", "tag", "layer", "active", "static", "position", "rotation", "scale", "components", "children"};
        for (auto& [key, v] : j.items()) {
            bool ok = isComment(key);
            for (auto* k : known) ok = ok || key == k;
            if (!ok) return fail("unknown key \"" + key + "\"");
        }
        SceneObject* o = nullptr;
        if (build) {
            o = templateRoot ? &scene->createTemplate(name) : &scene->create(name, parent);
            built.emplace(path, o);
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return fail("\"tag\" must be a string");
            if (build) o->setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            auto l = layerIndex(j["layer"]);
            if (!l) return false;
            if (build) o->setLayer(*l);
        }
        if (j.contains("static")) {
            if (!j["static"].is_boolean()) return fail("\"static\" must be true or false");
            if (build) o->setStatic(j["static"].get<bool>());
        }
        float p[3] = {0, 0, 0}, r[3] = {0, 0, 0}, s[3] = {1, 1, 1};
        if (j.contains("position") && !numbers<3>(j["position"], p, "a position")) return false;
        if (j.contains("rotation") && !numbers<3>(j["rotation"], r, "a rotation in degrees")) return false;
        if (j.contains("scale")) {
            if (j["scale"].is_number()) {
                if (!fitsFloat(j["scale"], s[0])) return fail("scale " + j["scale"].dump() + " is out of range");
                s[1] = s[2] = s[0];
            } else if (!numbers<3>(j["scale"], s, "a scale")) return false;
        }
        if (build) {
            o->transform().setLocalPosition({p[0], p[1], p[2]});
            o->transform().setLocalRotation(eulerDegrees({r[0], r[1], r[2]}));
            o->transform().setLocalScale({s[0], s[1], s[2]});
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return fail("\"active\" must be true or false");
            if (build) o->setActive(j["active"].get<bool>());
        }
        if (j.contains("components")) {
            if (!j["components"].is_array()) return fail("\"components\" must be a list");
            for (auto& c : j["components"])
                if (!component(c, o)) return false;
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) return fail("\"children\" must be a list");
            for (auto& c : j["children"])
                if (!object(c, o, path, false, depth + 1)) return false;
        }
        objectPath = saved;
        return true;
    }

    bool file_(const json& root) {
        if (!root.is_object()) return fail("the file must hold a JSON object");
        for (auto& [key, v] : root.items())
            if (!isComment(key) && key != "layers" && key != "objects" && key != "templates")
                return fail("unknown top-level key \"" + key + "\"");
        if (root.contains("layers")) {
            if (!root["layers"].is_object()) return fail("\"layers\" must map layer numbers to names");
            for (auto& [num, name] : root["layers"].items()) {
                int i = -1;
                try {
                    i = std::stoi(num);
                } catch (...) {
                }
                if (i < 0 || i >= Layers::kCount || !name.is_string()) return fail("bad layer entry \"" + num + "\"");
                layers.setName(i, name.get<std::string>());
                if (build) rt.layers().setName(i, name.get<std::string>());
            }
        }
        for (const char* section : {"objects", "templates"})
            if (root.contains(section) && !root[section].is_array()) return fail(std::string("\"") + section + "\" must be a list");
        {
            if (root.contains("objects"))
                for (auto& o : root["objects"]) indexTree(o, "");
            // Template paths start with '#': "#Ragdoll", "#Ragdoll/Arm".
            if (root.contains("templates"))
                for (auto& o : root["templates"]) {
                    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
                    std::string tp = "#" + o["name"].get<std::string>();
                    index.emplace(tp, &o);
                    if (o.contains("children") && o["children"].is_array())
                        for (auto& c : o["children"]) indexTree(c, tp, 2);
                }
        }
        if (root.contains("objects"))
            for (auto& o : root["objects"])
                if (!object(o, nullptr, "", false)) return false;
        if (root.contains("templates"))
            for (auto& o : root["templates"])
                if (!object(o, nullptr, "#", true)) return false;
        return true;
    }
};

class FileBlueprint : public SceneBlueprint {
public:
    FileBlueprint(Runtime& rt, json doc, std::string file) : rt_(rt), doc_(std::move(doc)), file_(std::move(file)) {}
    void build(Scene& scene) override {
        Scene::Batch batch(scene);
        Pass p(rt_, file_);
        p.build = true;
        p.scene = &scene;
        // The check pass has accepted this document, so building cannot fail; say so if it ever does.
        if (!p.file_(doc_)) log::error("scene build failed after the check passed: " + p.error);
        for (auto& d : p.deferred) d();
    }

private:
    Runtime& rt_;
    json doc_;
    std::string file_;
};

}  // namespace

bool isValidSceneName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::unique_ptr<SceneBlueprint> read(Runtime& rt, std::string_view text, const std::string& file, std::string& error) {
    json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        try {
            json again = json::parse(text, nullptr, true, true);
            (void)again;
        } catch (const json::exception& e) {
            // A parse error or a number too large for a double (out_of_range).
            error = file + ": malformed JSON: " + e.what();
            return nullptr;
        }
        error = file + ": malformed JSON";
        return nullptr;
    }
    Pass check(rt, file);
    if (!check.file_(doc)) {
        error = check.error;
        return nullptr;
    }
    return std::make_unique<FileBlueprint>(rt, std::move(doc), file);
}

void install(Runtime& rt) {
    Registry::global().add<SceneSwitch>();
    rt.setSceneFactory([](Runtime& r, const std::string& name, std::string& error) -> std::unique_ptr<SceneBlueprint> {
        if (!isValidSceneName(name)) {
            error = "\"" + name + "\" is not a scene name (letters, digits, '_' and '-')";
            return nullptr;
        }
        std::string file = "scenes/" + name + ".json";
        std::string err;
        auto text = r.assets().readFile(file, &err);
        if (!text) {
            error = "no scene \"" + name + "\" (" + err + ")";
            return nullptr;
        }
        return read(r, *text, file, error);
    });
}

// ---- reports -----------------------------------------------------------------------------

namespace {

std::string objectPathOf(const SceneObject& o) {
    std::string path = o.isTemplate() ? "#" : "";
    return path.append(o.path());  // appended: a literal + std::string trips GCC 12's -Wrestrict at -O3
}

json encode(const FieldType& t, const void* p) {
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(p);
        case FieldKind::Int: return *static_cast<const int*>(p);
        case FieldKind::Float: {
            float f = *static_cast<const float*>(p);
            return std::isfinite(f) ? json(f) : json(nullptr);
        }
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Vec2: {
            auto v = *static_cast<const Vec2*>(p);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<const Vec3*>(p);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vec4: {
            auto v = *static_cast<const Vec4*>(p);
            return json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(p);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Quat: {
            auto e = toEulerDegrees(*static_cast<const Quat*>(p));
            return json::array({e.x, e.y, e.z});
        }
        case FieldKind::LayerMask: return static_cast<const LayerMask*>(p)->bits;
        case FieldKind::Enum: {
            int i = *static_cast<const int*>(p);
            return i >= 0 && std::size_t(i) < t.enumNames.size() ? json(std::string(t.enumNames[i])) : json(i);
        }
        case FieldKind::ObjectRef: {
            auto* o = static_cast<const SceneObject*>(static_cast<const RefBase*>(p)->rawObject());
            return o ? json(objectPathOf(*o)) : json(nullptr);
        }
        case FieldKind::ComponentRef: {
            auto* c = dynamic_cast<const Component*>(static_cast<const RefBase*>(p)->rawObject());
            return c ? json{{"object", objectPathOf(c->object())}, {"kind", c->type().name}} : json(nullptr);
        }
        case FieldKind::Binding: {
            auto* b = static_cast<const MethodBinding*>(p);
            Component* c = b->target.get();
            return c ? json{{"target", objectPathOf(c->object())}, {"component", c->type().name}, {"method", b->method}} : json(nullptr);
        }
        case FieldKind::Asset: {
            auto a = t.getAsset(p);
            return a ? json(a->path) : json(nullptr);
        }
        case FieldKind::List: {
            json arr = json::array();
            void* vp = const_cast<void*>(p);
            for (std::size_t i = 0, n = t.size(p); i < n; ++i) arr.push_back(encode(*t.element, t.at(vp, i)));
            return arr;
        }
    }
    return nullptr;
}

json componentJson(const Component& c) {
    json fields = json::object();
    for (const FieldInfo* f : c.type().allFields()) fields[f->name] = encode(*f->type, f->ptr(c));
    return {{"kind", c.type().name}, {"fields", fields}};
}

std::map<std::string, ReportSection>& reportSections() {
    static std::map<std::string, ReportSection> sections;
    return sections;
}

}  // namespace

void setReportSection(const std::string& name, ReportSection section) { reportSections()[name] = std::move(section); }

std::string report(const Scene& scene, const std::vector<log::Entry>& logLines, int indent) {
    json objs = json::array();
    for (auto& up : scene.objects()) {
        const SceneObject& o = *up;
        Vec3 p = o.transform().position();
        Vec3 r = toEulerDegrees(o.transform().rotation());
        json comps = json::array();
        for (std::size_t i = 1; i < o.components().size(); ++i) comps.push_back(componentJson(*o.components()[i]));
        objs.push_back({{"name", o.name()},
                        {"path", objectPathOf(o)},
                        {"tag", o.tag()},
                        {"layer", o.layer()},
                        {"active", o.activeSelf()},
                        {"activeInHierarchy", o.activeInHierarchy()},
                        {"position", json::array({p.x, p.y, p.z})},
                        {"rotation", json::array({r.x, r.y, r.z})},
                        {"components", comps}});
    }
    json lines = json::array();
    for (auto& e : logLines) lines.push_back({{"level", std::string(log::levelName(e.level))}, {"text", e.text}});
    Time& t = scene.runtime().time();
    json doc = {{"scene", scene.name()}, {"frame", t.frameCount()}, {"time", t.now()}, {"timeScale", t.scale()}};
    for (const auto& [name, section] : reportSections()) {
        std::string text = section ? section(scene) : std::string();
        if (text.empty()) continue;
        json value = json::parse(text, nullptr, false);
        doc[name] = value.is_discarded() ? json("unreadable section") : value;
    }
    doc["objects"] = objs;
    doc["log"] = lines;
    return doc.dump(indent, ' ', false, json::error_handler_t::replace);
}

std::string describeKinds(int indent) {
    json kinds = json::array();
    for (const TypeInfo* t : Registry::global().all()) {
        std::unique_ptr<Component> sample = t->create ? t->create() : nullptr;
        json fields = json::array();
        for (const FieldInfo* f : t->allFields()) {
            json e = {{"name", f->name}, {"type", f->type->name}, {"editor", f->editor}};
            if (sample && f->type->kind != FieldKind::ObjectRef && f->type->kind != FieldKind::ComponentRef)
                e["default"] = encode(*f->type, f->ptr(*sample));
            fields.push_back(e);
        }
        json methods = json::array();
        for (const TypeInfo* b = t; b; b = b->base)
            for (auto& m : b->methods) methods.push_back(m.name);
        kinds.push_back({{"kind", t->name}, {"base", t->base ? json(t->base->name) : json(nullptr)},
                         {"abstract", !t->create}, {"fields", fields}, {"methods", methods}});
    }
    return kinds.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace ash::scene
