#include "engine/console/console.h"

#include <istream>
#include <ostream>

#include "engine/console/console_session.h"

namespace marbelo {

namespace {

void run_line(Session& s, const std::string& raw) {
    s.line = strip_comment(raw);
    s.words = tokenize(s.line);
    if (s.words.empty()) return;
    const std::string& name = s.word(0);
    for (const auto* table : {&console_commands(), &control_commands(), &edit_commands()})
        for (const Command& command : *table) {
            if (name != command.name) continue;
            s.need(command.min_words, command.max_words, command.usage);
            note_command_for_proof(s, name);
            command.run(s);
            return;
        }
    throw ScriptError("unknown command \"" + name + "\"");
}

}  // namespace

int run_script(std::istream& in, ConsoleContext& context, std::ostream& out, std::ostream& err) {
    Session session(context, out);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            run_line(session, line);
        } catch (const ScriptError& e) {
            err << "line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return session.failed ? 1 : 0;
}

}  // namespace marbelo
