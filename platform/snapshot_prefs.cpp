// Snapshot preference store: one text for the whole store; see the header.
#include "platform/snapshot_prefs.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Keeps the preferences in a map in memory and saves them by turning the whole map into one
// checked text. Loading goes the other way: the constructor reads the text, Decode verifies it,
// and only a fully valid result becomes the map. Reads are answered from memory alone. A change
// edits the map first and then calls StoreOrUndo, which writes at once outside a batch and leaves
// the write to the commit inside one. When the storage refuses a write, the map goes back to the
// values held before the change or before the batch.
constexpr std::string_view kHeader = "nitrolanes-prefs 1";

// FNV-1a, 32 bits: enough to tell a text cut short or edited by hand.
std::uint32_t Checksum(std::string_view text) {
    std::uint32_t h = 2166136261u;
    // Read as unsigned char, so that bytes from 0x80 up give the same sum whether or not plain
    // char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that both halves are indexes from 0 to 15: 'J' is 0x4a and gives "4a".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Takes lowercase digits only, as Hex writes them; 'A' gives -1 like any other foreign character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Hex: "4a" gives 4 * 16 + 10 = 74, the byte 'J'. An odd length or a foreign digit yields
// nothing, while empty input yields an empty string, which is a valid key.
std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

template <class T>
std::optional<T> Number(std::string_view text, int base = 10) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole word must be the number: "12x" stops early and is refused, and so is a value that
    // does not fit T.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The bits of a float and back (std::bit_cast, which the web toolchain lacks).
std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float BitsFloat(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Splits at each single blank and keeps empty words, so the line of an empty key, "i  5", still
// gives three words: "i", "" and "5".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t blank = line.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        words.push_back(line.substr(start, end - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return words;
}

}  // namespace

// The map is ordered by key, so the lines come out in key order. The key "a" with 1.5f becomes "f
// 61 3fc00000"; writing the bits avoids any rounding through decimal text.
std::string SnapshotPreferenceStore::Encode(const Values& values) {
    std::string text(kHeader);
    text += '\n';
    char number[32];
    for (const auto& [key, v] : values) {
        if (v.isFloat) {
            std::snprintf(number, sizeof number, "%08x", FloatBits(v.f));
            text += "f " + Hex(key) + " " + number + "\n";
        } else {
            text += "i " + Hex(key) + " " + std::to_string(v.i) + "\n";
        }
    }
    // Summed before the last line is added; Decode sums the same range, up to where that line
    // starts.
    std::snprintf(number, sizeof number, "%08x", Checksum(text));
    text += "end " + std::to_string(values.size()) + " " + number + "\n";
    return text;
}

std::optional<SnapshotPreferenceStore::Values> SnapshotPreferenceStore::Decode(std::string_view text, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<Values> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (text.substr(0, kHeader.size() + 1) != std::string(kHeader) + "\n") return fail("not a preference text");
    Values values;
    std::size_t pos = kHeader.size() + 1;
    int lineNumber = 1;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) return fail("cut short");
        const std::string_view line = text.substr(pos, newline - pos);
        ++lineNumber;
        const std::vector<std::string_view> w = Words(line);
        if (w.size() == 3 && w[0] == "end") {
            const auto count = Number<std::size_t>(w[1]);
            const auto sum = Number<std::uint32_t>(w[2], 16);
            if (!count || *count != values.size()) return fail("wrong key count");
            if (!sum || *sum != Checksum(text.substr(0, pos))) return fail("wrong checksum");
            // The checksum does not cover what follows the last line, so anything there has to be
            // refused separately.
            if (newline + 1 != text.size()) return fail("text after the end");
            return values;
        }
        const std::string bad = "bad line " + std::to_string(lineNumber);
        if (w.size() != 3 || (w[0] != "i" && w[0] != "f")) return fail(bad);
        auto key = Unhex(w[1]);
        // Encode writes each key once, so a repeated key means damage; the emplace below would
        // silently keep the first value.
        if (!key || values.count(*key)) return fail(bad);
        Value v;
        if (w[0] == "i") {
            const auto i = Number<int>(w[2]);
            if (!i) return fail(bad);
            v.i = *i;
        } else {
            const auto bits = Number<std::uint32_t>(w[2], 16);
            // Encode pads the bits to eight digits, so a word of another length is refused even if
            // it parses.
            if (!bits || w[2].size() != 8) return fail(bad);
            v.isFloat = true;
            v.f = BitsFloat(*bits);
        }
        values.emplace(std::move(*key), v);
        pos = newline + 1;
    }
    return fail("cut short");
}

