in vec2 vUv;
#ifdef ALPHA_TEST
uniform sampler2D uTexture;
#endif
layout(location = 0) out vec4 fragColor;

void main() {
#ifdef ALPHA_TEST
    if (texture(uTexture, vUv).a < 0.5) discard;
#endif
    fragColor = vec4(1.0);
}
