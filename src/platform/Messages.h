#pragma once

#include <string>

// Messages to the player: the answers asked for (--help, --version) and the problems that end
// the program (a start that fails, a wrong command line). They go to stdout and stderr, where a
// terminal or a script reads them. A Windows program started from the desktop has neither, so
// there a message that nothing would read also appears in a message box titled "Vesk".
namespace platform {

// `text`, whole lines, on stderr; in a box as well where nothing reads stderr.
void tellProblem(const std::string& text);

// `text`, whole lines, on stdout; in a box instead where nothing shows stdout.
void tellAnswer(const std::string& text);

// What shows a message box; `problem` tells a problem from an answer. Null: the system's own. A
// test puts its own in place to see which boxes are asked for, without a box that waits for a
// click.
using MessageBoxCall = void (*)(const std::string& text, bool problem);
void useMessageBox(MessageBoxCall call);

} // namespace platform
