#include "app/solution.h"

#include <cmath>
#include <fstream>

#include "engine/scene/text_file.h"

namespace marbelo {

namespace {

bool read_point(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool read_positive(const nlohmann::json& step, const char* key, float& out, std::string& error) {
    if (!step.contains(key)) return true;
    const auto& v = step[key];
    if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0.0f || v.get<float>() > 1000.0f) {
        error = std::string(key) + ": expected a number from 0 to 1000";
        return false;
    }
    out = v.get<float>();
    return true;
}

bool allowed_keys(const nlohmann::json& step, std::initializer_list<const char*> keys, std::string& error) {
    for (auto it = step.begin(); it != step.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

bool parse_step(const nlohmann::json& j, SolutionStep& step, std::string& error) {
    if (j.is_array()) {
        if (read_point(j, step.to)) return true;
        error = "a waypoint is [x, y]";
        return false;
    }
    if (!j.is_object()) {
        error = "expected [x, y] or an object";
        return false;
    }
    if (j.contains("to")) {
        if (!allowed_keys(j, {"to", "within", "speed", "stop"}, error)) return false;
        if (!read_point(j["to"], step.to)) {
            error = "to: expected [x, y]";
            return false;
        }
        if (j.contains("stop") && !j["stop"].is_boolean()) {
            error = "stop: expected true or false";
            return false;
        }
        step.stop = j.value("stop", false);
        return read_positive(j, "within", step.within, error) && read_positive(j, "speed", step.speed, error);
    }
    if (j.contains("wait")) {
        step.kind = SolutionStep::Kind::Wait;
        return allowed_keys(j, {"wait"}, error) && read_positive(j, "wait", step.seconds, error);
    }
    for (auto [key, kind] : {std::pair{"press", SolutionStep::Kind::Press}, std::pair{"tap", SolutionStep::Kind::Tap}}) {
        if (!j.contains(key)) continue;
        step.kind = kind;
        if (!allowed_keys(j, {key}, error)) return false;
        if (!j[key].is_string() || j[key].get<std::string>().empty()) {
            error = std::string(key) + ": expected an object path";
            return false;
        }
        step.path = j[key].get<std::string>();
        return true;
    }
    error = "expected one of \"to\", \"wait\", \"press\", \"tap\"";
    return false;
}

}  // namespace

std::optional<Solution> parse_solution(const nlohmann::json& scene, std::vector<std::string>& errors) {
    if (!scene.is_object() || !scene.contains("solution")) return std::nullopt;
    const auto& list = scene["solution"];
    if (!list.is_array() || list.empty()) {
        errors.push_back("solution: expected a list of steps");
        return std::nullopt;
    }
    Solution solution;
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        SolutionStep step;
        std::string error;
        if (parse_step(list[i], step, error)) solution.steps.push_back(step);
        else {
            errors.push_back("solution[" + std::to_string(i) + "]: " + error);
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return solution;
}

std::optional<Solution> load_solution(const std::filesystem::path& data_dir, const std::filesystem::path& file,
                                      std::vector<std::string>& errors) {
    std::string text, why;
    if (!read_text_file(data_dir / file, text, why)) {
        errors.push_back(file.string() + ": cannot be read (" + why + ")");
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file.string() + ": not valid JSON");
        return std::nullopt;
    }
    std::vector<std::string> mine;
    auto solution = parse_solution(doc, mine);
    for (auto& e : mine) errors.push_back(file.string() + ": " + e);
    return solution;
}

}  // namespace marbelo
