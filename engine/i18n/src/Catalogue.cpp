#include <ash/i18n/Catalogue.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>

namespace ash::i18n {

namespace {

std::string key(std::string_view context, std::string_view id) {
    std::string k;
    k.reserve(context.size() + 1 + id.size());
    k.append(context);
    k.push_back('\4');  // gettext's own separator: no message contains it
    k.append(id);
    return k;
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + std::size_t(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One entry as it is read: which keyword the last string belongs to, and where.
struct Pending {
    Message m;
    bool hasId = false, hasPlural = false, hasContext = false;
    bool plainStr = false;  // msgstr without an index
    int strings = 0;        // msgstr keywords seen
    std::string* last = nullptr;
    bool started() const { return hasId || hasContext; }
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool run(std::vector<Message>& out, std::string& error) {
        std::size_t pos = 0;
        while (pos <= text_.size() && error_.empty()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos, end - pos);
            ++lineNo_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            handle(line, out);
            if (end == text_.size()) break;
            pos = end + 1;
        }
        if (error_.empty()) finish(out, true);
        if (!error_.empty()) {
            error = error_;
            return false;
        }
        return true;
    }

private:
    std::string_view text_;
    int lineNo_ = 0;
    std::string error_;
    Pending p_;
    std::vector<std::string> notes_;
    bool fuzzyNext_ = false;

    void fail(const std::string& what) {
        if (error_.empty()) error_ = fmt::format("line {}: {}", lineNo_, what);
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }

    // A quoted string with C escapes, appended to `out`; the rest of the line must be empty.
    bool readString(std::string_view s, std::string& out) {
        s = trim(s);
        if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
            fail("a quoted string is expected");
            return false;
        }
        s = s.substr(1, s.size() - 2);
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                fail("a quote inside a string must be written \\\"");
                return false;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (++i >= s.size()) {
                fail("the string ends in a lone backslash");
                return false;
            }
            switch (char e = s[i]) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'a': out.push_back('\a'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'v': out.push_back('\v'); break;
                case '\\': case '"': case '\'': case '?': out.push_back(e); break;
                case 'x': {
                    unsigned v = 0;
                    int digits = 0;
                    while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) && digits < 2) {
                        char h = s[++i];
                        v = v * 16 + unsigned(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : std::tolower(h) - 'a' + 10);
                        ++digits;
                    }
                    if (digits == 0) {
                        fail("\\x needs a hexadecimal digit");
                        return false;
                    }
                    out.push_back(char(v));
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned v = unsigned(e - '0');
                        for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k)
                            v = v * 8 + unsigned(s[++i] - '0');
                        if (v > 0xFF) {
                            fail("an octal escape is above \\377");
                            return false;
                        }
                        out.push_back(char(v));
                        break;
                    }
                    fail(fmt::format("unknown escape \\{}", e));
                    return false;
            }
        }
        return true;
    }

    // Ends the entry being read (at a new entry's start, or at the end of the file).
    void finish(std::vector<Message>& out, bool atEnd) {
        if (!p_.started()) return;  // comments with nothing after them are harmless
        if (p_.strings == 0) {
            fail(atEnd ? "the file ends before the msgstr of the last message" : "a message has no msgstr");
            return;
        }
        if (p_.hasPlural && p_.plainStr) {
            fail("a message with msgid_plural needs msgstr[0], msgstr[1], ...");
            return;
        }
        if (!p_.hasPlural && !p_.plainStr) {
            fail("msgstr[N] without msgid_plural");
            return;
        }
        out.push_back(std::move(p_.m));
        p_ = Pending{};
    }

    void startEntry(std::vector<Message>& out) {
        if (p_.strings > 0) finish(out, false);
        if (!error_.empty()) return;
        if (!p_.started()) {
            p_.m.fuzzy = fuzzyNext_;
            p_.m.notes = std::move(notes_);
            p_.m.line = lineNo_;
            fuzzyNext_ = false;
            notes_.clear();
        }
    }

    void handle(std::string_view line, std::vector<Message>& out) {
        std::string_view t = trim(line);
        if (t.empty()) return;
        if (t.front() == '#') {
            // A comment after a complete message belongs to the next one.
            if (p_.strings > 0) finish(out, false);
            if (t.starts_with("#~")) return;  // obsolete messages are history, not translations
            if (t.starts_with("#,")) {
                std::string_view flags = t.substr(2);
                std::size_t at = 0;
                while (at < flags.size()) {
                    std::size_t comma = flags.find(',', at);
                    if (comma == std::string_view::npos) comma = flags.size();
                    if (trim(flags.substr(at, comma - at)) == "fuzzy") fuzzyNext_ = true;
                    at = comma + 1;
                }
            } else if (t.starts_with("#.")) {
                notes_.emplace_back(trim(t.substr(2)));
            }
            return;
        }
        if (t.front() == '"') {
            if (!p_.last) {
                fail("a string with no keyword before it");
                return;
            }
            readString(t, *p_.last);
            return;
        }
        std::size_t sp = 0;
        while (sp < t.size() && t[sp] != ' ' && t[sp] != '\t' && t[sp] != '"') ++sp;
        std::string_view word = t.substr(0, sp);
        std::string_view rest = t.substr(sp);
        if (word == "msgctxt") {
            startEntry(out);
            if (p_.hasContext || p_.hasId) return fail("msgctxt must come first in its message");
            p_.hasContext = true;
            p_.last = &p_.m.context;
        } else if (word == "msgid") {
            startEntry(out);
            if (p_.hasId) return fail("a second msgid in one message");
            p_.hasId = true;
            if (!p_.hasContext) p_.m.line = lineNo_;
            p_.last = &p_.m.id;
        } else if (word == "msgid_plural") {
            if (!p_.hasId || p_.strings > 0) return fail("msgid_plural must follow its msgid");
            if (p_.hasPlural) return fail("a second msgid_plural in one message");
            p_.hasPlural = true;
            p_.last = &p_.m.idPlural;
        } else if (word == "msgstr") {
            if (!p_.hasId) return fail("msgstr before its msgid");
            if (p_.strings > 0 && !p_.plainStr) return fail("msgstr and msgstr[N] in one message");
            if (p_.strings > 0) return fail("a second msgstr in one message");
            p_.plainStr = true;
            p_.strings = 1;
            p_.m.strings.emplace_back();
            p_.last = &p_.m.strings.back();
        } else if (word.starts_with("msgstr[")) {
            if (!p_.hasId) return fail("msgstr before its msgid");
            if (p_.plainStr) return fail("msgstr and msgstr[N] in one message");
            std::string_view num = word.substr(7);
            if (num.empty() || num.back() != ']') return fail(fmt::format("bad keyword '{}'", word));
            num.remove_suffix(1);
            int n = 0;
            for (char c : num) {
                if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100) return fail(fmt::format("bad keyword '{}'", word));
                n = n * 10 + (c - '0');
            }
            if (num.empty() || n != p_.strings)
                return fail(fmt::format("msgstr[{}] where msgstr[{}] is expected", n, p_.strings));
            ++p_.strings;
            p_.m.strings.emplace_back();
            p_.last = &p_.m.strings.back();
        } else {
            return fail(fmt::format("unknown keyword '{}'", word));
        }
        readString(rest, *p_.last);
    }
};

}  // namespace

