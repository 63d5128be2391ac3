/*
 * Queues dropped files and runs them one after another through a single sliced import, giving the
 * player a notice as each ends. dropped() starts an import only when none is running, and frame()
 * starts the next file once one finishes, so files wait only while an import runs. Both drop_now()
 * and frame() end an import through finished().
 */
#include "app/file_drop.h"

#include "app/my_level_shelf.h"
#include "core/keys.h"
#include "engine/runtime/game.h"

namespace marbelo {

namespace fs = std::filesystem;

FileDrop::FileDrop(Game& game, MyLevelShelf& shelf, std::function<void(const std::string&)> show_notice)
    : game_(game), shelf_(shelf), show_notice_(std::move(show_notice)),
      import_(game.build_list(), shelf.player_folder()) {}

bool FileDrop::turkish() const { return game_.store().get_string(keys::language) == "tr"; }

void FileDrop::dropped(fs::path file) {
    waiting_.push_back(std::move(file));
    if (!import_.running()) begin_next();
}

void FileDrop::begin_next() {
    if (waiting_.empty()) return;
    import_.start(std::move(waiting_.front()));
    waiting_.pop_front();
    importing_shown_ = false;
}

void FileDrop::frame() {
    if (!import_.running()) return;
    if (auto result = import_.step(frame_budget)) {
        finished(*result);
        begin_next();
    } else if (!importing_shown_) {
        // Most imports end within their first slice; one that takes longer says it is at work.
        importing_shown_ = true;
        show_notice_(turkish() ? "İçe aktarılıyor…" : "Importing…");
    }
}

// Draining through frame() first also empties the queue, since each finished import starts the
// next; the new file is therefore the one begin_next() picks.
std::string FileDrop::drop_now(fs::path file) {
    while (import_.running()) frame();
    waiting_.push_front(std::move(file));
    begin_next();
    while (import_.running())
        if (auto result = import_.step(std::chrono::seconds(1))) finished(*result);
    return last_notice_;
}

void FileDrop::finished(const LevelImport& result) {
    if (result.added) shelf_.changed();  // a page of My levels shown now lists it at once
    last_notice_ = import_notice(result, import_.file(), turkish());
    show_notice_(last_notice_);
}

}  // namespace marbelo
