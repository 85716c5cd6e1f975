// motoflip_icon NAME DIR SIZE...: draws the program's icon with the game's own vector art and
// writes it as DIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png for each size, and the vector art itself
// as DIR/hicolor/scalable/apps/NAME.svg: the layout of the freedesktop icon theme. Run by the
// build.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "content/icons.h"
#include "engine/render/sprite.h"

namespace {

// Four significant digits keep the SVG short: 123.456 becomes 123.5, and trailing zeros are
// dropped.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

// Leaves alpha out, since WriteSvg writes it as a separate opacity. Channels are clamped first, so
// each takes exactly two digits: 0.5 gives 127.5, rounded to 128, written 80.
std::string Hex(const engine::Color& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

/// The sprite as SVG in a 512-unit square over `area` (y down): each shape one path of its
/// triangles, so overlapping triangles paint once; a glow is the shape blurred.
void WriteSvg(const engine::Sprite& sprite, const engine::SpriteBounds& area,
              const std::filesystem::path& file) {
    constexpr float kSide = 512.0f;
    // The longer side of the area fills the square. A shorter one keeps its proportions and leaves
    // room at the right or the bottom.
    const float scale = kSide / std::max(area.max.x - area.min.x, area.max.y - area.min.y);
    auto x = [&](float v) { return Number((v - area.min.x) * scale); };
    // Sprites have y up and SVG has y down, so heights are measured from the top edge: at scale 8
    // with the top at 64, y 64 maps to 0 and y 0 to 512.
    auto y = [&](float v) { return Number((area.max.y - v) * scale); };
    std::string defs, body;
    int id = 0;
    for (const engine::SpriteShape& shape : sprite.Shapes()) {
        // Counts every shape, with or without a gradient or blur, so names such as g3 and b3 are
        // unique in the file.
        ++id;
        std::string path;
        for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
            const engine::Vec2* t = &shape.triangles[i];
            path += "M" + x(t[0].x) + " " + y(t[0].y) + "L" + x(t[1].x) + " " + y(t[1].y) + "L" +
                    x(t[2].x) + " " + y(t[2].y) + "Z";
        }
        std::string fill = Hex(shape.color);
        std::string opacity = Number(shape.color.a);
        if (shape.gradient) {
            const engine::LinearGradient& g = *shape.gradient;
            const std::string name = "g" + std::to_string(id);
            defs += "<linearGradient id=\"" + name + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
                    x(g.from.x) + "\" y1=\"" + y(g.from.y) + "\" x2=\"" + x(g.to.x) + "\" y2=\"" +
                    y(g.to.y) + "\"><stop offset=\"0\" stop-color=\"" + Hex(g.fromColor) +
                    "\" stop-opacity=\"" + Number(g.fromColor.a) +
                    "\"/><stop offset=\"1\" stop-color=\"" + Hex(g.toColor) + "\" stop-opacity=\"" +
                    Number(g.toColor.a) + "\"/></linearGradient>";
            fill = "url(#" + name + ")";
            // The gradient's stops carry their own alpha, and the path's opacity would multiply it
            // again.
            opacity = "1";
        }
        std::string filter;
        if (shape.blur > 0.0f) {
            const std::string name = "b" + std::to_string(id);
            // The filter's region reaches half the shape's size past each edge, to give the blur
            // room to spread outside the shape.
            defs += "<filter id=\"" + name +
                    "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur "
                    "stdDeviation=\"" +
                    Number(shape.blur * scale / 2.5f) + "\"/></filter>";
            // Begins with a space because it is appended straight after the closing quote of the
            // opacity; without a blur it stays empty.
            filter = " filter=\"url(#" + name + ")\"";
        }
        body.append("<path d=\"").append(path).append("\" fill=\"").append(fill);
        body.append("\" fill-opacity=\"")
            .append(opacity)
            .append("\"")
            .append(filter)
            .append("/>\n");
    }
    std::ofstream out(file, std::ios::binary);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
           "viewBox=\"0 0 512 512\">\n<defs>"
        << defs << "</defs>\n"
        << body << "</svg>\n";
    // The stream doesn't throw by itself. This one test catches a file that couldn't be opened as
    // well as a failed write.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

// Returns 0 when all is written, 1 when drawing or writing throws, and 2 for wrong arguments.
// Sizes are checked one at a time, so the pictures before a wrong one are already on the disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: motoflip_icon NAME DIR SIZE...\n";
        return 2;
    }
    const std::string name = argv[1];
    // One operand has to be a path for the slash to join them; two plain C strings would not
    // compile.
    const std::filesystem::path dir = argv[2] / std::filesystem::path("hicolor");
    try {
        for (int i = 3; i < argc; ++i) {
            const std::string_view word = argv[i];
            int side = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), side);
            // The number must reach the end of the word: "64px" parses as 64 but stops at the p
            // and is refused.
            if (ec != std::errc() || end != word.data() + word.size() || side < 16 || side > 1024) {
                std::cerr << "motoflip_icon: a size is a whole number from 16 to 1024, not \""
                          << word << "\"\n";
                return 2;
            }
            const std::string folder = std::to_string(side) + "x" + std::to_string(side);
            // The ending is added to the string, so a dot inside NAME stays part of the name.
            const std::filesystem::path file = dir / folder / "apps" / (name + ".png");
            std::filesystem::create_directories(file.parent_path());
            engine::WritePng(content::icons::AppIconPicture(side), file);
        }
        // Written once, whatever the sizes, since the vector art scales.
        const std::filesystem::path svg = dir / "scalable" / "apps" / (name + ".svg");
        std::filesystem::create_directories(svg.parent_path());
        WriteSvg(*content::icons::AppIcon(), content::icons::kAppIconArea, svg);
    } catch (const std::exception& e) {
        std::cerr << "motoflip_icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
