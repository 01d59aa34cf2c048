#pragma once
// Turns its object about the vertical by a curve of elapsed time.
#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

// One key of a curve: the value at a time. Between keys the curve is linear;
// before the first and after the last it holds the end value.
struct CurveKey {
    float time = 0;
    float value = 0;
    static void describe(cw::RecordBuilder<CurveKey>& b) {
        b.name("CurveKey").field("time", &CurveKey::time).field("value", &CurveKey::value);
    }
};

float evaluateCurve(const cw::Array<CurveKey>& curve, float t);

class Rotator : public cw::Script {
public:
    cw::Array<CurveKey> curve;
    float speed = 0;
    float time = 0;  // elapsed, kept by the script

    void update() override;

    static void describe(cw::ClassBuilder<Rotator>& c);
};
