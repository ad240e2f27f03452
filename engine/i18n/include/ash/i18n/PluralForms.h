#pragma once
// The "Plural-Forms" header of a catalogue: how many forms a language has and which one a count
// takes, as a C expression of n ("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::i18n {

class PluralForms {
public:
    // English and the languages without a header: one thing, many things.
    PluralForms();
    // nullopt with `error` set when the header is not a well-formed rule, or when the rule picks
    // a form the language does not have for some small count.
    static std::optional<PluralForms> parse(std::string_view header, std::string& error);

    int count() const { return nplurals_; }
    // The form for n, always below count().
    int index(std::uint64_t n) const;

    // Deeper nesting than this is refused: a rule is a line, and evaluation recurses.
    static constexpr int kMaxDepth = 64;

private:
    struct Node {
        enum Op : std::uint8_t { Num, N, Not, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, Cond } op = Num;
        std::uint64_t value = 0;  // Num
        int a = -1, b = -1, c = -1;
    };
    friend class PluralParser;
    int nplurals_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
    // nullopt on a division by zero.
    std::optional<std::uint64_t> eval(int node, std::uint64_t n) const;
};

}  // namespace ash::i18n
