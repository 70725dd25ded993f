/*
 * Turns gestures into lines of text and back, and reads and writes whole replay files made of such
 * lines. The first word of a line picks the kind, and the kind decides which fields follow, so
 * FormatGesture and ParseGesture must change together. The parsing helpers report a bad field by
 * throwing std::runtime_error; ReadReplay catches it and adds the path and line number. Equality
 * of gestures rests on the same text form.
 */
#include "tests/monkey/monkey_event.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace
{
const char* ButtonName(GestureButton button)
{
    switch (button) {
    case GestureButton::Right:
        return "right";
    case GestureButton::Middle:
        return "middle";
    default:
        return "left";
    }
}

// An empty word counts as left, so a handwritten "click 120 40" is accepted although FormatGesture
// always writes the button.
GestureButton ParseButton(const std::string& word)
{
    if (word == "right")
        return GestureButton::Right;
    if (word == "middle")
        return GestureButton::Middle;
    if (word.empty() || word == "left")
        return GestureButton::Left;
    throw std::runtime_error("unknown button \"" + word + "\"");
}

// The letters come out in the fixed order S, C, A. No modifiers gives "-" rather than nothing,
// because ParseGesture splits the line at spaces and would otherwise take the character code for
// the modifiers.
std::string ModifierWord(unsigned modifiers)
{
    std::string word;
    if (modifiers & kGestureShift)
        word += 'S';
    if (modifiers & kGestureCtrl)
        word += 'C';
    if (modifiers & kGestureAlt)
        word += 'A';
    return word.empty() ? "-" : word;
}

// Takes the letters in any order, and a repeated one changes nothing because the bits are or-ed:
// "CA" and "ACA" both give 2 | 4 = 6. A '-' adds no bit.
unsigned ParseModifiers(const std::string& word)
{
    unsigned modifiers = 0;
    for (char letter : word) {
        if (letter == 'S')
            modifiers |= kGestureShift;
        else if (letter == 'C')
            modifiers |= kGestureCtrl;
        else if (letter == 'A')
            modifiers |= kGestureAlt;
        else if (letter != '-')
            throw std::runtime_error("unknown modifier \"" + word + "\"");
    }
    return modifiers;
}

// Replays come from the repository or from a run of this program; a number out of any sensible
// range is a damaged line, not a gesture.
int ReadNumber(std::istringstream& in, const char* what, int lowest, int highest)
{
    // Wider than the result, so that a number too big for int is still compared with the range
    // before it is narrowed. One too big even for this fails the extraction and throws as well.
    long long value = 0;
    if (!(in >> value) || value < lowest || value > highest)
        throw std::runtime_error(std::string("bad ") + what);
    return int(value);
}

TPoint ReadPoint(std::istringstream& in)
{
    constexpr int kFar = 100000;
    const int x = ReadNumber(in, "x", -kFar, kFar);
    const int y = ReadNumber(in, "y", -kFar, kFar);
    return {x, y};
}
} // namespace

bool Gesture::operator==(const Gesture& other) const
{
    // Only what the line shows is compared: two clicks that differ in Notches are equal, while two
    // that differ in Target are not.
    return FormatGesture(*this) == FormatGesture(other);
}

// Writes just the fields that belong to the kind; the others come back from ParseGesture with
// their defaults.
std::string FormatGesture(const Gesture& gesture)
{
    std::ostringstream out;
    switch (gesture.Kind) {
    case GestureKind::Click:
        out << "click " << gesture.From.X << ' ' << gesture.From.Y << ' ' << ButtonName(gesture.Button);
        break;
    case GestureKind::DoubleClick:
        out << "dblclick " << gesture.From.X << ' ' << gesture.From.Y;
        break;
    case GestureKind::Drag:
        out << "drag " << gesture.From.X << ' ' << gesture.From.Y << ' ' << gesture.To.X << ' ' << gesture.To.Y;
        break;
    case GestureKind::Wheel:
        out << "wheel " << gesture.From.X << ' ' << gesture.From.Y << ' ' << gesture.Notches;
        break;
    case GestureKind::Key:
        // Character is a byte type, which a stream would print as a letter; the cast writes its
        // number, 65 and not "A", as ReadNumber expects.
        out << "key " << gesture.VirtualKey << ' ' << ModifierWord(gesture.Modifiers) << ' '
            << int(gesture.Character);
        break;
    case GestureKind::Wait:
        out << "wait " << gesture.Milliseconds;
        break;
    }
    // The target goes last because it is free text: everything after the first '#' is taken as the
    // target.
    if (!gesture.Target.empty())
        out << " # " << gesture.Target;
    return out.str();
}

