// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"
#include "platform/core/Result.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Json.h"

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// The automation interface: one JSON command in, one JSON answer out. Answers are
// {"ok":true,...} or {"ok":false,"error":"..."}; a bad line never ends the session. The commands and
// their answer keys are a contract for scripts outside the project: add keys, never rename them.
class Drive {
public:
    explicit Drive(App& app);
    // A command line is JSON within LineLimits(); the answer is always one line of valid JSON.
    std::string HandleLine(const std::string& line);
    static constexpr std::size_t MaxLineBytes = 1u << 20;
    static eng::JsonLimits LineLimits() { return {MaxLineBytes, 64, false}; }
    nlohmann::json Handle(const nlohmann::json& command);
    bool quit() const { return quit_; }

    // A handler answers with the command's answer or refuses it with an Error, answered as
    // {"ok":false,"error":message}.
    using Handler = std::function<eng::Result<nlohmann::json>(const nlohmann::json&)>;
    enum class When {
        AfterStart, // needs {"cmd":"start"} first
        Anytime,    // also before start, so a run can begin from a prepared state
    };
    // One command, written once: `help` answers its name, fields and example from this row.
    struct Command {
        std::string name;
        std::string fields;  // the fields it reads, for a person ("" when it reads none)
        std::string example; // one answer as the command gives it: valid JSON
        Handler handler;
        When when = When::AfterStart;
    };
    // Later layers add their commands (ads, consent, remote ...); a row of the same name replaces one.
    void Add(Command command);
    const std::map<std::string, Command, std::less<>>& commands() const { return commands_; }

private:
    void AddBuiltins();
    void AddInputCommands();
    std::function<nlohmann::json(eng::SceneObject&)> objectUiState_;
    // Runs of the callbacks `call` handed out, by id; callbacks that outlive the session do nothing.
    struct CallbackRuns {
        int lastId = 0;
        std::map<int, int> runs;
    };
    std::shared_ptr<CallbackRuns> callbacks_ = std::make_shared<CallbackRuns>();
    App& app_;
    std::map<std::string, Command, std::less<>> commands_;
    bool quit_ = false;
};

// Reads one line (without its end) of at most Drive::MaxLineBytes. A longer line is read to its end but not
// kept: `line` is empty and the result TooLong. End when the input has ended with nothing read.
enum class LineRead { Line, TooLong, End };
LineRead ReadDriveLine(std::istream& in, std::string& line);

nlohmann::json Ok(nlohmann::json extra = nlohmann::json::object());

} // namespace app
