// The sun's view for the shadow map: only depth, and texture coordinates for cut-out textures.
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 8) in vec4 aTexS;
layout(location = 9) in vec4 aTexT;

uniform mat4 uLightViewProj;

out vec2 vUv;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 p = vec4(aPos, 1.0);
    vUv = vec2(dot(aTexS, p), dot(aTexT, p));
    gl_Position = uLightViewProj * (model * p);
}
