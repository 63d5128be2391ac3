/*
 * Turns a level and its winning run into one JSON text, and reads such a text back with its keys
 * and values checked. Reading goes from the outside in: size, JSON, tag and version, then names
 * and pieces, then the proof run's hex. The import functions add two gates after that,
 * check_level() and then the caller's proof function, so a level that merely reads well may still
 * be refused there. The first failure stops the work and leaves its cause in `reason`, to which
 * the outer functions add where it happened.
 */
#include "workshop/level_file.h"

#include <cmath>
#include <regex>

#include "engine/files/regular_file.h"
#include "workshop/level_scene.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Counted in bytes, so a two-byte letter counts twice. It limits names and single text values, and
// cuts quoted input short in messages. name_problem() spells the 80 out in its text, so change
// both together.
constexpr size_t kMaxNameBytes = 80;
// read_fields() spells this 16 out in its message.
constexpr size_t kMaxFields = 16;

// The words the reader accepts. level_to_json() writes those of piece_kind_name(), so the two sets
// must agree or a written level cannot be read back.
const std::pair<const char*, PieceKind> kKinds[] = {
    {"wall", PieceKind::Wall}, {"piece", PieceKind::Prefab}, {"star", PieceKind::Star},
    {"heart", PieceKind::Heart}, {"hole", PieceKind::Hole},  {"ball", PieceKind::Ball},
};

// Unsigned bytes keep both indexes within 0 to 15, also from 0x80 up. The byte 0x4A becomes "4a",
// in the lower case that from_hex() insists on.
std::string to_hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The inverse of to_hex(): "4a" gives 4 * 16 + 10 = 74, while "4A" and odd lengths fail. An empty
// text succeeds with no bytes, so the caller tests for that itself. After a failure `bytes` may
// hold the part decoded so far.
bool from_hex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2) return false;
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

/// Only these keys, each of them there: a key the game does not know is a mistake, not ignored.
bool has_keys(const json& j, std::initializer_list<const char*> keys, size_t optional_from, std::string& missing) {
    if (!j.is_object()) return (missing = "not an object", false);
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) return (missing = "unknown key \"" + key + "\"", false);
    }
    // The first `optional_from` keys are required and the rest may be absent, so the order of the
    // list matters: read_piece() passes 3, which demands kind, x and y but not degrees.
    size_t i = 0;
    for (const char* k : keys)
        if (i++ < optional_from && !j.contains(k)) return (missing = std::string("no \"") + k + "\"", false);
    return true;
}

// The range is tested as a double, before narrowing to float. NaN would slip through both
// comparisons, hence isfinite(). `out` changes only on success, so a caller's default survives a
// refusal.
bool finite_number(const json& j, float low, float high, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v) || v < low || v > high) return false;
    out = static_cast<float>(v);
    return true;
}

