#pragma once
// Level lists of scene "Privicypanel": off-road, city and maze, opened by a count
// of levels completed per mode.
#include <string>

#include "platform/Components.h"
#include "platform/Script.h"

class LevelSelection : public cw::Script {
public:
    static int levelNO;  // selected off-road, city or maze level

    // Each button has children 0 lock, 1 open, 2 done.
    cw::Array<cw::ObjectRef> levelbutton, levelbtnmode2, LEVELBTNMODE3;
    cw::ObjectRef mood;
    cw::ObjectRef level, level2, level3;
    cw::ObjectRef LOAD;
    cw::Ref<cw::AudioSource> sound;

    void start() override;

    void SelectLevel(int Level);
    void selectlevelss(int levels);
    void SELECTMODE3LEVELS(int levels);
    void back();
    void back2();
    void back3();
    cw::Routine loadGameplay();
    cw::Routine loadCitymode();
    cw::Routine loadMazemode();

    static void describe(cw::ClassBuilder<LevelSelection>& c);

private:
    void unlock(cw::Array<cw::ObjectRef>& buttons, const char* countKey);
    cw::Routine loadAfterDelay(std::string scene);
    void backTo(cw::ObjectRef& list);
};
