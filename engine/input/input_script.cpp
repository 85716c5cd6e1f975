/*
 * Converts between script text, a list of actions ordered by frame, and the per-frame input the
 * Engine takes. Parsing checks every line and sorts the result, so the player can walk the list
 * once with a cursor and look up key and button names without checking them again. The player also
 * remembers what a tap, key or pad action pressed, and releases it at its next call. The recorder
 * goes the other way, from frame input to actions, and Serialize writes these as text that Parse
 * accepts. Both player and recorder expect frames in increasing order.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

struct ActionName {
    ScriptAction::Kind kind;
    std::string_view name;
};
// Read in both directions: Parse finds the kind by name, Serialize the name by kind. A new kind
// needs a row here, or no script can name it and Serialize writes "?", which Parse refuses.
constexpr ActionName kActionNames[] = {
    {ScriptAction::Kind::Down, "down"},        {ScriptAction::Kind::DownAt, "down-at"},
    {ScriptAction::Kind::Move, "move"},        {ScriptAction::Kind::Up, "up"},
    {ScriptAction::Kind::Tap, "tap"},          {ScriptAction::Kind::Key, "key"},
    {ScriptAction::Kind::KeyDown, "key-down"}, {ScriptAction::Kind::KeyUp, "key-up"},
    {ScriptAction::Kind::Pad, "pad"},          {ScriptAction::Kind::PadDown, "pad-down"},
    {ScriptAction::Kind::PadUp, "pad-up"},     {ScriptAction::Kind::Touches, "touches"},
    {ScriptAction::Kind::Pause, "pause"},      {ScriptAction::Kind::Resume, "resume"},
    {ScriptAction::Kind::Quit, "quit"},        {ScriptAction::Kind::Dt, "dt"},
    {ScriptAction::Kind::Seed, "seed"},
};

std::string_view NameOf(ScriptAction::Kind kind) {
    for (const ActionName& a : kActionNames) {
        if (a.kind == kind) {
            return a.name;
        }
    }
    return "?";
}

// The words are views into the line, so they are valid only while the script text lives. Carriage
// returns count as blanks, which lets files with Windows line ends parse like others.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be used up: "12" parses, while "12x" stops at the x and fails, as do an
// empty word and a value out of T's range. For an unsigned T a minus sign fails too.
template <typename T>
bool ParseNumber(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Callers pass 9 digits for a float and 17 for a double, enough for the decimal text to read back
// as the same binary value. Fewer would let a replay drift from its recording.
std::string FormatFloat(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The last line needs no newline: for "0 down", end becomes 6 and pos 7, which ends the loop.
    // A text that does end in a newline gives one more, empty line, which is skipped below.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Cut before the split, so a comment may follow an action on its line, and a '#' cannot be
        // part of a name.
        if (auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        auto words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // Always throws, so the code after a failed check can rely on what was checked, such as
        // known pointing at a real row.
        auto fail = [&](const std::string& why) {
            throw ScriptError(std::string(source) + ":" + std::to_string(lineNumber) + ": " + why);
        };
        ScriptAction action;
        if (!ParseNumber(words[0], action.frame) || action.frame < 0 || action.frame > kMaxFrame) {
            fail("expected a frame number from 0 to " + std::to_string(kMaxFrame) + ", got \"" +
                 std::string(words[0]) + "\"");
        }
        if (words.size() < 2) {
            fail("missing action after the frame number");
        }
        auto known = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                  [&](const ActionName& a) { return a.name == words[1]; });
        if (known == std::end(kActionNames)) {
            fail("unknown action \"" + std::string(words[1]) + "\"");
        }
        action.kind = known->kind;
        // n counts the arguments alone; the frame and the action are the other two words. "3 move
        // 10 20" has four words, which fits n = 2. Surplus words are refused as well as missing
        // ones.
        auto expectArgs = [&](std::size_t n, const char* usage) {
            if (words.size() != n + 2) {
                fail(std::string("usage: <frame> ") + usage);
            }
        };
        using K = ScriptAction::Kind;
        switch (action.kind) {
            case K::Down:
            case K::Up:
            case K::Pause:
            case K::Resume:
            case K::Quit:
                expectArgs(0, std::string(known->name).c_str());
                break;
            case K::DownAt:
            case K::Move:
                expectArgs(2, action.kind == K::Move ? "move X Y" : "down-at X Y");
                if (!ParseNumber(words[2], action.position.x) ||
                    !ParseNumber(words[3], action.position.y)) {
                    fail("X and Y must be numbers");
                }
                break;
            case K::Tap:
                expectArgs(1, "tap NAME");
                action.name = words[2];
                break;
            case K::Key:
            case K::KeyDown:
            case K::KeyUp:
            case K::Pad:
            case K::PadDown:
            case K::PadUp: {
                const bool pad =
                    action.kind == K::Pad || action.kind == K::PadDown || action.kind == K::PadUp;
                expectArgs(1, (std::string(known->name) + (pad ? " BUTTON" : " NAME")).c_str());
                action.name = words[2];
                // Checked here because the player dereferences the same lookup without a test. Tap
                // names get no such check, since the UI elements are not known at this point.
                if (pad ? !PadButtonFromName(action.name) : !KeyFromName(action.name)) {
                    fail(std::string(pad ? "unknown pad button" : "unknown key") + " \"" +
                         action.name + "\"");
                }
                break;
            }
            case K::Touches:
                expectArgs(1, "touches N");
                if (!ParseNumber(words[2], action.touches) || action.touches < 0) {
                    fail("N must be a touch count (0 or more)");
                }
                break;
            case K::Dt:
                expectArgs(1, "dt SECONDS");
                // Written as a negated comparison so that "nan", which from_chars accepts, fails
                // too: each comparison with NaN is false. Zero is allowed, and "inf" falls to the
                // upper bound.
                if (!ParseNumber(words[2], action.seconds) || !(action.seconds >= 0.0) ||
                    action.seconds > 10.0) {
                    fail("SECONDS must be a frame time between 0 and 10");
                }
                break;
            case K::Seed:
                expectArgs(1, "seed N");
                if (!ParseNumber(words[2], action.seed)) {
                    fail("N must be an unsigned integer");
                }
                break;
        }
        script.actions_.push_back(std::move(action));
    }
    // Lines may stand in any order in the text. Within a frame the order matters, as with a move
    // before an up, and the stable sort keeps it as written.
    std::stable_sort(
        script.actions_.begin(), script.actions_.end(),
        [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    // Binary mode passes the bytes through unchanged. The path becomes the source name in parse
    // errors.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ScriptError("cannot read script " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

std::string InputScript::Serialize() const {
    std::string out;
    using K = ScriptAction::Kind;
    for (const ScriptAction& a : actions_) {
        // One action a line in list order, so parsing the result gives the same sequence again.
        out += std::to_string(a.frame) + " " + std::string(NameOf(a.kind));
        switch (a.kind) {
            case K::DownAt:
            case K::Move:
                out += " " + FormatFloat(a.position.x, 9) + " " + FormatFloat(a.position.y, 9);
                break;
            case K::Tap:
            case K::Key:
            case K::KeyDown:
            case K::KeyUp:
            case K::Pad:
            case K::PadDown:
            case K::PadUp:
                out += " " + a.name;
                break;
            case K::Touches:
                out += " " + std::to_string(a.touches);
                break;
            case K::Dt:
                out += " " + FormatFloat(a.seconds, 17);
                break;
            case K::Seed:
                out += " " + std::to_string(a.seed);
                break;
            // The remaining kinds take no arguments; frame and name are the whole line.
            default:
                break;
        }
        out += "\n";
    }
    return out;
}

// Relies on the list being sorted. An empty script gives -1, which is no valid frame, so it
// differs from a script whose last action is in frame 0.
std::int64_t InputScript::LastFrame() const {
    return actions_.empty() ? -1 : actions_.back().frame;
}

// The first seed in frame order wins, whichever frame it names; later ones have no effect.
std::optional<std::uint64_t> InputScript::Seed() const {
    for (const ScriptAction& a : actions_) {
        if (a.kind == ScriptAction::Kind::Seed) {
            return a.seed;
        }
    }
    return std::nullopt;
}

bool InputScript::HasQuit() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::Quit; });
}

// Builds one frame's input: first the releases owed from the previous call, then the actions of
// this frame in script order. It changes the cursor and the pending releases, so asking twice for
// the same frame does not give the same answer.
FrameInput ScriptPlayer::Next(std::int64_t frame, double defaultDelta) {
    FrameInput input;
    input.realDelta = defaultDelta;
    // Releases come before new presses so that the same key can be pressed in consecutive frames.
    // With "key space" in frames 5 and 6, frame 6 gets up and then down, a fresh press; the other
    // way round, the down would be ignored as already held and the up would end it.
    if (releasePointer_) {
        // The Key::Escape here and below only fills the field; pointer, touch and pad events do
        // not use it.
        input.events.push_back({InputEvent::Type::PointerUp, std::nullopt, 0, Key::Escape});
        releasePointer_ = false;
    }
    for (Key k : releaseKeys_) {
        input.events.push_back({InputEvent::Type::KeyUp, {}, 0, k});
    }
    releaseKeys_.clear();
    for (PadButton b : releasePads_) {
        input.events.push_back({InputEvent::Type::PadUp, {}, 0, Key::Escape, b});
    }
    releasePads_.clear();
    const auto& actions = script_.Actions();
    while (cursor_ < actions.size() && actions[cursor_].frame < frame) {
        ++cursor_;  // frames already past (played out of order) are skipped
    }
    using K = ScriptAction::Kind;
    using T = InputEvent::Type;
    for (; cursor_ < actions.size() && actions[cursor_].frame == frame; ++cursor_) {
        const ScriptAction& a = actions[cursor_];
        switch (a.kind) {
            case K::Down:
                input.events.push_back({T::PointerDown, std::nullopt, 0, Key::Escape});
                break;
            case K::DownAt:
                input.events.push_back({T::PointerDown, a.position, 0, Key::Escape});
                break;
            case K::Move:
                input.events.push_back({T::PointerMove, a.position, 0, Key::Escape});
                break;
            case K::Up:
                input.events.push_back({T::PointerUp, std::nullopt, 0, Key::Escape});
                break;
            case K::Tap:
                input.taps.push_back(a.name);
                // The tap's press is placed by the Engine, from the name; only its release is an
                // event made here, at the next call.
                releasePointer_ = true;
                break;
            case K::Key:
                // Dereferencing is valid for parsed scripts, whose names Parse has checked, and
                // for recorded ones, whose names come from KeyName.
                input.events.push_back({T::KeyDown, {}, 0, *KeyFromName(a.name)});
                releaseKeys_.push_back(*KeyFromName(a.name));
                break;
            case K::KeyDown:
            case K::KeyUp:
                input.events.push_back(
                    {a.kind == K::KeyDown ? T::KeyDown : T::KeyUp, {}, 0, *KeyFromName(a.name)});
                break;
            case K::Pad:
                input.events.push_back(
                    {T::PadDown, {}, 0, Key::Escape, *PadButtonFromName(a.name)});
                releasePads_.push_back(*PadButtonFromName(a.name));
                break;
            case K::PadDown:
            case K::PadUp:
                input.events.push_back({a.kind == K::PadDown ? T::PadDown : T::PadUp,
                                        {},
                                        0,
                                        Key::Escape,
                                        *PadButtonFromName(a.name)});
                break;
            case K::Touches:
                input.events.push_back({T::Touches, {}, a.touches, Key::Escape});
                break;
            case K::Pause:
                input.pause = true;
                break;
            case K::Resume:
                input.resume = true;
                break;
            case K::Quit:
                input.quit = true;
                break;
            case K::Dt:
                // Replaces defaultDelta for this frame only; if a frame has several dt actions,
                // the last one counts.
                input.realDelta = a.seconds;
                break;
            case K::Seed:
                break;  // read before the run starts
        }
    }
    return input;
}

// The seed goes in first, at the default frame 0, so it stands ahead of the recorded input and
// Seed finds it.
InputRecorder::InputRecorder(std::uint64_t seed) {
    ScriptAction s;
    s.kind = ScriptAction::Kind::Seed;
    s.seed = seed;
    script_.Add(s);
}

// Frames must not decrease from call to call, because Add appends without sorting and the player's
// cursor never goes back.
void InputRecorder::Record(std::int64_t frame, const FrameInput& input) {
    using K = ScriptAction::Kind;
    // The reference points into the script's vector and may dangle after the next Add, so each use
    // below sets its one field at once.
    auto add = [&](K kind) -> ScriptAction& {
        ScriptAction a;
        a.frame = frame;
        a.kind = kind;
        return script_.Add(a);
    };
    // Written for each frame, even one without input, so that a replay runs with the same frame
    // times whatever default it is given.
    add(K::Dt).seconds = input.realDelta;
    for (const InputEvent& e : input.events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (e.position) {
                    add(K::DownAt).position = *e.position;
                } else {
                    add(K::Down);
                }
                break;
            case InputEvent::Type::PointerMove:
                // A move without a position changes nothing in Input, so leaving it out loses
                // nothing.
                if (e.position) {
                    add(K::Move).position = *e.position;
                }
                break;
            case InputEvent::Type::PointerUp:
                // The script's up has no position, so an up at a point becomes a move there
                // followed by the up. Both fall in the same frame, and the pointer ends where it
                // did.
                if (e.position) {
                    add(K::Move).position = *e.position;
                }
                add(K::Up);
                break;
            case InputEvent::Type::Touches:
                add(K::Touches).touches = e.touches;
                break;
            case InputEvent::Type::KeyDown:
                add(K::KeyDown).name = std::string(KeyName(e.key));
                break;
            case InputEvent::Type::KeyUp:
                add(K::KeyUp).name = std::string(KeyName(e.key));
                break;
            case InputEvent::Type::PadDown:
                add(K::PadDown).name = std::string(PadButtonName(e.pad));
                break;
            case InputEvent::Type::PadUp:
                add(K::PadUp).name = std::string(PadButtonName(e.pad));
                break;
        }
    }
    // A replayed script's taps are input too (a tap's release comes as the next frame's up).
    for (const std::string& name : input.taps) {
        // On replay the tap produces its own release in the next frame, beside the recorded up.
        // The second up finds the pointer no longer held, and Input ignores it.
        add(K::Tap).name = name;
    }
    if (input.pause) {
        add(K::Pause);
    }
    if (input.resume) {
        add(K::Resume);
    }
    if (input.quit) {
        add(K::Quit);
    }
}

}  // namespace engine
