// Automation console: parsing and running the commands listed in console.h.
#include "platform/console.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

namespace {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            // A quoted argument may hold blanks.
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// "Class.member" → ("Class", "member").
bool SplitTarget(std::string_view target, std::string_view& cls, std::string_view& member) {
    auto dot = target.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= target.size()) return false;
    cls = target.substr(0, dot);
    member = target.substr(dot + 1);
    return true;
}

bool ParseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string FormatFloat(float v) { return FormatFieldValue(FieldValue{static_cast<double>(v)}); }

}  // namespace

Console::Console(Scene& scene, ScriptedInput* input, std::ostream& out, Hooks hooks)
    : scene_(scene), input_(input), out_(out), hooks_(std::move(hooks)) {}

bool Console::Error(const std::string& message) {
    out_ << "error: " << message << '\n';
    out_.flush();
    return false;
}

bool Console::Call(std::string_view target, const std::vector<std::string>& args) {
    std::string_view cls, op;
    if (!SplitTarget(target, cls, op)) return Error("call needs Class.Operation, not \"" + std::string(target) + "\"");
    Component* c = scene_.FindComponentOfClass(cls);
    if (!c) return Error("no live component of class " + std::string(cls));
    const auto* fn = c->Class().FindOperation(op);
    if (!fn) return Error(std::string(cls) + " has no operation " + std::string(op));
    if (!(*fn)(*c, args)) return Error("bad arguments for " + std::string(target));
    return true;
}

bool Console::ReadField(std::string_view target, std::string& value) {
    std::string_view cls, field;
    if (!SplitTarget(target, cls, field)) return Error("expected Class.field, not \"" + std::string(target) + "\"");
    Component* c = scene_.FindComponentOfClass(cls);
    if (!c) return Error("no live component of class " + std::string(cls));
    const auto* getter = c->Class().FindField(field);
    if (!getter) return Error(std::string(cls) + " has no field " + std::string(field));
    value = FormatFieldValue((*getter)(*c));
    return true;
}

bool Console::Execute(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) {
        // A '#' inside quotes is text, not a comment.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line = line.substr(0, i);
                break;
            }
        }
    }
    std::vector<std::string> w = SplitWords(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];

    if (cmd == "frames" || cmd == "seconds") {
        if (w.size() != 2) return Error(cmd + " needs one number");
        std::int64_t frames = 0;
        if (cmd == "frames") {
            long long n = 0;
            if (!ParseInt(w[1], n) || n < 0) return Error("frames needs a whole number, not \"" + w[1] + "\"");
            frames = n;
        } else {
            double s = 0;
            if (!ParseDouble(w[1], s) || s < 0) return Error("seconds needs a number, not \"" + w[1] + "\"");
            if (hooks_.runSeconds) {
                hooks_.runSeconds(s);
                return true;
            }
            frames = static_cast<std::int64_t>(std::ceil(s / hooks_.frameSeconds - 1e-6));
        }
        if (!hooks_.runFrames) return Error("frames cannot be advanced here");
        hooks_.runFrames(frames);
        return true;
    }
    if (cmd == "call") {
        if (w.size() < 2) return Error("call needs Class.Operation");
        return Call(w[1], std::vector<std::string>(w.begin() + 2, w.end()));
    }
    if (cmd == "print") {
        if (w.size() != 2) return Error("print needs Class.field");
        std::string value;
        if (!ReadField(w[1], value)) return false;
        out_ << w[1] << " = " << value << '\n';
        out_.flush();
        return true;
    }
    if (cmd == "expect") {
        if (w.size() != 3) return Error("expect needs Class.field and a value");
        std::string value;
        if (!ReadField(w[1], value)) return false;
        if (value != w[2]) return Error(w[1] + " is " + value + ", expected " + w[2]);
        return true;
    }
    if (cmd == "pref") {
        PreferenceStore& prefs = scene_.Prefs();
        if (w.size() == 3 && (w[1] == "int" || w[1] == "float")) {
            if (w[1] == "int")
                out_ << w[2] << " = " << prefs.GetInt(w[2], 0) << '\n';
            else
                out_ << w[2] << " = " << FormatFloat(prefs.GetFloat(w[2], 0)) << '\n';
            out_.flush();
            return true;
        }
        if (w.size() == 5 && w[1] == "set" && (w[2] == "int" || w[2] == "float")) {
            if (w[2] == "int") {
                long long v = 0;
                if (!ParseInt(w[4], v)) return Error("pref set int needs a whole number, not \"" + w[4] + "\"");
                prefs.SetInt(w[3], static_cast<int>(v));
            } else {
                double v = 0;
                if (!ParseDouble(w[4], v)) return Error("pref set float needs a number, not \"" + w[4] + "\"");
                prefs.SetFloat(w[3], static_cast<float>(v));
            }
            return true;
        }
        return Error("pref needs \"int KEY\", \"float KEY\" or \"set int|float KEY VALUE\"");
    }
    if (cmd == "key") {
        if (w.size() != 3) return Error("key needs down, up or tap and a key name");
        Key k = KeyFromName(w[2]);
        if (k == Key::Unknown) return Error("unknown key " + w[2]);
        if (!input_) return Error("keys cannot be pressed here");
        if (w[1] == "down")
            input_->KeyDown(k);
        else if (w[1] == "up")
            input_->KeyUp(k);
        else if (w[1] == "tap")
            input_->KeyTap(k);
        else
            return Error("key needs down, up or tap, not \"" + w[1] + "\"");
        return true;
    }
    if (cmd == "press") {
        if (w.size() != 2) return Error("press needs an object name");
        if (!hooks_.pressButton || !hooks_.pressButton(w[1])) return Error("no button on an object named " + w[1]);
        return true;
    }
    if (cmd == "click") {
        double x = 0, y = 0;
        if (w.size() != 3 || !ParseDouble(w[1], x) || !ParseDouble(w[2], y)) return Error("click needs X and Y in pixels");
        if (!hooks_.pressAt || !hooks_.pressAt({static_cast<float>(x), static_cast<float>(y)}))
            return Error("nothing to press at " + w[1] + " " + w[2]);
        return true;
    }
    if (cmd == "echo") {
        std::string text;
        for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        out_ << text << '\n';
        out_.flush();
        return true;
    }
    if (cmd == "quit") {
        long long status = 0;
        if (w.size() == 2 && !ParseInt(w[1], status)) return Error("quit takes a whole number");
        quit_ = true;
        quitStatus_ = static_cast<int>(status);
        return true;
    }
    return Error("unknown command \"" + cmd + "\"");
}

int Console::Run(std::istream& script) {
    int errors = 0;
    std::string line;
    while (!quit_ && std::getline(script, line))
        if (!Execute(line)) ++errors;
    return errors;
}

}  // namespace engine
