#pragma once
// Profile of scene "Privicypanel": name, gender and avatar, shown on the profile
// card, in the hub and in the garage. Choices stay in fields until `save`.
#include <string>

#include "platform/Components.h"
#include "platform/Script.h"

class Profile : public cw::Script {
public:
    cw::Ref<cw::InputField> Nametext;
    cw::Ref<cw::Text> Nameholder, Menunameholder, garagenameholder;
    cw::ObjectRef ProfilePanel, editprofilepnl, mainpnl, pfEMAILE;
    cw::Ref<cw::Image> ProfileImage, MenuProfileImage, garageimage, Imagepro, IMAGE2;
    cw::Array<cw::Sprite> Picture;
    cw::Array<cw::ObjectRef> CheckMarkGender;  // 0 for "Gender" 1, 1 for "Gender" 2
    cw::Ref<cw::Animator> profilbtn;
    std::string PlayerName;
    int GenderStatus = 0, ProfileIndex = 0;
    bool m = false, f = false;  // requests to show the card or the second card

    void start() override;
    void update() override;

    void Gender(int G);
    void SelectProfile();
    void SelectProfile(int pro);
    void save();
    void Mmm();
    void Fmm();
    void Save1();
    void Save2();
    void whenNAmeEdit();

    static void describe(cw::ClassBuilder<Profile>& c);
};
