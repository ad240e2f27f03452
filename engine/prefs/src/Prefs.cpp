#include <ash/prefs/Prefs.h>

#include <ash/files/Files.h>
#include <ash/files/JsonNumber.h>
#include <ash/log/Log.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ash {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string errnoText(int err) { return std::generic_category().message(err); }

// JSON strings must be valid UTF-8; a key that is not would make the whole file unwritable.
bool validKey(std::string_view key) {
    try {
        (void)json(std::string(key)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// The shortest decimal that reads back as the same float, so the file shows 3.5, not
// 3.5000000000000000; whole values keep a ".0" (the JSON writer adds it) so they stay floats.
double floatForFile(float f) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    if (res.ec == std::errc() && std::from_chars(buf, res.ptr, d).ec == std::errc() && float(d) == f) return d;
    return double(f);
}

// The temporary file of this process beside `file`. Named after the process so two writers never
// share one, and so a leftover of a killed writer can be recognised.
std::string tempName(const std::string& file) { return file + ".tmp." + std::to_string(::getpid()); }

// Removes temporary files left beside `file` by writers that died before renaming them.
void removeStaleTemps(const std::string& file) {
    fs::path p(file);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string prefix = p.filename().string() + ".tmp.";
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view digits = std::string_view(name).substr(prefix.size());
        long pid = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || pid <= 0) continue;
        if (pid == ::getpid()) continue;
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH) {
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself is already atomic
    ::close(fd);
}

// Fills `out` from the file's text. False with the reason when the text is not one JSON object;
// otherwise every key whose value is a number that fits its type is kept, and the others are
// named in `skipped`.
template <class Values>
bool readValues(const std::string& text, Values& out, std::string& why, std::vector<std::string>& skipped) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = text.empty() ? "empty file" : "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (auto& [key, v] : doc.items()) {
        const auto whole = jsonnum::wholeNumber<int>(v);
        if (whole) {
            out[key] = *whole;
        } else if (v.is_number_float()) {
            const auto f = jsonnum::number<float>(v);
            if (f)
                out[key] = *f;
            else
                skipped.push_back("\"" + key + "\" is out of range");
        } else {
            skipped.push_back("\"" + key + (v.is_number() ? "\" is out of range" : "\" is not a number"));
        }
    }
    return true;
}
}  // namespace

std::string Prefs::defaultFolder() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    if (std::string d = env("ASHGROVE_DATA_DIR"); !d.empty()) return d;
    // Relative XDG paths are invalid and must be ignored.
    if (std::string x = env("XDG_DATA_HOME"); !x.empty() && x.front() == '/') return x + "/ashgrove";
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return home + "/.local/share/ashgrove";
}

Prefs::Prefs(std::string file) : file_(std::move(file)) {
    removeStaleTemps(file_);

    // Non-blocking, so a FIFO at the path cannot hold start-up; only a regular file is read.
    std::string error;
    auto text = files::readLimited(file_, error, {.limit = kMaxFileBytes});
    if (!text) {
        if (errno == ENOENT) return;  // never saved yet
        log::error("Preferences: " + error + "; starting with empty preferences");
        return;
    }

    std::string why;
    std::vector<std::string> skipped;
    if (!readValues(*text, values_, why, skipped)) {
        values_.clear();
        damaged_ = std::move(*text);
        log::error("Preferences: " + file_ + " is damaged (" + why + "); starting with empty preferences; it is kept as " +
                   damagedCopy() + " at the next save");
        return;
    }
    if (!skipped.empty()) {
        damaged_ = std::move(*text);
        std::string list;
        for (const auto& k : skipped) list += (list.empty() ? "" : ", ") + k;
        log::error("Preferences: " + file_ + " is partly damaged (" + list + "); kept the other " +
                   std::to_string(values_.size()) + " settings; the file is kept as " + damagedCopy() + " at the next save");
    }
}

int Prefs::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    // A whole number written by hand where a float is kept ("Bright": 2) means 2.0.
    return float(std::get<int>(it->second));
}

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::setInt(std::string_view key, int value) {
    if (!validKey(key)) {
        log::error("Preferences: refused a key that is not valid UTF-8");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
}

void Prefs::setFloat(std::string_view key, float value) {
    if (!validKey(key)) {
        log::error("Preferences: refused a key that is not valid UTF-8");
        return;
    }
    // JSON has no NaN or infinity; storing one would make the file unreadable.
    if (!std::isfinite(value)) {
        log::error("Preferences: refused a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        unsaved_ = true;
    }
}

void Prefs::deleteAll() {
    unsaved_ = unsaved_ || !values_.empty();
    values_.clear();
}

std::string Prefs::toJson() const {
    json doc = json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc[key] = *i;
        else
            doc[key] = floatForFile(std::get<float>(v));
    }
    return doc.dump(2) + "\n";
}

bool Prefs::save() {
    if (file_.empty()) return true;

    auto fail = [&](const std::string& what, int err) {
        log::error("Preferences: cannot write " + file_ + ": " + what + " (" + errnoText(err) + ")");
        return false;
    };

    // Only a regular file is replaced: a FIFO, device, folder or link at the path stays as it is.
    if (struct stat st {}; ::lstat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log::error("Preferences: cannot write " + file_ + ": not a regular file");
        return false;
    }

    fs::path target(file_);
    fs::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create the folder " + dir.string(), ec.value());
    }

    // A damaged file is kept beside the new one, so no setting it held is lost for good.
    if (damaged_) {
        std::string error;
        if (!files::writeReplacing(damagedCopy(), *damaged_, error)) {
            log::error("Preferences: not saved, the damaged " + file_ + " would be lost: " + error);
            return false;
        }
        damaged_.reset();
    }

    std::string text = toJson();
    // A file that could not be read back would lose every setting at the next start.
    if (text.size() > kMaxFileBytes) return fail("the store has grown past " + std::to_string(kMaxFileBytes) + " bytes", EFBIG);
    std::string tmp = tempName(file_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp, errno);
    bool ok = writeAll(fd, text);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail("writing failed", err);
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace the old file", err);
    }
    syncFolder(dir);
    unsaved_ = false;
    return true;
}

}  // namespace ash
