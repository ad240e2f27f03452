#include <ash/i18n/PluralForms.h>

#include <cctype>
#include <fmt/format.h>

namespace ash::i18n {

// Recursive descent over the C subset gettext allows, lowest precedence first:
// ?:  ||  &&  == !=  < > <= >=  + -  * / %  !  (primary: n, a number, parentheses).
class PluralParser {
public:
    PluralParser(std::string_view s, PluralForms& out) : s_(s), out_(out) {}

    bool parse(std::string& error) {
        root_ = cond(0);
        skip();
        if (root_ >= 0 && pos_ != s_.size()) fail("unexpected '" + std::string(1, s_[pos_]) + "'");
        if (!error_.empty()) {
            error = fmt::format("plural rule: {} at column {}", error_, errorPos_ + 1);
            return false;
        }
        out_.root_ = root_;
        return true;
    }

private:
    std::string_view s_;
    PluralForms& out_;
    std::size_t pos_ = 0;
    int root_ = -1;
    std::string error_;
    std::size_t errorPos_ = 0;

    using Op = PluralForms::Node::Op;

    int fail(std::string what) {
        if (error_.empty()) {
            error_ = std::move(what);
            errorPos_ = pos_;
        }
        return -1;
    }
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(pos_, tok.size()) != tok) return false;
        pos_ += tok.size();
        return true;
    }
    int node(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t v = 0) {
        PluralForms::Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        n.c = c;
        n.value = v;
        out_.nodes_.push_back(n);
        return int(out_.nodes_.size()) - 1;
    }
    bool tooDeep(int depth) {
        if (depth <= PluralForms::kMaxDepth) return false;
        fail("nested too deeply");
        return true;
    }

    int cond(int depth) {
        if (tooDeep(depth)) return -1;
        int c = orExpr(depth);
        if (c < 0 || !eat("?")) return c;
        int a = cond(depth + 1);
        if (a < 0) return -1;
        if (!eat(":")) return fail("':' expected");
        int b = cond(depth + 1);
        if (b < 0) return -1;
        return node(Op::Cond, c, a, b);
    }
    // One precedence level of left-associative binary operators.
    template <class Next>
    int binary(int depth, std::initializer_list<std::pair<std::string_view, Op>> ops, Next next) {
        int a = next(depth);
        while (a >= 0) {
            bool found = false;
            for (auto [tok, op] : ops) {
                skip();
                // "<" must not take the first half of "<=", "!" of "!=".
                if (s_.substr(pos_, tok.size()) != tok) continue;
                if (tok.size() == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && (tok == "<" || tok == ">"))
                    continue;
                pos_ += tok.size();
                int b = next(depth);
                if (b < 0) return -1;
                a = node(op, a, b);
                found = true;
                break;
            }
            if (!found) break;
        }
        return a;
    }
    int orExpr(int d) {
        return binary(d, {{"||", Op::Or}}, [this](int dd) { return andExpr(dd); });
    }
    int andExpr(int d) {
        return binary(d, {{"&&", Op::And}}, [this](int dd) { return eqExpr(dd); });
    }
    int eqExpr(int d) {
        return binary(d, {{"==", Op::Eq}, {"!=", Op::Ne}}, [this](int dd) { return relExpr(dd); });
    }
    int relExpr(int d) {
        return binary(d, {{"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt}, {">", Op::Gt}},
                      [this](int dd) { return addExpr(dd); });
    }
    int addExpr(int d) {
        return binary(d, {{"+", Op::Add}, {"-", Op::Sub}}, [this](int dd) { return mulExpr(dd); });
    }
    int mulExpr(int d) {
        return binary(d, {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}}, [this](int dd) { return unary(dd); });
    }
    int unary(int depth) {
        if (tooDeep(depth)) return -1;
        skip();
        if (pos_ < s_.size() && s_[pos_] == '!' && !(pos_ + 1 < s_.size() && s_[pos_ + 1] == '=')) {
            ++pos_;
            int a = unary(depth + 1);
            return a < 0 ? -1 : node(Op::Not, a);
        }
        return primary(depth);
    }
    int primary(int depth) {
        skip();
        if (pos_ >= s_.size()) return fail("the rule ends early");
        char ch = s_[pos_];
        if (ch == 'n') {
            ++pos_;
            return node(Op::N);
        }
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            std::uint64_t v = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                if (v > 1'000'000'000) return fail("number too large");
                v = v * 10 + std::uint64_t(s_[pos_++] - '0');
            }
            return node(Op::Num, -1, -1, -1, v);
        }
        if (ch == '(') {
            ++pos_;
            int a = cond(depth + 1);
            if (a < 0) return -1;
            if (!eat(")")) return fail("')' expected");
            return a;
        }
        return fail("unexpected '" + std::string(1, ch) + "'");
    }
};

PluralForms::PluralForms() {
    // plural = n != 1
    nodes_ = {Node{Node::N}, Node{Node::Num, 1}, Node{Node::Ne, 0, 0, 1}};
    root_ = 2;
}

