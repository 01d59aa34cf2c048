/*
 * Recording versions of the platform services, plus the seeded random draws. Log lines, banner
 * calls and analytics events are appended to vectors in call order, and the count functions scan
 * those vectors for whole-string matches. Both random overloads advance one shared engine, so
 * adding or removing a draw changes the results after it. The dependency check passes its answer
 * through the caller's post function.
 */
#include "platform/Services.h"

#include <iostream>
#include <thread>

namespace cw {

void RecordingLog::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_) std::cerr << text << '\n';
}

bool RecordingLog::contains(std::string_view text, LogLevel level) const { return count(text, level) > 0; }

int RecordingLog::count(std::string_view text, LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text == text) ++n;
    return n;
}

int RecordingLog::warnings() const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == LogLevel::Warning) ++n;
    return n;
}

int RandomService::range(int lo, int hi) {
    // Returns before touching the engine, and keeps a zero span out of the modulo below.
    if (hi <= lo) return lo;
    // Widened before subtracting, as the difference may not fit an int: -2000000000 to 2000000000
    // spans 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps the draw uniform and the sequence the same on every library.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    // The limit is a multiple of span, so each remainder is equally likely. For range(5, 8), a
    // draw of 10 gives 10 % 3 = 1, hence 6.
    do v = engine_(); while (v >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float RandomService::range(float lo, float hi) {
    // The top 53 bits scaled by 2^-53 give a unit below 1; narrowing to float can still round up
    // to hi.
    double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(lo + (hi - lo) * unit);
}

const Touch& InputService::touch(int i) const {
    // Static, so the reference returned for a bad index stays valid.
    static const Touch none{};
    if (i < 0 || i >= touchCount()) return none;
    return touches[static_cast<size_t>(i)];
}

const char* bannerPlaceName(BannerPlace p) {
    switch (p) {
        case BannerPlace::Top: return "top";
        case BannerPlace::TopLeft: return "top-left";
        case BannerPlace::BottomLeftRect: return "bottom-left";
        case BannerPlace::TopRight: return "top-right";
        case BannerPlace::BottomRight: return "bottom-right";
    }
    return "?";
}

void AdsService::showBanner(BannerPlace p, int width) {
    std::string c = std::string("show ") + bannerPlaceName(p);
    if (width > 0) {
        c += ' ';
        c += std::to_string(width);  // not `" " + to_string`: GCC 12 warns falsely on it when optimising
    }
    calls.push_back(c);
    shown_[p] = true;
}

void AdsService::hideBanner(BannerPlace p) {
    calls.push_back(std::string("hide ") + bannerPlaceName(p));
    shown_[p] = false;
}

bool AdsService::hasBanner(BannerPlace p) const {
    // A place never shown has no entry and counts as hidden.
    auto it = shown_.find(p);
    return it != shown_.end() && it->second;
}

int AdsService::count(std::string_view call) const {
    int n = 0;
    for (auto& c : calls)
        if (c == call) ++n;
    return n;
}

void AnalyticsService::checkDependencies(std::function<void(std::function<void()>)> post,
                                         std::function<void(bool)> onResult) {
    bool ok = dependenciesAvailable;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads posts the answer from here; it is still handled on a later frame.
    post([onResult = std::move(onResult), ok] { onResult(ok); });
#else
    // Answered on another thread, as the real service does; handled on the main one.
    std::thread([post = std::move(post), onResult = std::move(onResult), ok] {
        // The join waits for post to return, so post should queue the call, not wait for the
        // calling thread to run it.
        post([onResult, ok] { onResult(ok); });
    }).join();
#endif
}

int AnalyticsService::count(std::string_view event) const {
    int n = 0;
    for (auto& e : events)
        if (e == event) ++n;
    return n;
}

} // namespace cw
