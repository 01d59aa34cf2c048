#pragma once
// Level description records of the pick-up mode. Only `Levels` is read by code;
// `LevelInfo` and `LevelDataBase` are kept because scene data declares them.
#include <string>

#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"

struct Levels {
    std::string levelno;
    cw::ObjectRef PlayerStartPoint;   // its parent is the level's root object
    cw::ObjectRef PlayerFinishPoint;
    float Time = 0;
    bool isPickAndDropMission = false;
    static void describe(cw::RecordBuilder<Levels>& b) {
        b.name("Levels")
            .field("levelno", &Levels::levelno)
            .field("PlayerStartPoint", &Levels::PlayerStartPoint)
            .field("PlayerFinishPoint", &Levels::PlayerFinishPoint)
            .field("Time", &Levels::Time)
            .field("isPickAndDropMission", &Levels::isPickAndDropMission);
    }
};

struct LevelInfo {
    std::string levelno;
    cw::ObjectRef startPoint;
    cw::Array<cw::ObjectRef> checkPoints;
    cw::ObjectRef EndPoint;
    float levelTime = 0;
    int levelscore = 0;
    static void describe(cw::RecordBuilder<LevelInfo>& b) {
        b.name("LevelInfo")
            .field("levelno", &LevelInfo::levelno)
            .field("startPoint", &LevelInfo::startPoint)
            .field("checkPoints", &LevelInfo::checkPoints)
            .field("EndPoint", &LevelInfo::EndPoint)
            .field("levelTime", &LevelInfo::levelTime)
            .field("levelscore", &LevelInfo::levelscore);
    }
};

struct LevelDataBase {
    static void describe(cw::RecordBuilder<LevelDataBase>& b) { b.name("LevelDataBase"); }
};
