#pragma once
// A passenger: counts itself into or out of the bus and, when its group is
// complete, decides what the stop leads to.
#include "platform/Reflection.h"
#include "platform/Script.h"

class charcterMovement : public cw::Script {
public:
    cw::ObjectRef Bus;

    void start() override;

    void SetParentObj();
    void CheckAllPassenger();
    void PassengerInBus();
    void DestroyChar();
    void DestroyCharDrop();

    static void describe(cw::ClassBuilder<charcterMovement>& c);
};
