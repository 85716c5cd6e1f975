// The checks walk the document through Field, which knows the path from the root to the value in
// hand ("pieces[2].points[0]"), so every failure can say where it is.

#include "content/chunk_file.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "content/road_curve.h"

namespace content {
namespace {

using engine::Vec2;
using nlohmann::json;

/// How far a road end may be off the chunk's edge or height 0.
constexpr float kEdgeTolerance = 1e-4f;

// Uses the stream's default of six significant digits, so a value just past a limit can print the
// same as the limit: 28.00001 comes out as "28".
std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Text(Vec2 point) {
    return "(" + Text(point.x) + ", " + Text(point.y) + ")";
}

// One value of the document together with its place in it. Stepping in with operator[] gives a
// Field for the child; the readers below check type and range, then return a plain value or throw
// through Fail. Nothing is collected, so the first problem ends the parse.
class Field {
public:
    Field(const json& value, const std::string& file, std::string path)
        : value_(value), file_(file), path_(std::move(path)) {}

    // The root has an empty path, and its problems read "file: problem" without a second colon;
    // deeper ones read "file: pieces[2].points: problem".
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ChunkFileError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + problem);
    }

    const Field& AnObject() const {
        if (!value_.is_object()) {
            Fail("expected an object");
        }
        return *this;
    }
    /// An object whose keys are all among `allowed`.
    const Field& Object(std::initializer_list<std::string_view> allowed) const {
        AnObject();
        // This is what catches a misspelt optional field: "fil" for "fill" would otherwise go
        // unnoticed and leave the default in force.
        for (const auto& [key, unused] : value_.items()) {
            bool known = false;
            for (std::string_view name : allowed) {
                known = known || key == name;
            }
            if (!known) {
                Member(key).Fail("unknown field");
            }
        }
        return *this;
    }
    // False when the value isn't an object at all. A key that holds null counts as present, so
    // "fill": null fails as a wrong type instead of taking the default.
    bool Has(std::string_view key) const { return value_.contains(key); }
    Field operator[](std::string_view key) const {
        // Member works for an absent key too, so the error can carry the path of the field that
        // should have been there.
        if (!Has(key)) {
            Member(key).Fail("missing");
        }
        return Member(key);
    }
    // The returned size is the bound for operator[](index), which makes no check of its own.
    // `what` only completes the error message.
    std::size_t ArraySize(std::size_t atLeast, const char* what) const {
        if (!value_.is_array()) {
            Fail("expected an array");
        }
        if (value_.size() < atLeast) {
            Fail("expected at least " + std::to_string(atLeast) + " " + what);
        }
        return value_.size();
    }
    // The index must be below a size already checked: reading past the end of a const json array
    // is undefined behaviour, not an exception.
    Field operator[](std::size_t index) const {
        return Field(value_[index], file_, path_ + "[" + std::to_string(index) + "]");
    }

