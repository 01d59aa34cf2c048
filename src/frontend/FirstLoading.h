#pragma once
// Loading cover in front of the "Privicypanel" menu.
#include "platform/Script.h"

class FirstLoading : public cw::Script {
public:
    cw::ObjectRef loading;

    void start() override;
    cw::Routine delyIn();

    static void describe(cw::ClassBuilder<FirstLoading>& c);
};
