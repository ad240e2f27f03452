#pragma once
// The persistent preference store: whole numbers and floats under case-sensitive string keys.
// A file in the user's data folder; writing replaces it atomically (temporary file, flush,
// rename), so a crash at any moment leaves the old or the new file whole.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ash {

class Prefs {
public:
    // No file: an in-memory store (tests). save() then does nothing and succeeds.
    Prefs() = default;
    // Reads `file` if it exists. A missing file is an empty store; an unreadable one is an empty
    // store and one error in the log. A damaged one keeps every key that reads (none when it is
    // not one JSON object), logs one error naming the rest, and is copied to damagedCopy() before
    // the first save replaces it.
    explicit Prefs(std::string file);

    // Settings take a few hundred bytes: a larger file is refused, not read whole.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // $ASHGROVE_DATA_DIR, else $XDG_DATA_HOME/ashgrove, else ~/.local/share/ashgrove.
    static std::string defaultFolder();
    static std::string defaultFile() { return defaultFolder() + "/prefs.json"; }

    int getInt(std::string_view key, int fallback) const;        // fallback when absent or a float
    float getFloat(std::string_view key, float fallback) const;  // fallback when absent; an int reads as a float
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the store to its file. False (and one error in the log) when it could not.
    bool save();
    // Something was set or deleted since the file was read or last written.
    bool hasUnsavedChanges() const { return unsaved_; }
    const std::string& file() const { return file_; }
    std::string damagedCopy() const { return file_ + ".damaged"; }
    std::size_t size() const { return values_.size(); }
    // The file's text for the current values: one JSON object, ints as whole numbers, floats
    // always with a fraction or exponent (3.0 stays a float).
    std::string toJson() const;

private:
    std::string file_;
    bool unsaved_ = false;
    std::optional<std::string> damaged_;  // the text of a damaged file, until it is kept beside the new one
    std::map<std::string, std::variant<int, float>, std::less<>> values_;
};

}  // namespace ash
