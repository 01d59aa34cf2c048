/*
 * Writes prints to `out_` when `verbose_` is set, other levels to `err_`.
 */
#include "app/ConsoleLog.h"

namespace cw::app {

void ConsoleLog::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Print) {
        if (verbose_) out_ << text << '\n';
        return;
    }
    err_ << text << '\n';
}

} // namespace cw::app
