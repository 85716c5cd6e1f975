// Each design is a list of simple shapes around the shared axles. The rider is the same figure on
// every bike, posed by three points and a lean: thigh and shin, and upper arm and forearm, are
// two-bone chains solved for the knee and the elbow (the knee bends forward, the elbow down).

#include "content/bike_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "content/bike_geometry.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_canvas.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using Kind = BikePiece::Kind;

// Shapes that name these two points follow the shared axles. Every other coordinate in the designs
// is a literal in the same space, with x growing towards the front and y upwards, so moving an
// axle stretches the struts and forks tied to it but leaves the bodywork where it is.
constexpr Vec2 kR = bike::kRearAxle;
constexpr Vec2 kF = bike::kFrontAxle;

// The rider's proportions.
constexpr float kTorso = 0.40f;
// Measured from the shoulder to the centre of the head, so with a head radius of 0.14 the helmet's
// edge stays 0.04 above the shoulder point.
constexpr float kNeck = 0.18f;
constexpr float kHeadRadius = 0.14f;
// Thigh and shin together reach 0.76, upper arm and forearm 0.6. A pose that puts the foot or the
// hands farther away gets a straight limb whose second half is drawn longer than its bone.
constexpr float kThigh = 0.38f;
constexpr float kShin = 0.38f;
constexpr float kUpperArm = 0.3f;
constexpr float kForearm = 0.3f;

// The last member of a piece means something different for each kind: DrawPiece reads it as a
// stroke width for a line and as a radius for a dot, and does not read it for a filled polygon,
// hence the 0 here.
BikePiece Fill(Ink ink, std::vector<Vec2> outline) {
    return {Kind::Fill, ink, std::move(outline), 0.0f};
}
BikePiece Line(Ink ink, float width, std::vector<Vec2> points) {
    return {Kind::Line, ink, std::move(points), width};
}
// The centre is stored as the only point of the list, which is where DrawPiece looks for it.
BikePiece Dot(Ink ink, Vec2 centre, float radius) {
    return {Kind::Dot, ink, {centre}, radius};
}

/// A coil spring from a to b: `turns` zigzags `width` wide.
BikePiece Coil(Vec2 a, Vec2 b, int turns, float width) {
    const Vec2 along = b - a;
    // Half the coil's width, at right angles to its axis and to the left when looking from a to b.
    // The division by the length means that a and b must be different points.
    const Vec2 side = Vec2{-along.y, along.x} / along.Length() * (0.5f * width);
    std::vector<Vec2> points{a};
    // Inner points sit at equal steps along the axis and alternate sides, odd ones left and even
    // ones right. With 5 turns there are 9 of them, at tenths of the length, which makes 11 points
    // with the two ends. The ends stay on the axis, so the spring meets its mounting points
    // exactly.
    for (int i = 1; i < 2 * turns; ++i) {
        points.push_back(a + along * (static_cast<float>(i) / (2 * turns)) +
                         (i % 2 ? side : -side));
    }
    points.push_back(b);
    return Line(Ink::Metal, 0.035f, std::move(points));
}

// The colours are positional and share one type, so two swapped arguments still compile and only
// show as wrong colours. The order here has to stay in step with the members of BikePalette that
// the braces below fill.
BikePalette Palette(std::uint32_t paint, std::uint32_t shade, std::uint32_t accent,
                    std::uint32_t metal, std::uint32_t dark, std::uint32_t seat,
                    std::uint32_t light, std::uint32_t suit, std::uint32_t suitShade,
                    std::uint32_t helmet, std::uint32_t visor, std::uint32_t tire,
                    std::uint32_t rim, std::uint32_t hub) {
    return {Color::Hex(paint),     Color::Hex(shade),  Color::Hex(accent), Color::Hex(metal),
            Color::Hex(dark),      Color::Hex(seat),   Color::Hex(light),  Color::Hex(suit),
            Color::Hex(suitShade), Color::Hex(helmet), Color::Hex(visor),  Color::Hex(tire),
            Color::Hex(rim),       Color::Hex(hub)};
}

