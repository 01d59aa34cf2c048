// The world's objects: one instance per object or part, in world space.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;   // sRGB as the scenes give it, and alpha
layout(location = 8) in vec4 aTexS;    // texture coordinates from the unit shape's own (metres over any size)
layout(location = 9) in vec4 aTexT;
layout(location = 10) in vec4 aParams; // x: 1 unlit

uniform mat4 uViewProj;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vUnlit;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vec4 p = vec4(aPos, 1.0);
    vUv = vec2(dot(aTexS, p), dot(aTexT, p));
    // Light adds up in linear colour; the contact darkening is part of the colour.
    vColor = vec4(pow(aColor.rgb, vec3(2.2)) * aShade, aColor.a);
    vUnlit = aParams.x;
    gl_Position = uViewProj * world;
}
