#pragma once
// Profile screen of scenes "MainMenu" and "profile": name and country typed in,
// an avatar and a flag picked from grids. The typed texts are saved as they change.
#include "platform/Components.h"
#include "platform/Script.h"

class PROFILE : public cw::Script {
public:
    static int Profile_Int;  // last avatar or flag index chosen

    cw::ObjectRef profile_pnls, flag_pnls, main_profile_pnl;
    cw::ObjectRef Fild_name, Fild_country;  // each carries an InputField
    cw::Array<cw::ObjectRef> img_fram, flag_fram;

    void start() override;
    void update() override;

    void Get_profile(int Get);
    void Get_flag(int Get);
    void Save_Load_img();
    void Save_Load_flag();
    void edit_img();
    void edit_flag();
    void setvalue();
    void Save_name();
    void Save_cuntry();

    static void describe(cw::ClassBuilder<PROFILE>& c);
};