    float Number() const {
        if (!value_.is_number()) {
            Fail("expected a number");
        }
        // Checked as a double: converting one beyond the float range is undefined.
        const double number = value_.get<double>();
        // The negated form also refuses NaN, for which <= is false. Positive tests its bound the
        // same way.
        if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
            Fail("expected a number a float can hold");
        }
        return static_cast<float>(number);
    }
    float Positive() const {
        const float number = Number();
        if (!(number > 0.0f)) {
            Fail("must be more than 0 (is " + Text(number) + ")");
        }
        return number;
    }
    /// A number from `min` to `max`.
    float Within(float min, float max) const {
        // Both bounds are allowed values. Number has already turned NaN away, which the two
        // comparisons below would let through.
        const float number = Number();
        if (number < min || number > max) {
            Fail("must be from " + Text(min) + " to " + Text(max) + " (is " + Text(number) + ")");
        }
        return number;
    }
    /// A width, a height or a diameter.
    float Extent() const { return Within(ChunkLimits::kMinExtent, ChunkLimits::kMaxExtent); }
    // Half the extent limits, so that the diameter keeps to the same range as Extent: with 0.1 and
    // 28, a radius may run from 0.05 to 14.
    float Radius() const {
        return Within(0.5f * ChunkLimits::kMinExtent, 0.5f * ChunkLimits::kMaxExtent);
    }
    int Count(int max) const {
        // A count written as 3.0 is a floating-point number to json and fails. The range is tested
        // as long long before narrowing to int, so 4294967297 is refused rather than wrapped to 1.
        if (!value_.is_number_integer() || value_.get<long long>() < 1 ||
            value_.get<long long>() > max) {
            Fail("expected a whole number from 1 to " + std::to_string(max));
        }
        return value_.get<int>();
    }
    bool Bool() const {
        if (!value_.is_boolean()) {
            Fail("expected true or false");
        }
        return value_.get<bool>();
    }
    std::string String() const {
        if (!value_.is_string() || value_.get<std::string>().empty()) {
            Fail("expected a non-empty text");
        }
        return value_.get<std::string>();
    }
    Vec2 Point() const {
        if (!value_.is_array() || value_.size() != 2) {
            Fail("expected a point [x, y]");
        }
        constexpr float kReach = ChunkLimits::kReach;
        // A braced list is evaluated left to right, so when both coordinates are out of reach the
        // error names [0].
        return {(*this)[0].Within(-kReach, kReach), (*this)[1].Within(-kReach, kReach)};
    }
    std::vector<Vec2> Points(std::size_t atLeast) const {
        const std::size_t count = ArraySize(atLeast, "points");
        std::vector<Vec2> points;
        for (std::size_t i = 0; i < count; ++i) {
            points.push_back((*this)[i].Point());
        }
        return points;
    }
    /// A plain file name in the folder of the file being read.
    std::string FileName() const {
        std::string name = String();
        // Both kinds of slash are refused whatever the platform, so an index is accepted or
        // refused the same way everywhere.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..") {
            Fail("expected a file name in the same folder (is \"" + name + "\")");
        }
        return name;
    }

private:
    // Doesn't fail on a missing key but returns a null value under that key's path; operator[]
    // relies on this to report it. Keys of the root get no leading dot: "size", but
    // "pieces[2].points".
    Field Member(std::string_view key) const {
        return Field(value_.contains(key) ? value_[std::string(key)] : Null(), file_,
                     path_.empty() ? std::string(key) : path_ + "." + std::string(key));
    }
    // Static because a Field keeps only a reference to its value: a local null would dangle as
    // soon as this returned.
    static const json& Null() {
        static const json null;
        return null;
    }

    // Borrowed, not copied: the document and the file name must outlive every Field made from
    // them. Only the path is owned, as each child extends its own.
    const json& value_;
    const std::string& file_;
    std::string path_;
};

BehaviourSpec Behaviour(const Field& name, json params) {
    const std::string text = name.String();
    // Looked up while the file is read, so an unregistered name is reported at its field in the
    // file. Behaviours must therefore be registered before any chunk is parsed.
    const ChunkBehaviours::Factory* factory = ChunkBehaviours::Find(text);
    if (!factory) {
        name.Fail("no behaviour named \"" + text + "\" is registered");
    }
    return {text, *factory, std::move(params)};
}

/// {"behaviour": name, "angle": degrees per frame} for RotateScript-like behaviours.
BehaviourSpec Spin(const Field& spin) {
    spin.Object({"behaviour", "angle"});
    const float angle = spin["angle"].Within(-ChunkLimits::kMaxSpin, ChunkLimits::kMaxSpin);
    // json reads a list of pairs that each start with a string as an object, and the three bare
    // numbers as an array. The axis is fixed to z, so a file can only choose the angle.
    json params = {{"RotationVector", {0.0f, 0.0f, 1.0f}}, {"angle", angle}};
    return Behaviour(spin["behaviour"], std::move(params));
}

/// The width and height of a piece standing on the road.
Vec2 Footprint(const Field& piece) {
    return {piece["width"].Extent(), piece["height"].Extent()};
}

