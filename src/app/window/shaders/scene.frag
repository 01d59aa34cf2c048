// Sun and sky light, shadows and fog for every pixel; written out in sRGB.
in vec2 vUv;
#ifdef FACETED
in vec4 vAmbient;
in vec3 vSunlit;
#else
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
#endif

uniform sampler2D uTexture;
uniform vec3 uSun;       // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyLight;  // ambient from above and from the ground
uniform vec3 uGroundLight;
uniform vec3 uFogColor;  // linear
uniform vec2 uFog;       // start, end (depth from the eye)

#if CASCADES > 0
uniform highp sampler2DShadow uShadowMap;  // the cascades side by side
uniform float uShadowEnd[CASCADES];        // depth from the eye each cascade reaches
uniform vec2 uShadowTexel;
in vec3 vShadow0;
#if CASCADES > 1
in vec3 vShadow1;
uniform vec2 uShadowCell[CASCADES];        // the x a cascade's taps keep within, off its neighbour
#endif

// No branches: software GL runs both sides of one for every pixel anyway.
float sunShadow(float depth) {
#if CASCADES > 1
    bool second = depth > uShadowEnd[0];
    vec3 c = second ? vShadow1 : vShadow0;
    vec2 cell = second ? uShadowCell[1] : uShadowCell[0];
#else
    vec3 c = vShadow0;
    vec2 cell = vec2(0.0, 1.0);
#endif
    // Soft edges: the comparison is filtered in hardware (2x2) and spread over a few taps.
#if TAPS == 1
    float s = texture(uShadowMap, c);
#else
    vec2 h = 0.5 * uShadowTexel;
    float s = 0.25 * (texture(uShadowMap, vec3(clamp(c.x - h.x, cell.x, cell.y), c.y - h.y, c.z)) +
                      texture(uShadowMap, vec3(clamp(c.x + h.x, cell.x, cell.y), c.y - h.y, c.z)) +
                      texture(uShadowMap, vec3(clamp(c.x - h.x, cell.x, cell.y), c.y + h.y, c.z)) +
                      texture(uShadowMap, vec3(clamp(c.x + h.x, cell.x, cell.y), c.y + h.y, c.z)));
#endif
    // Fades out before the last cascade ends, so its edge does not show as a line; none past it.
    float end = uShadowEnd[CASCADES - 1];
    return mix(s, 1.0, clamp((depth - end * 0.85) / (end * 0.15), 0.0, 1.0));
}
#endif

layout(location = 0) out vec4 fragColor;

// Within 1% of the sRGB curve, without the pow that software GL pays dearly for on every pixel.
// sRGB to linear within 0.3%, once per pixel after filtering: decoding each texel costs
// software GL four times as much.
vec3 fromSrgb(vec3 c) {
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}

vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return 1.1 * sqrt(c) - 0.1 * c;
}

void main() {
#ifdef FACETED
    vec4 base = vAmbient;
    vec3 sunlit = vSunlit;
#else
    vec4 base = vColor;
#endif
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    vec4 texel = vec4(fromSrgb(t.rgb), t.a);
    base *= texel;
#ifdef FACETED
    sunlit *= texel.rgb;
#endif
#endif
#ifdef ALPHA_TEST
    if (base.a < 0.04) discard;
#endif
    // The depth along the view, exact at every pixel and free: w is the eye's depth. (Slices
    // of depth are also what the cascades are fitted to, and the far clip is a plane.)
    float depth = 1.0 / gl_FragCoord.w;
#if CASCADES > 0
    float shadow = sunShadow(depth);
#else
    float shadow = 1.0;
#endif
#ifdef FACETED
    vec3 lit = base.rgb + sunlit * shadow;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, uSun), 0.0) * shadow;
    vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vec3 lit = vUnlit < 0.5 ? base.rgb * (ambient + uSunColor * sun) : base.rgb;
#endif
    float fog = clamp((depth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(toSrgb(mix(lit, uFogColor, fog)), base.a);
}
