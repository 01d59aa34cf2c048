#pragma once
// Contact script on each route-mode bus: boarding and drop-off stops, the fuel
// pump and cash pick-ups, run as timed sequences; the bus cameras and controls.
#include <vector>

#include "modes/route/Gamemanger_Lumbrix.h"
#include "modes/route/RouteStop.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Main_Buses_Lumbrix : public cw::Script {
public:
    static cw::Ref<Main_Buses_Lumbrix> plyer_instance;  // weak: reads empty once the scene is gone

    cw::ObjectRef Door;
    cw::ObjectRef Cam;
    cw::ObjectRef MoveCoin;
    cw::Array<cw::ObjectRef> Downs;
    cw::Array<cw::ObjectRef> buscam;
    cw::Ref<cw::ParticleSystem> Coin;
    int ind = 0;
    int Count = 0;

    void awake() override;
    void onTriggerEnter(cw::ObjectRef other) override;

    void CameraSwitch();
    void chnage_cam_ontrigger(int index);
    void streeng();
    void button();
    void tilt();

    // One per trigger entry: waits a frame, then runs the stop the volume's tag names.
    cw::Routine EnterDly(cw::ObjectRef other);
    cw::Routine parkingStop(cw::ObjectRef volume);
    cw::Routine dropStop(cw::ObjectRef volume);
    cw::Routine drop1Stop(cw::ObjectRef volume);
    cw::Routine pumpStop(cw::ObjectRef volume);
    cw::Routine coinPick(cw::ObjectRef volume);

    // The stop tables by route level, read at set-up from the levels' stop rows.
    struct ParkingStop {
        int level;
        int pose;
        float settle;
        std::vector<int> passengers;
        float boarding;
        int shown;  // -1 none
        float afterClose;
        RouteThen then;
    };
    struct DropStop {
        int level;
        int pose;
        float settle;
        int group;
        float doorOpen;
        int shown;  // -1 none
        float afterClose;
        RouteThen then;
    };
    std::vector<ParkingStop> parkingStops;
    std::vector<DropStop> dropStops;
    std::vector<DropStop> drop1Stops;

    static void describe(cw::ClassBuilder<Main_Buses_Lumbrix>& c);

private:
    cw::Ref<Gamemanger_Lumbrix> gm() const { return Gamemanger_Lumbrix::instance; }
    void readStopTables();
    cw::Routine dropOff(cw::ObjectRef volume, const std::vector<DropStop>& table);
    void setKinematic(bool on);
    void showBody(bool on);
    void snapTo(cw::ObjectRef volume, int pose);
    void board(const std::vector<int>& passengers);
    void alight(int group);
    void closeDoor();
    void resumeDriving(bool vehicleCamera);
};
