// Sun and sky light, shadows and fog for every pixel; written out in sRGB.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vUnlit;

uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uSun;       // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyLight;  // ambient from above and from the ground
uniform vec3 uGroundLight;
uniform vec3 uFogColor;  // linear
uniform vec2 uFog;       // start, end (distance from the eye)

#if CASCADES > 0
uniform highp sampler2DShadow uShadowMap;  // the cascades side by side
uniform mat4 uShadowMat[CASCADES];         // world to [0,1] of each cascade
uniform float uShadowEnd[CASCADES];        // distance from the eye each cascade reaches
uniform float uShadowOffset[CASCADES];     // along the normal, about a texel in metres
uniform vec2 uShadowTexel;

float shadowIn(int i, vec3 n) {
    vec4 c = uShadowMat[i] * vec4(vWorld + n * uShadowOffset[i], 1.0);
    vec3 p = c.xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float cell = 1.0 / float(CASCADES);
    float lo = float(i) * cell + uShadowTexel.x * 1.5, hi = float(i + 1) * cell - uShadowTexel.x * 1.5;
    float x = float(i) * cell + p.x * cell;
    float sum = 0.0;
    // Soft edges: the comparison is filtered in hardware and spread over a few taps.
#if TAPS == 9
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += texture(uShadowMap, vec3(clamp(x + float(dx) * uShadowTexel.x, lo, hi),
                                            p.y + float(dy) * uShadowTexel.y, p.z));
    return sum / 9.0;
#else
    sum += texture(uShadowMap, vec3(clamp(x - 0.5 * uShadowTexel.x, lo, hi), p.y - 0.5 * uShadowTexel.y, p.z));
    sum += texture(uShadowMap, vec3(clamp(x + 0.5 * uShadowTexel.x, lo, hi), p.y - 0.5 * uShadowTexel.y, p.z));
    sum += texture(uShadowMap, vec3(clamp(x - 0.5 * uShadowTexel.x, lo, hi), p.y + 0.5 * uShadowTexel.y, p.z));
    sum += texture(uShadowMap, vec3(clamp(x + 0.5 * uShadowTexel.x, lo, hi), p.y + 0.5 * uShadowTexel.y, p.z));
    return sum * 0.25;
#endif
}

float sunShadow(vec3 n, float dist) {
    int i = 0;
    for (int k = 0; k < CASCADES - 1; ++k)
        if (dist > uShadowEnd[k]) i = k + 1;
    float end = uShadowEnd[CASCADES - 1];
    if (dist >= end) return 1.0;
    // Fades out before the last cascade ends, so its edge does not show as a line.
    float s = shadowIn(i, n);
    return mix(s, 1.0, clamp((dist - end * 0.85) / (end * 0.15), 0.0, 1.0));
}
#endif

layout(location = 0) out vec4 fragColor;

vec3 toSrgb(vec3 c) {
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef ALPHA_TEST
    if (base.a < 0.04) discard;
#endif
    float dist = length(vWorld - uEye);
    vec3 lit = base.rgb;
    if (vUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float sun = max(dot(n, uSun), 0.0);
#if CASCADES > 0
        if (sun > 0.0) sun *= sunShadow(n, dist);
#endif
        vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
        lit = base.rgb * (ambient + uSunColor * sun);
    }
    float fog = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(toSrgb(mix(lit, uFogColor, fog)), base.a);
}
