#pragma once
// The eight bikes of the shop as data: a palette, the pieces of the body in drawing order, the
// rider's pose and the wheel's style. DrawBike turns a design into its two sprites (the body with
// its rider, and one wheel that serves front and rear) with the SpriteCanvas; the game draws them
// all once at start. Coordinates are the bike's own units (content/bike_geometry.h). The table is
// read-only; any thread may read it.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace engine {
class Sprite;
}

namespace content {

/// The colour role of a piece: the palette says what each looks like on a given bike.
enum class Ink { Paint, Shade, Accent, Metal, Dark, Seat, Light };

struct BikePalette {
    engine::Color paint, shade, accent, metal, dark, seat, light;
    engine::Color suit, suitShade, helmet, visor;
    engine::Color tire, rim, hub;

    engine::Color Of(Ink ink) const;
};

/// One shape of a bike's body.
struct BikePiece {
    enum class Kind { Fill, Line, Dot };
    Kind kind = Kind::Fill;
    Ink ink = Ink::Paint;
    /// Fill: the outline; Line: the points; Dot: the centre.
    std::vector<engine::Vec2> points;
    /// Line: its width; Dot: its radius.
    float size = 0.0f;
};

/// Where the rider sits and reaches; legs and arms bend to fit.
struct RiderPose {
    engine::Vec2 hip;
    engine::Vec2 foot;
    engine::Vec2 hands;
    /// Degrees the back leans forward from upright (negative: laid back).
    float lean = 0.0f;
};

struct WheelStyle {
    int spokes = 0;
    float spokeWidth = 0.03f;
    /// The rim's radius as a share of the wheel's.
    float rim = 0.75f;
    /// Knobs round the tyre (0: a smooth tyre) and their radius.
    int knobs = 0;
    float knobSize = 0.0f;
    /// A glowing ring and no hub.
    bool hubless = false;
};

struct BikeDesign {
    std::string_view name;
    BikePalette palette;
    /// Drawn behind the rider, in order.
    std::vector<BikePiece> pieces;
    RiderPose rider;
    WheelStyle wheel;
    /// Accent and Light pieces glow this far (0: no glow).
    float glow = 0.0f;
};

/// The shop's bikes, index = bike number; bike 0 is the free one.
const std::vector<BikeDesign>& BikeDesigns();

struct BikeSprites {
    std::shared_ptr<const engine::Sprite> body;   ///< bike and rider
    std::shared_ptr<const engine::Sprite> wheel;  ///< centred on the axle
};

/// Throws std::invalid_argument for a malformed piece (as SpriteCanvas does).
BikeSprites DrawBike(const BikeDesign& design);

}  // namespace content