RoadSpec Road(const Field& piece, float halfSize) {
    piece.Object({"type", "points", "round", "fill"});
    const Field points = piece["points"];
    std::vector<Vec2> line = points.Points(2);
    // The points are checked as written, before rounding, so an error's index matches the file.
    // For a chunk of size 28, x may run from -14 to 14, give or take the tolerance.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::abs(line[i].x) > halfSize + kEdgeTolerance) {
            points[i].Fail("x lies outside the chunk, which spans " + Text(-halfSize) + " to " +
                           Text(halfSize) + " (is " + Text(line[i].x) + ")");
        }
        // The first point has no neighbour to compare with. Keeping x growing is what lets
        // CheckRoadEnds take a road's first point as its left end and its last as its right end.
        if (i > 0 && line[i].x - line[i - 1].x < kMinRoadStep - kEdgeTolerance) {
            points[i].Fail("x must grow by at least " + Text(kMinRoadStep) +
                           " from point to point along a road (" + Text(line[i].x) + " after " +
                           Text(line[i - 1].x) + ")");
        }
    }
    // Without "round" the radius passed on is 0, and without "fill" the road is filled.
    const float round =
        piece.Has("round") ? piece["round"].Within(0.0f, ChunkLimits::kMaxRound) : 0.0f;
    return {RoundCorners(line, round), piece.Has("fill") ? piece["fill"].Bool() : true};
}

