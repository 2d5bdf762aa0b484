// vzart: draws every picture of the game from the picture catalogue and writes it as a 32-bit DDS file.
#include "Canvas.h"
#include "Catalogue.h"
#include "ContactSheet.h"
#include "DdsFile.h"
#include "Icon.h"
#include "Overview.h"
#include "Painter.h"
#include "StageLibrary.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

const char* USAGE =
    "usage: vzart --art DIR --out DIR [--stages DIR] [--previews DIR] [--only PICTURE]\n"
    "       vzart --art DIR --icons DIR\n"
    "\n"
    "Draws every picture listed in DIR/pictures.tsv, with the cells of DIR/catalogue.tsv and the colours of\n"
    "DIR/palette.tsv, and writes each as an uncompressed 32-bit DDS file under the --out folder, at its "
    "path\n"
    "below data/image/ (for example OUT/game/moji.dds). The same sources give byte-identical files.\n"
    "\n"
    "  --art DIR       folder with pictures.tsv, catalogue.tsv and palette.tsv\n"
    "  --out DIR       folder the DDS files are written to\n"
    "  --stages DIR    folder with stage files stg<number>.txt; their boards become the stage cards\n"
    "  --previews DIR  also write a PNG preview and a PNG contact sheet of every picture there\n"
    "  --only PICTURE  draw only this picture (a path as listed in pictures.tsv)\n"
    "  --icons DIR     draw the application icon instead: velmora-48.png, -64, -128, -256 and velmora.svg\n"
    "  --help          show this text\n";

// Gives previews from different folders distinct names in a single folder: "game/moji.dds" becomes
// "game-moji". A path without a dot is kept whole.
std::string flatName(std::string path) {
    for (char& ch : path) {
        if (ch == '/') {
            ch = '-';
        }
    }
    return path.substr(0, path.rfind('.'));
}

} // namespace

// The exit code is 2 for a bad command line, 1 when loading, drawing or writing fails, and 0 on
// success or after the help text.
int main(int argc, char** argv) {
    std::string art, out, stages, previews, only, icons;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Taking the value moves i onto it, so the loop's own step goes on to the next option. The
        // next argument is taken whatever it looks like: "--art --out" makes "--out" the art
        // folder.
        auto value = [&](std::string* target) {
            if (i + 1 >= argc) {
                std::cerr << "vzart: " << a << " needs a value\n";
                std::exit(2);
            }
            *target = argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (a == "--art") {
            value(&art);
        } else if (a == "--out") {
            value(&out);
        } else if (a == "--stages") {
            value(&stages);
        } else if (a == "--previews") {
            value(&previews);
        } else if (a == "--only") {
            value(&only);
        } else if (a == "--icons") {
            value(&icons);
        } else {
            std::cerr << "vzart: unknown argument '" << a << "' (see --help)\n";
            return 2;
        }
    }
    // Icon mode needs only the palette, so it runs and returns before --out is demanded. With
    // --icons but no --art, control falls through to the message about required options.
    if (!art.empty() && !icons.empty()) {
        try {
            std::filesystem::create_directories(icons);
            VzArt::writeIcons(icons, VzArt::Palette::load(art + "/palette.tsv"));
        } catch (const std::exception& e) {
            std::cerr << "vzart: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (art.empty() || out.empty()) {
        std::cerr << "vzart: --art and --out are required (see --help)\n";
        return 2;
    }
    // An exception from any step below ends the run, but pictures written before it stay on disk.
    try {
        using namespace VzArt;
        Catalogue catalogue = Catalogue::load(art + "/pictures.tsv", art + "/catalogue.tsv");
        Palette palette = Palette::load(art + "/palette.tsv");
        // Without --stages the folder name is empty and so is the library; the stage cards are
        // then left without a board. A stage file that can't be read is reported and doesn't stop
        // the run.
        StageLibrary library = StageLibrary::load(stages);
        // Checked before anything is drawn, because the loop below would otherwise skip every
        // picture and still end with success.
        if (!only.empty() && !catalogue.findPicture(only)) {
            std::cerr << "vzart: no picture " << only << " in the catalogue\n";
            return 1;
        }
        if (!previews.empty()) {
            std::filesystem::create_directories(previews);
        }
        // the whole cast on one sheet, and every scene picture on another
        Overview cast(8, 180, 180), scenes(3, 460, 345);
        for (const Picture& picture : catalogue.pictures()) {
            if (!only.empty() && picture.path != only) {
                continue;
            }
            // Names are resolved one picture at a time, so an unknown painter stops the run only
            // when its picture is reached, after the earlier ones have been written.
            auto painter = painters().find(picture.painter);
            if (painter == painters().end()) {
                std::cerr << "vzart: " << picture.path << ": unknown painter " << picture.painter << "\n";
                return 1;
            }
            // The cells and units need to be named variables that outlive the painter call, since
            // PaintContext holds references. Cell is qualified because the game's stage board
            // header brings in a global Cell as well.
            std::vector<VzArt::Cell> cells = catalogue.cellsOf(picture.path);
            std::vector<Unit> units = makeUnits(cells);
            // Each picture gets a fresh canvas of its own size, so nothing carries over from the
            // one before.
            Canvas canvas(picture.width, picture.height);
            PaintContext context{canvas, palette, picture, units, library};
            painter->second(context);
            writeFile(out + "/" + picture.path, encodeDds(canvas.image()));
            if (!previews.empty()) {
                std::string name = previews + "/" + flatName(picture.path);
                writePreview(canvas, name + ".png", 1024);
                // A picture without cells still gets its preview, but no contact sheet.
                if (!cells.empty()) {
                    writeContactSheet(canvas, cells,
                                      picture.path + " " + std::to_string(picture.width) + "x" +
                                          std::to_string(picture.height),
                                      name + "-cells.png");
                }
                // Two painters feed the cast sheet and three feed the scenes sheet; for the others
                // the pointer is null and the loop below runs over an empty list.
                Overview* overview = picture.painter == "rinme" || picture.painter == "cast" ? &cast
                                     : picture.painter == "storyback" || picture.painter == "storytitle" ||
                                             picture.painter == "clearillust"
                                         ? &scenes
                                         : nullptr;
                // This goes over the catalogue cells and not the merged units, so overlapping
                // cells are added separately and spans are included.
                for (const VzArt::Cell& cell : overview ? cells : std::vector<VzArt::Cell>{}) {
                    overview->add(canvas, {double(cell.x), double(cell.y), double(cell.w), double(cell.h)},
                                  cell.meaning);
                }
            }
        }
        // Both sheets are filled only when previews are wanted, so this test also prevents writing
        // to a path built from an empty folder name. With --only, a sheet holds just that
        // picture's cells.
        if (!cast.empty()) {
            cast.write("the cast: every face", previews + "/cast.png");
        }
        if (!scenes.empty()) {
            scenes.write("story scenes: backgrounds, titles, clear illustrations",
                         previews + "/story-scenes.png");
        }
    } catch (const std::exception& e) {
        std::cerr << "vzart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
