#include "engine/services/game_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/scene/text_file.h"
#include "engine/services/web_address.h"

namespace marbelo {

namespace {

using nlohmann::json;
using Report = std::function<void(const std::string&)>;

bool plain_version(const std::string& v) {
    if (v.size() < 2 || v.size() > 16 || v[0] != 'v') return false;
    return std::all_of(v.begin() + 1, v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

bool plain_package_id(const std::string& id) {
    return id.size() <= 255 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
           });
}

/// Reads the members of one section of the file, each into its setting when it has the right kind.
class Section {
public:
    Section(const json& doc, std::string name, const std::string& file, const Report& report)
        : name_(std::move(name)), file_(file), report_(report) {
        auto it = doc.find(name_);
        if (it == doc.end()) return;
        if (it->is_object()) section_ = &*it;
        else problem(name_, "expected an object");
    }

    void text(const char* key, std::string& out) {
        if (const json* v = member(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else problem(key, "expected a text");
        }
    }
    /// A text that must also be an address fit for `use` (engine/web_address.h).
    void address(const char* key, std::string& out, AddressUse use) {
        const json* v = member(key);
        if (!v) return;
        std::string problem_text = v->is_string() ? address_problem(v->get_ref<const std::string&>(), use) : "expected a text";
        if (problem_text.empty()) out = v->get<std::string>();
        else problem(key, problem_text);
    }
    /// A version of the Graph API as it goes into every address: "v19.0".
    void version(const char* key, std::string& out) {
        const json* v = member(key);
        if (!v) return;
        if (v->is_string() && plain_version(v->get_ref<const std::string&>())) out = v->get<std::string>();
        else problem(key, "expected a version such as \"v19.0\"");
    }
    /// The game's id on the store, which goes into the rating link: "com.marbelo.game".
    void package_id(const char* key, std::string& out) {
        const json* v = member(key);
        if (!v) return;
        if (v->is_string() && plain_package_id(v->get_ref<const std::string&>())) out = v->get<std::string>();
        else problem(key, "expected a package id such as \"com.marbelo.game\"");
    }
    void flag(const char* key, bool& out) {
        if (const json* v = member(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else problem(key, "expected true or false");
        }
    }
    /// Seconds between `low` and `high`, both included.
    void seconds(const char* key, float& out, float low, float high) {
        const json* v = member(key);
        if (!v) return;
        double s = v->is_number() ? v->get<double>() : std::nan("");
        if (std::isfinite(s) && s >= low && s <= high) out = static_cast<float>(s);
        else problem(key, "expected seconds from " + std::to_string(static_cast<int>(low)) + " to " +
                              std::to_string(static_cast<int>(high)));
    }
    void result(const char* key, std::optional<ShowResult>& out) {
        const json* v = member(key);
        if (!v) return;
        std::string r = v->is_string() ? v->get<std::string>() : "";
        if (r == "play") out.reset();
        else if (r == "finished") out = ShowResult::Finished;
        else if (r == "skipped") out = ShowResult::Skipped;
        else if (r == "failed") out = ShowResult::Failed;
        else problem(key, "expected \"play\", \"finished\", \"skipped\" or \"failed\"");
    }

private:
    const json* member(const char* key) const {
        if (!section_) return nullptr;
        auto it = section_->find(key);
        return it == section_->end() ? nullptr : &*it;
    }
    void problem(const std::string& key, const std::string& what) const {
        std::string where = key == name_ ? name_ : name_ + "." + key;
        report_(file_ + ": " + where + ": " + what + "; the value before it is kept");
    }

    const json* section_ = nullptr;
    std::string name_;
    const std::string& file_;
    const Report& report_;
};

/// The text with every number too large for a double (1e400) written as null: the JSON reader
/// refuses a whole text for one such number, and only that value is wrong. Strings are left as
/// they are; a text that is not JSON stays not JSON.
std::string with_huge_numbers_as_null(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {  // a string, escapes and all, copied as it is
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i + 1;
            while (end < text.size() && std::strchr("0123456789.eE+-", text[end]) && text[end] != '\0') ++end;
            std::string number(text.substr(i, end - i));
            char* stop = nullptr;
            double value = std::strtod(number.c_str(), &stop);
            out += stop == number.c_str() + number.size() && std::isinf(value) ? "null" : number;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

void apply_settings_text(std::string_view text, const std::string& file_name, GameSettings& s, const Report& report) {
    std::string readable = with_huge_numbers_as_null(text);
    json doc = json::parse(readable.begin(), readable.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        report(file_name + ": not a JSON object; its settings are not used");
        return;
    }
    Section links(doc, "links", file_name, report);
    links.address("web_site", s.links.web_site, AddressUse::Link);
    links.address("picture", s.links.picture, AddressUse::Link);
    links.address("app_store", s.links.app_store, AddressUse::Link);
    links.package_id("store_package_id", s.links.store_package_id);

    Section ads(doc, "ads", file_name, report);
    ads.flag("enabled", s.ads.enabled);
    ads.result("result", s.ads.forced_result);
    ads.seconds("video_seconds", s.ads.video_seconds, 1.0f, 120.0f);
    ads.seconds("load_seconds", s.ads.load_seconds, 0.0f, 600.0f);

    Section facebook(doc, "facebook", file_name, report);
    facebook.text("app_id", s.facebook.app_id);
    facebook.address("dialog_base", s.facebook.dialog_base, AddressUse::Base);
    facebook.address("graph_base", s.facebook.graph_base, AddressUse::Base);
    facebook.version("graph_version", s.facebook.graph_version);
    facebook.address("redirect", s.facebook.redirect, AddressUse::Redirect);
    facebook.seconds("login_timeout_seconds", s.facebook.login_timeout_seconds, 5.0f, 3600.0f);
    facebook.seconds("request_timeout_seconds", s.facebook.request_timeout_seconds, 1.0f, 120.0f);
}

GameSettings load_game_settings(const std::filesystem::path& data_dir, const std::filesystem::path& user_dir,
                                bool shipped_required, const Report& report) {
    GameSettings settings;
    std::string text;
    std::filesystem::path shipped = data_dir / "settings.json";
    if (read_text_file(shipped, text)) apply_settings_text(text, shipped.string(), settings, report);
    else if (shipped_required) report(shipped.string() + ": cannot read the game's settings; no web addresses are known");
    if (user_dir.empty()) return settings;
    std::filesystem::path own = user_dir / "settings.json";
    std::error_code ec;
    if (!std::filesystem::exists(own, ec)) return settings;
    std::string why;
    if (read_text_file(own, text, why)) apply_settings_text(text, own.string(), settings, report);
    else report(own.string() + ": cannot read it (" + why + "); the shipped settings are used");
    return settings;
}

}  // namespace marbelo