/// A field value a piece may take: a number, a text, a flag, or a list of those (a point). Never
/// an object: that is how a button's list of operations is written, and a shared level runs none.
/// Whether `text` is well-formed UTF-8 (no stray, cut or overlong sequences, no surrogates):
/// a level's names and texts are written out as JSON, which holds nothing else.
bool is_utf8(std::string_view text) {
    // Each turn takes one character: the lead byte tells how many bytes follow, and their low six
    // bits are joined to its own. 0xC3 0xA9 has one extra byte and gives (3 << 6) | 0x29 = 0xE9.
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        // The 9 stands for a byte that cannot start a character. The subtraction cannot wrap, as i
        // is below the size here.
        if (extra == 9 || extra > text.size() - i - 1) return false;  // a stray byte, or cut short
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length. 0xC0 0x80 decodes to 0, below the 0x80 that
        // two bytes must reach, so it is refused as overlong.
        static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool plain_scalar(const json& v) {
    return v.is_number() || v.is_boolean() || (v.is_string() && is_utf8(v.get_ref<const std::string&>()));
}

// Lists are one level deep, since plain_scalar() refuses a list within a list. Null and objects
// fail in both places; an empty list passes.
bool plain_value(const json& v) {
    if (v.is_array()) {
        if (v.size() > 8) return false;
        for (auto& e : v)
            if (!plain_scalar(e)) return false;
        return true;
    }
    return plain_scalar(v);
}

// `out` is assigned only after every field has passed, so a piece never holds a half-checked set.
bool read_fields(const json& j, json& out, std::string& reason) {
    if (!j.is_object() || j.size() > kMaxFields) return (reason = "fields: not an object of at most 16 fields", false);
    for (auto& [k, v] : j.items())
        if (std::string problem = field_problem(k, v); !problem.empty()) return (reason = "fields: " + problem, false);
    out = j;
    return true;
}

// The key check comes first because indexing a const json object with an absent key is undefined.
// Optional values that are absent leave what EditPiece starts with.
bool read_piece(const json& j, const fs::path& data_dir, EditPiece& p, std::string& reason) {
    if (!has_keys(j, {"kind", "x", "y", "degrees", "length", "prefab", "fields"}, 3, reason)) return false;
    bool kind_known = false;
    // A kind that is not a text equals none of the names, so it needs no type test of its own.
    for (auto& [name, kind] : kKinds)
        if (j["kind"] == name) p.kind = kind, kind_known = true;
    if (!kind_known) return (reason = "kind: not wall, piece, star, heart, hole or ball", false);
    // A coarse bound, wider than the board: x = 50 reads well here, and check_level() later
    // reports the piece as outside the walls.
    if (!finite_number(j["x"], -100, 100, p.x) || !finite_number(j["y"], -100, 100, p.y))
        return (reason = "x, y: not numbers within the board's reach", false);
    if (j.contains("degrees") && !finite_number(j["degrees"], -360, 360, p.degrees))
        return (reason = "degrees: not a number from -360 to 360", false);
    if (j.contains("length") && !finite_number(j["length"], 0.1f, 20, p.length))
        return (reason = "length: not a number from 0.1 to 20", false);
    if (p.kind == PieceKind::Prefab) {
        if (!j.contains("prefab") || !j["prefab"].is_string()) return (reason = "prefab: missing", false);
        p.prefab = j["prefab"].get<std::string>();
        // The name later becomes part of a file path, so it has to pass here before anything
        // builds that path.
        if (!is_piece_prefab(data_dir, p.prefab))
            return (reason = "prefab: \"" + p.prefab.substr(0, kMaxNameBytes) + "\" is not a piece prefab of the game", false);
    } else if (j.contains("prefab")) {
        return (reason = "prefab: only a piece has one", false);
    }
    if (j.contains("fields") && !read_fields(j["fields"], p.fields, reason)) return false;
    return true;
}

bool read_name(const json& j, const char* key, std::string& out, std::string& reason) {
    if (!j.contains(key) || !j[key].is_string()) return (reason = std::string("name.") + key + ": not a text", false);
    out = j[key].get<std::string>();
    if (std::string problem = name_problem(out); !problem.empty())
        return (reason = std::string("name.") + key + ": " + problem, false);
    return true;
}

}  // namespace

// The whole key must match: an optional path of one to four child names ending in ':', then the
// class and field. "Panel/Face:Box.size" fits, "Box" alone does not. An accepted key is thus at
// most 247 bytes long. The pattern is static so that it is compiled once.
std::string field_problem(const std::string& key, const json& value) {
    static const std::regex pattern(
        "([A-Za-z0-9_]{1,40}(/[A-Za-z0-9_]{1,40}){0,3}:)?[A-Za-z_][A-Za-z0-9_]{0,40}\\.[A-Za-z_][A-Za-z0-9_]{0,40}");
    if (!std::regex_match(key, pattern)) return "\"" + key.substr(0, kMaxNameBytes) + "\" is not CLASS.FIELD";
    if (!plain_value(value) || (value.is_string() && value.get<std::string>().size() > kMaxNameBytes))
        return key + ": not a number, text, flag or short list";
    return {};
}

// Unsigned bytes matter here: as signed values, the bytes of accented letters would be negative
// and count as control characters. An empty name passes.
std::string name_problem(const std::string& name) {
    if (name.size() > kMaxNameBytes) return "longer than 80 bytes";
    for (unsigned char c : name)
        if (c < 0x20) return "holds a control character";
    if (!is_utf8(name)) return "is not UTF-8 text";
    return {};
}

// Writes only keys that read_piece() accepts for the kind: length for walls, prefab for prefab
// pieces, fields when there are some. my_level_key() hashes this output, so a change of layout or
// rounding also changes the keys of levels.
json level_to_json(const EditState& level) {
    json pieces = json::array();
    for (auto& p : level.pieces) {
        json j = {{"kind", piece_kind_name(p.kind)}, {"x", grid_value(p.x)}, {"y", grid_value(p.y)},
                  {"degrees", grid_value(p.degrees)}};
        if (p.kind == PieceKind::Wall) j["length"] = grid_value(p.length);
        if (p.kind == PieceKind::Prefab) j["prefab"] = p.prefab;
        if (!p.fields.empty()) j["fields"] = p.fields;
        pieces.push_back(j);
    }
    return {{"name", {{"en", level.name_en}, {"tr", level.name_tr}}}, {"pieces", pieces}};
}

