/*
 * Writes what happens in a run as timestamped lines to one output stream, with Trace::line as the
 * shared way in. The log, ad, analytics and app services here call their base class first and then
 * pass a line to the trace, so the base behaviour is kept and the output is added to it.
 */
#include "app/Trace.h"

#include <cstdio>

namespace cw::app {

// Pads to six characters and rounds to milliseconds: 1.5 gives [ 1.500], and 100 widens to
// [100.000].
std::string Trace::stamp(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%6.3f]", seconds);
    return buf;
}

void Trace::line(std::string_view text) {
    // One stamped line per line, so a message with line breaks cannot pass for trace lines.
    const std::string when = stamp(now());
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
        out_ << when << ' ' << one << '\n';
        // A final line break ends the text instead of starting an empty line: "a\r\nb\n" prints a
        // and b. Empty text still prints one bare stamp.
        if (end == std::string_view::npos || end + 1 == text.size()) break;
        text.remove_prefix(end + 1);
    }
    out_.flush();
}

namespace {
std::string labelled(std::string_view label, std::string_view text) {
    std::string prefix = std::string(label) + ": ";
    // A text that already begins with its label is kept as it is, which avoids "error: error: ".
    if (text.substr(0, prefix.size()) == prefix) return std::string(text);
    return prefix + std::string(text);
}
} // namespace

void TraceLog::write(LogLevel level, std::string_view text) {
    RecordingLog::write(level, text);
    switch (level) {
        case LogLevel::Print: trace_.line("log: " + std::string(text)); break;
        case LogLevel::Warning: trace_.line(labelled("warning", text)); break;
        case LogLevel::Error: trace_.line(labelled("error", text)); break;
    }
}

int TraceLog::errors() const {
    // An indented line details the error before it (a scene that could not be
    // loaded lists why): one failure, one error.
    int n = 0;
    for (auto& l : lines())
        if (l.level == LogLevel::Error && l.text.rfind("  ", 0) != 0) ++n;
    return n;
}

// Reads the entry the base call has just added, so it must run after that call; back() on an empty
// list is undefined.
void TraceAds::told() { trace_.line("ad: " + calls.back()); }
void TraceAds::showInterstitial() { AdsService::showInterstitial(); told(); }
void TraceAds::showBanner(BannerPlace p, int width) { AdsService::showBanner(p, width); told(); }
void TraceAds::hideBanner(BannerPlace p) { AdsService::hideBanner(p); told(); }

void TraceAnalytics::told() { trace_.line("analytics: " + events.back()); }
void TraceAnalytics::logEvent(const std::string& name) { AnalyticsService::logEvent(name); told(); }
void TraceAnalytics::logEvent(const std::string& name, const std::string& param, int value) {
    AnalyticsService::logEvent(name, param, value);
    told();
}
void TraceAnalytics::logAppOpen() { AnalyticsService::logAppOpen(); told(); }

void TraceApp::quit() {
    AppService::quit();
    trace_.line("app: quit requested");
}
void TraceApp::openUrl(const std::string& url) {
    AppService::openUrl(url);
    trace_.line("app: open link " + url);
}

} // namespace cw::app
