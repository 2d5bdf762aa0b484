/*
 * Turns script text into a list of steps sorted by frame, which ScriptedLayer walks with an index.
 * parse() reads at most one command per line by cutting words off its front, and stores the new
 * list once the whole text has proved valid; the first bad line empties the stored list and is
 * named in the error. addEnd() inserts into the same list and relies on its order.
 */
#include <VuroZiv/Base/Trim.h>
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Platform/KeyScript.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace VuroZiv::Platform {

namespace {

using VuroZiv::trim;

// Takes the next whitespace-separated word off the front of s.
std::string_view word(std::string_view& s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') {
        ++end;
    }
    const std::string_view w = s.substr(0, end);
    // The separator stays in s for the next call's trim() to remove. An empty s gives an empty
    // word, which parse() reports as a missing part.
    s.remove_prefix(end);
    return w;
}

} // namespace

bool KeyScript::parse(std::string_view text, std::string& error) {
    std::vector<Step> steps;
    unsigned lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a newline the rest of the text is the last line.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // A '#' cuts the line wherever it stands, so a shot's path cannot contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        const auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            mSteps.clear();
            return false;
        };

        const std::string_view frameText = word(line);
        unsigned long long frame = 0;
        // The whole word has to be a number: "12x" stops at the x and is refused, and so is "-1",
        // since an unsigned value takes no minus sign.
        const auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        // The last frame number is kept free for the up of a press.
        if (ec != std::errc() || end != frameText.data() + frameText.size() ||
            frame >= std::numeric_limits<unsigned>::max()) {
            return fail("bad frame number '" + std::string(frameText) + "'");
        }
        const std::string_view command = word(line);
        Step step;
        step.frame = static_cast<unsigned>(frame);
        if (command == "end") {
            step.action = Action::END;
        } else if (command == "shot") {
            step.action = Action::SHOT;
            // The path is the whole rest of the line and may hold spaces; line is then emptied to
            // pass the check for leftover words below.
            step.path = std::string(trim(line));
            line = {};
            if (step.path.empty()) {
                return fail("shot needs a file name");
            }
        } else if (command == "down" || command == "up" || command == "press") {
            const std::string_view name = word(line);
            if (name.empty()) {
                return fail(std::string(command) + " needs a key name");
            }
            constexpr std::string_view PAD = "pad:";
            if (name.substr(0, PAD.size()) == PAD) {
                step.padControl = Input::padControlFromScriptName(name.substr(PAD.size()));
                if (step.padControl == Input::PAD_NONE) {
                    return fail("unknown pad control '" + std::string(name) + "'");
                }
            } else {
                step.virtualKey = Input::virtualKeyFromScriptName(name);
                if (step.virtualKey == 0) {
                    return fail("unknown key '" + std::string(name) + "'");
                }
            }
            step.action = command == "up" ? Action::UP : Action::DOWN;
            if (command == "press") {
                // A press becomes two steps: at frame 5 it gives a DOWN for 5 here and an UP for
                // 6, which the push_back at the loop's end adds.
                steps.push_back(step);
                step.action = Action::UP;
                ++step.frame;
            }
        } else if (command.empty()) {
            return fail("missing command after the frame number");
        } else {
            return fail("unknown command '" + std::string(command) + "'");
        }
        if (!trim(line).empty()) {
            return fail("unexpected '" + std::string(trim(line)) + "'");
        }
        steps.push_back(step);
    }
    // Lines may name frames in any order; the stable sort keeps steps of one frame in the order of
    // their lines.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    mSteps = std::move(steps);
    return true;
}

void KeyScript::addEnd(unsigned frame) {
    Step step;
    step.frame = frame;
    step.action = Action::END;
    // upper_bound places the end behind the steps already set for the same frame, so those run
    // first.
    const auto at = std::upper_bound(mSteps.begin(), mSteps.end(), frame,
                                     [](unsigned f, const Step& s) { return f < s.frame; });
    mSteps.insert(at, step);
}

bool KeyScript::hasPadSteps() const {
    return std::any_of(mSteps.begin(), mSteps.end(), [](const Step& s) { return s.padControl >= 0; });
}

bool KeyScript::hasShots() const {
    return std::any_of(mSteps.begin(), mSteps.end(), [](const Step& s) { return s.action == Action::SHOT; });
}

} // namespace VuroZiv::Platform