// Builds the whole catalogue. Each entry gives a name, a palette, the body pieces, the rider's
// pose (hip, foot, hands, lean in degrees) and the wheel style (spoke count, spoke width, rim as a
// fraction of the wheel radius, knob count, knob size, hubless), with an optional glow at the end.
// Pieces are painted in list order, so a later one covers an earlier one, and reordering a list
// changes the picture.
std::vector<BikeDesign> MakeDesigns() {
    std::vector<BikeDesign> designs;

    // The rear strut comes before the dark engine block so that the block hides its inner end at
    // (-0.05, -0.28). The hands at (0.44, 0.45) lie next to the handlebar line, but nothing links
    // the two: a bar that is moved needs new hands in the pose as well.
    designs.push_back(
        {"Trail",  // dirt bike: tall, beaked fender, knobbly tyres
         Palette(0xFF6A00, 0xC24A00, 0xFFFFFF, 0xB8C2CC, 0x2A2A33, 0x1E1E24, 0xFFFFFF, 0x2B59FF,
                 0x1B3AB0, 0xFF6A00, 0x20E0FF, 0x1A1A1A, 0xD0D6DD, 0xFF6A00),
         {Line(Ink::Metal, 0.08f, {kR, {-0.05f, -0.28f}}),
          Line(Ink::Metal, 0.08f, {kF, {0.48f, 0.38f}}),
          Fill(Ink::Dark, {{-0.22f, -0.42f}, {0.22f, -0.44f}, {0.30f, -0.12f}, {-0.12f, -0.02f}}),
          Line(Ink::Shade, 0.06f, {{0.46f, 0.30f}, {0.12f, -0.06f}, {-0.30f, 0.06f}}),
          Line(Ink::Metal, 0.07f, {{0.05f, -0.25f}, {-0.40f, -0.05f}, {-0.85f, 0.05f}}),
          Fill(Ink::Paint, {{-0.30f, 0.10f}, {-1.08f, 0.26f}, {-1.06f, 0.18f}, {-0.32f, -0.02f}}),
          Fill(Ink::Accent, {{-0.80f, 0.21f}, {-0.45f, 0.13f}, {-0.46f, 0.09f}, {-0.80f, 0.16f}}),
          Fill(Ink::Paint, {{-0.10f, 0.08f}, {0.44f, 0.32f}, {0.40f, 0.08f}, {0.08f, -0.04f}}),
          Fill(Ink::Seat, {{-0.62f, 0.17f}, {0.10f, 0.19f}, {0.10f, 0.11f}, {-0.62f, 0.08f}}),
          Fill(Ink::Paint, {{0.56f, 0.04f}, {1.08f, 0.0f}, {1.02f, -0.06f}, {0.60f, -0.04f}}),
          Fill(Ink::Light, {{0.42f, 0.42f}, {0.62f, 0.32f}, {0.56f, 0.12f}, {0.40f, 0.22f}}),
          Line(Ink::Dark, 0.045f, {{0.38f, 0.47f}, {0.56f, 0.45f}})},
         {{-0.28f, 0.24f}, {0.02f, -0.22f}, {0.44f, 0.45f}, 22.0f},
         {10, 0.02f, 0.78f, 16, 0.035f, false}});

    // The headlight is two dots, and the metal one has to come first. The lamp is smaller (0.065
    // against 0.09) and set 0.02 farther forward, so a crescent of housing stays visible, 0.045
    // wide at the back and 0.005 at the front. The negative lean tips the rider backwards.
    designs.push_back(
        {"Chopper",  // long and low: raked fork, ape hangers, twin pipes
         Palette(0x8A0A24, 0x4A0612, 0xF2D16B, 0xD8DCE6, 0x1A1A1A, 0x5A3A22, 0xFFE08A, 0x3A2A20,
                 0x24180F, 0x222222, 0xFFB000, 0x151515, 0xD8DCE6, 0xD8DCE6),
         {Line(Ink::Metal, 0.06f, {kF, {0.36f, 0.44f}}),
          Line(Ink::Metal, 0.07f, {kR, {-0.10f, -0.30f}}),
          Fill(Ink::Dark, {{-0.25f, -0.40f}, {0.20f, -0.42f}, {0.25f, -0.10f}, {-0.20f, -0.05f}}),
          Fill(Ink::Metal, {{-0.22f, -0.06f}, {-0.14f, 0.12f}, {-0.02f, 0.10f}, {-0.08f, -0.06f}}),
          Fill(Ink::Metal, {{0.04f, -0.08f}, {0.12f, 0.10f}, {0.24f, 0.07f}, {0.17f, -0.10f}}),
          Line(Ink::Metal, 0.07f, {{0.10f, -0.30f}, {-0.50f, -0.36f}, {-1.05f, -0.30f}}),
          Line(Ink::Metal, 0.06f, {{0.18f, -0.18f}, {-0.45f, -0.22f}, {-1.05f, -0.15f}}),
          Fill(Ink::Paint, {{-0.45f, 0.0f},
                            {-0.95f, 0.02f},
                            {-1.12f, -0.12f},
                            {-1.05f, -0.17f},
                            {-0.55f, -0.10f}}),
          Fill(Ink::Paint,
               {{-0.05f, 0.10f}, {0.12f, 0.22f}, {0.36f, 0.18f}, {0.40f, 0.08f}, {0.20f, 0.02f}}),
          Line(Ink::Accent, 0.02f, {{0.02f, 0.12f}, {0.18f, 0.17f}, {0.36f, 0.13f}}),
          Fill(Ink::Seat, {{-0.65f, 0.06f},
                           {-0.55f, 0.12f},
                           {-0.05f, 0.09f},
                           {-0.10f, 0.0f},
                           {-0.55f, -0.02f}}),
          Line(Ink::Metal, 0.05f, {{-0.60f, 0.05f}, {-0.72f, 0.45f}}),
          Line(Ink::Metal, 0.04f, {{0.38f, 0.40f}, {0.34f, 0.66f}, {0.22f, 0.68f}}),
          Dot(Ink::Metal, {0.50f, 0.22f}, 0.09f), Dot(Ink::Light, {0.52f, 0.22f}, 0.065f)},
         {{-0.32f, 0.12f}, {0.30f, -0.15f}, {0.24f, 0.64f}, -8.0f},
         {16, 0.012f, 0.82f, 0, 0.0f, false}});

    // The large fairing polygon covers the upper end of the fork at (0.50, 0.20). The shade, the
    // stripe, the screen and the lamp follow it because they lie on it or overlap its edge. The
    // lean of 48 degrees is the steepest in the catalogue.
    designs.push_back(
        {"Blade",  // sport bike: full fairing, raised tail, tucked rider
         Palette(0x0057FF, 0x0036A8, 0xFFFFFF, 0x9AA4B2, 0x20222A, 0x15161C, 0xBFEFFF, 0xF2F2F2,
                 0xB0B8C8, 0x0057FF, 0x101010, 0x141414, 0xFFB400, 0xFF3B3B),
         {Line(Ink::Metal, 0.08f, {kR, {-0.05f, -0.25f}}),
          Line(Ink::Metal, 0.07f, {kF, {0.50f, 0.20f}}),
          Line(Ink::Metal, 0.08f, {{-0.05f, -0.30f}, {-0.55f, -0.12f}, {-0.80f, 0.0f}}),
          Fill(Ink::Dark, {{-0.20f, -0.40f}, {0.25f, -0.42f}, {0.30f, -0.10f}, {-0.15f, -0.05f}}),
          Fill(Ink::Paint, {{-0.15f, 0.10f},
                            {-0.55f, 0.18f},
                            {-0.95f, 0.38f},
                            {-0.90f, 0.28f},
                            {-0.40f, 0.02f}}),
          Fill(Ink::Seat, {{-0.50f, 0.20f}, {-0.05f, 0.16f}, {-0.10f, 0.10f}, {-0.45f, 0.12f}}),
          Fill(Ink::Paint, {{0.0f, -0.30f},
                            {0.25f, -0.36f},
                            {0.72f, -0.05f},
                            {0.82f, 0.12f},
                            {0.70f, 0.30f},
                            {0.50f, 0.42f},
                            {0.30f, 0.30f},
                            {0.05f, 0.05f}}),
          Fill(Ink::Shade, {{0.0f, -0.30f}, {0.25f, -0.36f}, {0.45f, -0.22f}, {0.10f, -0.10f}}),
          Fill(Ink::Accent, {{0.30f, 0.05f}, {0.74f, 0.10f}, {0.72f, 0.02f}, {0.32f, -0.03f}}),
          Fill(Ink::Light, {{0.50f, 0.42f}, {0.70f, 0.30f}, {0.64f, 0.50f}}),
          Dot(Ink::Light, {0.79f, 0.16f}, 0.045f)},
         {{-0.30f, 0.26f}, {-0.05f, -0.12f}, {0.42f, 0.40f}, 48.0f},
         {5, 0.06f, 0.8f, 0, 0.0f, false}});

    // The leg shield is listed after the fork and hides its top at (0.60, 0.10). Zero spokes
    // selects the disc wheel in DrawWheel, so the spoke width of 0 is not read.
    designs.push_back(
        {"Vespetta",  // scooter: round rear shell, leg shield, upright rider
         Palette(0x6FE3C1, 0x3FB092, 0xFFF4D6, 0xC8C8C8, 0x2E3A38, 0x6B3F2A, 0xFFF6C0, 0xFFC83D,
                 0xD99A12, 0xFFFFFF, 0x6B3F2A, 0x222222, 0xFFF4D6, 0x3FB092),
         {Line(Ink::Metal, 0.06f, {kF, {0.60f, 0.10f}}),
          Line(Ink::Metal, 0.06f, {{-0.55f, -0.36f}, {-1.0f, -0.32f}}),
          Fill(Ink::Dark, {{-0.35f, -0.25f}, {0.40f, -0.25f}, {0.42f, -0.32f}, {-0.35f, -0.34f}}),
          Fill(Ink::Paint, {{-1.05f, -0.20f},
                            {-1.0f, 0.05f},
                            {-0.80f, 0.18f},
                            {-0.40f, 0.20f},
                            {-0.15f, 0.08f},
                            {-0.15f, -0.25f},
                            {-0.45f, -0.34f},
                            {-0.90f, -0.32f}}),
          Fill(Ink::Accent,
               {{-0.95f, -0.05f}, {-0.45f, 0.06f}, {-0.45f, -0.02f}, {-0.95f, -0.13f}}),
          Fill(Ink::Paint, {{0.30f, -0.24f},
                            {0.40f, -0.30f},
                            {0.62f, -0.10f},
                            {0.66f, 0.40f},
                            {0.56f, 0.48f},
                            {0.46f, 0.30f}}),
          Fill(Ink::Paint, {{0.52f, -0.02f}, {0.95f, -0.03f}, {1.04f, -0.13f}, {0.60f, -0.09f}}),
          Fill(Ink::Seat, {{-0.70f, 0.21f}, {-0.15f, 0.19f}, {-0.18f, 0.12f}, {-0.70f, 0.13f}}),
          Line(Ink::Metal, 0.04f, {{0.48f, 0.50f}, {0.68f, 0.52f}}),
          Dot(Ink::Light, {0.63f, 0.46f}, 0.06f)},
         {{-0.38f, 0.22f}, {0.15f, -0.22f}, {0.54f, 0.50f}, 5.0f},
         {0, 0.0f, 0.72f, 0, 0.0f, false}});

    // The far-side wheels come first so that everything else overlaps them. They are ordinary dots
    // of the body picture, shifted by (0.14, 0.08) from the axles, and therefore do not turn with
    // the separate wheel sprite.
    designs.push_back(
        {"Mud Quad",  // quad: far-side wheels, flat wide fenders, racks
         Palette(0x9BE000, 0x6AA000, 0x14161A, 0xA8B0B8, 0x23262B, 0x1A1C20, 0xFFF3A0, 0x4A6B30,
                 0x2F4720, 0x9BE000, 0x14161A, 0x1C1C1C, 0x9BE000, 0x23262B),
         {Dot(Ink::Dark, kR + Vec2{0.14f, 0.08f}, bike::kWheelRadius),
          Dot(Ink::Shade, kR + Vec2{0.14f, 0.08f}, 0.18f),
          Dot(Ink::Dark, kF + Vec2{0.14f, 0.08f}, bike::kWheelRadius),
          Dot(Ink::Shade, kF + Vec2{0.14f, 0.08f}, 0.18f),
          Fill(Ink::Dark, {{-0.55f, -0.42f}, {0.55f, -0.42f}, {0.60f, -0.15f}, {-0.60f, -0.15f}}),
          Line(Ink::Metal, 0.05f, {{0.35f, 0.15f}, {0.40f, 0.46f}}),
          Fill(Ink::Paint, {{-1.15f, 0.02f}, {-0.35f, 0.05f}, {-0.30f, -0.08f}, {-1.15f, -0.10f}}),
          Fill(Ink::Paint, {{0.35f, 0.05f}, {1.15f, 0.02f}, {1.15f, -0.10f}, {0.30f, -0.08f}}),
          Fill(Ink::Paint, {{-0.35f, 0.05f}, {0.35f, 0.05f}, {0.30f, 0.22f}, {-0.25f, 0.20f}}),
          Fill(Ink::Accent, {{-1.10f, -0.02f}, {-0.40f, 0.0f}, {-0.40f, -0.05f}, {-1.10f, -0.07f}}),
          Fill(Ink::Accent, {{0.40f, 0.0f}, {1.10f, -0.02f}, {1.10f, -0.07f}, {0.40f, -0.05f}}),
          Line(Ink::Metal, 0.035f, {{-1.05f, 0.02f}, {-1.05f, 0.13f}, {-0.55f, 0.13f}}),
          Line(Ink::Metal, 0.035f, {{1.05f, 0.02f}, {1.05f, 0.13f}, {0.60f, 0.13f}}),
          Fill(Ink::Seat, {{-0.60f, 0.24f}, {-0.05f, 0.24f}, {-0.05f, 0.14f}, {-0.60f, 0.12f}}),
          Line(Ink::Dark, 0.045f, {{0.30f, 0.48f}, {0.50f, 0.46f}}),
          Dot(Ink::Light, {1.10f, -0.04f}, 0.05f)},
         {{-0.30f, 0.27f}, {0.0f, -0.10f}, {0.42f, 0.47f}, 15.0f},
         {0, 0.0f, 0.55f, 10, 0.06f, false}});

    // The three thin dark lines have to follow the metal engine block they are drawn across. The
    // headlight uses the same pair of dots as the Chopper, housing first and lamp second.
    designs.push_back(
        {"Cafe 62",  // retro cafe racer: long tank, round headlight, wire wheels
         Palette(0xF3E3C3, 0xC9B48C, 0x0D5C3A, 0xDCE0E6, 0x2B2622, 0x8A5A2B, 0xFFF6B0, 0x6B4226,
                 0x4A2C18, 0xF3E3C3, 0x0D5C3A, 0x1E1B18, 0xDCE0E6, 0x8A5A2B),
         {Line(Ink::Metal, 0.06f, {kR, {-0.05f, -0.25f}}),
          Line(Ink::Metal, 0.06f, {kF, {0.52f, 0.30f}}),
          Fill(Ink::Metal, {{-0.22f, -0.40f}, {0.22f, -0.42f}, {0.26f, -0.08f}, {-0.18f, -0.04f}}),
          Line(Ink::Dark, 0.025f, {{-0.18f, -0.14f}, {0.24f, -0.16f}}),
          Line(Ink::Dark, 0.025f, {{-0.19f, -0.24f}, {0.23f, -0.26f}}),
          Line(Ink::Dark, 0.025f, {{-0.20f, -0.34f}, {0.23f, -0.36f}}),
          Line(Ink::Metal, 0.07f, {{0.15f, -0.30f}, {-0.40f, -0.32f}, {-0.82f, -0.27f}}),
          Fill(Ink::Metal,
               {{-0.80f, -0.25f}, {-1.06f, -0.17f}, {-1.06f, -0.33f}, {-0.80f, -0.30f}}),
          Fill(Ink::Paint, {{-0.70f, -0.05f}, {-1.0f, -0.02f}, {-1.02f, -0.08f}, {-0.70f, -0.10f}}),
          Fill(Ink::Paint,
               {{-0.10f, 0.06f}, {0.05f, 0.20f}, {0.42f, 0.22f}, {0.50f, 0.10f}, {0.35f, 0.02f}}),
          Fill(Ink::Accent, {{0.02f, 0.13f}, {0.45f, 0.15f}, {0.47f, 0.10f}, {0.03f, 0.08f}}),
          Fill(Ink::Seat, {{-0.55f, 0.12f}, {-0.10f, 0.10f}, {-0.10f, 0.04f}, {-0.55f, 0.04f}}),
          Fill(Ink::Paint, {{-0.75f, 0.08f}, {-0.72f, 0.22f}, {-0.55f, 0.18f}, {-0.55f, 0.04f}}),
          Line(Ink::Metal, 0.035f, {{0.40f, 0.30f}, {0.56f, 0.26f}}),
          Dot(Ink::Metal, {0.62f, 0.22f}, 0.10f), Dot(Ink::Light, {0.64f, 0.22f}, 0.075f)},
         {{-0.34f, 0.22f}, {-0.02f, -0.18f}, {0.48f, 0.30f}, 38.0f},
         {20, 0.01f, 0.86f, 0, 0.0f, false}});

    // The only entry that sets a glow, 0.08, which reaches the accent and light pieces, the visor
    // and the wheel's rim. Of the wheel style only the rim fraction and the hubless flag matter
    // here, because DrawWheel returns before it reads spokes or knobs.
    designs.push_back(
        {"Neon X",  // futuristic: one dark wedge, glowing lines, hubless wheels
         Palette(0x0B0F24, 0x050714, 0x00F0FF, 0x3A4470, 0x050714, 0x1A1F3D, 0xFF2BD6, 0x12152B,
                 0x0A0C1A, 0x00F0FF, 0xFF2BD6, 0x0A0C1A, 0x00F0FF, 0x00F0FF),
         {Fill(Ink::Paint, {{-1.05f, 0.10f},
                            {-0.40f, 0.02f},
                            {0.10f, -0.38f},
                            {0.55f, -0.30f},
                            {0.95f, 0.10f},
                            {0.60f, 0.30f},
                            {0.10f, 0.12f},
                            {-0.40f, 0.20f}}),
          Line(Ink::Accent, 0.03f,
               {{-1.0f, 0.10f}, {-0.40f, 0.07f}, {0.10f, -0.31f}, {0.54f, -0.24f}, {0.90f, 0.10f}}),
          Line(Ink::Light, 0.025f, {{-0.35f, 0.16f}, {0.10f, 0.06f}, {0.58f, 0.25f}}),
          Fill(Ink::Accent, {{-0.95f, 0.12f}, {-1.10f, 0.30f}, {-0.85f, 0.14f}}),
          Fill(Ink::Seat, {{-0.55f, 0.22f}, {-0.05f, 0.14f}, {-0.10f, 0.08f}, {-0.50f, 0.14f}}),
          Line(Ink::Metal, 0.04f, {{0.42f, 0.34f}, {0.58f, 0.30f}}),
          Dot(Ink::Light, {0.92f, 0.10f}, 0.04f)},
         {{-0.30f, 0.25f}, {0.02f, -0.12f}, {0.45f, 0.34f}, 45.0f},
         {0, 0.0f, 0.8f, 0, 0.0f, true},
         0.08f});

    // The coils and flames follow the body polygon because they overlap it and would be hidden if
    // listed earlier. The rim fraction of 0.5 is the smallest in the catalogue, which leaves half
    // of the wheel's radius to the tyre.
    designs.push_back(
        {"Monster",  // monster: bulky body, coil springs, flames, fat tyres
         Palette(0x7B2CFF, 0x4A14A8, 0xFFD400, 0xC0C4CC, 0x1C1A22, 0x121016, 0xFFF7C2, 0x1C1A22,
                 0x0E0D12, 0xFFD400, 0xFF5A00, 0x121212, 0xFFD400, 0x1C1A22),
         {Line(Ink::Metal, 0.09f, {kF, {0.50f, 0.30f}}),
          Fill(Ink::Dark, {{-0.50f, -0.30f}, {0.45f, -0.30f}, {0.55f, 0.05f}, {-0.55f, 0.05f}}),
          Fill(Ink::Paint, {{-1.10f, 0.15f},
                            {-0.60f, 0.30f},
                            {0.10f, 0.30f},
                            {0.62f, 0.35f},
                            {0.88f, 0.22f},
                            {0.85f, 0.05f},
                            {0.55f, -0.02f},
                            {-0.55f, -0.02f},
                            {-1.05f, 0.02f}}),
          Coil({-0.80f, -0.10f}, {-0.55f, 0.22f}, 5, 0.12f),
          Coil({0.62f, -0.12f}, {0.52f, 0.26f}, 5, 0.12f),
          Fill(Ink::Accent, {{-0.50f, 0.04f},
                             {0.30f, 0.0f},
                             {0.45f, 0.15f},
                             {0.15f, 0.05f},
                             {0.25f, 0.22f},
                             {-0.05f, 0.10f},
                             {0.05f, 0.25f}}),
          Fill(Ink::Seat, {{-0.60f, 0.33f}, {-0.10f, 0.33f}, {-0.10f, 0.26f}, {-0.60f, 0.26f}}),
          Line(Ink::Metal, 0.05f, {{0.45f, 0.34f}, {0.40f, 0.55f}, {0.52f, 0.58f}}),
          Dot(Ink::Light, {0.79f, 0.18f}, 0.06f)},
         {{-0.30f, 0.28f}, {0.05f, 0.0f}, {0.46f, 0.56f}, 18.0f},
         {6, 0.05f, 0.5f, 12, 0.07f, false}});

    return designs;
}

