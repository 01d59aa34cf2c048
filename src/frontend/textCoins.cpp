#include "frontend/textCoins.h"

#include <charconv>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"

cw::Text* textCoins::label() const { return gameObject().getComponent<cw::Text>().get(); }

void textCoins::onEnable() {
    cw::Text* text = label();
    if (!text) {
        world().warn("warning: textCoins: no Text on \"" + gameObject().name() + "\"");
        return;
    }
    const std::string& s = text->text;
    int parsed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        // Counting towards a label that is no number would show nonsense: leave it as it is.
        world().warn("warning: textCoins: \"" + s + "\" is not a whole number");
        return;
    }
    value = parsed;
    startRoutine(Count(), "Count");
}

// The count pauses while the label is hidden and goes on from there when it shows again.
void textCoins::onDisable() { stopRoutine("Count"); }

cw::Routine textCoins::Count() {
    co_await cw::waitSeconds(speeed);
    cw::Text* text = label();
    if (!text) co_return;
    text->text = std::to_string(updateVal + 10);
    updateVal += 10;
    if (updateVal < value) startRoutine(Count(), "Count");
    else text->text = std::to_string(value);
}

void textCoins::describe(cw::ClassBuilder<textCoins>& c) {
    c.field("value", &textCoins::value).field("updateVal", &textCoins::updateVal).field("speeed", &textCoins::speeed)
        .routine("Count", &textCoins::Count);
}

CW_REGISTER(textCoins);
