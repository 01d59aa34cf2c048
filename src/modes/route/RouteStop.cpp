/*
 * Walks the level roots and turns each RouteStop script into a row whose object references are
 * replaced by numbers. The numbers are positions in tables that grow during the walk, so they
 * depend on level order, child order and the order of calls in rowsUnder. Both the manager and the
 * bus script call collectRouteStops and must get the same numbering.
 */
#include "modes/route/RouteStop.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace {

// Without shared, an object is appended even if it is listed already. With shared, a repeat gets
// its old number: in a table of two, the second gives 1 again and a new object gives 2. An empty
// reference takes no slot and gives -1.
int indexIn(std::vector<cw::ObjectRef>& table, cw::ObjectRef o, bool shared) {
    if (!o) return -1;
    if (shared) {
        auto at = std::find(table.begin(), table.end(), o);
        if (at != table.end()) return static_cast<int>(at - table.begin());
    }
    table.push_back(o);
    return static_cast<int>(table.size()) - 1;
}

void rowsUnder(cw::GameObject& o, int level, RouteStopTables& t) {
    if (cw::Ref<RouteStop> s = o.getComponent<RouteStop>()) {
        RouteStopTables::Row r;
        r.level = level;
        r.tag = o.tag();
        r.pose = indexIn(t.poses, s->pose, false);
        r.settle = s->settle;
        for (const cw::ObjectRef& p : s->passengers) r.passengers.push_back(indexIn(t.passengers, p, false));
        // Those who wait use up numbers too: three who board and two who wait take 0 to 4, so the
        // next stop starts at 5.
        for (const cw::ObjectRef& p : s->waiting) indexIn(t.passengers, p, false);
        r.group = indexIn(t.groups, s->group, true);
        r.doorOpen = s->doorOpen;
        // Two boarding stops of one level may show the same coach.
        r.shown = indexIn(t.shown, s->shown, true);
        for (const cw::ObjectRef& p : s->standing) indexIn(t.shown, p, true);
        r.afterClose = s->afterClose;
        // An unreadable word leaves the default, Complete, and the row is still kept.
        if (!parseRouteThen(s->then, r.then))
            t.problems.push_back("level " + std::to_string(level + 1) + ": " + o.path() + " ends with \"" + s->then +
                                 "\", which is none of Drive, DriveWithVehicleCamera, Complete");
        t.rows.push_back(std::move(r));
    }
    for (int k = 0; k < o.childCount(); ++k)
        if (cw::ObjectRef c = o.child(k)) rowsUnder(*c, level, t);
}

} // namespace

// The pointers lead into rows and last only until that vector changes.
std::vector<const RouteStopTables::Row*> RouteStopTables::of(int level, const std::string& tag) const {
    std::vector<const Row*> out;
    for (const Row& r : rows)
        if (r.level == level && r.tag == tag) out.push_back(&r);
    return out;
}

bool parseRouteThen(const std::string& word, RouteThen& out) {
    if (word == "Drive") out = RouteThen::Drive;
    else if (word == "DriveWithVehicleCamera") out = RouteThen::DriveWithVehicleCamera;
    else if (word == "Complete") out = RouteThen::Complete;
    else return false;
    return true;
}

RouteStopTables collectRouteStops(const cw::Array<cw::ObjectRef>& levels) {
    RouteStopTables t;
    // An empty root is skipped but keeps its index, so later levels stay aligned.
    for (int k = 0; k < levels.size(); ++k)
        if (cw::ObjectRef root = levels.items()[static_cast<size_t>(k)]) rowsUnder(*root, k, t);
    return t;
}

void RouteStop::describe(cw::ClassBuilder<RouteStop>& c) {
    using S = RouteStop;
    c.field("pose", &S::pose).field("settle", &S::settle).field("passengers", &S::passengers)
        .field("waiting", &S::waiting).field("group", &S::group).field("doorOpen", &S::doorOpen)
        .field("shown", &S::shown).field("standing", &S::standing).field("afterClose", &S::afterClose)
        .field("then", &S::then);
}

CW_REGISTER(RouteStop);