/// The joint between two bones from `from` to `to` (lengths `a` and `b`), bent to the left of the
/// line (side +1) or to its right (side -1); a target beyond reach straightens the chain.
Vec2 Joint(Vec2 from, Vec2 to, float a, float b, float side) {
    const Vec2 d = to - from;
    // The clamp keeps the triangle of the two bones solvable. The upper bound stops just short of
    // full stretch; the lower one stays above zero even for equal bones, which the division by the
    // length below relies on.
    const float length = std::clamp(d.Length(), std::abs(a - b) + 1e-4f, a + b - 1e-4f);
    // When both ends coincide there is no direction to normalise, so the chain is laid out along
    // +x instead of dividing by zero.
    const Vec2 dir = d.Length() > 1e-6f ? d / d.Length() : Vec2{1.0f, 0.0f};
    // Law of cosines: the distance from the start to the foot of the joint's perpendicular. For
    // equal bones it is half the length, so the joint sits over the middle.
    const float along = (a * a - b * b + length * length) / (2.0f * length);
    // Rounding could push the difference slightly below zero for a nearly straight chain, and the
    // square root would then give NaN.
    const float across = std::sqrt(std::max(a * a - along * along, 0.0f));
    // Trail's leg as an example: hip (-0.28, 0.24) to foot (0.02, -0.22) is 0.549 long, so along
    // is 0.275 and across 0.263. With side +1 the knee lands near (0.09, 0.15), ahead of both hip
    // and foot.
    return from + dir * along + Vec2{-dir.y, dir.x} * (across * side);
}

