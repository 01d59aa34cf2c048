// The scene's sky picture wrapped round the view (twice round, its top 75 degrees up),
// else a gradient from the horizon up.
in vec2 vNdc;

uniform vec3 uForward;  // the eye's axes, right and up scaled to the view's half extent
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHorizon;  // linear
uniform vec3 uZenith;
uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
#ifdef TEXTURED
    float elevation = degrees(asin(clamp(dir.y, -1.0, 1.0)));
    float u = atan(dir.x, dir.z) / 3.14159265;
    float v = clamp(1.0 - elevation / 75.0, 0.01, 0.97);
    // One level: the wrap of u would pick the smallest mip on the seam.
    vec3 c = textureLod(uTexture, vec2(u, v), 0.0).rgb;
#else
    vec3 c = mix(uHorizon, uZenith, pow(clamp(dir.y, 0.0, 1.0), 0.6));
#endif
    fragColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