GemsSpec Gems(const Field& piece) {
    piece.Object({"type", "behaviour", "points", "arc"});
    std::vector<Vec2> points;
    // Only giving both is caught here. With neither, the else branch below asks for "points" and
    // reports it missing.
    if (piece.Has("points") && piece.Has("arc")) {
        piece.Fail("give the gems as points or as an arc, not both");
    }
    if (piece.Has("arc")) {
        const Field arc = piece["arc"];
        arc.Object({"center", "radius", "from", "to", "count"});
        const Vec2 centre = arc["center"].Point();
        const float radius = arc["radius"].Radius();
        const float from = arc["from"].Within(-360.0f, 360.0f);
        const float to = arc["to"].Within(-360.0f, 360.0f);
        const int count = arc["count"].Count(ChunkLimits::kMaxGems);
        for (int i = 0; i < count; ++i) {
            // A single gem sits at "from", which also avoids dividing by zero. Otherwise both ends
            // get a gem: from 0 to 180 with count 3 gives t = 0, 0.5, 1 and angles 0, 90, 180. An
            // evenly spaced ring of four therefore runs from 0 to 270, since 360 would put the
            // last gem on the first.
            const float t = count == 1 ? 0.0f : static_cast<float>(i) / (count - 1);
            const float angle = engine::Lerp(from, to, t) * engine::kDegToRad;
            points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    } else {
        points = piece["points"].Points(1);
    }
    return {std::move(points), Behaviour(piece["behaviour"], json::object())};
}

ObstacleSpec Obstacle(const Field& piece, ObstacleSpec::Kind kind) {
    ObstacleSpec obstacle;
    obstacle.kind = kind;
    // The two branches allow different fields, so "spin" on a barrel or "width" on a saw fails as
    // unknown.
    if (kind == ObstacleSpec::Kind::Saw) {
        piece.Object({"type", "at", "radius", "spin"});
        // A saw is written with a radius but stored like the other obstacles, as a width and
        // height: radius 1.5 becomes 3 by 3.
        const float diameter = 2.0f * piece["radius"].Radius();
        obstacle.size = {diameter, diameter};
        if (piece.Has("spin")) {
            obstacle.spin = Spin(piece["spin"]);
        }
    } else {
        piece.Object({"type", "at", "width", "height"});
        obstacle.size = Footprint(piece);
    }
    obstacle.at = piece["at"].Point();
    return obstacle;
}

BoostSpec Boost(const Field& piece) {
    piece.Object(
        {"type", "at", "width", "height", "direction", "boostForce", "canDisable", "behaviour"});
    BoostSpec boost;
    boost.at = piece["at"].Point();
    boost.size = Footprint(piece);
    boost.direction = piece["direction"].Point();
    // Compared with a small length instead of exact zero, so a direction too short to point
    // anywhere useful fails as well.
    if (boost.direction.Length() < 1e-3f) {
        piece["direction"].Fail("must not be (0, 0)");
    }
    boost.canDisable = piece["canDisable"].Bool();
    const float push = ChunkLimits::kMaxPush;
    const float force = piece["boostForce"].Within(0.0f, push);
    // The direction is not normalised, so its length scales the push and the product has to be
    // bounded too. Direction (3, 4) has length 5: a force of 200 gives 1000 and passes, 201 gives
    // 1005 and fails, though each is within range by itself.
    if (force * boost.direction.Length() > push) {
        piece["boostForce"].Fail("pushes with " + Text(force * boost.direction.Length()) +
                                 " N (|direction| x boostForce), more than " + Text(push));
    }
    json params = {{"boostForce", force},
                   {"direction", {boost.direction.x, boost.direction.y}},
                   {"canDisable", boost.canDisable}};
    boost.behaviour = Behaviour(piece["behaviour"], std::move(params));
    return boost;
}

SpinnerSpec Spinner(const Field& piece) {
    piece.Object({"type", "at", "radius", "spin"});
    return {piece["at"].Point(), piece["radius"].Radius(), Spin(piece["spin"])};
}

MarkerSpec Marker(const Field& piece) {
    piece.Object({"type", "at", "width", "height"});
    return {piece["at"].Point(), Footprint(piece)};
}

PieceSpec Piece(const Field& piece, float halfSize) {
    // Checked first so that a piece that is, say, a number is reported as not being an object,
    // rather than as missing its "type".
    piece.AnObject();
    const std::string type = piece["type"].String();
    if (type == "road") {
        return Road(piece, halfSize);
    }
    if (type == "gems") {
        return Gems(piece);
    }
    if (type == "spikes") {
        return Obstacle(piece, ObstacleSpec::Kind::Spikes);
    }
    if (type == "barrel") {
        return Obstacle(piece, ObstacleSpec::Kind::Barrel);
    }
    if (type == "saw") {
        return Obstacle(piece, ObstacleSpec::Kind::Saw);
    }
    if (type == "boost") {
        return Boost(piece);
    }
    if (type == "spinner") {
        return Spinner(piece);
    }
    if (type == "marker") {
        return Marker(piece);
    }
    // Fail never returns, so no return statement is needed after it.
    piece["type"].Fail("unknown piece type \"" + type +
                       "\" (road, gems, spikes, barrel, saw, boost, spinner or marker)");
}

/// The road as a whole must run from the left edge to the right edge, at height 0 at both, so
/// that any chunk can follow any other.
void CheckRoadEnds(const ChunkSpec& chunk, const Field& pieces) {
    const float half = 0.5f * chunk.size;
    // std::get throws when the piece isn't a road, so pass only indices the loop below has found
    // to be roads.
    auto roadAt = [&](std::size_t i) -> const RoadSpec& {
        return std::get<RoadSpec>(chunk.pieces[i]);
    };
    std::optional<std::size_t> first, last;
    // Finds the road that starts furthest left and the one that ends furthest right, which may be
    // the same one. Their order in the file doesn't matter, and on a tie the earlier piece is
    // kept.
    for (std::size_t i = 0; i < chunk.pieces.size(); ++i) {
        const auto* road = std::get_if<RoadSpec>(&chunk.pieces[i]);
        if (!road) {
            continue;
        }
        if (!first || road->points.front().x < roadAt(*first).points.front().x) {
            first = i;
        }
        if (!last || road->points.back().x > roadAt(*last).points.back().x) {
            last = i;
        }
    }
    if (!first) {
        pieces.Fail("no road: a chunk needs road from x = " + Text(-half) + " to " + Text(half));
    }
    const Vec2 start = roadAt(*first).points.front();
    // Points back into the document, because the spec holds no paths and the error has to name the
    // point as the file has it.
    const Field startField = pieces[*first]["points"][0];
    if (std::abs(start.x + half) > kEdgeTolerance) {
        startField.Fail("the road must start at the chunk's left edge, x = " + Text(-half) +
                        " (starts at " + Text(start) + ")");
    }
    if (std::abs(start.y) > kEdgeTolerance) {
        startField.Fail("the road must start at height 0 (starts at " + Text(start) + ")");
    }
    const Field lastPoints = pieces[*last]["points"];
    const Vec2 end = roadAt(*last).points.back();
    // The index comes from the document's own array: rounding can change the number of points in
    // the spec, so its size would not fit here.
    const Field endField = lastPoints[lastPoints.ArraySize(2, "points") - 1];
    if (std::abs(end.x - half) > kEdgeTolerance) {
        endField.Fail("the road must end at the chunk's right edge, x = " + Text(half) +
                      " (ends at " + Text(end) + ")");
    }
    if (std::abs(end.y) > kEdgeTolerance) {
        endField.Fail("the road must end at height 0 (ends at " + Text(end) + ")");
    }
}

}  // namespace