bool Message::translated() const {
    if (fuzzy || strings.empty()) return false;
    return std::none_of(strings.begin(), strings.end(), [](const std::string& s) { return s.empty(); });
}

std::optional<Catalogue> Catalogue::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = fmt::format("{} bytes is more than a catalogue may have ({})", text.size(), kMaxBytes);
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Catalogue c;
    std::vector<Message> all;
    Reader reader(text);
    if (!reader.run(all, error)) return std::nullopt;

    bool haveHeader = false;
    for (Message& m : all) {
        for (const std::string* s : {&m.context, &m.id, &m.idPlural})
            if (!validUtf8(*s)) {
                error = fmt::format("line {}: the text is not UTF-8", m.line);
                return std::nullopt;
            }
        for (const std::string& s : m.strings)
            if (!validUtf8(s)) {
                error = fmt::format("line {}: the translation is not UTF-8", m.line);
                return std::nullopt;
            }
        if (m.id.empty() && m.context.empty()) {
            if (haveHeader) {
                error = fmt::format("line {}: a second header entry", m.line);
                return std::nullopt;
            }
            haveHeader = true;
            c.header_ = m.strings.empty() ? std::string() : m.strings[0];
            continue;
        }
        std::string k = key(m.context, m.id);
        if (c.index_.count(k)) {
            error = fmt::format("line {}: \"{}\" is given twice", m.line, m.id);
            return std::nullopt;
        }
        c.index_.emplace(std::move(k), c.messages_.size());
        c.messages_.push_back(std::move(m));
    }

    const std::string type = lower(c.header("Content-Type"));
    if (auto at = type.find("charset="); at != std::string::npos) {
        std::string cs = type.substr(at + 8);
        cs = cs.substr(0, cs.find_first_of("; "));
        if (cs != "utf-8" && cs != "utf8" && cs != "ascii" && cs != "us-ascii") {
            error = fmt::format("the catalogue's charset is {}; only UTF-8 is read", cs);
            return std::nullopt;
        }
    }
    if (std::string rule = c.header("Plural-Forms"); !rule.empty()) {
        auto p = PluralForms::parse(rule, error);
        if (!p) return std::nullopt;
        c.plural_ = *p;
    }
    for (const Message& m : c.messages_)
        if (!m.idPlural.empty() && int(m.strings.size()) != c.plural_.count()) {
            error = fmt::format("line {}: \"{}\" has {} plural forms, the language has {}", m.line, m.id,
                                m.strings.size(), c.plural_.count());
            return std::nullopt;
        }
    return c;
}

