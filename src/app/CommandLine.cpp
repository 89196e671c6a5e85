#include "app/CommandLine.h"

#include "platform/Messages.h"

namespace {

const char* const usage = "Usage: vesk [--help] [--version] [--scale N] [--fullscreen]\n";

const char* const helpText =
    "Slide the tiles so that plus balls roll into the left exit and minus balls into the right.\n"
    "\n"
    "Options:\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "  --scale N     show the game N times as large, N from 1 to 8 (also --scale=N)\n"
    "  --fullscreen  start fullscreen, as large as the display allows\n"
    "\n"
    "Keys:\n"
    "  r             move the focus: board, rack, bonus tray\n"
    "  arrows        move the cursor; choose a tube or a bonus\n"
    "  e + arrow     slide the cursor's tile into the hole beside it\n"
    "  Return, e     release a tube's balls; use the chosen bonus\n"
    "  F1 ... F6     use bonus 1 ... 6\n"
    "  Escape        open or close the menu\n"
    "  F11           switch between the window and fullscreen\n"
    "  Tab           quit\n"
    "The mouse drags tiles, holds tubes open and uses bonuses.\n";

// An argument is quoted back to the player, but a pasted page of text is not: the line keeps
// its first characters, never cutting one of several bytes in two.
constexpr std::size_t longestQuote = 40;

std::string quoted(const std::string& text) {
    if (text.size() <= longestQuote)
        return "'" + text + "'";
    std::size_t end = longestQuote;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return "'" + text.substr(0, end) + "...'";
}

// A scale is one digit from 1 to 8: "+2", " 2" or "02" are refused like any other text.
bool readScale(const std::string& text, int& scale) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + platform::largestWindowScale)
        return false;
    scale = text[0] - '0';
    return true;
}

const std::string scaleJoined = "--scale=";

bool isScaleOption(const std::string& argument) {
    return argument == "--scale" || argument.rfind(scaleJoined, 0) == 0;
}

// The text after --scale, in the same argument (--scale=N) or in the next one; null when the
// command line ends first.
const char* scaleText(const std::string& argument, int argc, char** argv, int& k) {
    if (argument != "--scale")
        return argv[k] + scaleJoined.size();
    return k + 1 < argc ? argv[++k] : nullptr;
}

CommandLine wrongLine(const std::string& problem) {
    CommandLine line;
    line.request = Request::wrong;
    line.problem = problem;
    return line;
}

std::string badScale(const char* text) {
    return "--scale needs a whole number from 1 to " +
           std::to_string(platform::largestWindowScale) + ", not " +
           (text != nullptr ? quoted(text) : "nothing");
}

// The working directory, where a game run from its own data keeps everything.
std::string shownFolder(const std::string& folder, const platform::FolderSearch& search) {
    return folder.empty() ? search.tried.front() : folder;
}

} // namespace

// Help wins over the version, whatever their order.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--help") {
            line.request = Request::help;
        } else if (argument == "--version") {
            line.request = line.request == Request::help ? line.request : Request::version;
        } else if (argument == "--fullscreen") {
            line.window.fullscreen = true;
        } else if (isScaleOption(argument)) {
            const char* text = scaleText(argument, argc, argv, k);
            if (text == nullptr || !readScale(text, line.window.scale))
                return wrongLine(badScale(text));
        } else {
            return wrongLine("unknown argument " + quoted(argument));
        }
    }
    return line;
}

void printProblem(const CommandLine& line) {
    platform::tellProblem("vesk: " + line.problem + "\n" + usage);
}

void printHelp(const platform::FolderSearch& search) {
    std::string text = std::string(usage) + helpText + "\nFiles:\n";
    if (!search.failure.empty()) {
        text += "  " + search.failure + "\n";
    } else {
        text += "  pictures and sounds:        " + shownFolder(search.folders.data, search) + "\n";
        text +=
            "  highscore.vsk and ach.vsk:  " + shownFolder(search.folders.player, search) + "\n";
    }
    platform::tellAnswer(text);
}

void printVersion() {
    platform::tellAnswer("vesk " VESK_VERSION "\n");
}
