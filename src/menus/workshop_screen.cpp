#include "menus/workshop_screen.h"

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "core/scene_object.h"
#include "core/world.h"

namespace marbelo {

ComponentType Workshop_Screen::describe() {
    return make_type<Workshop_Screen>(
        "Workshop_Screen",
        {
            field("Pieces", &Workshop_Screen::Pieces),
            field("Part", &Workshop_Screen::Part),
            field("Highlight", &Workshop_Screen::Highlight),
            field("Mark", &Workshop_Screen::Mark),
            field("Cursor", &Workshop_Screen::Cursor),
            field("Palette", &Workshop_Screen::Palette),
            field("Tile", &Workshop_Screen::Tile),
            field("Tile_part", &Workshop_Screen::Tile_part),
            field("Rows", &Workshop_Screen::Rows),
            field("Field_title", &Workshop_Screen::Field_title),
            field("Name_en", &Workshop_Screen::Name_en),
            field("Name_tr", &Workshop_Screen::Name_tr),
            field("State", &Workshop_Screen::State),
            field("Notice", &Workshop_Screen::Notice),
            state("listening", &Workshop_Screen::listening),
        },
        {
            operation("Place", &Workshop_Screen::Place),
            operation("Undo", &Workshop_Screen::Undo),
            operation("Redo", &Workshop_Screen::Redo),
            operation("Turn_left", &Workshop_Screen::Turn_left),
            operation("Turn_right", &Workshop_Screen::Turn_right),
            operation("Duplicate", &Workshop_Screen::Duplicate),
            operation("Delete", &Workshop_Screen::Delete),
            operation("Field_less", &Workshop_Screen::Field_less),
            operation("Field_more", &Workshop_Screen::Field_more),
            operation("Edit_name_en", &Workshop_Screen::Edit_name_en),
            operation("Edit_name_tr", &Workshop_Screen::Edit_name_tr),
            operation("Test", &Workshop_Screen::Test),
            operation("Save", &Workshop_Screen::Save),
            operation("Export", &Workshop_Screen::Export),
        });
}

WorkshopKey workshop_key(InputDevice device, const std::string& name, bool selected) {
    if (device == InputDevice::Pad) {
        if (name == "x") return WorkshopKey::TurnLeft;
        if (name == "y") return WorkshopKey::TurnRight;
    } else {
        if (name == "q") return WorkshopKey::TurnLeft;
        if (name == "e") return WorkshopKey::TurnRight;
        if (name == "delete" || name == "backspace") return WorkshopKey::Remove;
        if (name == "ctrl+d") return WorkshopKey::Duplicate;
        if (name == "ctrl+z") return WorkshopKey::Undo;
        if (name == "ctrl+y") return WorkshopKey::Redo;
    }
    // The arrows and the back key walk the menus as ever until a piece is selected.
    if (!selected) return WorkshopKey::None;
    if (name == "left") return WorkshopKey::StepLeft;
    if (name == "right") return WorkshopKey::StepRight;
    if (name == "up") return WorkshopKey::StepUp;
    if (name == "down") return WorkshopKey::StepDown;
    if (device == InputDevice::Pad ? name == "b" : name == "escape") return WorkshopKey::LetGo;
    return WorkshopKey::None;
}

bool run_workshop_key(WorkshopDesk& desk, WorkshopKey key) {
    switch (key) {
        case WorkshopKey::TurnLeft: return desk.turn(1);
        case WorkshopKey::TurnRight: return desk.turn(-1);
        case WorkshopKey::StepLeft: return desk.step(-1, 0);
        case WorkshopKey::StepRight: return desk.step(1, 0);
        case WorkshopKey::StepUp: return desk.step(0, 1);
        case WorkshopKey::StepDown: return desk.step(0, -1);
        case WorkshopKey::Remove: return desk.remove();
        case WorkshopKey::Duplicate: return desk.duplicate();
        case WorkshopKey::Undo: return desk.undo();
        case WorkshopKey::Redo: return desk.redo();
        case WorkshopKey::LetGo:
            if (desk.selected() < 0) return false;
            desk.deselect();
            return true;
        case WorkshopKey::None: return false;
    }
    return false;
}

bool Workshop_Screen::turkish() { return store().get_string(keys::language) == "tr"; }

void Workshop_Screen::say(const std::string& en, const std::string& tr) { set_label(Notice.get(), turkish() ? tr : en); }

void Workshop_Screen::start() {
    desk_ = world().workshop();
    listening = desk_ != nullptr;
    presses_seen_ = world().input().board.presses;
    releases_seen_ = world().input().board.releases;
    if (!desk_) {
        say("The workshop is not open in this game.", "Atölye bu oyunda açık değil.");
        return;
    }
    build_palette();
    draw();
}

void Workshop_Screen::tick(float) {
    if (!desk_) return;
    follow_pointer();
    if (naming_ >= 0) type_into_name();
    if (desk_->revision() != drawn_) draw();
}

void Workshop_Screen::follow_pointer() {
    const InputState::BoardPointer& board = world().input().board;
    if (board.presses != presses_seen_) {
        presses_seen_ = board.presses;
        finish_name();  // a press elsewhere ends the typing
        desk_->pointer_press(board.pressed_at);
    }
    if (board.held) desk_->pointer_drag(board.at);
    if (board.releases != releases_seen_) {
        releases_seen_ = board.releases;
        desk_->pointer_release(board.released_at);
    }
}

bool Workshop_Screen::takes(InputDevice device, const std::string& name) const {
    if (!desk_) return false;
    if (naming_ >= 0)  // letters and digits come as typed text; these keys end or mend it
        return device == InputDevice::Keyboard && (name.size() == 1 || name == "space" || name == "backspace" ||
                                                   name == "enter" || name == "escape");
    return workshop_key(device, name, desk_->selected() >= 0) != WorkshopKey::None;
}

void Workshop_Screen::heard(InputDevice device, const std::string& name) {
    if (!desk_) return;
    if (naming_ >= 0) {
        if (name == "backspace" && !typing_.empty()) {
            // One UTF-8 character back: its continuation bytes, then its first.
            while (!typing_.empty() && (static_cast<unsigned char>(typing_.back()) & 0xC0) == 0x80) typing_.pop_back();
            if (!typing_.empty()) typing_.pop_back();
            draw_names();
        }
        if (name == "enter" || name == "escape") finish_name();
        return;
    }
    run_workshop_key(*desk_, workshop_key(device, name, desk_->selected() >= 0));
}

void Workshop_Screen::Place(const std::string& item) {
    if (ready() && !desk_->place(item)) say("The level holds no more pieces.", "Bölüme daha fazla parça sığmaz.");
    show_changes();
}
void Workshop_Screen::Undo() { tool(WorkshopKey::Undo); }
void Workshop_Screen::Redo() { tool(WorkshopKey::Redo); }
void Workshop_Screen::Turn_left() { tool(WorkshopKey::TurnLeft); }
void Workshop_Screen::Turn_right() { tool(WorkshopKey::TurnRight); }
void Workshop_Screen::Duplicate() { tool(WorkshopKey::Duplicate); }
void Workshop_Screen::Delete() { tool(WorkshopKey::Remove); }
void Workshop_Screen::Field_less(int32_t row) {
    if (ready() && row >= 0) desk_->change_field(static_cast<size_t>(row), -1);
    show_changes();
}
void Workshop_Screen::Field_more(int32_t row) {
    if (ready() && row >= 0) desk_->change_field(static_cast<size_t>(row), 1);
    show_changes();
}
void Workshop_Screen::tool(WorkshopKey key) {
    // A tool button does what its key does.
    if (ready()) run_workshop_key(*desk_, key);
    show_changes();
}

void Workshop_Screen::show_changes() {
    // At once, not at the next tick: the fields panel's rows a change brings are pressable now.
    if (desk_ && desk_->revision() != drawn_) draw();
}

WorkshopDesk* Workshop_Screen::ready() {
    finish_name();  // a button pressed while a name takes typing ends the typing first
    return desk_;
}

void Workshop_Screen::Edit_name_en() { start_name(0); }
void Workshop_Screen::Edit_name_tr() { start_name(1); }

void Workshop_Screen::start_name(int which) {
    if (!desk_) return;
    finish_name();
    naming_ = which;
    typing_ = desk_->name(which == 1);
    world().app().want_text(true);
    draw_names();
}

void Workshop_Screen::type_into_name() {
    const std::string& typed = world().input().typed;
    if (typed.empty()) return;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typing_ += c;  // no control characters
    draw_names();
}

void Workshop_Screen::finish_name() {
    if (naming_ < 0 || !desk_) return;
    int which = naming_;
    naming_ = -1;
    world().app().want_text(false);
    std::string problem = desk_->set_name(which == 1, typing_);
    if (!problem.empty()) say("The name was not taken: " + problem, "Ad alınmadı: " + problem);
    draw_names();
}

void Workshop_Screen::Test() {
    if (!ready()) return;
    std::string problem = desk_->test_play();
    if (!problem.empty()) say("Cannot test: " + problem, "Denenemez: " + problem);
}

void Workshop_Screen::Save() {
    if (!ready()) return;
    WorkshopResult r = desk_->save();
    if (r.ok) say("Saved: " + r.detail, "Kaydedildi: " + r.detail);
    else say("Not saved: " + r.detail, "Kaydedilmedi: " + r.detail);
}

void Workshop_Screen::Export() {
    if (!ready()) return;
    WorkshopResult r = desk_->export_level();
    if (r.ok) say("Exported and added to My levels: " + r.detail, "Dışa aktarıldı, Bölümlerime eklendi: " + r.detail);
    else say("Not exported: " + r.detail, "Dışa aktarılmadı: " + r.detail);
}

}  // namespace marbelo
