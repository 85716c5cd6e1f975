// motoflip_icon NAME DIR SIZE...: draws the program's icon with the game's own vector art and
// writes it as DIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png for each size, the layout of the
// freedesktop icon theme. Run by the build.

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "content/icons.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: motoflip_icon NAME DIR SIZE...\n";
        return 2;
    }
    const std::string name = argv[1];
    const std::filesystem::path dir = argv[2];
    try {
        for (int i = 3; i < argc; ++i) {
            const std::string_view word = argv[i];
            int side = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), side);
            if (ec != std::errc() || end != word.data() + word.size() || side < 16 || side > 1024) {
                std::cerr << "motoflip_icon: a size is a whole number from 16 to 1024, not \""
                          << word << "\"\n";
                return 2;
            }
            const std::string folder = std::to_string(side) + "x" + std::to_string(side);
            const std::filesystem::path file = dir / "hicolor" / folder / "apps" / (name + ".png");
            std::filesystem::create_directories(file.parent_path());
            engine::WritePng(content::icons::AppIconPicture(side), file);
        }
    } catch (const std::exception& e) {
        std::cerr << "motoflip_icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