json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ChunkFileError(file.string() + ": cannot be read");
    }
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double (an out_of_range error).
        throw ChunkFileError(file.string() + ": not valid JSON: " + e.what());
    }
}

ChunkSpec ParseChunk(const json& document, const std::string& file) {
    // Holds references to both parameters, so no Field may be kept beyond this call.
    const Field root(document, file, "");
    root.Object({"name", "about", "size", "pieces"});
    // Only checked, then dropped: the text doesn't reach the ChunkSpec.
    if (root.Has("about")) {
        root["about"].String();
    }
    ChunkSpec chunk;
    chunk.name = root["name"].String();
    // The size has to be settled before the pieces, since half of it bounds the x of the road
    // points.
    chunk.size = root["size"].Positive();
    if (chunk.size > kMaxChunkSize) {
        root["size"].Fail("must be at most " + Text(kMaxChunkSize) +
                          ": a chunk goes once its centre is 20 behind the bike, and a longer one "
                          "would vanish in sight (is " +
                          Text(chunk.size) + ")");
    }
    const Field pieces = root["pieces"];
    const std::size_t count = pieces.ArraySize(1, "pieces");
    if (count > ChunkLimits::kMaxPieces) {
        pieces.Fail("expected at most " + std::to_string(ChunkLimits::kMaxPieces) +
                    " pieces (has " + std::to_string(count) + ")");
    }
    std::size_t gems = 0, roadPoints = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The reference is good only until the next emplace_back, which may move the vector's
        // elements, so it is used within this pass alone.
        const PieceSpec& piece = chunk.pieces.emplace_back(Piece(pieces[i], 0.5f * chunk.size));
        if (const auto* row = std::get_if<GemsSpec>(&piece)) {
            // Counted over all rows: with a limit of 100, rows of 60 and 50 gems each pass alone,
            // and the second one fails at 110.
            gems += row->points.size();
            if (gems > ChunkLimits::kMaxGems) {
                pieces[i].Fail("brings the chunk's gems to " + std::to_string(gems) +
                               ", more than " + std::to_string(ChunkLimits::kMaxGems));
            }
        } else if (std::holds_alternative<RoadSpec>(piece)) {
            // Counted from the document, not from the parsed road, whose rounded corners may have
            // added points.
            roadPoints += pieces[i]["points"].ArraySize(2, "points");
            if (roadPoints > ChunkLimits::kMaxRoadPoints) {
                pieces[i]["points"].Fail("brings the points of the chunk's roads to " +
                                         std::to_string(roadPoints) + ", more than " +
                                         std::to_string(ChunkLimits::kMaxRoadPoints));
            }
        }
    }
    // Has to wait until all pieces are parsed, as the left and right ends may belong to different
    // roads.
    CheckRoadEnds(chunk, pieces);
    return chunk;
}

ChunkIndex ParseIndex(const json& document, const std::string& file) {
    const Field root(document, file, "");
    root.Object({"chunks", "tutorial"});
    const Field chunks = root["chunks"];
    ChunkIndex index;
    // Three is the least that gives indices 0, 1 and 2 a file each. The long text ends up in the
    // error after "expected at least 3".
    const std::size_t count = chunks.ArraySize(3,
                                               "templates (0: the start piece, 2: the piece "
                                               "a reset lays, 1 and up: the spawner's)");
    for (std::size_t i = 0; i < count; ++i) {
        // Only the form of the name is checked here; whether the file exists shows when
        // LoadRoadTemplates opens it.
        index.chunks.push_back(chunks[i].FileName());
    }
    const Field tutorial = root["tutorial"];
    const std::size_t parts = tutorial.ArraySize(1, "files");
    for (std::size_t i = 0; i < parts; ++i) {
        index.tutorial.push_back(tutorial[i].FileName());
    }
    return index;
}

}  // namespace content