std::optional<Catalogue> Catalogue::load(const Assets& assets, std::string_view path, std::string& error) {
    // Refuse a huge file before reading it when it lies on disk; a packaged file is read first.
    if (auto full = assets.fullPath(path)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(*full, ec);
        if (!ec && size > kMaxBytes) {
            error = fmt::format("{}: {} bytes is more than a catalogue may have ({})", path, size, kMaxBytes);
            return std::nullopt;
        }
    }
    std::string why;
    auto text = assets.readFile(path, &why);
    if (!text) {
        error = fmt::format("{}: {}", path, why.empty() ? "cannot be read" : why);
        return std::nullopt;
    }
    auto c = parse(*text, why);
    if (!c) error = fmt::format("{}: {}", path, why);
    return c;
}

const Message* Catalogue::lookup(std::string_view id, std::string_view context) const {
    auto it = index_.find(key(context, id));
    if (it == index_.end()) return nullptr;
    const Message& m = messages_[it->second];
    return m.translated() ? &m : nullptr;
}

const std::string* Catalogue::find(std::string_view id, std::string_view context) const {
    const Message* m = lookup(id, context);
    return m && m->idPlural.empty() ? &m->strings[0] : nullptr;
}

std::string_view Catalogue::text(std::string_view id, std::string_view context) const {
    const std::string* s = find(id, context);
    return s ? std::string_view(*s) : id;
}

std::string_view Catalogue::plural(std::string_view id, std::string_view idPlural, std::uint64_t n,
                                   std::string_view context) const {
    const Message* m = lookup(id, context);
    if (m && !m->idPlural.empty()) return m->strings[std::size_t(plural_.index(n))];
    return n == 1 ? id : idPlural;
}

std::string Catalogue::header(std::string_view field) const {
    std::string_view h = header_;
    std::size_t pos = 0;
    while (pos < h.size()) {
        std::size_t end = h.find('\n', pos);
        if (end == std::string_view::npos) end = h.size();
        std::string_view line = h.substr(pos, end - pos);
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':') {
            std::string_view v = line.substr(field.size() + 1);
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\r')) v.remove_suffix(1);
            return std::string(v);
        }
        pos = end + 1;
    }
    return {};
}

}  // namespace ash::i18n
