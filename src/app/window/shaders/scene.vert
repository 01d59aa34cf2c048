// The world's objects: one instance per object or part, in world space.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;   // linear, and alpha
layout(location = 8) in vec4 aTexS;    // texture coordinates from the unit shape's own (metres over any size)
layout(location = 9) in vec4 aTexT;
layout(location = 10) in vec4 aParams; // x: 1 unlit
layout(location = 11) in vec3 aNormal0; // the model's inverse transpose, worked out once per instance
layout(location = 12) in vec3 aNormal1;
layout(location = 13) in vec3 aNormal2;

uniform mat4 uViewProj;
uniform vec3 uSun;  // towards the sun

out vec2 vUv;
#ifdef FACETED
// Flat faces: the normal is the same all over a face, so its sun and sky light are too,
// and are worked out here once a corner rather than for every pixel.
uniform vec3 uEye;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
out vec4 vAmbient;  // the colour in sky and ground light, and alpha
out vec3 vSunlit;   // the colour in sunlight, before shadow
#else
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
#endif
#if CASCADES > 0
uniform mat4 uShadowMat[CASCADES];     // world to the shadow atlas, each cascade in its own part
uniform float uShadowOffset[CASCADES]; // along the normal, about a texel in metres
out vec3 vShadow0;
#if CASCADES > 1
out vec3 vShadow1;
#endif
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vec4 p = vec4(aPos, 1.0);
    vUv = vec2(dot(aTexS, p), dot(aTexT, p));
    // The contact darkening is part of the colour.
    vec4 color = vec4(aColor.rgb * aShade, aColor.a);
#ifdef FACETED
    vec3 n = normalize(normal);
    // The side seen: a face is one plane, so every corner agrees on it.
    if (dot(n, uEye - world.xyz) < 0.0) n = -n;
    bool unlit = aParams.x > 0.5;
    vAmbient = vec4(color.rgb * (unlit ? vec3(1.0) : mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5)), color.a);
    vSunlit = unlit ? vec3(0.0) : color.rgb * uSunColor * max(dot(n, uSun), 0.0);
#else
    vNormal = normal;
    vColor = color;
    vUnlit = aParams.x;
#endif
#if CASCADES > 0
    // Worked out here, not for every pixel: the sun's projection is linear, so the
    // interpolated coordinates are exact. The offset leans towards the sun, as the
    // faces it lights do (the side facing away is unlit whatever the map says).
    vec3 o = normalize(normal);
    if (dot(o, uSun) < 0.0) o = -o;
    vShadow0 = (uShadowMat[0] * vec4(world.xyz + o * uShadowOffset[0], 1.0)).xyz;
#if CASCADES > 1
    vShadow1 = (uShadowMat[1] * vec4(world.xyz + o * uShadowOffset[1], 1.0)).xyz;
#endif
#endif
    gl_Position = uViewProj * world;
}