/// A colour with a glow of `glow` beneath it (none at 0).
engine::Paint Glowing(Color color, float glow) {
    engine::Paint paint{color};
    paint.glow = glow;
    paint.glowColor = color.WithAlpha(0.8f);
    return paint;
}

// Only accents and lights take the design's glow; every other ink is painted with a glow of 0. The
// visor and the hubless rim are not inks, so their drawing code calls Glowing directly.
engine::Paint PaintOf(const BikeDesign& design, Ink ink) {
    const bool glows = ink == Ink::Accent || ink == Ink::Light;
    return Glowing(design.palette.Of(ink), glows ? design.glow : 0.0f);
}

void DrawPiece(engine::SpriteCanvas& canvas, const BikeDesign& design, const BikePiece& piece) {
    const engine::Paint paint = PaintOf(design, piece.ink);
    switch (piece.kind) {
        case Kind::Fill:
            canvas.FillPolygon(piece.points, paint);
            break;
        case Kind::Line:
            canvas.StrokePolyline(piece.points, piece.size, paint);
            break;
        case Kind::Dot:
            // A dot needs at least one point, since at() throws on an empty list; further points
            // would be ignored.
            canvas.FillCircle(piece.points.at(0), piece.size, paint);
            break;
    }
}

// Derives the whole figure from the pose: shoulder and head are stacked along the leaning torso,
// and Joint supplies the knee and the elbow. Only hip, foot, hands and lean differ between bikes,
// so a change to the proportions affects every rider.
void DrawRider(engine::SpriteCanvas& canvas, const BikeDesign& design) {
    const BikePalette& p = design.palette;
    const RiderPose& pose = design.rider;
    // The lean is negated so that a positive value tips the torso towards the front of the bike.
    const Vec2 up = engine::Rotate({0.0f, 1.0f}, -pose.lean);
    // The torso's direction turned a quarter clockwise: upright, up is (0, 1) and this is (1, 0).
    // The visor is placed with these two axes, so it tilts together with the body.
    const Vec2 forward{up.y, -up.x};
    const Vec2 shoulder = pose.hip + up * kTorso;
    const Vec2 head = shoulder + up * kNeck;
    // The leg runs downwards from the hip, so its left side is the front; the arm runs forwards
    // from the shoulder, so its right side is below. That is why the two calls pass opposite
    // signs.
    const Vec2 knee = Joint(pose.hip, pose.foot, kThigh, kShin, 1.0f);
    const Vec2 elbow = Joint(shoulder, pose.hands, kUpperArm, kForearm, -1.0f);

    // Painted from back to front: shin and boot, then the thigh over the knee, the torso over the
    // hip, and the arm across the torso. The visor comes after the helmet, and its front corners
    // reach 0.15 forward, slightly past the helmet's radius of 0.14.
    canvas.StrokePolyline({knee, pose.foot}, 0.13f, {p.suitShade})
        .FillPolygon({pose.foot + Vec2{-0.06f, -0.05f}, pose.foot + Vec2{0.12f, -0.05f},
                      pose.foot + Vec2{0.08f, 0.05f}, pose.foot + Vec2{-0.06f, 0.06f}},
                     {p.dark})
        .StrokePolyline({pose.hip, knee}, 0.16f, {p.suit})
        .StrokePolyline({pose.hip, shoulder}, 0.22f, {p.suit})
        .StrokePolyline({shoulder, elbow, pose.hands}, 0.10f, {p.suitShade})
        .FillCircle(pose.hands, 0.05f, {p.dark})
        .FillCircle(head, kHeadRadius, {p.helmet})
        .FillPolygon({head + forward * 0.03f + up * 0.07f, head + forward * 0.15f + up * 0.04f,
                      head + forward * 0.15f - up * 0.04f, head + forward * 0.03f - up * 0.03f},
                     Glowing(p.visor, design.glow));
}

