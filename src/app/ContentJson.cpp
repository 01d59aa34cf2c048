/*
 * Turns one scene into a parsed tree shallow enough to walk by recursion; a failed read, parse or
 * depth test gives the same discarded value, so callers need one test.
 */
#include "app/ContentJson.h"

#include <utility>
#include <vector>

namespace cw::app {

namespace {

constexpr int kMaxDepth = 256;  // as the scene loader

// Keeps its own stack, since recursion could overflow on the depth being measured. The root is
// depth 0: a value at 256 passes, one at 257 fails.
bool shallowEnough(const nlohmann::json& root) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&root, 0}};
    while (!todo.empty()) {
        auto [j, depth] = todo.back();
        todo.pop_back();
        if (depth > kMaxDepth) return false;
        if (j->is_structured())
            for (const nlohmann::json& child : *j) todo.push_back({&child, depth + 1});
    }
    return true;
}

} // namespace

nlohmann::json sceneForChecks(const Content& content, const std::string& scene) {
    std::string text, error;
    if (!readContentFile(content.sceneFile(scene), text, error)) return nlohmann::json::value_t::discarded;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !shallowEnough(j)) return nlohmann::json::value_t::discarded;
    return j;
}

} // namespace cw::app