std::optional<Gesture> ParseGesture(const std::string& line)
{
    // Without a '#' this is npos, and substr(0, npos) then takes the whole line. A further '#'
    // inside the target does no harm, as the first one splits the line.
    const std::size_t hash = line.find('#');
    std::istringstream in(line.substr(0, hash));
    std::string word;
    if (!(in >> word))
        return std::nullopt;
    Gesture gesture;
    if (hash != std::string::npos) {
        const std::size_t text = line.find_first_not_of(' ', hash + 1);
        gesture.Target = text == std::string::npos ? std::string() : line.substr(text);
    }
    if (word == "click") {
        gesture.Kind = GestureKind::Click;
        gesture.From = ReadPoint(in);
        // A missing button leaves this empty, which ParseButton reads as left.
        std::string button;
        in >> button;
        gesture.Button = ParseButton(button);
    } else if (word == "dblclick") {
        gesture.Kind = GestureKind::DoubleClick;
        gesture.From = ReadPoint(in);
    } else if (word == "drag") {
        gesture.Kind = GestureKind::Drag;
        gesture.From = ReadPoint(in);
        gesture.To = ReadPoint(in);
    } else if (word == "wheel") {
        gesture.Kind = GestureKind::Wheel;
        gesture.From = ReadPoint(in);
        gesture.Notches = ReadNumber(in, "wheel steps", -100, 100);
    } else if (word == "key") {
        gesture.Kind = GestureKind::Key;
        gesture.VirtualKey = WORD(ReadNumber(in, "virtual key", 1, 254));
        std::string modifiers;
        if (!(in >> modifiers))
            throw std::runtime_error("missing modifiers");
        gesture.Modifiers = ParseModifiers(modifiers);
        gesture.Character = BYTE(ReadNumber(in, "character", 0, 255));
    } else if (word == "wait") {
        gesture.Kind = GestureKind::Wait;
        gesture.Milliseconds = ReadNumber(in, "wait", 0, 60000);
    } else {
        throw std::runtime_error("unknown gesture \"" + word + "\"");
    }
    // A word left over means the line does not fit its kind: "drag 1 2 30 40 5" throws with
    // trailing "5".
    std::string rest;
    if (in >> rest)
        throw std::runtime_error("trailing \"" + rest + "\"");
    return gesture;
}

Replay ReadReplay(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    Replay replay;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Only "# " lines before the first gesture belong to the header. Later ones go to
        // ParseGesture, which answers nullopt, so they are dropped and a rewritten replay loses
        // them.
        if (line.rfind("# ", 0) == 0 && replay.Gestures.empty()) {
            replay.Header.push_back(line.substr(2));
            continue;
        }
        try {
            if (std::optional<Gesture> gesture = ParseGesture(line))
                replay.Gestures.push_back(*gesture);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    return replay;
}

void WriteReplay(const std::string& path, const Replay& replay)
{
    // Beside the final file, so that the rename stays within one directory. The block below closes
    // the stream before the rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : replay.Header)
            out << "# " << line << '\n';
        for (const Gesture& gesture : replay.Gestures)
            out << FormatGesture(gesture) << '\n';
        // Pushes buffered text out now, so that a failed write shows in the stream's state while
        // the old file at path is still untouched.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temporary + " to " + path);
}

// The first match wins. The key carries its own separating space: "seed " on the line "seed 42"
// gives "42".
std::string HeaderValue(const Replay& replay, const std::string& key)
{
    for (const std::string& line : replay.Header)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return {};
}