// Draws one wheel around the origin, so that turning the sprite about that point spins it in
// place. One picture is made per design, apart from the body. Each style includes marks that break
// its symmetry, because a plain ring or disc would look still while turning.
std::shared_ptr<const engine::Sprite> DrawWheel(const BikeDesign& design) {
    const WheelStyle& style = design.wheel;
    const BikePalette& p = design.palette;
    const float r = bike::kWheelRadius;
    const float rim = r * style.rim;
    engine::SpriteCanvas canvas;
    if (style.hubless) {
        const engine::Paint glow = Glowing(p.rim, design.glow);
        // The path lies 0.05 inside the wheel's edge and the stroke is 0.1 wide, so the tyre's
        // outer side falls on the wheel radius.
        canvas.StrokeArc({}, r - 0.05f, 0.0f, 360.0f, 0.1f, {p.tire})
            .StrokeArc({}, rim, 0.0f, 360.0f, 0.035f, glow);
        for (int i = 0; i < 3; ++i) {  // marks that show the wheel turning
            // The marks start at 0, 120 and 240 degrees and span 25 degrees each. They are twice
            // as thick as the ring they lie on, 0.07 against 0.035, which makes them stand out
            // although the colour is the same.
            const float at = 120.0f * i;
            canvas.StrokeArc({}, rim, at, at + 25.0f, 0.07f, glow);
        }
        return canvas.Build();
    }
    canvas.FillCircle({}, r, {p.tire});
    // With no knobs the loop does not run, so the division by the count is never reached with
    // zero.
    for (int i = 0; i < style.knobs; ++i) {
        // Each knob's centre sits 0.35 of its radius inside the tyre's edge, so 0.65 of the radius
        // sticks out. Trail's knobs of 0.035 protrude by about 0.023 and stand 22.5 degrees apart.
        // The picture is thus a little larger than the wheel radius.
        const Vec2 at =
            engine::Rotate({r - 0.35f * style.knobSize, 0.0f}, 360.0f * i / style.knobs);
        canvas.FillCircle(at, style.knobSize, {p.tire});
    }
    // Painted over the tyre, so what stays visible of the tyre is the band between the rim and the
    // edge.
    canvas.FillCircle({}, rim, {p.rim});
    if (style.spokes == 0) {  // a disc: bolts show it turning
        for (int i = 0; i < 5; ++i) {
            canvas.FillCircle(engine::Rotate({0.55f * rim, 0.0f}, 72.0f * i), 0.025f, {p.dark});
        }
    } else {
        // A dark disc 0.03 smaller than the rim leaves a ring of the rim's colour, and the spokes
        // are then drawn across the dark part.
        canvas.FillCircle({}, rim - 0.03f, {p.dark});
        for (int i = 0; i < style.spokes; ++i) {
            // Spokes end 0.02 inside the rim's edge, which is 0.01 into the ring, so no dark gap
            // shows between them. The first points along +x; 10 spokes stand 36 degrees apart.
            canvas.StrokePolyline(
                {{}, engine::Rotate({rim - 0.02f, 0.0f}, 360.0f * i / style.spokes)},
                style.spokeWidth, {p.rim});
        }
    }
    // Drawn last so that the hub covers the point where the spokes meet.
    canvas.FillCircle({}, 0.07f, {p.hub}).FillCircle({}, 0.03f, {p.metal});
    return canvas.Build();
}

}  // namespace

