/*
 * A single Trace carries the output stream and an optional clock, and the log, ads, analytics and
 * app services here each keep a reference to it. HeadlessServices builds these services around one
 * Trace, so their lines share one stream and one time source. Because the stream and the Trace are
 * held by reference, both must outlive the services.
 */
#pragma once
// The headless run's trace: every line stamped with the scenario time, and
// recording services that write what the game does to it as it happens.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/Services.h"

namespace cw::app {

class Trace {
public:
    explicit Trace(std::ostream& out) : out_(out) {}
    // The clock can be set after construction, so services can already hold this Trace before
    // there is a scenario to tell the time. Whatever the function captures must stay alive for as
    // long as now() may be called.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Without a clock the time reads 0.0; calling an empty std::function would throw instead.
    double now() const { return clock_ ? clock_() : 0.0; }
    // "[ 2.340] text"
    void line(std::string_view text);
    static std::string stamp(double seconds);

private:
    std::ostream& out_;
    std::function<double()> clock_;
};

class TraceLog : public RecordingLog {
public:
    explicit TraceLog(Trace& trace) : trace_(trace) {}
    void write(LogLevel level, std::string_view text) override;
    int errors() const;

private:
    Trace& trace_;
};

class TraceAds : public AdsService {
public:
    explicit TraceAds(Trace& trace) : trace_(trace) {}
    void showInterstitial() override;
    void showBanner(BannerPlace p, int width = 0) override;
    void hideBanner(BannerPlace p) override;

private:
    void told();
    Trace& trace_;
};

class TraceAnalytics : public AnalyticsService {
public:
    explicit TraceAnalytics(Trace& trace) : trace_(trace) {}
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::string& param, int value) override;
    void logAppOpen() override;

private:
    void told();
    Trace& trace_;
};

class TraceApp : public AppService {
public:
    explicit TraceApp(Trace& trace) : trace_(trace) {}
    void quit() override;
    void openUrl(const std::string& url) override;

private:
    Trace& trace_;
};

// Recording services whose calls also go to the trace.
struct HeadlessServices {
    explicit HeadlessServices(Trace& trace) : log(trace), ads(trace), analytics(trace), app(trace) {}
    TraceLog log;
    RandomService random{1};
    TraceAds ads;
    TraceAnalytics analytics;
    TraceApp app;
    AudioService audio;
    InputService input;
    Services services() { return Services{log, random, app, audio, input, ads, analytics}; }
};

} // namespace cw::app