bool level_from_json(const json& j, const fs::path& data_dir, EditState& level, std::string& reason) {
    if (!has_keys(j, {"name", "pieces"}, 2, reason)) return (reason = "level: " + reason, false);
    if (!has_keys(j["name"], {"en", "tr"}, 2, reason)) return (reason = "name: " + reason, false);
    // Filled apart from `level` and moved over at the end, so a refused file leaves the caller's
    // level as it was.
    EditState read;
    if (!read_name(j["name"], "en", read.name_en, reason) || !read_name(j["name"], "tr", read.name_tr, reason)) return false;
    if (!j["pieces"].is_array() || j["pieces"].size() > kMaxPieces)
        return (reason = "pieces: not a list of at most " + std::to_string(kMaxPieces), false);
    for (size_t i = 0; i < j["pieces"].size(); ++i) {
        EditPiece p;
        // Puts the index before the cause: a bad angle in the fourth piece reads "pieces[3]:
        // degrees: ...".
        if (!read_piece(j["pieces"][i], data_dir, p, reason))
            return (reason = "pieces[" + std::to_string(i) + "]: " + reason, false);
        read.pieces.push_back(std::move(p));
    }
    level = std::move(read);
    return true;
}

// The run is raw bytes, which JSON text cannot hold, so it goes in as hex at twice its size.
// dump() throws on text that is not UTF-8, so the names and fields must be valid before this call.
std::string level_file_text(const EditState& level, const std::string& proof_run) {
    json file = {{"format", kLevelFileTag}, {"version", kLevelFileVersion}, {"level", level_to_json(level)},
                 {"proof", to_hex(proof_run)}};
    return file.dump(1) + "\n";
}

std::optional<LevelFile> read_level_file_text(std::string_view text, const fs::path& data_dir, std::string& reason) {
    if (text.size() > kMaxLevelFileBytes) return (reason = "larger than 1 MB", std::nullopt);
    // With exceptions off, a parse failure comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return (reason = "not a level file: not JSON, or cut short", std::nullopt);
    if (!doc.is_object() || doc.value("format", json()) != kLevelFileTag)
        return (reason = "not a level file: no \"format\": \"marbelo-level\"", std::nullopt);
    // Tested before the key check, so a file with another layout is reported by its version and
    // not by an unknown key. An absent version becomes null here and fails too.
    if (!doc["version"].is_number_integer() || doc["version"].get<int64_t>() != kLevelFileVersion)
        return (reason = "a level file of another version of the game", std::nullopt);
    // The proof counts as optional here only so that its absence gets the clearer message below.
    if (!has_keys(doc, {"format", "version", "level", "proof"}, 3, reason)) return std::nullopt;
    LevelFile file;
    if (!level_from_json(doc["level"], data_dir, file.level, reason)) return std::nullopt;
    if (!doc.contains("proof") || !doc["proof"].is_string() || !from_hex(doc["proof"].get<std::string>(), file.proof_run) ||
        file.proof_run.empty())
        return (reason = "no proof run: a level is shared only with the run that won it", std::nullopt);
    return file;
}

std::optional<LevelFile> import_level_text(std::string_view text, const fs::path& data_dir, World& world,
                                           const ComponentRegistry& registry, const ProofCheck& proof,
                                           std::string& reason) {
    auto file = read_level_file_text(text, data_dir, reason);
    if (!file) return std::nullopt;
    // Runs before the proof, so the run is played only on a level that loads. Only the first
    // problem is reported, with the piece's scene name in front when it marks one.
    auto problems = check_level(file->level, world, registry, data_dir);
    if (!problems.empty()) {
        const auto& first = problems.front();
        std::string where = first.piece >= 0 ? scene_name_of(file->level, static_cast<size_t>(first.piece)) + ": " : "";
        return (reason = "the level would not load: " + where + first.message, std::nullopt);
    }
    // An empty function means no proof can be played, and the import then refuses instead of
    // skipping the check.
    if (!proof) return (reason = "its proof run cannot be played in this game", std::nullopt);
    std::string why = proof(level_scene(file->level, kUnprovenLimits), file->proof_run);
    if (!why.empty()) return (reason = "its proof run does not win: " + why, std::nullopt);
    return file;
}

// The same size limit applies to the file and to the text, so both ways in accept the same levels.
std::optional<LevelFile> import_level_file(const fs::path& file, const fs::path& data_dir, World& world,
                                           const ComponentRegistry& registry, const ProofCheck& proof,
                                           std::string& reason) {
    std::string text;
    if (!read_regular_file(file, kMaxLevelFileBytes, text, reason)) return std::nullopt;
    return import_level_text(text, data_dir, world, registry, proof, reason);
}

}  // namespace marbelo
