#include "engine/services/scripted_social.h"

namespace marbelo {

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

}  // namespace

void ScriptedSocialNetwork::init(InitCallback on_init_complete, HideCallback on_hide) {
    calls.emplace_back("init");
    init_pending_ = std::move(on_init_complete);
    on_hide_ = std::move(on_hide);
}

void ScriptedSocialNetwork::log_in_with_read_permissions(const std::vector<std::string>& permissions) {
    calls.push_back("log_in " + joined(permissions));
}

void ScriptedSocialNetwork::share_link(std::string_view link, std::string_view title, std::string_view description,
                                       std::string_view picture) {
    calls.push_back("share " + joined({std::string(link), std::string(title), std::string(description),
                                       std::string(picture)}));
}

void ScriptedSocialNetwork::app_request(std::string_view message, std::string_view data, std::string_view title) {
    calls.push_back("app_request " + joined({std::string(message), std::string(data), std::string(title)}));
}

void ScriptedSocialNetwork::app_invite(std::string_view app_link) { calls.push_back("app_invite " + std::string(app_link)); }

void ScriptedSocialNetwork::graph_query(std::string_view path, GraphMethod, GraphCallback on_result) {
    calls.push_back("graph GET " + std::string(path));
    queries_.push_back(std::move(on_result));
}

void ScriptedSocialNetwork::set_game_shown(bool shown) {
    if (on_hide_) on_hide_(shown);
}

void ScriptedSocialNetwork::deliver() {
    if (!init_pending_ && queries_.empty()) return;  // asked every frame, mostly with nothing to answer
    if (init_pending_) {
        initialized_ = init_succeeds;
        auto done = std::move(init_pending_);
        init_pending_ = nullptr;
        done();
    }
    auto answered = std::move(queries_);
    queries_.clear();
    for (auto& callback : answered)
        if (callback) callback(graph_answer);
}

}  // namespace marbelo