// Covers just the colours a body piece can ask for. Those of the rider and the wheel are read
// straight from the palette by DrawRider and DrawWheel.
Color BikePalette::Of(Ink ink) const {
    switch (ink) {
        case Ink::Paint:
            return paint;
        case Ink::Shade:
            return shade;
        case Ink::Accent:
            return accent;
        case Ink::Metal:
            return metal;
        case Ink::Dark:
            return dark;
        case Ink::Seat:
            return seat;
        case Ink::Light:
            return light;
    }
    // Reached only by a value that no case names. An ink added to the enum without a case here
    // would be painted in the body colour.
    return paint;
}

// The list is built on the first call and then kept, so the reference and the designs in it stay
// valid for the rest of the run and can be held by callers.
const std::vector<BikeDesign>& BikeDesigns() {
    static const std::vector<BikeDesign> designs = MakeDesigns();
    return designs;
}

// Nothing is cached: each call draws both pictures again. The rider is drawn after all the pieces
// and on the same canvas, so he always covers the bodywork and is part of the body sprite.
BikeSprites DrawBike(const BikeDesign& design) {
    engine::SpriteCanvas canvas;
    for (const BikePiece& piece : design.pieces) {
        DrawPiece(canvas, design, piece);
    }
    DrawRider(canvas, design);
    // The body comes first and the wheel second. The near-side wheels are not in the body picture,
    // so whoever shows the bike has to place the wheel sprite at both axles.
    return {canvas.Build(), DrawWheel(design)};
}

}  // namespace content
