// Headless input scripts and replay recordings: a text through InputScript::Parse; what parses
// must serialize to a script that parses to the same actions (and serializes to the same text),
// and a ScriptPlayer over the script's frames must hand out exactly its taps, key and pad presses
// (each tap, `key` and `pad` followed by its release in the next frame) and its holds and
// releases. A problem must be a ScriptError naming the
// source and line.

#include <cstdint>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

namespace {

using engine::ScriptAction;

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
    using K = ScriptAction::Kind;
    if (a.frame != b.frame || a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
        case K::DownAt:
        case K::Move:
            return fuzz::SameBits(a.position.x, b.position.x) &&
                   fuzz::SameBits(a.position.y, b.position.y);
        case K::Tap:
        case K::Key:
        case K::KeyDown:
        case K::KeyUp:
        case K::Pad:
        case K::PadDown:
        case K::PadUp:
            return a.name == b.name;
        case K::Touches:
            return a.touches == b.touches;
        case K::Dt:
            return fuzz::SameBits(a.seconds, b.seconds);
        case K::Seed:
            return a.seed == b.seed;
        default:
            return true;
    }
}

void CheckPlayer(const engine::InputScript& script) {
    using K = ScriptAction::Kind;
    using T = engine::InputEvent::Type;
    std::size_t taps = 0, keys = 0, keyHolds = 0, keyLets = 0, pads = 0, padHolds = 0, padLets = 0;
    for (const ScriptAction& a : script.Actions()) {
        taps += a.kind == K::Tap;
        keys += a.kind == K::Key;
        keyHolds += a.kind == K::KeyDown;
        keyLets += a.kind == K::KeyUp;
        pads += a.kind == K::Pad;
        padHolds += a.kind == K::PadDown;
        padLets += a.kind == K::PadUp;
    }
    engine::ScriptPlayer player(script);
    std::size_t tapsSeen = 0, keysDown = 0, keysUp = 0, padsDown = 0, padsUp = 0;
    bool releaseDue = false;
    std::int64_t last = -1;
    auto play = [&](std::int64_t frame) {
        const engine::FrameInput input = player.Next(frame, 1.0 / 60.0);
        std::size_t ups = 0;
        for (const engine::InputEvent& e : input.events) {
            keysDown += e.type == T::KeyDown;
            keysUp += e.type == T::KeyUp;
            padsDown += e.type == T::PadDown;
            padsUp += e.type == T::PadUp;
            ups += e.type == T::PointerUp;
        }
        fuzz::Require(!releaseDue || ups >= 1, "a tap is released in the next frame");
        fuzz::Require(input.realDelta >= 0.0 && input.realDelta <= 10.0,
                      "a frame lasts 0 to 10 seconds");
        tapsSeen += input.taps.size();
        releaseDue = !input.taps.empty();
        last = frame;
    };
    // The frames with actions, each followed by the one after it (where the releases come).
    const auto& actions = script.Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::int64_t frame = actions[i].frame;
        if (frame <= last) {
            continue;
        }
        play(frame);
        std::size_t next = i;
        while (next < actions.size() && actions[next].frame == frame) {
            ++next;
        }
        const bool nextHasActions = next < actions.size() && actions[next].frame == frame + 1;
        if (frame < INT64_MAX && !nextHasActions) {
            play(frame + 1);
        }
    }
    fuzz::Require(tapsSeen == taps, "every tap of the script is played once");
    // A key pressed in the very last frame a script can name has no next frame to be released in.
    const bool roomToRelease = script.LastFrame() < INT64_MAX;
    fuzz::Require(keysDown == keys + keyHolds && (keysUp == keys + keyLets || !roomToRelease),
                  "every key is pressed and released once");
    fuzz::Require(padsDown == pads + padHolds && (padsUp == pads + padLets || !roomToRelease),
                  "every pad button is pressed and released once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr const char* kSource = "script.txt";
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(fuzz::AsText(data, size), kSource);
    } catch (const engine::ScriptError& e) {
        fuzz::Require(std::string(e.what()).starts_with(std::string(kSource) + ":"),
                      "a script error names the source and line");
        return 0;
    }
    const std::string text = script.Serialize();
    engine::InputScript again;
    try {
        again = engine::InputScript::Parse(text, "serialized");
    } catch (const engine::ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Require(false, "a serialized script parses");
    }
    const auto& first = script.Actions();
    const auto& second = again.Actions();
    fuzz::Require(first.size() == second.size(), "serializing keeps every action");
    for (std::size_t i = 0; i < first.size(); ++i) {
        fuzz::Require(SameAction(first[i], second[i]), "serializing keeps each action as it is");
    }
    fuzz::Require(again.Serialize() == text, "a serialized script serializes to itself");
    fuzz::Require(script.Seed() == again.Seed() && script.HasQuit() == again.HasQuit() &&
                      script.LastFrame() == again.LastFrame(),
                  "seed, quit and last frame survive serializing");
    CheckPlayer(script);
    return 0;
}