namespace {

// The value of `name=...;` in the header, without the ';'.
std::optional<std::string_view> field(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while ((at = header.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || header[at - 1] == ';' || std::isspace(static_cast<unsigned char>(header[at - 1]));
        std::size_t eq = at + name.size();
        while (eq < header.size() && header[eq] == ' ') ++eq;
        if (startsWord && eq < header.size() && header[eq] == '=') {
            std::size_t end = header.find(';', eq + 1);
            return header.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1);
        }
        at += name.size();
    }
    return std::nullopt;
}

}  // namespace

std::optional<PluralForms> PluralForms::parse(std::string_view header, std::string& error) {
    auto np = field(header, "nplurals");
    auto rule = field(header, "plural");
    if (!np || !rule) {
        error = "plural rule: needs 'nplurals=N; plural=EXPRESSION;'";
        return std::nullopt;
    }
    int count = 0;
    for (char ch : *np) {
        if (ch == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(ch)) || count > 10) {
            error = fmt::format("plural rule: nplurals '{}' is not a count from 1 to 10", *np);
            return std::nullopt;
        }
        count = count * 10 + (ch - '0');
    }
    if (count < 1 || count > 10) {
        error = fmt::format("plural rule: nplurals '{}' is not a count from 1 to 10", *np);
        return std::nullopt;
    }
    PluralForms p;
    p.nplurals_ = count;
    p.nodes_.clear();
    p.root_ = -1;
    PluralParser parser(*rule, p);
    if (!parser.parse(error)) return std::nullopt;
    // Every real rule repeats within the first thousand counts (it looks at n%10, n%100 and small
    // n); a form it names that the language lacks is a mistake of the catalogue, so say so now.
    for (std::uint64_t n = 0; n <= 1000; ++n) {
        auto v = p.eval(p.root_, n);
        if (!v) {
            error = fmt::format("plural rule: divides by zero for n = {}", n);
            return std::nullopt;
        }
        if (*v >= std::uint64_t(count)) {
            error = fmt::format("plural rule: n = {} takes form {}, but there are only {}", n, *v, count);
            return std::nullopt;
        }
    }
    return p;
}

int PluralForms::index(std::uint64_t n) const {
    auto v = eval(root_, n);
    // Past the checked counts a rule can still go wrong (it never does for real languages): the
    // last form is the closest to "many".
    if (!v || *v >= std::uint64_t(nplurals_)) return nplurals_ - 1;
    return int(*v);
}

std::optional<std::uint64_t> PluralForms::eval(int i, std::uint64_t n) const {
    const Node& x = nodes_[std::size_t(i)];
    auto both = [&](auto f) -> std::optional<std::uint64_t> {
        auto a = eval(x.a, n);
        if (!a) return std::nullopt;
        auto b = eval(x.b, n);
        if (!b) return std::nullopt;
        return f(*a, *b);
    };
    switch (x.op) {
        case Node::Num: return x.value;
        case Node::N: return n;
        case Node::Not: {
            auto a = eval(x.a, n);
            if (!a) return std::nullopt;
            return std::uint64_t(*a == 0);
        }
        case Node::Mul: return both([](auto a, auto b) { return a * b; });
        case Node::Div:
        case Node::Mod: {
            auto a = eval(x.a, n);
            auto b = eval(x.b, n);
            if (!a || !b || *b == 0) return std::nullopt;
            return x.op == Node::Div ? *a / *b : *a % *b;
        }
        case Node::Add: return both([](auto a, auto b) { return a + b; });
        case Node::Sub: return both([](auto a, auto b) { return a - b; });
        case Node::Lt: return both([](auto a, auto b) { return std::uint64_t(a < b); });
        case Node::Gt: return both([](auto a, auto b) { return std::uint64_t(a > b); });
        case Node::Le: return both([](auto a, auto b) { return std::uint64_t(a <= b); });
        case Node::Ge: return both([](auto a, auto b) { return std::uint64_t(a >= b); });
        case Node::Eq: return both([](auto a, auto b) { return std::uint64_t(a == b); });
        case Node::Ne: return both([](auto a, auto b) { return std::uint64_t(a != b); });
        case Node::And: {
            auto a = eval(x.a, n);
            if (!a) return std::nullopt;
            if (*a == 0) return 0;
            auto b = eval(x.b, n);
            if (!b) return std::nullopt;
            return std::uint64_t(*b != 0);
        }
        case Node::Or: {
            auto a = eval(x.a, n);
            if (!a) return std::nullopt;
            if (*a != 0) return 1;
            auto b = eval(x.b, n);
            if (!b) return std::nullopt;
            return std::uint64_t(*b != 0);
        }
        case Node::Cond: {
            auto c = eval(x.a, n);
            if (!c) return std::nullopt;
            return eval(*c ? x.b : x.c, n);
        }
    }
    return std::nullopt;
}

}  // namespace ash::i18n
