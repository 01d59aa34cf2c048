/*
 * Binds the route's fields to the names scene data uses for them, such as "points" and "stops"; a
 * renamed string no longer matches existing scenes.
 */
#include "world/AutoRoute.h"

void AutoRoute::describe(cw::ClassBuilder<AutoRoute>& c) {
    c.field("mode", &AutoRoute::mode)
        .field("level", &AutoRoute::level)
        .field("vehicles", &AutoRoute::vehicles)
        .field("points", &AutoRoute::points)
        .field("stops", &AutoRoute::stops)
        .field("buttons", &AutoRoute::buttons)
        .field("completed", &AutoRoute::completed)
        .field("failed", &AutoRoute::failed)
        .field("loop", &AutoRoute::loop)
        .field("cycles", &AutoRoute::cycles);
}

CW_REGISTER(AutoRoute);
