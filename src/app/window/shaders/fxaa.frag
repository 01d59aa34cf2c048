// Edge smoothing over the finished picture where the framebuffer has no multisampling:
// along the edge the local contrast finds, blended by how much the middle stands out.
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec3 m = texture(uTexture, vUv).rgb;
    float lm = luma(m);
    float nw = luma(texture(uTexture, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float ne = luma(texture(uTexture, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float sw = luma(texture(uTexture, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float se = luma(texture(uTexture, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * 0.125, 1.0 / 128.0);
    float k = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * k, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTexture, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uTexture, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTexture, vUv - dir * 0.5).rgb + texture(uTexture, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
