#include "engine/services/game_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/text_file.h"

namespace marbelo {

namespace {

using nlohmann::json;
using Report = std::function<void(const std::string&)>;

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

}  // namespace

void apply_settings_text(std::string_view text, const std::string& file_name, GameSettings& s, const Report& report) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        report(file_name + ": not a JSON object; its settings are not used");
        return;
    }
    Section links(doc, "links", file_name, report);
    links.text("web_site", s.links.web_site);
    links.text("picture", s.links.picture);
    links.text("app_store", s.links.app_store);
    links.text("store_package_id", s.links.store_package_id);

    Section ads(doc, "ads", file_name, report);
    ads.flag("enabled", s.ads.enabled);
    ads.result("result", s.ads.forced_result);
    ads.seconds("video_seconds", s.ads.video_seconds, 1.0f, 120.0f);
    ads.seconds("load_seconds", s.ads.load_seconds, 0.0f, 600.0f);

    Section facebook(doc, "facebook", file_name, report);
    facebook.text("app_id", s.facebook.app_id);
    facebook.text("dialog_base", s.facebook.dialog_base);
    facebook.text("graph_base", s.facebook.graph_base);
    facebook.text("graph_version", s.facebook.graph_version);
    facebook.text("redirect", s.facebook.redirect);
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