// A missing text is no error and leaves the store empty. A damaged one leaves it empty too, and
// movedAsideTo_ is set only after the copy was written.
SnapshotPreferenceStore::SnapshotPreferenceStore(SnapshotStorage& storage, std::string name, std::string timestamp, Log& log)
    : storage_(storage), name_(std::move(name)), log_(log) {
    const std::optional<std::string> text = storage_.Read(name_);
    if (!text) return;
    std::string why;
    if (auto values = Decode(*text, &why)) {
        values_ = std::move(*values);
        return;
    }
    const std::string aside = name_ + ".broken-" + timestamp;
    if (storage_.Write(aside, *text)) {
        movedAsideTo_ = aside;
        log_.Error("preferences: could not read '" + name_ + "' (" + why + "); kept it as '" + aside +
                   "' and started a fresh profile");
    } else {
        log_.Error("preferences: could not read '" + name_ + "' (" + why + ") nor keep a copy of it as '" + aside +
                   "'; the damaged text stays until the first save replaces it");
    }
}

int SnapshotPreferenceStore::GetInt(std::string_view key, int def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    return it->second.isFloat ? FloatAsInt(it->second.f, def) : it->second.i;
}

float SnapshotPreferenceStore::GetFloat(std::string_view key, float def) {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    return it->second.isFloat ? it->second.f : IntAsFloat(it->second.i);
}

bool SnapshotPreferenceStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

// Writes the whole map without looking at inBatch_; on a refusal the caller must restore values_.
bool SnapshotPreferenceStore::Store() {
    if (storage_.Write(name_, Encode(values_))) {
        problem_ = SaveProblem::None;
        return true;
    }
    // The browser's storage is full or switched off: as good as a full disk.
    problem_ = SaveProblem::DiskFull;
    log_.Error("preferences: the browser refused to store '" + name_ + "' (storage full or switched off); kept the old values");
    return false;
}

bool SnapshotPreferenceStore::StoreOrUndo(const std::function<void()>& undo) {
    if (inBatch_) return true;  // stored when the batch commits
    if (Store()) return true;
    undo();
    return false;
}

bool SnapshotPreferenceStore::WriteInt(std::string_view key, int value) {
    // Only the first change of a batch takes this copy, and before it edits the map; a later copy
    // would make a rollback stop halfway.
    if (inBatch_ && !beforeBatch_) beforeBatch_ = values_;
    // Inside a batch StoreOrUndo does not run the undo, so copying the map for it is skipped.
    const Values before = inBatch_ ? Values{} : values_;
    values_[std::string(key)] = Value{false, value, 0.0f};
    return StoreOrUndo([&] { values_ = before; });
}

bool SnapshotPreferenceStore::WriteFloat(std::string_view key, float value) {
    if (inBatch_ && !beforeBatch_) beforeBatch_ = values_;
    const Values before = inBatch_ ? Values{} : values_;
    values_[std::string(key)] = Value{true, 0, value};
    return StoreOrUndo([&] { values_ = before; });
}

bool SnapshotPreferenceStore::RemoveKey(std::string_view key) {
    const auto it = values_.find(key);
    // Removing an absent key succeeds without a write, and in a batch without a copy, so it alone
    // gives the commit nothing to store.
    if (it == values_.end()) return true;
    if (inBatch_ && !beforeBatch_) beforeBatch_ = values_;
    const Values before = inBatch_ ? Values{} : values_;
    values_.erase(std::string(key));
    return StoreOrUndo([&] { values_ = before; });
}

bool SnapshotPreferenceStore::RemoveAll() {
    if (inBatch_ && !beforeBatch_) beforeBatch_ = values_;
    Values before;
    // The swap takes the old values without copying them; in a batch beforeBatch_ already holds
    // them.
    if (!inBatch_) before.swap(values_);
    values_.clear();
    return StoreOrUndo([&] { values_ = std::move(before); });
}

bool SnapshotPreferenceStore::BeginTransaction() {
    inBatch_ = true;
    beforeBatch_.reset();
    return true;
}

bool SnapshotPreferenceStore::CommitTransaction() {
    inBatch_ = false;
    if (!beforeBatch_) return true;  // nothing changed
    if (Store()) {
        beforeBatch_.reset();
        return true;
    }
    // The batch is given up as a whole: every change since its start leaves memory too.
    values_ = std::move(*beforeBatch_);
    beforeBatch_.reset();
    return false;
}

void SnapshotPreferenceStore::RollbackTransaction() {
    if (beforeBatch_) values_ = std::move(*beforeBatch_);
    // An optional that was moved from still counts as holding a value, so it is emptied
    // explicitly.
    beforeBatch_.reset();
    inBatch_ = false;
}

}  // namespace engine
