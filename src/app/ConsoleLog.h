#pragma once
// The terminal of a player's session: warnings and errors go to it; the scripts' console prints
// are the developers' trace and reach it only when asked for (--verbose).
#include <ostream>
#include <string_view>

#include "platform/Services.h"

namespace cw::app {

class ConsoleLog : public LogService {
public:
    ConsoleLog(std::ostream& out, std::ostream& err, bool verbose) : out_(out), err_(err), verbose_(verbose) {}
    void write(LogLevel level, std::string_view text) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    bool verbose_;
};

} // namespace cw::app
