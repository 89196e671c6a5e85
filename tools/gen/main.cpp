// vesk_gen: draws every picture and synthesises every sound of the game into a run folder.
//   vesk_gen RUN_DIR                        the game's data: RUN_DIR/sprites and RUN_DIR/sound
//   vesk_gen --icon FILE                    the window icon as a C array initialiser
//   vesk_gen --desktop-icons THEME_DIR NAME the menu icon, THEME_DIR/<N>x<N>/apps/NAME.png
//   vesk_gen --web-icons DIR                the browser page's icons, DIR/favicon.png,
//                                           DIR/icon-192.png and DIR/icon-512.png
//   vesk_gen --windows-pictures DIR         the Windows program's icons, DIR/vesk.ico and
//                                           DIR/vesk-window.ico, and its installer's picture,
//                                           DIR/installer-side.bmp
//   vesk_gen --contact-sheet OUT_DIR RUN_DIR
//       contact.png and board.png in OUT_DIR, from the pictures as written in RUN_DIR
#include "ContactSheet.h"
#include "DesktopIcons.h"
#include "PictureSet.h"
#include "Sounds.h"
#include "WindowsIcons.h"

#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vesk_gen RUN_DIR | --icon FILE | --desktop-icons THEME_DIR NAME | "
                 "--web-icons DIR | --windows-pictures DIR | --contact-sheet OUT_DIR RUN_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--icon" && argc == 3) {
        art::writeIconInclude(argv[2]);
        return 0;
    }
    if (first == "--desktop-icons" && argc == 4) {
        art::writeDesktopIcons(argv[2], argv[3]);
        return 0;
    }
    if (first == "--web-icons" && argc == 3) {
        art::writeWebIcons(argv[2]);
        return 0;
    }
    if (first == "--windows-pictures" && argc == 3) {
        art::writeWindowsPictures(argv[2]);
        return 0;
    }
    if (first == "--contact-sheet" && argc == 4) {
        return art::writeContactSheet(argv[2], argv[3], art::drawAllPictures()) ? 0 : 1;
    }
    if (argc != 2 || first.empty() || first[0] == '-')
        return usage();
    art::writePictures(first, art::drawAllPictures());
    writeSounds(first);
    return 0;
}
